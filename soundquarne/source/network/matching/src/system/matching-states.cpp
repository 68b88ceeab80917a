// The network system's states from the search to the closed group: the
// host accepts guests one at a time, gives each its position, collects
// their records and sends every position's record to all, then closes the
// group or accepts more; a guest links, learns its position, sends its
// record and waits for the records and the host's decision.
#include "net-byte-order.h"
#include "gamehelper-cabinet.h"
#include "network-system.h"

namespace {

// Leads a matching from the search to a closed group. StateSearch settles who is host, BeginLink
// stores the match record, and StateHost or StateGuest then runs its steps over the TCP links and
// the received-data store. The host repeats its steps for further guests until HostDecide closes
// the group, while a guest waits in its last step for that decision. active_ holds the group,
// progress_ counts records and keeps the exit request, and both sides end in Finish or Abort.
const int32_t kWaitFrames = 600;
const int32_t kGroupWaitFrames = 7200;
const int32_t kRecordEvery = 10;

}  // namespace

void CNetworkSystem::StateSearch() {
  if (!active_) return Abort();
  if (runner_.FramesInState() == 0) active_->SetMatchState(kMatchSearching);
  int32_t outcome = mode_ == kModeOnline  ? matching_->OnlineEntryPoll()
                    : mode_ == kModeLocal ? matching_->LanDiscoveryPoll()
                                          : kSearchFailed;
  switch (outcome) {
    case kSearchPending:
      // A player may stop a local search that is still pending, and then goes on alone.
      if (mode_ == kModeLocal && progress_.exitRequested) Finish(1);
      break;
    case kSearchNobody: Finish(1); break;
    case kSearchHost:
      active_->SetHost(true);
      BeginLink();
      break;
    case kSearchGuest:
      active_->SetHost(false);
      // A guest drops its earlier TCP state before it connects to the host it found.
      tcp_->Reset();
      BeginLink();
      break;
    default:
      // A group that went online plays on as it is when the game server
      // cannot list it.
      if (mode_ == kModeOnline && localEstablished_) {
        uint8_t close = 1;
        // The local group is stopped only if its members could not be told that the group is
        // closed.
        if (tcp_->Send(kPeerDecision, &close, kToAll)) return Finish(active_->GetMemberCount());
        Abort();
        StopLocalMatching();
        return;
      }
      Abort();
      break;
  }
}

void CNetworkSystem::BeginLink() {
  MatchRecord record{};
  record.matchId = (int64_t)matching_->GetSessionKey();
  // The host records its own address with its TCP listen port, a guest the host's endpoint from
  // the search; GuestConnect reads both parts back.
  NetEndpoint link = active_->IsHost() ? NetEndpoint{OwnEndpoint(1).address, tcp_->GetListenPort()}
                                       : matching_->GetPeer();
  record.hostAddress[0] = link.address;
  record.hostAddress[1] = link.port;
  active_->SetMatchRecord(record);
  runner_.Change(active_->IsHost() ? &CNetworkSystem::StateHost : &CNetworkSystem::StateGuest);
}

void CNetworkSystem::StateHost() {
  if (!active_) return Abort();
  switch (runner_.Step()) {
    case 0: HostStart(); break;
    case 1: HostAssign(); break;
    case 2: HostCollect(); break;
    case 3: HostPublish(); break;
    default: HostDecide(); break;
  }
}

void CNetworkSystem::HostStart() {
  uint64_t key = (uint64_t)active_->GetMatchId();
  // HostDecide returns to this step, so this start runs again for every round of guests.
  if (runner_.FramesInStep() == 0) {
    active_->SetMatchState(kMatchLinking);
    tcp_->Start(mode_, true, key, 0, 0);
    active_->SetOwnEntryValue(0);
    active_->SetOwnSlot(0);
    tcp_->SetOwnPosition(0);
    udp_->Open(mode_, key, 0, 0);
    udp_->SetPeer(0, OwnEndpoint(1));
    return;
  }
  // Linked means that accepting has ended, perhaps with no guest at all; HostAssign handles that
  // case.
  if (tcp_->GetStatus() == kTcpLinked) return runner_.SetStep(1);
  if (tcp_->GetStatus() == kTcpStartFailed) return Abort();
  uint8_t close[2];
  // A guest's request to close counts like the host's own exit request.
  if (store_->Pop(kPeerCloseRequest, close)) progress_.exitRequested = true;
  if (!progress_.exitRequested) {
    // The timeout applies only to a local host still without members. It counts frames of the
    // whole state, so 30 seconds are 1800 frames.
    if (mode_ == kModeLocal && active_->GetMemberCount() <= 1 && runner_.FramesInState() > timeoutSeconds_ * 60)
      Abort();
    return;
  }
  // Accepting stops before the group is decided. With two or more members step 4 sends the closing
  // decision, as exitRequested is set.
  tcp_->StopAccepting();
  if (active_->GetMemberCount() < 2)
    Finish(1);
  else
    runner_.SetStep(4);
}

void CNetworkSystem::HostAssign() {
  active_->CopyOwnEntryToSlot(0);
  active_->SetEntryFlag(0, ownEntryFlag_);
  int32_t accepted = tcp_->GetAcceptedPeers();
  active_->SetMemberCount(accepted + 1);
  if (accepted == 0) return Finish(1);
  // Guests of earlier rounds keep their positions. With three accepted and one of them since the
  // start, only position 3 is assigned; with two of two, positions 1 and 2.
  for (int32_t position = accepted - tcp_->GetPeersSinceStart() + 1; position <= accepted; ++position) {
    uint8_t item[4];
    // The item holds the member count and then the position, which is the half GuestAwaitPosition
    // reads.
    PutLe16(item, (uint16_t)(accepted + 1));
    PutLe16(item + 2, (uint16_t)position);
    if (!tcp_->SendToLink(kPeerAssign, item, position)) return Abort();
  }
  runner_.SetStep(2);
}

// A guest's record counts only for the guest's own position.
void CNetworkSystem::HostCollect() {
  uint8_t record[kPeerRecordBytes];
  int32_t sender = kNoPosition;
  while (store_->Pop(kPeerOwnRecord, record, &sender)) {
    if (RecordPosition(record) != sender) continue;
    StoreRecord(record, false);
    ++progress_.receivedEntries;
  }
  // receivedEntries runs on over the rounds and is therefore compared with every accepted guest.
  // After 600 frames the host goes on with the records it has.
  if (progress_.receivedEntries >= tcp_->GetAcceptedPeers() || runner_.FramesInStep() > kWaitFrames)
    runner_.SetStep(3);
}

void CNetworkSystem::HostPublish() {
  if (runner_.FramesInStep() == 0) {
    sent_ = 0;
    // Members are now counted by records received, so a guest that linked but sent none is left
    // out.
    active_->SetMemberCount(progress_.receivedEntries + 1);
    if (progress_.receivedEntries == 0) return Abort();
  }
  // One position goes out every 10 frames, at 0, 10, 20 and 30. Empty positions are sent too,
  // because guests recount their members after four records.
  if (runner_.FramesInStep() % kRecordEvery != 0) return;
  uint8_t record[kPeerRecordBytes];
  BuildRecord(sent_, false, record);
  if (!tcp_->Send(kPeerRecord, record, kToAll)) return Abort();
  if (++sent_ >= kPeerPositions) runner_.SetStep(4);
}

void CNetworkSystem::HostDecide() {
  // A full group of four closes by itself. Otherwise the guests are told 0 and keep waiting while
  // the host accepts more.
  bool close = active_->GetMemberCount() > 3 || progress_.exitRequested;
  uint8_t decision = close ? 1 : 0;
  if (!tcp_->Send(kPeerDecision, &decision, kToAll)) return Abort();
  if (close)
    Finish(active_->GetMemberCount());
  else
    runner_.SetStep(0);
}

void CNetworkSystem::StateGuest() {
  if (!active_) return Abort();
  switch (runner_.Step()) {
    case 0: GuestConnect(); break;
    case 1: GuestAwaitPosition(); break;
    case 2: {
      uint8_t record[kPeerRecordBytes];
      // The record needs the slot and entry value that step 1 stored, and HostCollect drops it if
      // its position differs from the sender's.
      BuildRecord(active_->GetOwnSlot(), true, record);
      if (!Send(kPeerOwnRecord, record)) return Abort();
      runner_.SetStep(3);
      break;
    }
    default: GuestWaitGroup(); break;
  }
}

void CNetworkSystem::GuestConnect() {
  if (runner_.FramesInStep() == 0) {
    active_->SetMatchState(kMatchLinking);
    const MatchRecord &record = active_->GetMatchRecord();
    tcp_->Start(mode_, false, (uint64_t)record.matchId, record.hostAddress[0], (uint16_t)record.hostAddress[1]);
    return;
  }
  // Any status other than linked or starting, such as giving up after the retries, ends the
  // matching.
  if (tcp_->GetStatus() == kTcpLinked)
    runner_.SetStep(1);
  else if (tcp_->GetStatus() != kTcpStarting)
    Abort();
}

void CNetworkSystem::GuestAwaitPosition() {
  uint8_t item[4];
  if (tcp_->HasAnyLink() && store_->Pop(kPeerAssign, item)) {
    int32_t position = GetLe16(item + 2);
    // Position 0 belongs to the host and cannot be assigned to a guest.
    if (position < 1 || position >= kPeerPositions) return Abort();
    active_->SetOwnSlot(position);
    active_->SetOwnEntryValue(position);
    // The TCP system needs the position before the record goes out, since received packets are
    // checked against it.
    tcp_->SetOwnPosition(position);
    udp_->Open(mode_, (uint64_t)active_->GetMatchId(), position, position);
    store_->ClearList(kPeerAssign);
    runner_.SetStep(2);
  } else if (runner_.FramesInStep() > kWaitFrames) {
    Abort();
  }
}

int32_t CNetworkSystem::EntriesInUse() const {
  int32_t members = 0;
  // An entry whose first byte is 0 counts as empty.
  for (int32_t p = 0; p < kPeerPositions; ++p) members += active_->GetEntry(p).bytes[0] != 0 ? 1 : 0;
  return members;
}

// After every fourth record the members are the entries in use.
void CNetworkSystem::TakeGroupRecords() {
  // The count starts afresh with the step, so that records from an earlier wait do not shift the
  // groups of four.
  if (runner_.FramesInStep() == 0) progress_.received = progress_.echoed = 0;
  uint8_t record[kPeerRecordBytes];
  while (store_->Pop(kPeerRecord, record)) {
    StoreRecord(record, true);
    if (++progress_.received < kPeerPositions) continue;
    active_->SetMemberCount(EntriesInUse());
    progress_.received = progress_.echoed = 0;
  }
}

void CNetworkSystem::GuestWaitGroup() {
  if (!tcp_->HasAnyLink()) return Abort();
  // Records are taken before the decision, so those arriving in the same frame still count towards
  // the members given to Finish.
  TakeGroupRecords();
  uint8_t decision;
  while (store_->Pop(kPeerDecision, &decision))
    if (decision != 0) return Finish(active_->GetMemberCount());
  if (mode_ == kModeLocal && progress_.exitRequested) {
    // Clearing the flag sends the request once; the guest then stays until the host decides.
    progress_.exitRequested = false;
    SendPosition(kPeerCloseRequest, active_->GetOwnSlot(), kToHost);
  }
  // In event operation a guest waits without this limit.
  if (!IsEventOperationMode() && runner_.FramesInStep() > kGroupWaitFrames) Abort();
}

void CNetworkSystem::Finish(int32_t members) {
  active_->SetMemberCount(members);
  matching_->MatchingEndSearch();
  if (!active_->IsHost()) {
    int32_t positions[kPeerPositions];
    // Guests learn from the records who is present and mark the other positions as empty; the host
    // filled its map while accepting.
    for (int32_t p = 0; p < kPeerPositions; ++p) positions[p] = active_->HasEntry(p) ? p : (int32_t)kNoPosition;
    tcp_->SetPositionMap(positions);
  }
  // A group takes at least two: with one member the state is alone and the active matching is not
  // marked as established.
  active_->SetMatchState(members < 2 ? kMatchAlone : kMatchMatched);
  (active_ == &online_ ? onlineEstablished_ : localEstablished_) = members > 1;
  Idle();
}
