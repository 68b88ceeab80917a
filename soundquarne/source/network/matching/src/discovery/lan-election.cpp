// The election in the shop: every searching cabinet counts down from 135
// frames and restarts whenever it hears a searching cabinet with a lower
// endpoint, so the lowest becomes host; a host answers announcements and
// a searching cabinet joins the lowest host that answered it.
#include <arpa/inet.h>

#include "net-byte-order.h"
#include "gamehelper-extend.h"
#include "matching-system.h"

namespace {

// Three announcements fit into one undisturbed wait: a cabinet announces on updates 1, 61 and 121
// and turns host on update 136, the first to find the countdown at 0. A cabinet that restarted on
// the announcement of update 121 then has about 120 frames left, enough to announce itself to the
// new host before its own wait ends.
const int32_t kElectionFrames = 135;
const int32_t kAnnounceFrames = 60;
const uint8_t kPacketNone = 0, kPacketAnnounce = 1, kPacketHostReply = 2;
const int32_t kAnnounceBytes = 5, kHostReplyBytes = 4;
enum { kStateSearching = 0, kStateHost = 1, kStateFoundHost = 2 };

}  // namespace

CMatchingSystem::CMatchingSystem(const LanSettings &settings) : settings_(settings) {}

CMatchingSystem::~CMatchingSystem() { LanDiscoveryStop(); }

bool CMatchingSystem::LanDiscoveryOpen() {
  if (lanStarted_) LanDiscoveryStop();
  if (!comm_.Init(settings_)) return false;
  comm_.SetProductId("JRM");
  // Init empties the handler table and RegisterHandler refuses without a product id, so both steps
  // come before the registrations. The empty handler keeps packet id 0 from being counted as an
  // unregistered drop.
  comm_.RegisterHandler(kPacketNone, [](const LanEndpoint &, const uint8_t *, int32_t) {});
  comm_.RegisterHandler(kPacketAnnounce, [this](const LanEndpoint &from, const uint8_t *payload, int32_t length) {
    OnLanAnnounce(from, payload, length);
  });
  comm_.RegisterHandler(kPacketHostReply, [this](const LanEndpoint &from, const uint8_t *payload, int32_t length) {
    OnLanHostReply(from, payload, length);
  });
  std::vector<LanEndpoint> targets;
  if (!comm_.BroadcastTargets(&targets)) {
    // LanDiscoveryStop does nothing until lanStarted_ is set, so the socket is closed here.
    comm_.Finish();
    return false;
  }
  lanStarted_ = true;
  return true;
}

bool CMatchingSystem::LanDiscoveryStart(int32_t group, uint16_t ownValue) {
  // The group travels as one byte, so its range is tested before anything is closed or opened.
  if (group < 0 || group > 255 || !LanDiscoveryOpen()) return false;
  group_ = (uint8_t)group;
  state_ = kStateSearching;
  joined_ = false;
  peerValue_ = 0;
  ownValue_ = ownValue;
  lanPeer_ = LanEndpoint();
  peer_ = NetEndpoint();
  sessionKey_ = 0;
  announceTimer_ = 0;
  announceCount_ = 0;
  countdown_ = kElectionFrames;
  return true;
}

void CMatchingSystem::LanDiscoveryUpdate() {
  if (!lanStarted_) return;
  comm_.Receive();
  comm_.Drops().Tick();
  // Receive has run by now, so an announcement from a lower endpoint that came in this frame
  // restarts the count before it is tested.
  if (state_ == kStateSearching && countdown_-- < 1) state_ = kStateHost;
  if (state_ == kStateHost || joined_) return;
  if (announceTimer_ < 1) {
    Announce();
    ++announceCount_;
    announceTimer_ = kAnnounceFrames;
  }
  --announceTimer_;
}

void CMatchingSystem::Announce() {
  uint8_t payload[kAnnounceBytes];
  payload[0] = state_ == kStateFoundHost ? 1 : 0;
  payload[1] = (uint8_t)GetMatchingVersion();
  payload[2] = group_;
  PutBe16(payload + 3, ownValue_);
  std::vector<LanEndpoint> targets;
  comm_.BroadcastTargets(&targets);
  for (const LanEndpoint &target : targets)
    if (!comm_.IsOwn(target)) comm_.SendTo(target, kPacketAnnounce, payload, kAnnounceBytes);
}

bool CMatchingSystem::SameMatch(uint8_t version, uint8_t group) const {
  return version == (uint8_t)GetMatchingVersion() && group == group_;
}

void CMatchingSystem::OnLanAnnounce(const LanEndpoint &from, const uint8_t *payload, int32_t length) {
  if (length != kAnnounceBytes || comm_.IsOwn(from) || !SameMatch(payload[1], payload[2])) return;
  if (state_ == kStateHost) {
    lanPeer_ = from;
    peerValue_ = GetBe16(payload + 3);
    uint8_t reply[kHostReplyBytes] = {(uint8_t)GetMatchingVersion(), group_};
    PutBe16(reply + 2, ownValue_);
    comm_.SendTo(from, kPacketHostReply, reply, kHostReplyBytes);
  } else if (state_ == kStateSearching && payload[0] == 0 && LanEndpointLess(from, comm_.OwnEndpoint())) {
    countdown_ = kElectionFrames;
  }
}

void CMatchingSystem::OnLanHostReply(const LanEndpoint &from, const uint8_t *payload, int32_t length) {
  if (length != kHostReplyBytes || comm_.IsOwn(from) || !SameMatch(payload[0], payload[1])) return;
  // A joined cabinet moves only to a lower host; the same host answering again just refreshes
  // peerValue_.
  if (state_ == kStateHost || (joined_ && LanEndpointLess(lanPeer_, from))) return;
  state_ = kStateFoundHost;
  joined_ = true;
  lanPeer_ = from;
  peerValue_ = GetBe16(payload + 2);
}

int32_t CMatchingSystem::LanDiscoveryPoll() {
  if (!lanStarted_) return kSearchFailed;
  if (state_ == kStateHost) {
    sessionKey_ = ntohl(comm_.OwnEndpoint().address);
    return kSearchHost;
  }
  if (!joined_) return kSearchPending;
  sessionKey_ = ntohl(lanPeer_.address);
  peer_.address = ntohl(lanPeer_.address);
  peer_.port = peerValue_;
  return kSearchGuest;
}

void CMatchingSystem::LanDiscoveryStop() {
  // A second stop does nothing. The last state, peer and key stay as they were.
  if (!lanStarted_) return;
  comm_.Finish();
  lanStarted_ = false;
}
