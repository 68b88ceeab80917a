// A group closed in the shop taken online together: cabinets on loopback
// addresses for the shop's election and on the in-memory shop network for
// the links, every cabinet stepped once a frame. The matching mode is off
// here, so a promoted group has no free places and closes at once.
#include <memory>

#include "lan-fixture.h"
#include "network-system.h"
#include "switch-cabinet.h"

namespace promotion_test {

using switch_net::Cabinet;
using switch_net::CabinetAddress;
using switch_net::MarkedEntry;

const int32_t kGroup = 5;

class PromotionTest : public lan_test::LanTest {
 protected:
  void TearDown() override { cabinets_.clear(); }

  CNetworkSystem &System(int32_t i) { return *cabinets_[i]->system; }
  void Step(int32_t frames = 1) {
    for (int32_t f = 0; f < frames; ++f)
      for (auto &cabinet : cabinets_) cabinet->system->Update();
  }
  template <typename Done>
  int32_t StepUntil(Done done, int32_t limit = 3000) {
    int32_t frames = 0;
    while (!done() && frames < limit) Step(), ++frames;
    return frames;
  }
  // count cabinets matched in the shop (entries 'A' up, the host's entry
  // flag on); each network property names propertyBase + i when given.
  void MatchInStore(int32_t count, uint32_t propertyBase = 0) {
    for (int32_t i = 0; i < count; ++i) {
      uint32_t property = propertyBase ? propertyBase + (uint32_t)i : 0;
      cabinets_.push_back(
          std::make_unique<Cabinet>(&net_, CabinetAddress(i), Settings(2 + i, count), false, property));
      System(i).StartLocalMatching(MarkedEntry('A', i), kGroup, 45, i == 0);
    }
    StepUntil([&] { return System(0).GetLocalMatchingInfo().GetMemberCount() >= count; });
    Step(100);
    System(0).RequestMatchingExit();
    StepUntil([&] {
      for (int32_t i = 0; i < count; ++i)
        if (System(i).GetActiveMatchingState() != kMatchMatched) return false;
      return true;
    });
    for (int32_t i = 0; i < count; ++i) ASSERT_EQ(System(i).GetActiveMatchingState(), kMatchMatched) << i;
  }
  void Promote(int32_t i) { System(i).StartOnlineMatching(MarkedEntry('a', i), 7, 30, false); }
  bool Joining(int32_t i) { return System(i).GetOnlineMatchingInfo().GetMatchState() == kMatchJoining; }
  // After the first frame, which starts the promotion, steps until none
  // of the first count cabinets is joining any more; the frames it took.
  int32_t StepWhileJoining(int32_t count, int32_t limit = 3000) {
    Step();
    return 1 + StepUntil(
                   [&] {
                     for (int32_t i = 0; i < count; ++i)
                       if (Joining(i)) return false;
                     return true;
                   },
                   limit);
  }

  switch_net::Switch net_;
  std::vector<std::unique_ptr<Cabinet>> cabinets_;
};

// Every member keeps its position and the group's records, now with the
// entries given to the online start, under the host's online key.
TEST_F(PromotionTest, APromotedGroupKeepsItsMembersUnderTheOnlineKey) {
  for (int32_t count : {2, 3, 4}) {
    SCOPED_TRACE(count);
    MatchInStore(count);
    for (int32_t i = 0; i < count; ++i) Promote(i);
    ASSERT_LT(StepWhileJoining(count), 300);
    for (int32_t i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      CNetworkSystem &system = System(i);
      const OnlineMatchingInfo &online = system.GetOnlineMatchingInfo();
      EXPECT_EQ(online.GetMatchState(), kMatchMatched);
      EXPECT_EQ(online.GetMemberCount(), count);
      EXPECT_EQ(system.GetOwnPosition(), i);
      EXPECT_EQ(system.IsHost(), i == 0);
      EXPECT_EQ(online.GetMatchId(), (int64_t)CabinetAddress(0));
      EXPECT_EQ(system.Tcp().GetKeyIndex(), kKeyOnline);
      EXPECT_TRUE(system.IsMatchingEnabled());
      EXPECT_TRUE(system.IsLocalMatchingEnabled());
      for (int32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(online.HasEntry(p), p < count) << p;
        if (p >= count) continue;
        EXPECT_EQ(online.GetEntry(p).bytes[1], 'a' + p) << p;
        EXPECT_EQ(online.GetEntryValue(p), p) << p;
        EXPECT_EQ(online.GetEntryFlag(p), p == 0) << p;
      }
    }
    // The links carry the play's items on.
    uint8_t item[5] = {1};
    EXPECT_TRUE(System(count - 1).Send(kPeerLobby, item));
    EXPECT_TRUE(System(0).SendAlways(kPeerLobby, item));
    Step(3);
    for (int32_t i = 0; i < count; ++i) EXPECT_EQ(cabinets_[i]->store.Count(kPeerLobby), 1) << i;
    cabinets_.clear();
  }
}

// A cabinet whose shop search runs on another address than its network
// property's: the online key differs from the group's, and what comes
// with the group's key is refused once the key was told. Stopping the
// online matching goes back to the group and its key.
TEST_F(PromotionTest, TheGroupsKeyIsRefusedOnlineAndTakenAgainAfterTheStop) {
  const uint32_t kProperty = 0x7f000102u;
  MatchInStore(2, kProperty);
  Promote(0);
  Promote(1);
  ASSERT_LT(StepWhileJoining(2), 300);
  ASSERT_EQ(System(1).GetOnlineMatchingState(), kMatchMatched);
  EXPECT_EQ(System(1).GetOnlineMatchingInfo().GetMatchId(), (int64_t)kProperty);
  EXPECT_EQ(System(1).GetLocalMatchingInfo().GetMatchId(), (int64_t)CabinetAddress(0));
  uint8_t item[5] = {1};
  System(1).Tcp().SetKeyIndex(kKeyLocal);
  EXPECT_TRUE(System(1).Send(kPeerLobby, item));
  Step(3);
  EXPECT_EQ(System(0).Tcp().Drops().Get(kDropKey), 1);
  EXPECT_EQ(cabinets_[0]->store.Count(kPeerLobby), 0);
  System(1).Tcp().SetKeyIndex(kKeyOnline);

  System(0).StopOnlineMatching();
  System(1).StopOnlineMatching();
  EXPECT_EQ(System(1).GetMode(), kModeLocal);
  EXPECT_EQ(System(1).GetOnlineMatchingState(), 1);  // the in-store information is the active one
  EXPECT_TRUE(System(1).IsLocalMatchingEnabled());
  EXPECT_TRUE(System(1).Send(kPeerLobby, item));
  Step(3);
  EXPECT_EQ(cabinets_[0]->store.Count(kPeerLobby), 1);
  EXPECT_EQ(System(0).Tcp().Drops().Get(kDropKey), 1);
}

// The third member stays in the shop: the host moves on 900 frames after
// the promotion's wait began and lets it go, and its datagrams are
// refused from then on. It keeps its place and entry among the members,
// as a member lost in the shop does.
TEST_F(PromotionTest, AMemberThatNeverFollowsIsLetGoAfter900Frames) {
  MatchInStore(3);
  uint16_t leftPort = System(2).Udp().GetBoundPort();
  Promote(0);
  Promote(1);
  int32_t frames = StepWhileJoining(2);
  EXPECT_GT(frames, 900);
  EXPECT_LT(frames, 1000);
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const OnlineMatchingInfo &online = System(i).GetOnlineMatchingInfo();
    EXPECT_EQ(online.GetMatchState(), kMatchMatched);
    EXPECT_EQ(online.GetMemberCount(), 3);
    EXPECT_TRUE(online.HasEntry(1));
    EXPECT_FALSE(online.HasEntry(2));
    EXPECT_EQ(online.GetEntry(2).bytes[1], 'A' + 2);
  }
  Step(3);
  EXPECT_FALSE(System(2).IsMatchingEnabled());
  EXPECT_FALSE(System(0).Tcp().IsPositionPresent(2));
  uint8_t item[2] = {2};
  uint8_t packet[kPeerUdpBuffer];
  int32_t size = BuildPeerPacket(packet, PeerHeader{CabinetAddress(0), kPeerCloseRequest, 2, kToHost}, item);
  ASSERT_EQ(cabinets_[2]->transport.UdpOpen(leftPort, nullptr), 0);
  cabinets_[2]->transport.UdpSend(packet, size, CabinetAddress(0), cabinets_[0]->system->Udp().GetBoundPort());
  Step();
  EXPECT_EQ(System(0).Udp().Drops().Get(kDropSender), 1);
  EXPECT_EQ(cabinets_[0]->store.Count(kPeerCloseRequest), 0);
}

// A member whose record does not get through tries on every 10th frame
// and gives up at the third try, back in its group.
TEST_F(PromotionTest, AGuestWhoseThirdSendFailsFallsBackToTheGroup) {
  MatchInStore(2);
  cabinets_[1]->transport.failTcpSends = true;
  Promote(1);
  for (int32_t frame = 0; frame < 20; ++frame) System(1).Update();
  EXPECT_TRUE(Joining(1));
  System(1).Update();
  EXPECT_EQ(System(1).GetOnlineMatchingInfo().GetMatchState(), kMatchFailed);
  EXPECT_EQ(System(1).GetMode(), kModeLocal);
  EXPECT_EQ(System(1).GetActiveMatchingState(), kMatchMatched);
  EXPECT_EQ(System(1).Tcp().GetKeyIndex(), kKeyLocal);
  EXPECT_TRUE(System(1).IsLocalMatchingEnabled());
}

}  // namespace promotion_test
