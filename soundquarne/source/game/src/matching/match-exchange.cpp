// The status exchange, in the slots and kinds of match-records.h. A
// received record replaces the held one only with a higher sequence during
// play; in the host's final collection any member's final record replaces
// it, and a member takes the host's kept item that carries its final.
#include "matching/matching-state.h"
#include "play-work.h"

namespace {

bool Newer(const MatchStatusRecord &incoming, const MatchStatusRecord &held) {
  return held.sequence < incoming.sequence;
}

// Every waiting host item of the kind: newer records replace the held ones.
void TakeHostItems(int32_t kind) {
  PlayMatchingState &s = MatchingState();
  uint8_t item[kMatchHostItemBytes];
  while (MatchStore().Pop(kind, item)) {
    MatchStatusRecord records[kMatchPositions];
    ReadMatchHostItem(item, records);
    for (int32_t m = 0; m < kMatchPositions; ++m)
      if (Newer(records[m], s.received[m])) s.received[m] = records[m];
  }
}

// Every waiting member item of the kind into the slot its position names,
// when a member holds that position.
void TakeMemberItems(int32_t kind, bool sequenceTest) {
  PlayMatchingState &s = MatchingState();
  uint8_t item[kMatchStatusBytes];
  while (MatchStore().Pop(kind, item)) {
    MatchStatusRecord r = ReadMatchStatus(item);
    bool placed = (!sequenceTest || r.position >= 1) && IsMemberActive(r.position);
    if (placed && (!sequenceTest || Newer(r, s.received[r.position]))) s.received[r.position] = r;
  }
}

void SendOwn(int32_t kind, const MatchStatusRecord &record) {
  uint8_t item[kMatchStatusBytes];
  PackMatchStatus(record, item);
  MatchingState().network->Send(kind, item);
}

void SendAllOwn(int32_t kind) {
  uint8_t item[kMatchHostItemBytes];
  PackMatchHostItem(MatchingState().own, item);
  MatchingState().network->SendAlways(kind, item);
}

void ExchangeAsClient() {
  PlayMatchingState &s = MatchingState();
  int32_t position = GetOwnMemberIndex();
  if (!IsValidPosition(position)) return;
  TakeHostItems(kMatchHostKeptKind);
  TakeHostItems(kMatchHostKind);
  if (!s.forceSend && s.frameCounter % kMatchSendSlots != position * 2) return;
  MatchStatusRecord &own = s.own[position];
  own.flags = (uint8_t)((own.flags & ~kMatchFlagReady) | (s.ready ? kMatchFlagReady : 0));
  UpdateOwnStatus(position);
  if (MatchInfo()->HasEntry(0)) {
    ++s.clientSends;
    SendOwn(s.clientSends % kMatchKeptEvery == 0 ? kMatchMemberKeptKind : kMatchMemberKind, own);
  } else {
    s.received[position] = own;
  }
  own.flags &= (uint8_t)~kMatchFlagSent;
  s.forceSend = false;
}

void ExchangeAsHost() {
  PlayMatchingState &s = MatchingState();
  TakeMemberItems(kMatchMemberKeptKind, true);
  TakeMemberItems(kMatchMemberKind, true);
  if (!s.forceSend && s.frameCounter % kMatchSendSlots != 0) return;
  UpdateOwnStatus(0);
  for (int32_t p = 1; p < kMatchPositions; ++p)
    if (IsMemberActive(p)) s.own[p] = s.received[p];
  s.received[0] = s.own[0];
  ++s.hostSends;
  SendAllOwn(s.hostSends % kMatchKeptEvery == 0 ? kMatchHostKeptKind : kMatchHostKind);
  s.own[0].flags &= (uint8_t)~kMatchFlagSent;
  s.forceSend = false;
}

bool IsHost() {
  const CBaseMatchingInfo *info = MatchInfo();
  return info && info->IsHost();
}

}  // namespace

void ExchangeMatchStatus() {
  PlayMatchingState &s = MatchingState();
  if (s.memberCount <= 1 || !s.network) return;
  if (IsHost())
    ExchangeAsHost();
  else
    ExchangeAsClient();
}

void UpdateOwnStatus(int32_t position) {
  if (!IsValidPosition(position)) return;
  cGameSceneWork *work = GetGameSceneWork();
  MatchStatusRecord &own = MatchingState().own[position];
  ++own.sequence;
  own.position = (uint8_t)position;
  if (work->playTick < 0)
    own.playTick = -1;
  else if (!(own.flags & kMatchFlagFinished))
    own.playTick = work->playTick;
  own.score = work->score;
  own.normalGauge = (uint16_t)work->GetGauge(kGaugeNormal);
  own.hardGauge = (uint16_t)work->GetGauge(kGaugeHard);
}

void SendFinalStatus() {
  PlayMatchingState &s = MatchingState();
  if (s.subState != 6) return;
  s.subState = 7;
  int32_t position = GetOwnMemberIndex();
  if (!IsValidPosition(position)) {
    if (!s.network) s.subState = 9;
    return;
  }
  cGameSceneWork *work = GetGameSceneWork();
  UpdateOwnStatus(position);
  MatchStatusRecord &own = s.own[position];
  own.choice = 0;
  own.flags &= (uint8_t)~(kMatchFlagSent | kMatchFlagChoice | kMatchFlagNoError);
  own.flags |= kMatchFlagFinished;
  if (work->errorCount == 0) own.flags |= kMatchFlagNoError;
  if (work->activeGauge == kGaugeHard && work->GetCurrentGauge() == 0) own.flags |= kMatchFlagCrashed;
  if (!IsHost() && s.network) SendOwn(kMatchMemberKeptKind, own);
}

void GatherFinalStatus() {
  PlayMatchingState &s = MatchingState();
  UpdateOwnStatus(GetOwnMemberIndex());
  if (!s.network) return;
  if (IsHost()) {
    TakeMemberItems(kMatchMemberKeptKind, false);
    s.received[0] = s.own[0];
    if (!WaitAllFinished() && !(s.own[0].flags & kMatchFlagCrashed)) return;
    for (int32_t i = 0; i < kMatchPositions; ++i) s.own[i] = s.received[i];
    SendAllOwn(kMatchHostKeptKind);
    s.subState = 8;
    return;
  }
  uint8_t item[kMatchHostItemBytes];
  while (MatchStore().Pop(kMatchHostKeptKind, item)) {
    MatchStatusRecord records[kMatchPositions];
    ReadMatchHostItem(item, records);
    // A host that played on after this cabinet's end sent kept items of
    // its play: they are no final.
    if (!(records[0].flags & kMatchFlagFinished)) continue;
    for (int32_t i = 0; i < kMatchPositions; ++i) s.received[i] = records[i];
    s.subState = 8;
    return;
  }
  if (!s.network->IsOnlineMatchingRunning() && !s.network->IsLocalMatchingEnabled()) {
    // No session is left that could bring the host's records.
    s.subState = 8;
  }
}
