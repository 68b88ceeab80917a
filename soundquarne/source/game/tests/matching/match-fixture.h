// The play matching state over the loopback stand-in: the core booted with
// its network once per test program, this cabinet's network system as the
// global one, and peer cabinets as further network systems in the same
// process (each with its own store of received items), all on 127.0.0.1
// with ephemeral ports. The sync clock reads a clock the test moves.
#ifndef PLAY_TESTS_MATCH_FIXTURE_H
#define PLAY_TESTS_MATCH_FIXTURE_H

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kzm-test-core.h"
#include "matching-standin.h"
#include "matching/matching-state.h"
#include "net/net.h"
#include "play-matching.h"
#include "play-work.h"

namespace match_test {

inline int64_t g_nowMs = 0;
inline int64_t TestClock() { return g_nowMs; }

struct Peer {
  CRecvDataManager store;
  CNetworkSystem net{&store};
};

class MatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core_ = new kzm_test::booted_core();
    kzm_net_boot(nullptr);
  }
  static void TearDownTestSuite() {
    kzm_net_shutdown();
    delete core_;
    core_ = nullptr;
  }
  void SetUp() override {
    g_nowMs = 0;
    SetPlayMatchingClock(TestClock);
    work_ = GetGameSceneWork();
    work_->playTick = 0;
    net_ = std::make_unique<CNetworkSystem>();
    ASSERT_TRUE(net_->Open());
    SetNetworkSystem(net_.get());
  }
  void TearDown() override {
    SetPlayMatchingActive(false);
    SetNetworkSystem(nullptr);
    InitPlayMatching(0, 0);
    peers_.clear();
    net_.reset();
    SetPlayMatchingClock(nullptr);
  }

  static PlayerEntryRecord Entry(uint8_t gaugeKind = 0) {
    PlayerEntryRecord e;
    e.bytes[0] = 1;
    e.bytes[kEntryGaugeKindOffset] = gaugeKind;
    return e;
  }

  // This cabinet at the position, the peers at the others (positions
  // 0..count-1), each knowing every other by port; every entry exchanged.
  void Link(int32_t own, int32_t count) {
    net_->SetOwnPosition(own);
    peers_.clear();
    peers_.resize(kMatchPositions);
    for (int32_t p = 0; p < count; ++p) {
      if (p == own) continue;
      peers_[p] = std::make_unique<Peer>();
      ASSERT_TRUE(peers_[p]->net.Open());
      peers_[p]->net.SetOwnPosition(p);
      net_->SetMember(p, peers_[p]->net.GetPort());
    }
    for (int32_t p = 0; p < count; ++p) {
      if (!peers_[p]) continue;
      peers_[p]->net.SetMember(own, net_->GetPort());
      for (int32_t q = 0; q < count; ++q)
        if (q != own && q != p && peers_[q]) peers_[p]->net.SetMember(q, peers_[q]->net.GetPort());
    }
  }
  // Matching started everywhere and pumped until every entry arrived; the
  // state in play (mode 1, sub-state 4).
  void EnterPlay(int32_t own, int32_t count) {
    Link(own, count);
    SetPlayMatchingActive(true);
    InitPlayMatching(0, 0);
    for (auto &peer : peers_)
      if (peer) peer->net.StartOnlineMatching(Entry(), 1, 45, false);
    StartPlayMatching(1, Entry());
    StepPlayMatching();  // sub-state 1: the matching starts
    for (int32_t i = 0; i < 50 && GetMatchingSucceedNum() < count; ++i) Pump();
    ASSERT_EQ(GetMatchingSucceedNum(), count);
    PlayMatchingState &s = MatchingState();
    s.memberCount = count;
    s.subState = 4;
    s.frameCounter = 0;
  }
  // Every network system reads what waits for it.
  void Pump() {
    for (int32_t i = 0; i < 3; ++i) {
      net_->Update();
      for (auto &peer : peers_)
        if (peer) peer->net.Update();
    }
  }
  void PeerSendsStatus(int32_t from, int32_t kind, const MatchStatusRecord &r) {
    uint8_t item[kMatchStatusBytes];
    PackMatchStatus(r, item);
    ASSERT_TRUE(peers_[from]->net.Send(kind, item));
    Pump();
  }

  static kzm_test::booted_core *core_;
  cGameSceneWork *work_ = nullptr;
  std::unique_ptr<CNetworkSystem> net_;
  std::vector<std::unique_ptr<Peer>> peers_;
};

inline kzm_test::booted_core *MatchTest::core_ = nullptr;

}  // namespace match_test

#endif
