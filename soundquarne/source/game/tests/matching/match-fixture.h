// The play matching state over the network system: the core booted with
// its network once per test program, this cabinet's network system as the
// program's own and peer cabinets as further network systems in the same
// process (each with its own store of received items), every cabinet on a
// loopback address of its own for the in-store search and on the
// in-memory shop network for the links. The sync clock reads a clock the
// test moves.
#ifndef PLAY_TESTS_MATCH_FIXTURE_H
#define PLAY_TESTS_MATCH_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lan-fixture.h"
#include "matching/matching-state.h"
#include "network-system.h"
#include "play-matching.h"
#include "play-work.h"
#include "switch-cabinet.h"

namespace match_test {

inline int64_t g_nowMs = 0;
inline int64_t TestClock() { return g_nowMs; }

enum { kGroup = 2 };

class MatchTest : public lan_test::LanTest {
 protected:
  void SetUp() override {
    g_nowMs = 0;
    SetPlayMatchingClock(TestClock);
    work_ = GetGameSceneWork();
    work_->playTick = 0;
  }
  void TearDown() override {
    SetPlayMatchingActive(false);
    peers_.clear();
    own_.reset();
    InitPlayMatching(0, 0);  // no network system any more
    SetPlayMatchingClock(nullptr);
  }

  static PlayerEntryRecord Entry(uint8_t gaugeKind = 0) {
    PlayerEntryRecord e;
    e.bytes[0] = 1;
    e.bytes[kEntryGaugeKindOffset] = gaugeKind;
    return e;
  }

  // This cabinet alone: the program's network system, searching nothing.
  void Alone() {
    ownPosition_ = 0;
    peers_.clear();
    peers_.resize(kMatchPositions);
    own_ = std::make_unique<switch_net::Cabinet>(&net_, Address(0), Settings(2, 1), true);
  }

  // This cabinet at the position among count cabinets of one shop, which
  // take the positions of their addresses' order; the group closed in the
  // shop (the host asks to exit once all joined). peers_ by position;
  // each cabinet joins with its entry of entries (none: Entry()).
  void Match(int32_t own, int32_t count, const PlayerEntryRecord *entries = nullptr) {
    ownPosition_ = own;
    peers_.clear();
    peers_.resize(kMatchPositions);
    for (int32_t p = 0; p < count; ++p) {
      auto cabinet = std::make_unique<switch_net::Cabinet>(&net_, Address(p), Settings(2 + p, count), p == own);
      entries_[p] = entries ? entries[p] : Entry();
      cabinet->system->StartLocalMatching(ToMatchingEntry(entries_[p]), kGroup, 45, false);
      if (p == own)
        own_ = std::move(cabinet);
      else
        peers_[p] = std::move(cabinet);
    }
    CNetworkSystem &host = own == 0 ? Own() : *peers_[0]->system;
    for (int32_t f = 0; f < 3000 && host.GetLocalMatchingInfo().GetMemberCount() < count; ++f) Pump(1);
    Pump(100);
    host.RequestMatchingExit();
    for (int32_t f = 0; f < 3000 && !AllMatched(); ++f) Pump(1);
    ASSERT_TRUE(AllMatched());
    ASSERT_EQ(Own().GetOwnPosition(), own);
  }
  // Matched in the shop, then the play's matching started over the group;
  // the state in play (mode 1, sub-state 4).
  void EnterPlay(int32_t own, int32_t count) {
    Match(own, count);
    SetPlayMatchingActive(true);
    InitPlayMatching(0, 0);
    StartPlayMatching(1, Entry());
    StepPlayMatching();  // sub-state 1: the matching starts
    PeersGoOnline();
    for (int32_t f = 0; f < 300 && Own().GetOnlineMatchingState() != kMatchMatched; ++f) Pump(1);
    ASSERT_EQ(GetMatchingSucceedNum(), count);
    PlayMatchingState &s = MatchingState();
    s.memberCount = count;
    s.subState = 4;
    s.frameCounter = 0;
  }
  // The partners' plays start their matching as this one's does, each with
  // the entry it joined the shop's group with, so the group goes online
  // together.
  void PeersGoOnline() {
    for (int32_t p = 0; p < kMatchPositions; ++p)
      if (peers_[p]) peers_[p]->system->StartOnlineMatching(ToMatchingEntry(entries_[p]), 1, 30, false);
  }
  // Every network system steps the frames, in the order of the addresses
  // (the order the guests join in).
  void Pump(int32_t frames = 3) {
    for (int32_t i = 0; i < frames; ++i)
      for (int32_t p = 0; p < kMatchPositions; ++p) {
        switch_net::Cabinet *cabinet = p == ownPosition_ ? own_.get() : peers_[p].get();
        if (cabinet) cabinet->system->Update();
      }
  }
  // A frame as the shell runs it: the network system, then the play.
  int32_t Frame() {
    Pump(1);
    return StepPlayMatching();
  }
  // A frame of the play as the test runs it: by default only the
  // matching's part.
  virtual void PlayFrame() { Frame(); }
  static int32_t SubState() {
    int32_t sub = 0;
    GetPlayMatchingState(&sub);
    return sub;
  }
  // The waiting room left once the group went online, or once its time is
  // up: the play runs (mode 1, sub-state 4).
  void WaitForThePlay() {
    for (int32_t f = 0; f < 50 && SubState() < 2; ++f) PlayFrame();
    PeersGoOnline();
    for (int32_t f = 0; f < 300 && SubState() < 3; ++f) PlayFrame();
    if (SubState() < 3) g_nowMs += 57000;
    for (int32_t f = 0; f < 50 && SubState() < 3; ++f) PlayFrame();
    g_nowMs += 1000;
    for (int32_t f = 0; f < 50 && SubState() < 4; ++f) PlayFrame();
    ASSERT_EQ(SubState(), 4);
    ASSERT_TRUE(CanStartPlay());
  }
  void PeerSendsStatus(int32_t from, int32_t kind, const MatchStatusRecord &r) {
    uint8_t item[kMatchStatusBytes];
    PackMatchStatus(r, item);
    ASSERT_TRUE(peers_[from]->system->Send(kind, item));
    Pump();
  }
  CNetworkSystem &Own() { return *CNetworkSystem::GetInstance(); }
  CRecvDataManager &OwnStore() { return own_->store; }

  static uint32_t Address(int32_t position) { return 0x7f000002u + (uint32_t)position; }
  bool AllMatched() {
    bool matched = own_ && own_->system->GetActiveMatchingState() == kMatchMatched;
    for (auto &peer : peers_)
      if (peer) matched = matched && peer->system->GetActiveMatchingState() == kMatchMatched;
    return matched;
  }

  cGameSceneWork *work_ = nullptr;
  switch_net::Switch net_;
  std::unique_ptr<switch_net::Cabinet> own_;
  int32_t ownPosition_ = 0;
  std::vector<std::unique_ptr<switch_net::Cabinet>> peers_;
  PlayerEntryRecord entries_[kMatchPositions];
};

}  // namespace match_test

#endif
