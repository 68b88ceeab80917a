// The TCP peer links: the system's life, starting, sending and closing.
// The states of its runner are in tcp-states.cpp.
#include <algorithm>

#include "p2p-tcp-system.h"

// Keeps the TCP links of one member: a host's accepted links, where link n serves position n + 1,
// or a guest's single link to the host at position 0. Init comes first, Start picks the role and
// puts the runner into its accepting or connecting state, and Update runs the current state. The
// send methods check the runner's state or the link list before they hand a packet to the
// transport. CloseLink takes out one link and reports the lost position, while Reset drops them
// all at once.
CP2PTcpSystem::CP2PTcpSystem(PeerTransport *transport, CRecvDataManager *store)
    : transport_(transport), store_(store) {
  std::fill(positionMap_, positionMap_ + kPeerPositions, (int32_t)kNoPosition);
  std::fill(positionKey_, positionKey_ + kPeerPositions, (int32_t)kKeyNone);
  std::fill(keepAlive_, keepAlive_ + kPeerPositions, -1);
}

bool CP2PTcpSystem::Init() {
  transport_->TcpInitialize();
  Reset();
  return true;
}

void CP2PTcpSystem::Term() {
  Reset();
  transport_->TcpFinalize();
  listening_ = false;
}

void CP2PTcpSystem::Update() { runner_.Run(); }

void CP2PTcpSystem::Reset() {
  // The links are closed before the list is cleared, and not through CloseLink, so peerLost_ is
  // not called. listening_ and listenPort_ survive, so a later Start can accept on the same port.
  for (int32_t link : links_)
    if (link != kClosedLink) link == kClientLink ? transport_->TcpDisconnect() : transport_->TcpCloseLink(link);
  server_ = false;
  budget_ = accepted_ = sinceStart_ = retries_ = 0;
  status_ = kTcpIdle;
  runner_.Init(this, &CP2PTcpSystem::StateIdle);
  links_.clear();
  closedLinks_.clear();
  anyLink_ = false;
  keyIndex_ = kKeyNone;
  std::fill(keys_, keys_ + 3, (uint64_t)-1);
  ownPosition_ = kNoPosition;
  std::fill(positionMap_, positionMap_ + kPeerPositions, (int32_t)kNoPosition);
  std::fill(positionKey_, positionKey_ + kPeerPositions, (int32_t)kKeyNone);
  std::fill(keepAlive_, keepAlive_ + kPeerPositions, -1);
}

bool CP2PTcpSystem::Listen(uint16_t port) {
  // Once listening, the port argument is ignored. The transport writes the bound port to
  // listenPort_, which Start passes back in.
  if (!listening_ && transport_->TcpListen(port, &listenPort_) == 0) listening_ = true;
  return listening_;
}

void CP2PTcpSystem::Start(int32_t keyIndex, bool asServer, uint64_t key, uint32_t address, uint16_t port) {
  keyIndex_ = std::clamp(keyIndex, 0, (int32_t)kKeyNone);
  if (keyIndex_ < kKeyNone) keys_[keyIndex_] = key;
  sinceStart_ = 0;
  anyLink_ = true;
  bool started = false;
  if (asServer) {
    if (Listen(listenPort_) && accepted_ < 3) {
      server_ = true;
      runner_.Change(&CP2PTcpSystem::StateAccept);
      started = true;
    }
  } else {
    connectAddress_ = address;
    connectPort_ = port;
    if (transport_->TcpConnectRequest(address, port) != 1) {
      server_ = false;
      runner_.Change(&CP2PTcpSystem::StateConnect);
      started = true;
    }
  }
  if (!started) {
    // Reset sets the status to kTcpIdle, so the failure has to be written after it.
    Reset();
    status_ = kTcpStartFailed;
    return;
  }
  budget_ = 1;
  status_ = kTcpStarting;
}

bool CP2PTcpSystem::IsOpen(int32_t link) const {
  return link != kClosedLink && std::find(links_.begin(), links_.end(), link) != links_.end();
}

bool CP2PTcpSystem::IsPositionPresent(int32_t position) const {
  return ValidPosition(position) && positionMap_[position] != kNoPosition;
}

int32_t CP2PTcpSystem::PositionOfLink(int32_t link) const {
  if (link == kClientLink) return 0;
  // Link 2 is position 3, but only while the map holds that position; otherwise the answer is
  // kNoPosition.
  return IsPositionPresent(link + 1) ? link + 1 : (int32_t)kNoPosition;
}

bool CP2PTcpSystem::SendPacket(const uint8_t *packet, int32_t size, const std::vector<int32_t> &links) {
  for (int32_t link : links)
    if (transport_->TcpSend(link, packet, size) != 0) return false;
  return true;
}

bool CP2PTcpSystem::Send(int32_t type, const uint8_t *item, int32_t destination) {
  bool linked = runner_.In(&CP2PTcpSystem::StateLinked);
  uint8_t packet[kPeerTcpBuffer];
  PeerHeader header{Key(), type, ownPosition_, destination};
  if (!server_) {
    if (!linked) return false;
    // A guest has one link, so the packet goes to the host whatever its destination, which stays
    // in the header for relaying.
    int32_t size = BuildPeerPacket(packet, header, item);
    return size > 0 && transport_->TcpSend(kClientLink, packet, size) == 0;
  }
  if (!linked && !runner_.In(&CP2PTcpSystem::StateAccept)) return false;
  int32_t size = BuildPeerPacket(packet, header, item);
  if (size < 0) return false;
  std::vector<int32_t> targets;
  if (destination >= 1 && destination <= 3 && IsOpen(destination - 1)) targets.push_back(destination - 1);
  if (destination == kToAll)
    for (int32_t link : links_)
      if (link != kClosedLink) targets.push_back(link);
  // With no open link for the destination the list is empty and the result is still true.
  return SendPacket(packet, size, targets);
}

bool CP2PTcpSystem::SendToLink(int32_t type, const uint8_t *item, int32_t position) {
  if (!server_ || !ValidPosition(position) || position == 0 || !IsOpen(position - 1)) return false;
  uint8_t packet[kPeerTcpBuffer];
  // The link is chosen by number and not through the map, and the destination is 6, so this also
  // reaches a guest that has no position yet.
  int32_t size = BuildPeerPacket(packet, PeerHeader{Key(), type, ownPosition_, kToEveryReceiver}, item);
  return size > 0 && transport_->TcpSend(position - 1, packet, size) == 0;
}

void CP2PTcpSystem::StopAccepting() {
  if (runner_.In(&CP2PTcpSystem::StateAccept)) runner_.Change(&CP2PTcpSystem::StateLinked);
}

void CP2PTcpSystem::KeepOnly() {
  if (!server_) return;
  for (int32_t position = 1; position < kPeerPositions; ++position) {
    if (positionKey_[position] != kKeyOnline) continue;
    ClosePosition(position);
    positionKey_[position] = kKeyNone;
    // Each position closed gives back one of the three places that Start checks.
    --accepted_;
  }
}

void CP2PTcpSystem::SetPositionMap(const int32_t positions[kPeerPositions]) {
  for (int32_t p = 0; p < kPeerPositions; ++p) {
    positionMap_[p] = positions[p];
    if (positions[p] != kNoPosition)
      keepAlive_[p] = kKeepAliveFrames;
    else
      positionKey_[p] = kKeyNone;
  }
}

void CP2PTcpSystem::CloseLink(int32_t link) {
  auto entry = std::find(links_.begin(), links_.end(), link);
  if (link == kClosedLink || entry == links_.end()) return;
  *entry = kClosedLink;
  closedLinks_.push_back(link);
  link == kClientLink ? transport_->TcpDisconnect() : transport_->TcpCloseLink(link);
  anyLink_ = std::any_of(links_.begin(), links_.end(), [](int32_t l) { return l != kClosedLink; });
  // The position is looked up before its map entry is cleared, since PositionOfLink reads that
  // entry. The callback comes last and sees the link already gone; a link without a position
  // closes without one.
  int32_t position = PositionOfLink(link);
  if (!ValidPosition(position)) return;
  positionMap_[position] = kNoPosition;
  keepAlive_[position] = -1;
  if (peerLost_) peerLost_(position);
}

void CP2PTcpSystem::ClosePosition(int32_t position) {
  if (!ValidPosition(position)) return;
  CloseLink(position == 0 ? (int32_t)kClientLink : position - 1);
}

void CP2PTcpSystem::SendKeepAlive() {
  if (!anyLink_) return;
  if (ValidPosition(ownPosition_)) {
    uint8_t item[2] = {(uint8_t)ownPosition_, 0};
    Send(kPeerKeepAlive, item, server_ ? kToAll : kToHost);
  }
  // Counts of -1 stay, so a position without a peer does not start counting; a guest refreshes
  // only the host's count.
  for (int32_t p = 0; p < kPeerPositions; ++p)
    if (p != ownPosition_ && (server_ || p == 0) && keepAlive_[p] >= 0) keepAlive_[p] = kKeepAliveFrames;
}

int32_t CP2PTcpSystem::GetKeepAliveCount(int32_t position) const {
  return ValidPosition(position) ? keepAlive_[position] : -1;
}
