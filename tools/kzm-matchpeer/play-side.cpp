// The peer's play as the play's matching state of a game cabinet expects
// it (see play-side.h): the same send slots and kinds, the ready flag from
// the first record on, a play tick counted in milliseconds from the frame
// the group went online and a score that rises with it.
#include "play-side.h"

#include <algorithm>
#include <cstdio>

namespace {

enum { kEndSyncFrames = 450, kFinalCountdown = 600, kFirstMatchSeconds = 45, kEndedSeconds = 4 };
constexpr int32_t kTopScore = 10000000, kScorePerMs = 1000, kGauge = 8000;

void PrintRecord(const char *kind, int32_t position, const MatchStatusRecord &r) {
  std::printf("%s %d %u %d %d %u\n", kind, position, r.sequence, r.playTick, r.score, (unsigned)r.flags);
}

}  // namespace

PlaySide::PlaySide(CNetworkSystem *system, const MatchingPlayerEntry &entry, const PlayPlan &plan)
    : system_(system), entry_(entry), plan_(plan), phase_(plan.selectSync ? Phase::SelectSync : Phase::LoadingSync) {
  for (int32_t kind : {kMatchHostKind, kMatchMemberKind, kMatchHostKeptKind, kMatchMemberKeptKind})
    system_->Store().ClearList(kind);
  for (int32_t p = 0; p < kMatchPositions; ++p) {
    own_[p].playTick = -1;
    received_[p].playTick = -1;
    lastPlayingRecord_[p] = -1;
  }
  // A game cabinet gives up its loading sync after 1800 frames; the peer
  // waits for each sync as long as it runs, since a game cabinet's way to
  // its play (selects, loading) can take longer than that.
  system_->StartSync(-1);
}

bool PlaySide::Step() {
  const int32_t position = system_->GetOnlineMatchingInfo().GetOwnSlot();
  switch (phase_) {
    case Phase::SelectSync:
      if (!system_->IsSyncDone()) break;
      std::printf("select-sync\n");
      system_->StartSync(-1);
      phase_ = Phase::LoadingSync;
      break;
    case Phase::LoadingSync:
      if (!system_->IsSyncDone()) break;
      std::printf("loading-sync\n");
      system_->StartOnlineMatching(entry_, plan_.musicId, kFirstMatchSeconds, false);
      phase_ = Phase::Waiting;
      break;
    case Phase::Waiting:
      Exchange();
      if (system_->GetOnlineMatchingState() != kMatchMatched) break;
      std::printf("playing\n");
      phase_ = Phase::Playing;
      phaseFrame_ = frame_;
      break;
    case Phase::Playing:
      Exchange();
      if (plan_.playFrames > 0 ? frame_ - phaseFrame_ < plan_.playFrames : !PartnersEnded()) break;
      system_->StartSync(kEndSyncFrames);
      phase_ = Phase::EndSync;
      break;
    case Phase::EndSync:
      if (!system_->IsSyncDone()) break;
      std::printf("end-sync\n");
      if (position >= 0 && position < kMatchPositions) {
        UpdateOwn(position);
        own_[position].flags |= kMatchFlagFinished | kMatchFlagNoError;
        uint8_t item[kMatchStatusBytes];
        PackMatchStatus(own_[position], item);
        if (!system_->IsHost()) system_->Send(kMatchMemberKeptKind, item);
      }
      finalCountdown_ = kFinalCountdown;
      phase_ = Phase::Final;
      break;
    case Phase::Final:
      StepFinal();
      break;
    case Phase::Lingering:
      if (lingered_++ >= plan_.lingerFrames) phase_ = Phase::Done;
      break;
    case Phase::Done:
      system_->StopOnlineMatching();
      std::printf("done\n");
      return false;
  }
  ++frame_;
  return true;
}

bool PlaySide::IsMember(int32_t position) const {
  const CBaseMatchingInfo &info = system_->GetOnlineMatchingInfo();
  return info.HasEntry(position) && info.GetEntry(position).bytes[0] != 0;
}

void PlaySide::Exchange() {
  const CBaseMatchingInfo &info = system_->GetOnlineMatchingInfo();
  if (info.GetMemberCount() <= 1) return;
  if (info.IsHost())
    ExchangeAsHost();
  else
    ExchangeAsMember(info.GetOwnSlot());
}

// A record from another member, taken when it is newer than the held one.
void PlaySide::Take(const MatchStatusRecord &record) {
  int32_t p = record.position;
  if (p < 0 || p >= kMatchPositions || p == system_->GetOnlineMatchingInfo().GetOwnSlot()) return;
  if (record.sequence <= received_[p].sequence) return;
  received_[p] = record;
  if (record.playTick >= 0) lastPlayingRecord_[p] = frame_;
  PrintRecord("status", p, record);
}

// A partner still in the group played and has sent nothing new for four
// seconds: a game cabinet sends no record while its end sync runs, which
// it gives up after 450 of its frames (7.5 s at most 60 frames a second),
// and a slow one may send its records seconds apart. Any one such partner
// ends the play: other peers that play until their partners end keep
// sending, and wait for the same game cabinet; a partner that left counts
// for nothing.
bool PlaySide::PartnersEnded() const {
  const int32_t own = system_->GetOnlineMatchingInfo().GetOwnSlot();
  for (int32_t p = 0; p < kMatchPositions; ++p)
    if (p != own && IsMember(p) && lastPlayingRecord_[p] >= 0 &&
        frame_ - lastPlayingRecord_[p] >= (int64_t)plan_.fps * kEndedSeconds)
      return true;
  return false;
}

void PlaySide::ExchangeAsMember(int32_t position) {
  if (position < 1 || position >= kMatchPositions) return;
  uint8_t item[kMatchHostItemBytes];
  for (int32_t kind : {kMatchHostKeptKind, kMatchHostKind})
    while (system_->Store().Pop(kind, item)) {
      MatchStatusRecord records[kMatchPositions];
      ReadMatchHostItem(item, records);
      for (const MatchStatusRecord &r : records) Take(r);
    }
  if (frame_ % kMatchSendSlots != position * 2 || !system_->GetOnlineMatchingInfo().HasEntry(0)) return;
  UpdateOwn(position);
  PackMatchStatus(own_[position], item);
  ++memberSends_;
  system_->Send(memberSends_ % kMatchKeptEvery == 0 ? kMatchMemberKeptKind : kMatchMemberKind, item);
}

void PlaySide::ExchangeAsHost() {
  uint8_t item[kMatchHostItemBytes];
  for (int32_t kind : {kMatchMemberKeptKind, kMatchMemberKind})
    while (system_->Store().Pop(kind, item)) {
      MatchStatusRecord r = ReadMatchStatus(item);
      if (r.position >= 1 && IsMember(r.position)) Take(r);
    }
  if (frame_ % kMatchSendSlots != 0) return;
  UpdateOwn(0);
  for (int32_t p = 1; p < kMatchPositions; ++p)
    if (IsMember(p)) own_[p] = received_[p];
  PackMatchHostItem(own_, item);
  ++hostSends_;
  system_->SendAlways(hostSends_ % kMatchKeptEvery == 0 ? kMatchHostKeptKind : kMatchHostKind, item);
}

void PlaySide::UpdateOwn(int32_t position) {
  MatchStatusRecord &own = own_[position];
  ++own.sequence;
  own.position = (uint8_t)position;
  own.flags |= kMatchFlagReady;
  if (phase_ == Phase::Playing) {
    own.playTick = (int32_t)((frame_ - phaseFrame_) * 1000 / plan_.fps);
    own.score = std::min<int32_t>(kTopScore, own.playTick * kScorePerMs);
  }
  own.normalGauge = kGauge;
}

// The host waits for every member's final record (or for the countdown),
// then sends all four as the kept kind; a member waits for that item, told
// from the records the host kept sending during the play by the host's
// own finished flag.
void PlaySide::StepFinal() {
  uint8_t item[kMatchHostItemBytes];
  if (system_->IsHost()) {
    while (system_->Store().Pop(kMatchMemberKeptKind, item)) {
      MatchStatusRecord r = ReadMatchStatus(item);
      if (r.position >= 1 && r.position < kMatchPositions && IsMember(r.position) && (r.flags & kMatchFlagFinished))
        received_[r.position] = r;
    }
    bool all = true;
    for (int32_t p = 1; p < kMatchPositions; ++p)
      all = all && (!IsMember(p) || (received_[p].flags & kMatchFlagFinished));
    if (!all && --finalCountdown_ > 0) return;
    for (int32_t p = 1; p < kMatchPositions; ++p)
      if (IsMember(p)) own_[p] = received_[p];
    PackMatchHostItem(own_, item);
    system_->SendAlways(kMatchHostKeptKind, item);
    PrintFinal(own_);
    phase_ = Phase::Lingering;
    return;
  }
  while (system_->Store().Pop(kMatchHostKeptKind, item)) {
    MatchStatusRecord records[kMatchPositions];
    ReadMatchHostItem(item, records);
    if (!(records[0].flags & kMatchFlagFinished)) continue;
    PrintFinal(records);
    phase_ = Phase::Lingering;
    return;
  }
  if (!system_->IsOnlineMatchingRunning() && !system_->IsLocalMatchingEnabled()) phase_ = Phase::Done;
}

void PlaySide::PrintFinal(const MatchStatusRecord records[kMatchPositions]) {
  for (int32_t p = 0; p < kMatchPositions; ++p)
    if (IsMember(p)) PrintRecord("final", p, records[p]);
}
