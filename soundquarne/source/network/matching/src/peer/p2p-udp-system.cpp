// The UDP peer links.
#include "p2p-udp-system.h"

#include <algorithm>

#include "net-byte-order.h"

namespace {
// Runs the peers' UDP traffic over one socket, with the session key at the head of each packet.
// Open has to succeed before Send or Update do anything. A guest sends to the host alone, while
// the host sends to the wanted positions and also passes guests' datagrams on. Update drains the
// socket into ReceiveDatagram, which checks key, endpoint and header before an item reaches the
// store.
const int32_t kDatagramsPerFrame = 128;
}

CP2PUdpSystem::~CP2PUdpSystem() { Term(); }

bool CP2PUdpSystem::Init() {
  transport_->UdpInitialize();
  Reset();
  return true;
}

void CP2PUdpSystem::Term() {
  Close();
  transport_->UdpFinalize();
}

void CP2PUdpSystem::Reset() {
  opened_ = false;
  keyIndex_ = 2;
  std::fill(keys_, keys_ + 3, (uint64_t)-1);
  packetPosition_ = kNoPosition;
  std::fill(peers_, peers_ + kPeerPositions, NetEndpoint());
  ownPosition_ = 0;
}

int CP2PUdpSystem::Open(int32_t keyIndex, uint64_t key, int32_t packetPosition, int32_t ownPosition) {
  // A second Open keeps the socket and changes just the key and positions, so the host can call it
  // again for every round of guests. When UdpOpen fails, the key and positions stay as they were.
  if (!opened_) {
    int result = transport_->UdpOpen(port_, &boundPort_);
    if (result != 0) return result;
  }
  opened_ = true;
  keyIndex_ = keyIndex;
  if (keyIndex >= 0 && keyIndex < 3) keys_[keyIndex] = key;
  packetPosition_ = packetPosition;
  ownPosition_ = ownPosition;
  return 0;
}

void CP2PUdpSystem::Close() {
  if (opened_) transport_->UdpClose();
  // Keys and peer endpoints go with the socket, so both have to be set again before the next use.
  Reset();
}

void CP2PUdpSystem::SetPeer(int32_t position, NetEndpoint endpoint) {
  if (position >= 0 && position < kPeerPositions) peers_[position] = endpoint;
}

bool CP2PUdpSystem::SendTo(const uint8_t *packet, int32_t size, int32_t position) {
  const NetEndpoint &peer = peers_[position];
  // Address 0 marks a position without an endpoint and counts as sent, so that a send to all does
  // not fail over empty places.
  return peer.address == 0 || transport_->UdpSend(packet, size, peer.address, peer.port) == 0;
}

bool CP2PUdpSystem::Send(int32_t type, const uint8_t *item, int32_t destination) {
  if (!opened_) return false;
  uint8_t packet[kPeerUdpBuffer];
  int32_t size = BuildPeerPacket(packet, PeerHeader{Key(), type, packetPosition_, destination}, item);
  if (size < 0) return false;
  // The header still carries the real destination, from which the host relays the packet.
  if (!IsHost()) return transport_->UdpSend(packet, size, peers_[0].address, peers_[0].port) == 0;
  bool sent = true;
  // The loop starts at 1 because position 0 is the host itself. SendTo stands before "&& sent" so
  // that one failed peer does not keep the later ones from being sent to.
  for (int32_t position = 1; position < kPeerPositions; ++position)
    if (destination == kToAll || destination == position) sent = SendTo(packet, size, position) && sent;
  return sent;
}

void CP2PUdpSystem::Update() {
  if (!opened_) return;
  uint8_t packet[kPeerUdpBuffer];
  // The limit keeps a busy socket from holding up the frame; what is left waits for the next
  // Update.
  for (int32_t n = 0; n < kDatagramsPerFrame; ++n) {
    NetEndpoint from;
    int size = transport_->UdpReceive(packet, sizeof packet, &from.address, &from.port);
    if (size <= 0) break;
    ReceiveDatagram(packet, size, from);
  }
  drops_.Tick();
}

void CP2PUdpSystem::ReceiveDatagram(const uint8_t *packet, int32_t size, NetEndpoint from) {
  // Another session's datagrams are told apart before their senders.
  if (size >= kPeerHeaderBytes && GetLe64(packet) != Key()) {
    drops_.Count(kDropKey);
    return;
  }
  PeerHeader header;
  // The sender the datagram's endpoint vouches for: on the host the
  // member whose endpoint it is, on a guest the host, who relays others.
  PeerLinkSender sender{!IsHost(), packetPosition_};
  if (IsHost()) {
    sender.position = kNoPosition;
    // Unset positions are skipped. If two positions hold the same endpoint, the higher one wins.
    for (int32_t position = 1; position < kPeerPositions; ++position)
      if (peers_[position].address != 0 && peers_[position].address == from.address &&
          peers_[position].port == from.port)
        sender.position = position;
  }
  bool known = IsHost() ? sender.position != kNoPosition
                        : from.address == peers_[0].address && from.port == peers_[0].port;
  if (!known) {
    drops_.Count(kDropSender);
    return;
  }
  DropReason reason = CheckPeerPacket(packet, size, Key(), sender, &header);
  if (reason != kDropReasons) {
    drops_.Count(reason);
    return;
  }
  if (PeerPacketConcerns(header.destination, packetPosition_))
    store_->Push(header.type, packet + kPeerHeaderBytes, header.sender);
  // The datagram is relayed unchanged and keeps its first sender in the header. One from position
  // 2 to all goes on to 1 and 3, not back to 2.
  if (!IsHost() || header.sender == 0 || header.destination == kToHost) return;
  for (int32_t position = 1; position < kPeerPositions; ++position)
    if ((header.destination == kToAll || header.destination == position) && position != header.sender)
      SendTo(packet, size, position);
}
