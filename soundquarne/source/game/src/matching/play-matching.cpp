// The play matching state's lifecycle: set-up, the loading sync, the
// waiting room, the per-frame step and the end phase.
//   mode 1: sub-state 1 set up, 2 waiting room, 3 one second of exchange,
//           4 playing;
//   mode 2: 5 end sync running, 6 end sync done, 7 final records being
//           collected, 8 final records in, 9 no position and no network;
//   mode 4: finished.
// Without matching active, sub-state 1 goes straight to 4 and only the
// end phase's bookkeeping runs.
#include <chrono>
#include <cstring>

#include "app-debug-trace.h"
#include "device-auto-start.h"
#include "kzm-thread.h"
#include "matching/matching-state.h"
#include "play-pads.h"
#include "tlsound-ctrl.h"

namespace {

// First attempt and retries ask for different matching times. A retry comes once five seconds have
// passed since the last one.
enum { kFirstMatchSeconds = 45, kRetryMatchSeconds = 5, kRetryEverySeconds = 5 };
// Seconds on the sync clock since the waiting room opened: from 40 an ended matching starts the
// play without ready, at 47 ready is forced, at 57 the room closes whatever the matching state.
enum { kForceReadySeconds = 47, kGiveUpSeconds = 57, kStartAnywaySeconds = 40 };
enum { kKeepAliveSyncSteps = 1800, kEndSyncSteps = 450, kSyncSleepMs = 16, kFinalCountdown = 600 };
enum { kBothFxBits = 0x30, kVoiceBank = 3, kVoiceSkip = 40, kVoiceStart = 20 };

PlayMatchingState g_state;
int64_t (*g_clock)() = nullptr;
void (*g_keepAliveSleep)(int32_t ms) = nullptr;

void KeepAliveSleep(int32_t ms) {
  if (g_keepAliveSleep)
    g_keepAliveSleep(ms);
  else
    kzm_thread_delay(ms);
}

int64_t NowMs() {
  // The steady clock doesn't jump when the system time is set, so the second counts below can't
  // run backwards.
  if (g_clock) return g_clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void ClearStatuses(MatchStatusRecord records[kMatchPositions]) {
  for (int32_t i = 0; i < kMatchPositions; ++i) {
    records[i] = MatchStatusRecord{};
    // A tick of -1 can't be mistaken for a record from tick 0.
    records[i].playTick = -1;
  }
}

void TracePeers(const char *format) {
  CNetworkSystem *n = g_state.network;
  DebugTrace(format, n->GetPeerStatus(0), n->GetPeerStatus(1), n->GetPeerStatus(2), n->GetPeerStatus(3),
             g_state.keepAliveElapsed);
}

// Every member the matching information holds is ready (also with none),
// or the waiting room's time is up.
bool AllMembersReady(int32_t seconds) {
  if (seconds >= kForceReadySeconds) return true;
  const CBaseMatchingInfo *info = MatchInfo();
  // The loop needs a network, since info is used without a null test; sub-state 2 is entered only
  // with one.
  for (int32_t p = 0; p < g_state.memberCount && p < kMatchPositions; ++p)
    if (info->HasEntry(p) && !(g_state.received[p].flags & kMatchFlagReady)) return false;
  return true;
}

void StepWaitingRoom() {
  PlayMatchingState &s = g_state;
  CNetworkSystem *net = s.network;
  // Read once so that the whole step works with one state, count and time. The ready test below
  // still uses the memberCount of the step before.
  int32_t e = net->GetOnlineMatchingState(), n = GetMatchingSucceedNum(), f = SyncClockSeconds();
  if (s.ready) {
    if (AllMembersReady(f)) {
      // Repeated on each step while the room stays ready, until the matching state lets the play
      // move on.
      s.forceSend = true;
      net->RequestMatchingExit();
    }
  } else if (s.skipAllowed && ((GetButtonBits() & kBothFxBits) == kBothFxBits || GetAutoStartValue() != 0)) {
    TLSoundLib2017::CtrlSound::Get().PlayVoice(kVoiceBank, kVoiceSkip, false);
    SetOwnReady();
  } else if (f >= kForceReadySeconds) {
    // Sets the state's ready only; the flag in the own record stays as it was.
    s.ready = true;
  }
  if (n != s.memberCount) s.memberCount = n;
  // 1 also reads the in-store information active.
  if (e == kMatchIdle || e == kMatchFailed || e == kMatchAlone || e == kMatchMatched || f >= kGiveUpSeconds) {
    // Reached when matching has ended or time is up. Unless matched, ready or past 40 seconds, it
    // is started again: with the last retry at 5, the next comes at 10.
    if (e == kMatchMatched || s.ready || f >= kStartAnywaySeconds) {
      // Sub-state 3 measures its one second from here; without the reset it would end at once.
      ResetSyncClock();
      s.subState = 3;
      TLSoundLib2017::CtrlSound::Get().PlayVoice(kVoiceBank, kVoiceStart, false);
    } else if (f >= s.lastRetrySecond + kRetryEverySeconds) {
      net->StartOnlineMatching(ToMatchingEntry(s.matchingRecord), s.musicId, kRetryMatchSeconds, s.restricted != 0);
      s.lastRetrySecond = f;
    }
  }
  ExchangeMatchStatus();
}

void StepPlayMode() {
  PlayMatchingState &s = g_state;
  switch (s.subState) {
    case 1:
      if (s.active && s.network) {
        s.network->StartOnlineMatching(ToMatchingEntry(s.matchingRecord), s.musicId, kFirstMatchSeconds,
                                      s.restricted != 0);
        s.started = true;
        ResetSyncClock();
        s.lastRetrySecond = 0;
        // Cleared as the room opens, so AllowMatchSkip takes effect only when called after this
        // step.
        s.skipAllowed = false;
        s.subState = 2;
      } else {
        // Dropping the network makes MatchInfo null, so the member queries read empty even if a
        // network system exists.
        s.network = nullptr;
        s.subState = 4;
      }
      break;
    case 2:
      StepWaitingRoom();
      break;
    case 3:
      ExchangeMatchStatus();
      // With one member or none there is nobody to exchange with, so the second is cut short.
      if (SyncClockSeconds() >= 1 || s.memberCount <= 1) s.subState = 4;
      break;
    case 4:
      ExchangeMatchStatus();
      break;
    default:
      break;
  }
}

}  // namespace

PlayMatchingState &MatchingState() { return g_state; }

// Follows the state's network pointer, so the store in use changes when that pointer is set or
// dropped.
CRecvDataManager &MatchStore() {
  return g_state.network ? g_state.network->Store() : *CRecvDataManager::GetInstance();
}

// The play's own matching is always the online one: a group formed in the
// shop is taken online by it, with the play's entries and whoever joins
// from outside.
const CBaseMatchingInfo *MatchInfo() {
  CNetworkSystem *net = g_state.network;
  return net ? &net->GetOnlineMatchingInfo() : nullptr;
}

MatchingPlayerEntry ToMatchingEntry(const PlayerEntryRecord &record) {
  MatchingPlayerEntry entry;
  std::memcpy(entry.bytes, record.bytes, sizeof entry.bytes);
  return entry;
}
bool IsValidPosition(int32_t position) { return position >= 0 && position < kMatchPositions; }
void SetPlayMatchingClock(int64_t (*nowMs)()) { g_clock = nowMs; }
void SetKeepAliveSleep(void (*sleep)(int32_t ms)) { g_keepAliveSleep = sleep; }
// Whole seconds, the rest dropped: 1999 ms reads 1.
int32_t SyncClockSeconds() { return (int32_t)((NowMs() - g_state.syncClockBase) / 1000); }
void ResetSyncClock() { g_state.syncClockBase = NowMs(); }
// Moves the base back so that the clock reads the given value: at 100000 ms, 45 seconds puts the
// base at 55000.
void SetSyncClockSeconds(int32_t seconds) { g_state.syncClockBase = NowMs() - (int64_t)seconds * 1000; }

void SetPlayMatchingActive(bool active) { g_state.active = active; }
bool IsPlayMatchingActive() { return g_state.active; }
void ResetPlayMatching() { InitPlayMatching(0, 0); }

// Leaves the active switch and the sub-state alone.
void InitPlayMatching(uint8_t demo, uint8_t restricted) {
  PlayMatchingState &s = g_state;
  // Must come before the lists are cleared, because MatchStore picks its store by this pointer.
  s.network = CNetworkSystem::GetInstance();
  for (int32_t kind : {kMatchHostKind, kMatchMemberKind, kMatchHostKeptKind, kMatchMemberKeptKind})
    MatchStore().ClearList(kind);
  ClearStatuses(s.received);
  ClearStatuses(s.own);
  for (int32_t i = 0; i < kMatchPositions; ++i) {
    s.entrySnapshot[i] = PlayerEntryRecord{};
    s.connectedSnapshot[i] = false;
    s.statusSnapshot[i] = MatchStatusRecord{};
  }
  // A demo play carries the frame count on from the play before.
  if (!demo) s.frameCounter = 0;
  s.demo = demo;
  s.restricted = restricted;
  s.memberCount = 0;
  s.ready = s.skipAllowed = s.started = s.forceSend = false;
  s.mode = kMatchModeIdle;
  s.keepAliveElapsed = 0;
  s.succeedDumped = false;
}

// Blocks the caller until the sync is done. False means that nothing was started, as matching is
// off or there is no network system.
bool KeepAliveSync() {
  PlayMatchingState &s = g_state;
  s.keepAliveElapsed = 0;
  if (!s.active || !CNetworkSystem::GetInstance()) return false;
  s.network = CNetworkSystem::GetInstance();
  s.network->StartSync(kKeepAliveSyncSteps);
  TracePeers("SyncInKeepAlive[%d,%d,%d,%d]");
  s.network->Update();
  while (!s.network->IsSyncDone()) {
    KeepAliveSleep(kSyncSleepMs);
    // Adds the time asked for, not the time measured: three sleeps read 48 ms however long they
    // took.
    s.keepAliveElapsed += kSyncSleepMs;
    s.network->Update();
  }
  TracePeers("SyncOutKeepAlive[%d,%d,%d,%d](elapsed:%d)");
  return true;
}

int32_t GetKeepAliveElapsed() { return g_state.keepAliveElapsed; }

// Only records the request; the first StepPlayMatching after it starts the matching. The received
// records get tick -1, the own ones keep the default.
void StartPlayMatching(int32_t musicId, const PlayerEntryRecord &ownEntry) {
  PlayMatchingState &s = g_state;
  s.matchingRecord = ownEntry;
  s.musicId = musicId;
  ClearStatuses(s.received);
  for (MatchStatusRecord &r : s.own) r = MatchStatusRecord{};
  s.mode = kMatchModePlay;
  s.subState = 1;
}

// Call once a frame. Returns 1 when there is nothing to step (idle or done), without counting the
// frame, otherwise 0.
int32_t StepPlayMatching() {
  PlayMatchingState &s = g_state;
  SetLastMessageF("NETu%d %x", s.mode, (unsigned)(uintptr_t)s.network);
  // The result is dropped: the call is there for its check of too large a count, which so runs in
  // idle mode too.
  GetMatchingSucceedNum();
  switch (s.mode) {
    case kMatchModeIdle:
    case kMatchModeDone:
      return 1;
    case kMatchModePlay:
      StepPlayMode();
      break;
    case kMatchModeEnd:
      if (s.subState == 6 || s.subState == 8) ExchangeMatchStatus();
      if (s.subState == 7) GatherFinalStatus();
      break;
    default:
      break;
  }
  ++s.frameCounter;
  return 0;
}

int32_t GetPlayMatchingState(int32_t *subState) {
  if (subState) *subState = g_state.subState;
  return g_state.mode;
}

// With matching off the play needn't wait; with it on, the waiting room and the second of exchange
// must be over.
bool CanStartPlay() { return !g_state.active || (g_state.mode == kMatchModePlay && g_state.subState == 4); }

bool IsMatchSyncStarted() {
  return g_state.mode > kMatchModePlay || (g_state.mode == kMatchModePlay && g_state.subState == 3);
}

void AllowMatchSkip() { g_state.skipAllowed = true; }

void StartEndPhase() {
  PlayMatchingState &s = g_state;
  // A sync needs a partner. WaitEndSync tests the member count and network again, so it doesn't
  // wait for a sync that wasn't started.
  if (s.memberCount > 1 && s.network) s.network->StartSync(kEndSyncSteps);
  s.finalCountdown = kFinalCountdown;
  s.mode = kMatchModeEnd;
  s.subState = 5;
}

// Poll until true. The first success moves sub-state 5 to 6, which lets StepPlayMatching exchange
// records again; later calls return true at once.
bool WaitEndSync() {
  PlayMatchingState &s = g_state;
  if (s.subState != 5) return true;
  if (s.memberCount > 1 && s.active && s.network && !s.network->IsSyncDone()) return false;
  s.subState = 6;
  return true;
}

void FinishPlayMatching() {
  PlayMatchingState &s = g_state;
  if (s.active) {
    // The stop lets the members go: who was still linked at the end is
    // kept for the result first.
    for (int32_t i = 0; i < kMatchPositions; ++i) s.connectedSnapshot[i] = IsMemberConnected(i);
    if (s.network) s.network->StopOnlineMatching();
  } else {
    // No matching will deliver further records, so the received ones are the result as they stand.
    for (int32_t i = 0; i < kMatchPositions; ++i) s.statusSnapshot[i] = s.received[i];
  }
  s.mode = kMatchModeDone;
}
