// The event dimension pop-up over packages 192 and 194 as the manifests
// lay them out: a failed play opens nothing, a clear opens every closed
// difficulty up to the played one (never the fourth) in the player's
// records, and the wait before the shutter lasts 401 frames or ends after
// frame 130 on a skip.
#include "gamehelper-charts.h"
#include "popups/popups-fixture.h"
#include "result-omega-popup.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace result_popups_test {
namespace {

TEST(OmegaRulesTest, PackagesByGroupAndTheSharedLastSlot) {
  const int32_t kGroups[][3] = {{0, 192, 194}, {1, 192, 194}, {2, 192, 194}, {3, 193, 195},
                                {6, 193, 195}, {7, 254, 255}, {8, 254, 255}, {9, 192, 194}};
  for (const auto &g : kGroups) {
    EXPECT_EQ(OmegaPackagesOfGroup(g[0]).layout, g[1]) << g[0];
    EXPECT_EQ(OmegaPackagesOfGroup(g[0]).background, g[2]) << g[0];
  }
  const int32_t kSlots[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
  for (const auto &s : kSlots) EXPECT_EQ(OmegaSlotOf(s[0]), s[1]);
}

class OmegaPopUpTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    const int32_t levels[5] = {2, 7, 12, 15, 18};
    AddMusic(kMusic, levels);
    GetMusicRecordGameData()->Reset();
  }
  void TearDown() override {
    popUp_.reset();
    PopupsTest::TearDown();
  }
  void Make(int32_t difficulty, bool success) {
    popUp_ = std::make_unique<CResultOmegaPopUp>(kMusic, difficulty, success);
    ASSERT_TRUE(popUp_->Create(35));
  }
  std::vector<int32_t> OpenDifficulties() const {
    std::vector<int32_t> open;
    for (int32_t d = 0; d < 5; ++d)
      if (GetMusicRecordValue(kMusic, d) == 2) open.push_back(d);
    return open;
  }
  bool SlotShown(int32_t slot) const {
    std::string path = "popup_moto_usr/moni" + std::to_string(slot) + "_usr";
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(popUp_->GetLayer(0), path.c_str());
    return clip && clip->IsValid() && clip->IsVisible();
  }
  // The states the pop-up went through until idle, each once.
  std::vector<std::string> Run(bool skip = false) {
    std::vector<std::string> seen;
    popUp_->Start();
    for (int32_t i = 0; i < 2000 && !popUp_->IsIdle(); ++i) {
      Frame(*popUp_);
      const char *now = popUp_->IsWaiting() ? "wait" : popUp_->IsOut() ? "out" : popUp_->IsIdle() ? "idle" : "in";
      if (seen.empty() || seen.back() != now) seen.push_back(now);
      if (skip && popUp_->IsClosable(false)) popUp_->RequestSkip();
    }
    return seen;
  }

  static constexpr int32_t kMusic = 40;
  std::unique_ptr<CResultOmegaPopUp> popUp_;
};

TEST_F(OmegaPopUpTest, AFailureOpensNothingAndGoesFromInToOut) {
  Make(2, false);
  EXPECT_FALSE(popUp_->IsOpened());
  EXPECT_TRUE(OpenDifficulties().empty());
  EXPECT_EQ(Run(), (std::vector<std::string>{"in", "out", "idle"}));
  EXPECT_EQ(FirstFrameOf(189), 61);
  EXPECT_LT(FirstFrameOf(188), 0);
  EXPECT_LT(FirstFrameOf(193), 0);
  TL2D::CMovieClip *box = TL2D::CreateMovieClip(popUp_->GetLayer(0), "takarabako_1_usr");
  ASSERT_TRUE(box && box->IsValid());
  EXPECT_FALSE(box->IsVisible());
}

TEST_F(OmegaPopUpTest, AClearOfAnOpenDifficultyStillOpensTheClosedLowerOnes) {
  SetMusicItemFlag(kMusic, 2);
  Make(2, true);
  EXPECT_FALSE(popUp_->IsOpened());
  EXPECT_EQ(popUp_->GetOpenedDifficulties(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(OpenDifficulties(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(SlotShown(0));
  EXPECT_TRUE(SlotShown(1));
  EXPECT_FALSE(SlotShown(2));
  EXPECT_EQ(Run(), (std::vector<std::string>{"in", "out", "idle"}));
  EXPECT_GE(FirstFrameOf(188), 0);
  EXPECT_LT(FirstFrameOf(193), 0);
}

// The maximum opens 0, 1, 2 and itself, never the fourth; the fourth one
// shown takes the last slot.
TEST_F(OmegaPopUpTest, AClearOfTheMaximumOpensAllButTheFourthAndWaitsAtTheBox) {
  Make(4, true);
  EXPECT_TRUE(popUp_->IsOpened());
  EXPECT_EQ(popUp_->GetOpenedDifficulties(), (std::vector<int32_t>{0, 1, 2, 4}));
  EXPECT_EQ(OpenDifficulties(), (std::vector<int32_t>{0, 1, 2, 4}));
  for (int32_t slot = 0; slot < kOmegaSlots; ++slot) EXPECT_TRUE(SlotShown(slot)) << slot;
  EXPECT_EQ(Run(), (std::vector<std::string>{"in", "wait", "out", "idle"}));
  EXPECT_EQ(FirstFrameOf(188), 61);
  EXPECT_GE(FirstFrameOf(193), 0);
  EXPECT_GE(FirstFrameOf(190), FirstFrameOf(193) + kOmegaWaitFrames + 1);
}

TEST_F(OmegaPopUpTest, TheWaitLasts401FramesOrEndsAfterFrame130OnASkip) {
  for (bool skip : {false, true}) {
    GetMusicRecordGameData()->Reset();
    sounds_.clear();
    Make(1, true);
    Run(skip);
    // The box's sound ends the in state; the wait stays 401 (131) frames,
    // leaves on the next, and the shutter's sound starts the frame after.
    EXPECT_EQ(FirstFrameOf(190) - FirstFrameOf(193), (skip ? kOmegaSkipFrames : kOmegaWaitFrames) + 3) << skip;
    popUp_.reset();
  }
}

}  // namespace
}  // namespace result_popups_test
