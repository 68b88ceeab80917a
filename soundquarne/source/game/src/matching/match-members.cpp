// What the play, the HUD and the result screens ask about the members.
// Without a network system every question answers false, zero or a zeroed
// record, and the own position reads 5 (none).
#include <cstring>

#include "app-debug-trace.h"
#include "gamehelper-play-mode.h"
#include "matching/matching-state.h"
#include "play-work.h"

namespace {

// Indexes into the entry's raw bytes. They equal kEntryValidAt and kEntryBonusAt in
// player-entry-layout.h, so a layout change has to reach both places.
enum { kEntryValidOffset = 0, kEntryBonusOffset = 107 };
enum { kClearedGauge = 7000, kMaxSucceedNum = 4, kLocalPlayMode = 1 };

// Hands back a copy, so the caller may keep it after the matching information changes. The
// position is passed on without a check here.
PlayerEntryRecord EntryOf(const CBaseMatchingInfo &info, int32_t position) {
  PlayerEntryRecord out;
  std::memcpy(out.bytes, info.GetEntry(position).bytes, sizeof out.bytes);
  return out;
}

}  // namespace

// Sets two things together: the state's ready steers StepWaitingRoom, the record's flag is what
// IsOwnReady reads. Without an own position neither is set.
void SetOwnReady() {
  int32_t p = GetOwnMemberIndex();
  if (!IsValidPosition(p)) return;
  MatchingState().ready = true;
  MatchingState().own[p].flags |= kMatchFlagReady;
}

bool IsOwnReady() {
  int32_t p = GetOwnMemberIndex();
  return IsValidPosition(p) && (MatchingState().own[p].flags & kMatchFlagReady);
}

void SetOwnArsSwitched() {
  int32_t p = GetOwnMemberIndex();
  if (IsValidPosition(p)) MatchingState().own[p].flags |= kMatchFlagArs;
}

// Returns the position written to, or kMatchNoPosition with nothing changed. The value is cut to
// one byte, so 257 is stored as 1, and a new choice takes back the choice flag.
int32_t SetOwnChoice(int32_t value) {
  int32_t p = GetOwnMemberIndex();
  if (!IsValidPosition(p)) return p;
  MatchStatusRecord &own = MatchingState().own[p];
  own.position = (uint8_t)p;
  own.choice = (uint8_t)value;
  own.flags &= (uint8_t)~kMatchFlagChoice;
  return p;
}

void SetOwnMessage(int32_t message) {
  int32_t p = GetOwnMemberIndex();
  // Messages run from 1 to 4; anything else, such as 5 or -1, is stored as 0, which
  // GetMemberMessage also gives for a member who isn't active.
  if (IsValidPosition(p)) MatchingState().own[p].message = (uint8_t)(message >= 1 && message <= 4 ? message : 0);
}

int32_t GetMemberMessage(int32_t position) {
  MatchStatusRecord status;
  return GetLiveMemberStatus(&status, position) ? status.message : 0;
}

bool MemberSkips(int32_t position) {
  MatchStatusRecord status;
  return GetLiveMemberStatus(&status, position) && (status.flags & kMatchFlagSkip);
}

int32_t GetMatchMemberCount() { return MatchingState().memberCount; }

// Needs a play that was started (sub-state not 0) and a network. A slot outside the positions
// becomes kMatchNoPosition, so callers need just one IsValidPosition test.
int32_t GetOwnMemberIndex() {
  const CBaseMatchingInfo *info = MatchInfo();
  if (MatchingState().subState == 0 || !info) return kMatchNoPosition;
  int32_t slot = info->GetOwnSlot();
  return IsValidPosition(slot) ? slot : kMatchNoPosition;
}

// Goes by the entry's valid byte once online matching was asked for. IsMemberConnected goes by
// HasEntry and the active switch instead, so the two can differ for the same member.
bool IsMemberActive(int32_t position) {
  const CBaseMatchingInfo *info = MatchInfo();
  // The record holds four slots: position 4 reads as no member.
  if (!info || !MatchingState().started || !IsValidPosition(position)) return false;
  return info->GetEntry(position).bytes[kEntryValidOffset] != 0;
}

bool IsMemberConnected(int32_t position) {
  const CBaseMatchingInfo *info = MatchInfo();
  return MatchingState().active && info && info->HasEntry(position);
}

// The snapshot keeps the answer true after FinishPlayMatching has stopped the matching. The range
// test comes first because the position indexes the array.
bool WasMemberConnected(int32_t position) {
  return IsValidPosition(position) && (IsMemberConnected(position) || MatchingState().connectedSnapshot[position]);
}

bool IsMemberLocal(int32_t position) {
  CNetworkSystem *net = MatchingState().network;
  return MatchingState().active && net && net->GetLocalEntryFlag(position);
}

bool IsOwnLocal() { return IsMemberLocal(GetOwnMemberIndex()); }

PlayerEntryRecord GetMemberEntry(int32_t position) {
  const CBaseMatchingInfo *info = MatchInfo();
  return info && IsValidPosition(position) ? EntryOf(*info, position) : PlayerEntryRecord{};
}

uint8_t GetLiveMemberEntry(PlayerEntryRecord *out, int32_t position) {
  const CBaseMatchingInfo *info = MatchInfo();
  if (!info) {
    // Just the valid byte is cleared here; the other bytes of out keep what they held, so go by
    // the returned value.
    out->bytes[kEntryValidOffset] = 0;
    return 0;
  }
  *out = EntryOf(*info, position);
  return out->bytes[kEntryValidOffset];
}

// Leaves out untouched when it returns false.
bool GetLiveMemberStatus(MatchStatusRecord *out, int32_t position) {
  if (!IsMemberActive(position)) return false;
  *out = MatchingState().received[position];
  return true;
}

int32_t CountFinishedMembers() {
  int32_t n = 0;
  // Both bounds are needed: memberCount may be below the array size, and the array must not be
  // overrun. A member no longer connected isn't counted, finished or not.
  for (int32_t p = 0; p < MatchingState().memberCount && p < kMatchPositions; ++p)
    n += IsMemberConnected(p) && (MatchingState().received[p].flags & kMatchFlagFinished);
  return n;
}

bool MemberKeepsHardGauge(int32_t position) {
  if (!IsValidPosition(position)) return false;
  return GetMemberEntry(position).bytes[kEntryGaugeKindOffset] != 0 &&
         !(MatchingState().received[position].flags & kMatchFlagArs);
}

// Counts a local member still playing: linked, local and neither finished
// nor crashed; -1 when the question does not apply.
static int32_t LocalMembersPlaying() {
  PlayMatchingState &s = MatchingState();
  // The -1 makes AnyLocalMemberPlaying and NoLocalMemberPlaying both false, so neither can be
  // replaced by the negation of the other.
  if (s.memberCount <= 1 || !s.network || !s.network->IsLocalMatchingEnabled()) return -1;
  int32_t n = 0;
  for (int32_t p = 0; p < s.memberCount && p < kMatchPositions; ++p)
    n += IsMemberLocal(p) && IsMemberConnected(p) &&
         !(s.received[p].flags & (kMatchFlagFinished | kMatchFlagCrashed));
  return n;
}

bool AnyLocalMemberPlaying() { return LocalMembersPlaying() > 0; }
bool NoLocalMemberPlaying() { return LocalMembersPlaying() == 0; }

// Brings the count into 0 to 4: -1 gives 0, 3 gives 3, 6 gives 4. A count of 5 or more is also
// traced and dumped, once until InitPlayMatching clears succeedDumped.
int32_t GetMatchingSucceedNum() {
  const CBaseMatchingInfo *info = MatchInfo();
  if (!info) return 0;
  int32_t n = info->GetMemberCount();
  if (n < 5) return n < 0 ? 0 : n;
  if (!MatchingState().succeedDumped) {
    DebugTrace("MatchingSucceedNum %d", n);
    WriteDebugDump();
    MatchingState().succeedDumped = true;
  }
  return kMaxSucceedNum;
}

// Meant to be called repeatedly: each call that still waits uses up some of finalCountdown, which
// StartEndPhase sets.
bool WaitAllFinished() {
  PlayMatchingState &s = MatchingState();
  if (s.memberCount <= 1) return true;
  bool done = true;
  for (int32_t p = 0; p < s.memberCount && p < kMatchPositions; ++p) {
    if (s.received[p].flags & kMatchFlagFinished) continue;
    if (!IsMemberConnected(p)) {
      // A member who is gone can't report an end, so it is marked finished and doesn't hold up the
      // others.
      s.received[p].flags |= kMatchFlagFinished;
    } else if (s.finalCountdown > 0) {
      // The countdown is shared, and each unfinished connected member takes one per call: two of
      // them bring 600 to 0 in 300 calls. At 0 they no longer clear done.
      --s.finalCountdown;
      done = false;
    }
  }
  return done;
}

bool AnyMemberCleared() {
  PlayMatchingState &s = MatchingState();
  if (s.memberCount <= 1) return false;
  for (int32_t p = 0; p < s.memberCount && p < kMatchPositions; ++p) {
    PlayerEntryRecord entry;
    GetLiveMemberEntry(&entry, p);
    MatchStatusRecord record;
    // GetLiveMemberStatus writes nothing on false, so a blank record stands in and can't pass
    // either test below.
    if (!GetLiveMemberStatus(&record, p)) record = MatchStatusRecord{};
    if (entry.bytes[kEntryGaugeKindOffset] == 0 || (record.flags & kMatchFlagArs)) {
      int32_t value = record.normalGauge;
      // The bonus counts in hundreds: a gauge of 6500 with a bonus of 5 gives 7000, which just
      // clears.
      if (GetPlayMode() == kLocalPlayMode && IsMemberLocal(p)) value += entry.bytes[kEntryBonusOffset] * 100;
      if (value >= kClearedGauge) return true;
    } else if ((record.flags & kMatchFlagFinished) && !(record.flags & kMatchFlagCrashed)) {
      // With the other gauge kind the value isn't looked at: finishing without a crash is the
      // clear.
      return true;
    }
  }
  return false;
}

void SnapshotMatchResult() {
  PlayMatchingState &s = MatchingState();
  if (const CBaseMatchingInfo *info = MatchInfo()) {
    for (int32_t p = 0; p < kMatchPositions; ++p) {
      s.entrySnapshot[p] = EntryOf(*info, p);
      // Or-ed, not overwritten, so a member recorded as linked earlier stays so after leaving.
      // InitPlayMatching resets it for the next play.
      s.connectedSnapshot[p] = s.connectedSnapshot[p] || info->HasEntry(p);
    }
  } else {
    s.connectedSnapshot[0] = true;
  }
  for (int32_t p = 0; p < kMatchPositions; ++p) s.statusSnapshot[p] = s.received[p];
}

void GetSnapshotStatus(MatchStatusRecord *out, int32_t position) {
  if (IsValidPosition(position)) *out = MatchingState().statusSnapshot[position];
}

uint8_t GetSnapshotEntry(PlayerEntryRecord *out, int32_t position) {
  if (!IsValidPosition(position)) return 0;
  *out = MatchingState().entrySnapshot[position];
  return out->bytes[kEntryValidOffset];
}

// The mask keeps the shift within 0 to 31, as a shift by 32 or more is undefined: n = 33 tests bit
// 1.
bool TestBit(uint32_t value, int32_t n) { return (value >> ((uint32_t)n & 31u)) & 1u; }

// Refers to the live record, which changes with later steps. A bad position gives record 0, so
// test the position first if that matters.
const MatchStatusRecord &GetOwnMatchStatus(int32_t position) {
  return MatchingState().own[IsValidPosition(position) ? position : 0];
}

const MatchStatusRecord &GetReceivedMatchStatus(int32_t position) {
  return MatchingState().received[IsValidPosition(position) ? position : 0];
}
