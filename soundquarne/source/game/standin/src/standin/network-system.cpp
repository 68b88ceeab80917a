// The loopback matching stand-in. Matching here means: every configured
// member has sent its entry. The state reads waiting (3) until then and
// matched-and-waiting (4) after; an exit request ends it as matched (6)
// only when every member's entry arrived, otherwise as ended (5) with the
// members that did. A member silent for three seconds of updates counts as
// lost: its entry no longer counts, and a member whose host is lost stops
// running. A sync ends when every linked member has sent the same mark, or
// when its limit of updates runs out.
#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

#include "kzm-net.h"
#include "matching-standin.h"

namespace {

// Exchanges small UDP datagrams with the other members over loopback and turns them into a
// matching state, a member list and queues of play items. Update drives it: it drains the socket
// through Receive and Take, ages the members' silence, resends what was not acknowledged, sends
// keep-alives and counts down a sync. Open, SetOwnPosition and SetMember, in that order, prepare
// StartOnlineMatching, whose entry goes out only with a socket, an own position and a member. A
// datagram is an 8-byte header (version, kind, sender's position, flags, little-endian sequence)
// and the payload. Time is counted in updates, not by a clock.
enum { kVersion = 1, kHeaderBytes = 8, kFlagAck = 1 };
enum { kEntryKind = 32, kSyncKind = 33, kAckKind = 34, kAliveKind = 35 };
// The first three count updates, 60 to the second: a keep-alive goes out twice a second, so about
// six in a row must go missing before a member is lost. The last two bound the lists of seen and
// of unacknowledged datagrams.
enum { kLostSteps = 180, kAliveEvery = 30, kResendEvery = 10, kSeenKept = 64, kPendingMax = 512 };
enum { kDatagramMax = 512 };
// The core's sockets take addresses in network byte order.
const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

CNetworkSystem *g_system = nullptr;
CRecvDataManager g_received;

// 0 is a real size, for datagrams that are only a header, so an unknown kind gives SIZE_MAX
// instead, which no received length can equal.
size_t ItemBytes(int32_t kind) {
  switch (kind) {
    case 11:
    case 16:
      return kMatchStatusBytes;
    case 12:
    case 17:
      return kMatchHostItemBytes;
    case kEntryKind:
      return kPlayerEntryRecordBytes;
    case kSyncKind:
      return 4;
    case kAckKind:
    case kAliveKind:
      return 0;
    default:
      return SIZE_MAX;
  }
}

bool IsPlayItem(int32_t kind) { return kind >= 0 && kind < kRecvKinds; }

}  // namespace

CNetworkSystem *GetNetworkSystem() { return g_system; }
void SetNetworkSystem(CNetworkSystem *system) { g_system = system; }
CRecvDataManager *GetRecvDataManager() { return &g_received; }

void CRecvDataManager::ClearList(int32_t kind) {
  if (IsPlayItem(kind)) lists_[kind].clear();
}

// Hands out the oldest item of the kind and removes it. The buffer must have room for a whole item
// of that kind; on false it is left untouched.
bool CRecvDataManager::TakeItem(int32_t kind, uint8_t *out) {
  if (!IsPlayItem(kind) || lists_[kind].empty()) return false;
  const std::vector<uint8_t> &item = lists_[kind].front();
  std::memcpy(out, item.data(), item.size());
  lists_[kind].pop_front();
  return true;
}

void CRecvDataManager::Push(int32_t kind, const uint8_t *data, size_t size) {
  if (IsPlayItem(kind)) lists_[kind].emplace_back(data, data + size);
}

int32_t CRecvDataManager::Count(int32_t kind) const { return IsPlayItem(kind) ? (int32_t)lists_[kind].size() : 0; }

CNetworkSystem::CNetworkSystem(CRecvDataManager *store) : store_(store) { info_.Clear(); }

CNetworkSystem::~CNetworkSystem() {
  if (socket_ > 0) kzm_net_close(socket_);
  // Only when it still points here, so that destroying an older system does not unset a newer one.
  if (g_system == this) g_system = nullptr;
}

bool CNetworkSystem::Open() {
  if (socket_ > 0) return true;
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_UDP);
  if (fd <= 0) return false;
  uint8_t on = 1;
  uint32_t address = 0;
  // Port 0 asks for any free port, which is why the chosen one is read back into port_. Without
  // the nonblocking option the receive loop in Update would wait once the queue is empty.
  if (kzm_net_bind(fd, kLoopback, 0) != 0 || kzm_net_setsockopt(fd, KZM_NET_SO_NONBLOCK, &on, 1) != 0 ||
      kzm_net_sockname(fd, &address, &port_) != 0) {
    kzm_net_close(fd);
    return false;
  }
  // Set only after each step worked, so a failed Open leaves the system closed and can be tried
  // again.
  socket_ = fd;
  return true;
}

void CNetworkSystem::SetOwnPosition(int32_t position) {
  // A position out of range becomes kNoMatchPosition, with which SendItem refuses to send.
  own_ = position >= 0 && position < kMatchPositions ? position : kNoMatchPosition;
}

void CNetworkSystem::SetMember(int32_t position, uint16_t port) {
  if (position < 0 || position >= kMatchPositions || position == own_) return;
  // Starts the member afresh: its entry, silence, sync mark and seen sequences are forgotten. Port
  // 0 leaves the position unconfigured.
  members_[position] = Member{};
  members_[position].port = port;
}

int32_t CNetworkSystem::GetConfiguredMembers() const {
  int32_t n = 0;
  for (const Member &m : members_) n += m.port != 0;
  return n;
}

int32_t CNetworkSystem::MemberOf(uint32_t address, uint16_t port) const {
  // Port 0 marks an empty position, so it must not be looked up: it would match the first of them.
  if (address != kLoopback || port == 0) return -1;
  for (int32_t p = 0; p < kMatchPositions; ++p)
    if (members_[p].port == port) return p;
  return -1;
}

// A play item's sender must be the host for the host's kinds, and name
// itself in the record of the members' kinds.
bool CNetworkSystem::Accepts(int32_t kind, int32_t position, const uint8_t *payload, size_t size) const {
  // The size comes first, since the payload byte read below exists only when the length is right.
  if (ItemBytes(kind) != size) return false;
  if (kind == 12 || kind == 17) return position == 0;
  if (kind == 11 || kind == 16) return position != 0 && payload[kMatchStatusPositionOffset] == position;
  return true;
}

void CNetworkSystem::Receive(const uint8_t *data, size_t size, uint32_t address, uint16_t port) {
  int32_t position = MemberOf(address, port);
  if (size < kHeaderBytes || data[0] != kVersion || position < 0 || data[2] != position ||
      !Accepts(data[1], position, data + kHeaderBytes, size - kHeaderBytes)) {
    ++dropped_;
    return;
  }
  Member &m = members_[position];
  // Anything acceptable proves the member is there, repeats and acknowledgements included.
  m.silentSteps = 0;
  uint32_t sequence = GetLe32(data + 4);
  if (data[3] & kFlagAck) {
    // Acknowledged before the check for repeats: a repeat means the earlier acknowledgement may
    // have been lost, and without a new one the sender would go on resending.
    Acknowledge(position, sequence);
    if (std::find(m.seen.begin(), m.seen.end(), sequence) != m.seen.end()) return;
    m.seen.push_back(sequence);
    if (m.seen.size() > kSeenKept) m.seen.pop_front();
  }
  if (data[1] == kAckKind) {
    // The same sequence may still be pending for other members, so only this member's copy goes.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const Pending &p) { return p.position == position && p.sequence == sequence; }),
                   pending_.end());
    return;
  }
  Take(data[1], position, data + kHeaderBytes);
}

void CNetworkSystem::Take(int32_t kind, int32_t position, const uint8_t *payload) {
  if (IsPlayItem(kind)) {
    store_->Push(kind, payload, ItemBytes(kind));
  } else if (kind == kEntryKind && running_) {
    MatchingPlayerEntry entry;
    std::memcpy(entry.bytes, payload, sizeof entry.bytes);
    info_.SetEntry(position, entry, 0);
    members_[position].entryIn = true;
    RefreshInfo();
  } else if (kind == kSyncKind) {
    // The larger mark is kept, so an older one that arrives late cannot take the member back.
    members_[position].syncMark = std::max(members_[position].syncMark, GetLe32(payload));
  }
}

void CNetworkSystem::SendTo(int32_t position, const std::vector<uint8_t> &datagram) {
  if (socket_ <= 0 || members_[position].port == 0) return;
  if (kzm_net_sendto(socket_, datagram.data(), (uint32_t)datagram.size(), kLoopback, members_[position].port) > 0)
    ++sent_;
}

// Carries the sequence of the datagram being acknowledged, not a new one. The flags byte stays 0,
// so an acknowledgement is not itself acknowledged.
void CNetworkSystem::Acknowledge(int32_t position, uint32_t sequence) {
  std::vector<uint8_t> ack(kHeaderBytes);
  ack[0] = kVersion;
  ack[1] = kAckKind;
  ack[2] = (uint8_t)own_;
  PutLe32(ack.data() + 4, sequence);
  SendTo(position, ack);
}

// Sends one datagram, under one sequence number, to each member that is configured and not lost.
// True means it was passed on, not that it arrived; a reliable one is also kept per member until
// acknowledged.
bool CNetworkSystem::SendItem(int32_t kind, const uint8_t *payload, size_t size, bool reliable) {
  if (socket_ <= 0 || own_ == kNoMatchPosition || GetConfiguredMembers() == 0) return false;
  std::vector<uint8_t> datagram(kHeaderBytes + size);
  datagram[0] = kVersion;
  datagram[1] = (uint8_t)kind;
  datagram[2] = (uint8_t)own_;
  datagram[3] = reliable ? kFlagAck : 0;
  PutLe32(datagram.data() + 4, ++sequence_);
  if (size) std::memcpy(datagram.data() + kHeaderBytes, payload, size);
  for (int32_t p = 0; p < kMatchPositions; ++p) {
    if (members_[p].port == 0 || members_[p].silentSteps > kLostSteps) continue;
    SendTo(p, datagram);
    if (!reliable) continue;
    // A full list gives up its oldest datagram to make room for the new one.
    if (pending_.size() >= kPendingMax) pending_.erase(pending_.begin());
    pending_.push_back(Pending{p, sequence_, kResendEvery, datagram});
  }
  return true;
}

bool CNetworkSystem::Send(int32_t kind, const uint8_t *data) {
  if (!running_ || (kind != 11 && kind != 16)) return false;
  return SendItem(kind, data, ItemBytes(kind), false);
}

bool CNetworkSystem::SendAlways(int32_t kind, const uint8_t *data) {
  size_t size = ItemBytes(kind);
  // A kind can be in the range of play items and still have no size; the header's 8 bytes plus
  // SIZE_MAX would wrap to 7.
  if (!IsPlayItem(kind) || size == SIZE_MAX) return false;
  return SendItem(kind, data, size, true);
}

void CNetworkSystem::Resend() {
  for (Pending &p : pending_) {
    // A wait of 10 reaches 0 on the tenth update, which sends the datagram again and restarts the
    // wait.
    if (--p.waitSteps > 0) continue;
    p.waitSteps = kResendEvery;
    SendTo(p.position, p.datagram);
  }
  // Datagrams for a lost member are given up, or they would be repeated without end.
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [&](const Pending &p) { return members_[p.position].silentSteps > kLostSteps; }),
                 pending_.end());
}

void CNetworkSystem::Update() {
  uint8_t buffer[kDatagramMax];
  uint32_t address = 0;
  uint16_t port = 0;
  int32_t n;
  while (socket_ > 0 && (n = kzm_net_recvfrom(socket_, buffer, sizeof buffer, &address, &port)) > 0)
    Receive(buffer, (size_t)n, address, port);
  // Silence counts only while matching runs: a cabinet idle in the attract
  // loop still reaches its members when the next match starts.
  for (Member &m : members_)
    if (m.port != 0 && running_) ++m.silentSteps;
  Resend();
  if (running_ && ++keepAliveSteps_ >= kAliveEvery) {
    keepAliveSteps_ = 0;
    SendItem(kAliveKind, nullptr, 0, false);
  }
  // Ends early once the members have arrived. With a limit of 1 the next update ends the sync in
  // either case.
  if (syncStepsLeft_ > 0) syncStepsLeft_ = IsSyncDone() ? 0 : syncStepsLeft_ - 1;
  RefreshInfo();
}

void CNetworkSystem::RefreshInfo() {
  if (!running_) return;
  // Starts at 1 for this cabinet, which the loop skips.
  int32_t count = 1;
  for (int32_t p = 0; p < kMatchPositions; ++p) {
    if (p == own_) continue;
    bool linked = members_[p].entryIn && members_[p].silentSteps <= kLostSteps;
    info_.SetHasEntry(p, linked);
    count += linked;
  }
  info_.SetMemberCount(count);
}

void CNetworkSystem::StartOnlineMatching(const PlayerEntryRecord &entry, int32_t, int32_t, bool) {
  MatchingPlayerEntry own;
  std::memcpy(own.bytes, entry.bytes, sizeof own.bytes);
  // A start while already running keeps the members' entries; it replaces the own entry and
  // withdraws an exit request.
  if (!running_) {
    info_.Clear();
    info_.SetFullCapacity();
    info_.SetOwnSlot(own_);
    info_.SetHost(own_ == 0);
    for (Member &m : members_) {
      m.entryIn = false;
      // Has to happen before the entry is sent below, since SendItem passes over members whose
      // silence is past the limit.
      m.silentSteps = 0;
    }
  }
  running_ = true;
  exitRequested_ = false;
  if (own_ != kNoMatchPosition) {
    info_.SetOwnEntry(own);
    info_.SetEntry(own_, own, 0);
    info_.SetHasEntry(own_, true);
  }
  SendItem(kEntryKind, entry.bytes, sizeof entry.bytes, true);
  RefreshInfo();
}

void CNetworkSystem::StopOnlineMatching() {
  // The configured members stay, so the next start needs no new SetMember calls.
  running_ = false;
  exitRequested_ = false;
  info_.Clear();
}

int32_t CNetworkSystem::GetOnlineMatchingState() const {
  if (!running_) return kOnlineNone;
  // With no member configured this stays true, so the state is 4 at once and 6 after an exit
  // request.
  bool all = true;
  for (const Member &m : members_)
    if (m.port != 0 && !m.entryIn) all = false;
  if (exitRequested_) return all ? kOnlineMatched : kOnlineEnded;
  return all ? kOnlineWaiting + 1 : kOnlineWaiting;
}

bool CNetworkSystem::RequestMatchingExit() {
  int32_t state = GetOnlineMatchingState();
  // A second request is refused, as the first has moved the state on to 5 or 6.
  if (state != kOnlineWaiting && state != kOnlineWaiting + 1) return false;
  exitRequested_ = true;
  return true;
}

bool CNetworkSystem::IsOnlineMatchingRunning() const {
  // Position 0 is the host, so the host itself has none to lose.
  bool hostLost = own_ != 0 && members_[0].port != 0 && members_[0].silentSteps > kLostSteps;
  return running_ && !hostLost;
}

bool CNetworkSystem::StartSync(int32_t limit) {
  if (!running_ || GetConfiguredMembers() == 0) return false;
  ++syncMark_;
  uint8_t mark[4];
  PutLe32(mark, syncMark_);
  SendItem(kSyncKind, mark, sizeof mark, true);
  // With a limit of 0 or less the mark is still sent, but the sync counts as done at once.
  syncStepsLeft_ = limit > 0 ? limit : 0;
  return true;
}

bool CNetworkSystem::IsSyncDone() const {
  if (syncStepsLeft_ == 0) return true;
  for (const Member &m : members_)
    if (m.entryIn && m.silentSteps <= kLostSteps && m.syncMark < syncMark_) return false;
  return true;
}

int32_t CNetworkSystem::GetPeerStatus(int32_t peer) const {
  if (peer < 0 || peer >= kMatchPositions || members_[peer].port == 0) return 0;
  // 1 is a member within the silence limit, even one not heard from yet; 2 is a lost one.
  return members_[peer].silentSteps > kLostSteps ? 2 : 1;
}
