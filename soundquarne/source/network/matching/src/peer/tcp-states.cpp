// The TCP system's runner states: accepting guests, connecting to the
// host with its retries, and the linked frame (receive, relay, keep-alive).
// The connect is polled once a frame: the shop network's connect wait
// never blocks, so it needs no thread of its own.
#include "net-byte-order.h"
#include "kzm-log.h"
#include "kzm-time.h"
#include "p2p-tcp-system.h"

namespace {

// Carries the TCP links from accepting or connecting to the linked frame. The host leaves
// StateAccept when its places are taken, a guest leaves StateConnect once connected, and both go
// on in StateLinked. Received packets pass ReceivePacket into the store and, on the host, through
// Relay to the other guests. The states share links_ and keepAlive_, where the guest at position p
// sits on link p - 1.
const int32_t kKeepAliveEvery = 600;
const int32_t kMaxRetries = 2;
const uint64_t kConnectLimitMs = 30000;
const int32_t kConnectBusy = 2;
const int32_t kMaxAccepted = 3;

}  // namespace

void CP2PTcpSystem::StateAccept() {
  if (accepted_ > kMaxAccepted - 1) {
    runner_.Change(&CP2PTcpSystem::StateLinked);
    return;
  }
  int result = transport_->TcpAccept(accepted_);
  if (result > 0) {
    // The slot is taken before accepted_ grows: the first guest gets link 0 and position 1, the
    // third link 2 and position 3.
    int32_t slot = accepted_;
    --budget_;
    ++accepted_;
    ++sinceStart_;
    links_.push_back(slot);
    positionMap_[accepted_] = accepted_;
    positionKey_[accepted_] = keyIndex_;
    keepAlive_[accepted_] = kKeepAliveFrames;
    anyLink_ = true;
    if (budget_ <= 0) runner_.Change(&CP2PTcpSystem::StateLinked);
  } else if (result < 0) {
    runner_.Change(&CP2PTcpSystem::StateLinked);
  }
  // Guests accepted earlier are still received from while the host waits for more; their
  // keep-alive counts run down only in StateLinked.
  if (runner_.FramesInState() > 0) ReceivePass();
}

void CP2PTcpSystem::StateConnect() {
  // The clock starts once for the whole state, so the time limit covers the retries together.
  if (runner_.FramesInState() == 0) connectStartMs_ = kzm_time_get_msec();
  // The steps run 0, 1 and, after a failed connect, 2, 3 and back to 0. A connect still pending
  // stays in step 1.
  switch (runner_.Step()) {
    case 0: ConnectStep0(); break;
    case 1: ConnectStep1(); break;
    case 3: ConnectStep3(); break;
    default: ConnectStep2(); break;
  }
}

void CP2PTcpSystem::ConnectStep0() { runner_.SetStep(1); }

void CP2PTcpSystem::ConnectStep1() {
  int output = -1;
  int result = transport_->TcpConnectWait(&output);
  if (result == kConnectBusy) return;
  if (result == 0) {
    links_.push_back(kClientLink);
    runner_.Change(&CP2PTcpSystem::StateLinked);
  } else {
    runner_.SetStep(2);
  }
}

void CP2PTcpSystem::ConnectStep2() {
  // With retries_ at 0, 1 or 2 another try follows; at 3 the guest gives up.
  if (retries_ > kMaxRetries || kzm_time_get_msec() - connectStartMs_ > kConnectLimitMs) {
    Reset();
    // The status is set after Reset so that Reset cannot overwrite what GuestConnect is to read.
    status_ = kTcpGaveUp;
    return;
  }
  ++retries_;
  runner_.SetStep(3);
}

void CP2PTcpSystem::ConnectStep3() {
  if (runner_.FramesInStep() == 0) {
    transport_->TcpCloseAll();
    listening_ = false;
  }
  // The wait grows with each retry: 60 frames for the first, 90 for the second and 120 for the
  // third.
  if (runner_.FramesInStep() < (retries_ * 60 - 60) / 2 + 60) return;
  if (transport_->TcpConnectRequest(connectAddress_, connectPort_) == 1) {
    Reset();
    status_ = kTcpStartFailed;
    return;
  }
  runner_.SetStep(0);
}

void CP2PTcpSystem::StateLinked() {
  if (runner_.FramesInState() == 0) status_ = kTcpLinked;
  ReceivePass();
  KeepAlive();
  WatchKeepAlive();
  drops_.Tick();
}

void CP2PTcpSystem::ReceivePass() {
  uint8_t packet[kPeerTcpBuffer];
  std::vector<int32_t> links = links_;  // a close while receiving changes the list
  for (int32_t link : links) {
    // The copied list can still name a link that was closed earlier in this pass.
    if (link == kClosedLink || !IsOpen(link)) continue;
    int size = transport_->TcpReceive(link, packet, sizeof packet);
    if (size == -2)
      CloseLink(link);
    else if (size > 0)
      ReceivePacket(link, packet, size);
  }
}

void CP2PTcpSystem::ReceivePacket(int32_t link, const uint8_t *packet, int32_t size) {
  PeerHeader header;
  PeerLinkSender sender = link == kClientLink ? PeerLinkSender{true, ownPosition_}
                                               : PeerLinkSender{false, PositionOfLink(link)};
  DropReason reason = CheckPeerPacket(packet, size, Key(), sender, &header);
  if (reason != kDropReasons) {
    drops_.Count(reason);
    return;
  }
  if (PeerPacketConcerns(header.destination, ownPosition_))
    store_->Push(header.type, packet + kPeerHeaderBytes, header.sender);
  // The host relays whether or not it kept the item, since a packet for another guest does not
  // concern it.
  if (server_) Relay(header, packet, size);
}

void CP2PTcpSystem::Relay(const PeerHeader &header, const uint8_t *packet, int32_t size) {
  if (header.sender == 0 || header.destination == kToHost) return;
  std::vector<int32_t> targets;
  // A packet from position 2 to all goes to links 0 and 2, the guests at positions 1 and 3, if
  // they are present and open.
  for (int32_t position = 1; position < kPeerPositions; ++position) {
    bool wanted = header.destination == kToAll || header.destination == position;
    if (wanted && position != header.sender && IsPositionPresent(position) && IsOpen(position - 1))
      targets.push_back(position - 1);
  }
  SendPacket(packet, size, targets);
}

void CP2PTcpSystem::KeepAlive() {
  // The host speaks first, on entering the state and then every 600 frames, and guests merely
  // answer.
  if (server_ && runner_.FramesInState() % kKeepAliveEvery == 0 && ValidPosition(ownPosition_)) {
    uint8_t item[2] = {(uint8_t)ownPosition_, 0};
    Send(kPeerKeepAlive, item, kToAll);
  }
  uint8_t item[2];
  // One keep-alive is taken per frame; others wait in the queue.
  if (!store_->Pop(kPeerKeepAlive, item)) return;
  int32_t position = GetLe16(item);
  if (!ValidPosition(position)) return;
  // The answer names the guest's own position and so renews its count on the host, while the
  // host's packet renews position 0 here.
  if (!server_ && position == 0 && ValidPosition(ownPosition_)) {
    uint8_t answer[2] = {(uint8_t)ownPosition_, 0};
    Send(kPeerKeepAlive, answer, kToHost);
  }
  keepAlive_[position] = kKeepAliveFrames;
}

void CP2PTcpSystem::WatchKeepAlive() {
  for (int32_t position = 0; position < kPeerPositions; ++position) {
    // A negative count means the position is not watched. A guest watches the host alone, the host
    // its guests.
    if (position == ownPosition_ || (!server_ && position != 0) || keepAlive_[position] < 0) continue;
    // The count is compared before it is lowered: from 3 the position survives two frames and is
    // closed on the third.
    if (keepAlive_[position]-- > 1) continue;
    log_info("P2PTcp", "KeepAlive%d", position);
    ClosePosition(position);
    keepAlive_[position] = -1;
  }
}
