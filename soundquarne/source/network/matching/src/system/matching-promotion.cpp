// An established in-store group taken online together. The host sends its
// own record, takes each member's record as the member follows and echoes
// it to all; once every member of the group followed (or after 900
// frames, when those that did not are let go) it tells all the online
// key, the member count and the free places, and lists the free places
// with the game server. A member sends its record to the host and waits
// for the key. Until the key is told all keep the group's own.
#include "net-byte-order.h"
#include "network-system.h"

namespace {

const int32_t kFollowFrames = 900;
const int32_t kSendEvery = 10;
const int32_t kSendTries = 3;

enum { kPromoteKeyAt = 0, kPromoteMembersAt = 8, kPromoteFreeAt = 9 };

}  // namespace

void CNetworkSystem::BeginPromotion() {
  online_.SetMatchRecord(local_.GetMatchRecord());
  online_.SetHost(local_.IsHost());
  online_.SetOwnEntryValue(local_.GetOwnEntryValue());
  online_.SetOwnSlot(local_.GetOwnSlot());
  ownEntryFlag_ = local_.GetEntryFlag(local_.GetOwnSlot());
  uint64_t key = (uint64_t)local_.GetMatchId();
  tcp_->SetKey0(key);
  udp_->SetKey0(key);
  runner_.Change(online_.IsHost() ? &CNetworkSystem::StatePromoteHost : &CNetworkSystem::StatePromoteGuest);
}

// One try of a send the step repeats every 10th frame: once it went out
// the next step follows; false when the third try failed.
bool CNetworkSystem::SendRetried(int32_t type, const uint8_t *item, int32_t destination) {
  if (SendTo(type, item, destination)) {
    sent_ = 0;
    runner_.SetStep(runner_.Step() + 1);
    return true;
  }
  return ++sent_ < kSendTries;
}

// Both sides begin under the group's own key.
void CNetworkSystem::BeginJoining() {
  active_->SetMatchState(kMatchJoining);
  tcp_->SetKeyIndex(kKeyLocal);
  udp_->SetKeyIndex(kKeyLocal);
  sent_ = 0;
}

void CNetworkSystem::StatePromoteHost() {
  if (!active_) return Abort();
  if (runner_.FramesInState() == 0) BeginJoining();
  switch (runner_.Step()) {
    case 0: PromoteHostAnnounce(); break;
    case 1: PromoteHostGather(); break;
    case 2: PromoteHostComplete(); break;
    default: PromoteHostOpen(); break;
  }
}

void CNetworkSystem::PromoteHostAnnounce() {
  int32_t own = active_->GetOwnSlot();
  if (runner_.FramesInStep() == 0) {
    active_->CopyOwnEntryToSlot(own);
    active_->SetEntryFlag(own, ownEntryFlag_);
    active_->SetMemberCount(1);
  }
  if (runner_.FramesInStep() % kSendEvery != 0) return;
  uint8_t record[kPeerRecordBytes];
  BuildRecord(own, false, record);
  if (!SendRetried(kPeerRecord, record, kToAll)) Abort();
}

// A member's record counts only from the member itself, and only from a
// member of the group.
void CNetworkSystem::TakeFollowerRecords() {
  uint8_t record[kPeerRecordBytes];
  int32_t sender = kNoPosition;
  while (store_->Pop(kPeerOwnRecord, record, &sender)) {
    int32_t position = RecordPosition(record);
    if (position != sender || position == 0 || !local_.HasEntry(position) || active_->HasEntry(position)) continue;
    StoreRecord(record, false);
    ++progress_.received;
  }
}

bool CNetworkSystem::EchoNextRecord() {
  for (int32_t position = 1; position < kPeerPositions; ++position) {
    if (!active_->HasEntry(position) || progress_.echoedPositions[position]) continue;
    uint8_t record[kPeerRecordBytes];
    BuildRecord(position, false, record);
    if (!tcp_->Send(kPeerRecord, record, kToAll)) return false;
    progress_.echoedPositions[position] = true;
    ++progress_.echoed;
    return true;
  }
  return true;
}

bool CNetworkSystem::AllLocalMembersFollowed() const {
  for (int32_t position = 1; position < kPeerPositions; ++position)
    if (local_.HasEntry(position) && !active_->HasEntry(position)) return false;
  return true;
}

// Once all followed and every record was echoed, every member has every
// record; otherwise the complete table follows, and with it the members
// that did not follow are let go.
void CNetworkSystem::PromoteHostGather() {
  TakeFollowerRecords();
  if (runner_.FramesInStep() % kSendEvery == 0 && !EchoNextRecord()) return Abort();
  bool followed = AllLocalMembersFollowed();
  if (!followed && runner_.FramesInStep() <= kFollowFrames) return;
  runner_.SetStep(followed && progress_.echoed == progress_.received ? 3 : 2);
}

// A member of the group that is not online stays in the records without
// being present; the one still linked is let go.
void CNetworkSystem::CopyMissingLocalMembers() {
  for (int32_t position = 0; position < kPeerPositions; ++position) {
    if (active_->HasEntry(position)) continue;
    if (active_->IsHost() && local_.HasEntry(position)) tcp_->ClosePosition(position);
    active_->SetEntry(position, local_.GetEntry(position), local_.GetEntryValue(position));
    active_->SetEntryFlag(position, local_.GetEntryFlag(position));
    active_->SetHasEntry(position, local_.HasEntry(position));
  }
}

void CNetworkSystem::PromoteHostComplete() {
  if (runner_.FramesInStep() == 0) {
    TakeFollowerRecords();
    CopyMissingLocalMembers();
    sent_ = 0;
  }
  if (runner_.FramesInStep() % kSendEvery != 0) return;
  uint8_t record[kPeerRecordBytes];
  BuildRecord(sent_, false, record);
  if (!tcp_->Send(kPeerRecord, record, kToAll)) return Abort();
  if (++sent_ >= kPeerPositions) runner_.SetStep(3);
}

void CNetworkSystem::SwitchToOnlineKey(uint64_t key) {
  tcp_->SetKey0(key);
  udp_->SetKey0(key);
  tcp_->SetKeyIndex(kKeyOnline);
  udp_->SetKeyIndex(kKeyOnline);
  MatchRecord record = active_->GetMatchRecord();
  record.matchId = (int64_t)key;
  active_->SetMatchRecord(record);
}

// The online key is the host's own address, the one online guests take
// from the game server's list. A member that left or was let go keeps its
// position and its entry, as after a member lost in the shop (guests take
// the places of the accepted links in turn): it counts among the members,
// the free places are the positions no peer was accepted at, and the next
// round waits for the joiners' records alone.
void CNetworkSystem::PromoteHostOpen() {
  CopyMissingLocalMembers();
  int32_t members = EntriesInUse();
  active_->SetMemberCount(members);
  int32_t accepted = tcp_->GetAcceptedPeers();
  int32_t places = matchingMode_() ? active_->GetCapacity() - 1 - accepted : 0;
  NetEndpoint own = OwnEndpoint(1);
  uint8_t item[10];
  PutLe64(item + kPromoteKeyAt, own.address);
  item[kPromoteMembersAt] = (uint8_t)members;
  item[kPromoteFreeAt] = (uint8_t)(places > 0 ? places : 0);
  if (!tcp_->Send(kPeerPromote, item, kToAll)) return Abort();
  SwitchToOnlineKey(own.address);
  progress_.receivedEntries = accepted;
  if (places <= 0) return Finish(members);
  if (!matching_->OnlineEntryStart(kEntryHostOnly, OwnEndpoint(0), own.address, members, members + places,
                                   entryParameter_, timeoutSeconds_))
    return Abort();
  runner_.Change(&CNetworkSystem::StateSearch);
}

void CNetworkSystem::StatePromoteGuest() {
  if (!active_) return Abort();
  if (runner_.FramesInState() == 0) BeginJoining();
  if (runner_.Step() == 0)
    PromoteGuestAnnounce();
  else
    PromoteGuestWait();
}

void CNetworkSystem::PromoteGuestAnnounce() {
  if (runner_.FramesInStep() % kSendEvery != 0) return;
  uint8_t record[kPeerRecordBytes];
  BuildRecord(active_->GetOwnSlot(), true, record);
  if (!SendRetried(kPeerOwnRecord, record, kToHost)) Abort();
}

// The records as the group's wait takes them; the key only from the host.
void CNetworkSystem::PromoteGuestWait() {
  TakeGroupRecords();
  uint8_t item[10];
  int32_t sender = kNoPosition;
  while (store_->Pop(kPeerPromote, item, &sender)) {
    if (sender != 0) continue;
    CopyMissingLocalMembers();
    SwitchToOnlineKey(GetLe64(item + kPromoteKeyAt));
    active_->SetMemberCount(item[kPromoteMembersAt]);
    if (item[kPromoteFreeAt] == 0) return Finish(item[kPromoteMembersAt]);
    active_->SetMatchState(kMatchLinking);
    runner_.Change(&CNetworkSystem::StateGuest);
    runner_.SetStep(3);
    return;
  }
}
