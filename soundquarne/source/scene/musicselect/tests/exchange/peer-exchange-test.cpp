// Selection items between the network systems of two cabinets matched in
// the shop (the core booted with its network once for the program, the
// cabinets on loopback addresses for the search and on the in-memory shop
// network for the links): the guest's item reaches the host from a
// current partner and is taken; an item in the host's queue from a
// position the group does not hold, or after the group is gone, is not.
#include <memory>

#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "lan-fixture.h"
#include "musicselect-matching-sync.h"
#include "musicselect-peer-selection.h"
#include "network-system.h"
#include "switch-cabinet.h"

namespace {

constexpr int32_t kShopGroup = 2;

class PeerExchangeTest : public lan_test::LanTest {
 protected:
  void SetUp() override {
    InstallGameHelperRules();
    CreateAllGameData();
    MusicInfoData music;
    InitMusicInfoData(&music);
    music.music_id = 40;
    music.inf_ver = 4;
    for (int32_t d = 0; d < 3; ++d) {
      music.level[d] = d + 3;
      music.limited[d] = 3;
    }
    GetMusicInfo()->AddMusic(music);
    GetMusicRecordGameData()->Reset();
    for (int32_t p = 0; p < 2; ++p) {
      cabinets_[p] = std::make_unique<switch_net::Cabinet>(&net_, 0x7f000002u + (uint32_t)p, Settings(2 + p, 2));
      MatchingPlayerEntry entry{};
      entry.bytes[0] = 1;
      cabinets_[p]->system->StartLocalMatching(entry, kShopGroup, 45, false);
    }
    for (int32_t f = 0; f < 3000 && Host().GetLocalMatchingInfo().GetMemberCount() < 2; ++f) Step();
    Step(100);
    Host().RequestMatchingExit();
    for (int32_t f = 0; f < 3000 && !(Matched(0) && Matched(1)); ++f) Step();
    ASSERT_TRUE(Matched(0) && Matched(1));
  }
  void TearDown() override {
    for (auto &cabinet : cabinets_) cabinet.reset();
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
  }
  void Step(int32_t frames = 1) {
    for (int32_t f = 0; f < frames; ++f)
      for (auto &cabinet : cabinets_) cabinet->system->Update();
  }
  // Both waits stepped with the cabinets until both have ended; false
  // past the bound, which is many times what the alignment takes.
  bool RunWaits(MusicSelectComponent::CMatchingSyncWait *waits) {
    for (int32_t f = 0; f < kSyncFrameBound; ++f) {
      Step();
      bool host = waits[0].Step(), guest = waits[1].Step();
      if (host && guest) return true;
    }
    return false;
  }
  static constexpr int32_t kSyncFrameBound = 3000;
  bool Matched(int32_t p) const { return cabinets_[p]->system->GetActiveMatchingState() == kMatchMatched; }
  CNetworkSystem &Host() { return *cabinets_[0]->system; }
  CNetworkSystem &Guest() { return *cabinets_[1]->system; }

  switch_net::Switch net_;
  std::unique_ptr<switch_net::Cabinet> cabinets_[2];
};

TEST_F(PeerExchangeTest, TheGuestsChoiceReachesTheHostFromACurrentPartner) {
  MusicSelectItem item;
  item.Set(MakeSelection(40, 2), static_cast<int16_t>(Guest().GetLocalMatchingInfo().GetMatchState()));
  uint8_t bytes[kMusicSelectItemBytes];
  item.Write(bytes);
  ASSERT_TRUE(Guest().SendAlways(kMusicSelectItemType, bytes));
  for (int32_t f = 0; f < 30 && !HasPeerSelection(Host().Store()); ++f) Step();
  ASSERT_TRUE(HasPeerSelection(Host().Store()));
  std::optional<MusicSelectItem> taken = TakePeerSelection(&Host().Store(), MatchingGroupMembers(&Host()));
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->musicId, 40);
  EXPECT_EQ(taken->GetDifficulty(), 2);
  PeerOutcome outcome = ApplyPeerSelection(*taken, static_cast<int16_t>(taken->senderState + 1), false, false);
  EXPECT_EQ(outcome.next, PeerNext::kOption);
  EXPECT_EQ(outcome.selection, MakeSelection(40, 2));
}

TEST_F(PeerExchangeTest, ItemsFromNoPartnerOrAfterTheGroupAreDropped) {
  uint8_t bytes[kMusicSelectItemBytes] = {};
  // Position 3 is not in this group of two, nor is the host itself.
  for (int32_t sender : {3, 0}) Host().Store().Push(kMusicSelectItemType, bytes, sender);
  EXPECT_FALSE(TakePeerSelection(&Host().Store(), MatchingGroupMembers(&Host())).has_value());
  Host().Store().Push(kMusicSelectItemType, bytes, 1);
  Host().Reset();
  EXPECT_FALSE(TakePeerSelection(&Host().Store(), MatchingGroupMembers(&Host())).has_value());
  EXPECT_FALSE(HasPeerSelection(Host().Store()));
}

// The host's wait drops the choices an earlier select left and holds
// until the guest waits too; then both are aligned and go on together.
TEST_F(PeerExchangeTest, TheMatchedCabinetsWaitForEachOtherAndDropEarlierChoices) {
  uint8_t bytes[kMusicSelectItemBytes] = {};
  Host().Store().Push(kMusicSelectItemType, bytes, 1);
  MusicSelectComponent::CMatchingSyncWait waits[2];
  for (auto &wait : waits) wait.Setup(nullptr);
  waits[0].Start(&Host());
  for (int32_t f = 0; f < 200; ++f) {
    Step();
    ASSERT_FALSE(waits[0].Step()) << "frame " << f;
  }
  EXPECT_EQ(waits[0].GetPhase(), MusicSelectComponent::CMatchingSyncWait::kAligning);
  EXPECT_FALSE(HasPeerSelection(Host().Store()));
  waits[1].Start(&Guest());
  ASSERT_TRUE(RunWaits(waits));
  EXPECT_TRUE(Host().IsSyncDone() && Guest().IsSyncDone());
  EXPECT_TRUE(Matched(0) && Matched(1));
}

// A guest that leaves during the wait ends it for the host, which goes on
// browsing alone.
TEST_F(PeerExchangeTest, APartnerLeavingEndsTheWait) {
  MusicSelectComponent::CMatchingSyncWait wait;
  wait.Setup(nullptr);
  wait.Start(&Host());
  Step();
  ASSERT_FALSE(wait.Step());
  cabinets_[1].reset();
  bool done = false;
  for (int32_t f = 0; f < kSyncFrameBound && !done; ++f) {
    Host().Update();
    done = wait.Step();
  }
  EXPECT_TRUE(done);
}

}  // namespace
