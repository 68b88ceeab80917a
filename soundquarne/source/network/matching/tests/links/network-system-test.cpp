// Whole network systems of up to four cabinets in one program: the host
// election over the shop datagram library on loopback addresses, the peer
// links on the in-memory shop network, every cabinet stepped once a frame.
#include <arpa/inet.h>

#include <memory>

#include "lan-fixture.h"
#include "network-system.h"
#include "switch-cabinet.h"

namespace system_test {

using lan_test::LanTest;

const int32_t kGroup = 3;

using switch_net::Cabinet;

class NetworkSystemTest : public LanTest {
 protected:
  void TearDown() override { cabinets_.clear(); }
  // Cabinets on 127.0.0.2 up, each searching in the shop with its entry
  // (first byte 1, its number at byte 1).
  void StartLocal(int32_t count, int32_t timeoutSeconds = 45) {
    for (int32_t i = 0; i < count; ++i) {
      cabinets_.push_back(std::make_unique<Cabinet>(&net_, 0x7f000002u + (uint32_t)i, Settings(2 + i, count)));
      cabinets_.back()->system->StartLocalMatching(Entry(i), kGroup, timeoutSeconds, i == 0);
    }
  }
  static MatchingPlayerEntry Entry(int32_t number, uint8_t inUse = 1) {
    MatchingPlayerEntry entry{};
    entry.bytes[0] = inUse;
    entry.bytes[1] = (uint8_t)('A' + number);
    return entry;
  }
  CNetworkSystem &System(int32_t i) { return *cabinets_[i]->system; }
  void Step(int32_t frames = 1) {
    for (int32_t f = 0; f < frames; ++f)
      for (auto &cabinet : cabinets_) cabinet->system->Update();
  }
  // Steps until every cabinet's matching has ended; the frames it took.
  int32_t StepUntilEnded(int32_t limit = 3000) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      bool ended = true;
      for (auto &cabinet : cabinets_) {
        int32_t state = cabinet->system->GetActiveMatchingState();
        ended = ended && (state == kMatchAlone || state == kMatchMatched || state == kMatchFailed);
      }
      if (ended) return frame;
      Step();
    }
    return limit;
  }

  switch_net::Switch net_;
  std::vector<std::unique_ptr<Cabinet>> cabinets_;
};

TEST_F(NetworkSystemTest, FourCabinetsCloseOneGroupWithoutAnExitRequest) {
  StartLocal(4);
  ASSERT_LT(StepUntilEnded(), 3000);
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const CBaseMatchingInfo &info = System(i).GetLocalMatchingInfo();
    EXPECT_EQ(info.GetMatchState(), kMatchMatched);
    EXPECT_EQ(info.GetMemberCount(), 4);
    EXPECT_EQ(System(i).IsHost(), i == 0);
    EXPECT_EQ(System(i).GetOwnPosition(), i);
    EXPECT_TRUE(System(i).IsMatchingEnabled());
    for (int32_t p = 0; p < 4; ++p) {
      EXPECT_TRUE(info.HasEntry(p)) << p;
      EXPECT_EQ(info.GetEntry(p).bytes[1], 'A' + p) << p;
      EXPECT_EQ(info.GetEntryValue(p), p) << p;
      EXPECT_EQ(info.GetEntryFlag(p), p == 0) << p;
    }
  }
}

TEST_F(NetworkSystemTest, TwoCabinetsCloseTheirGroupWhenTheGuestAsksToExit) {
  StartLocal(2);
  for (int32_t frame = 0; frame < 1000 && System(1).GetActiveMatchingState() != kMatchLinking; ++frame) Step();
  Step(60);
  ASSERT_EQ(System(1).GetActiveMatchingState(), kMatchLinking);
  EXPECT_TRUE(System(1).RequestMatchingExit());
  ASSERT_LT(StepUntilEnded(), 3000);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(System(i).GetLocalMatchingInfo().GetMatchState(), kMatchMatched) << i;
    EXPECT_EQ(System(i).GetLocalMatchingInfo().GetMemberCount(), 2) << i;
  }
  EXPECT_FALSE(System(1).RequestMatchingExit());
}

TEST_F(NetworkSystemTest, AHostAloneAbortsOnceItsTimeOutHasPassed) {
  StartLocal(1, 10);
  int32_t frames = 0;
  while (System(0).GetActiveMatchingState() != kMatchLinking && frames < 1000) Step(), ++frames;
  int32_t linking = 0;
  while (System(0).GetActiveMatchingState() == kMatchLinking && linking < 2000) Step(), ++linking;
  EXPECT_EQ(linking, 10 * 60 + 1);
  EXPECT_EQ(System(0).GetLocalMatchingInfo().GetMatchState(), kMatchFailed);
  EXPECT_FALSE(System(0).IsMatchingEnabled());
}

// The third cabinet's entry is not in use: the guests count two members.
TEST_F(NetworkSystemTest, OnlyEntriesInUseCountAsMembersOnAGuest) {
  for (int32_t i = 0; i < 3; ++i) {
    cabinets_.push_back(std::make_unique<Cabinet>(&net_, 0x7f000002u + (uint32_t)i, Settings(2 + i, 3)));
    System(i).StartLocalMatching(Entry(i, i == 2 ? 0 : 1), kGroup, 45, false);
  }
  for (int32_t frame = 0; frame < 2000 && System(0).GetLocalMatchingInfo().GetMemberCount() < 3; ++frame) Step();
  Step(100);
  EXPECT_TRUE(System(0).RequestMatchingExit());
  ASSERT_LT(StepUntilEnded(), 3000);
  EXPECT_EQ(System(0).GetLocalMatchingInfo().GetMemberCount(), 3);
  EXPECT_EQ(System(1).GetLocalMatchingInfo().GetMemberCount(), 2);
}

// A record naming another position than the guest that sent it (here
// one waiting before the guest's own) is not taken: no entry appears for a
// member that is not there.
TEST_F(NetworkSystemTest, AGuestsRecordForAnotherPositionIsRefused) {
  StartLocal(2);
  uint8_t forged[kPeerRecordBytes] = {1, 'Z'};
  forged[141] = 2;  // the position the record belongs to
  ASSERT_TRUE(cabinets_[0]->store.Push(kPeerOwnRecord, forged, 1));
  for (int32_t frame = 0; frame < 2000 && System(0).GetLocalMatchingInfo().GetMemberCount() < 2; ++frame) Step();
  System(0).RequestMatchingExit();
  ASSERT_LT(StepUntilEnded(), 3000);
  for (int32_t i = 0; i < 2; ++i) {
    const CBaseMatchingInfo &info = System(i).GetLocalMatchingInfo();
    EXPECT_EQ(info.GetMemberCount(), 2) << i;
    EXPECT_FALSE(info.HasEntry(2)) << i;
    EXPECT_EQ(info.GetEntry(2).bytes[1], 0) << i;
    EXPECT_EQ(info.GetEntry(1).bytes[1], 'B') << i;
  }
}

TEST_F(NetworkSystemTest, SendFromTheHostIsRefused) {
  StartLocal(2);
  for (int32_t frame = 0; frame < 2000 && System(0).GetLocalMatchingInfo().GetMemberCount() < 2; ++frame) Step();
  System(0).RequestMatchingExit();
  ASSERT_LT(StepUntilEnded(), 3000);
  uint8_t item[5] = {1};
  EXPECT_FALSE(System(0).Send(kPeerLobby, item));
  EXPECT_TRUE(System(1).Send(kPeerLobby, item));
  EXPECT_TRUE(System(0).SendAlways(kPeerLobby, item));
  Step(2);
  EXPECT_EQ(cabinets_[0]->store.Count(kPeerLobby), 1);
  EXPECT_EQ(cabinets_[1]->store.Count(kPeerLobby), 1);
}

class SyncTest : public NetworkSystemTest {
 protected:
  void SetUp() override {
    StartLocal(3);
    for (int32_t frame = 0; frame < 2000 && System(0).GetLocalMatchingInfo().GetMemberCount() < 3; ++frame) Step();
    Step(100);
    System(0).RequestMatchingExit();
    ASSERT_LT(StepUntilEnded(), 3000);
    ASSERT_TRUE(System(0).IsMatchingEnabled());
  }
};

TEST_F(SyncTest, EveryMemberEndsTheSyncAndKeepsTheGroup) {
  for (int32_t i = 0; i < 3; ++i) System(i).StartSync(-1);
  int32_t frames = 0;
  auto allDone = [&] { return System(0).IsSyncDone() && System(1).IsSyncDone() && System(2).IsSyncDone(); };
  while (!allDone() && frames < 600) Step(), ++frames;
  EXPECT_LT(frames, 600);
  EXPECT_TRUE(System(1).IsMatchingEnabled());
  const CBaseMatchingInfo &host = System(0).GetLocalMatchingInfo();
  EXPECT_TRUE(host.AllSyncAcksReceived());
  EXPECT_TRUE(host.AllSyncValuesSet());
}

TEST_F(SyncTest, ASyncWithLimit0RunsOneFrameThenStopsTheMatching) {
  System(0).StartSync(0);
  EXPECT_FALSE(System(0).IsSyncDone());
  System(0).Update();
  EXPECT_TRUE(System(0).IsMatchingEnabled());
  System(0).Update();
  EXPECT_FALSE(System(0).IsMatchingEnabled());
  EXPECT_TRUE(System(0).IsSyncDone());
}

TEST_F(SyncTest, AGuestThatLeavesIsNoLongerPresentAnywhere) {
  System(2).StopLocalMatching();
  Step(3);
  EXPECT_FALSE(System(0).GetLocalMatchingInfo().HasEntry(2));
  EXPECT_FALSE(System(1).GetLocalMatchingInfo().HasEntry(2));
  EXPECT_TRUE(System(1).GetLocalMatchingInfo().HasEntry(0));
  EXPECT_TRUE(System(0).IsMatchingEnabled());
}

}  // namespace system_test
