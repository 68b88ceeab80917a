// The player-data screen on the content's manifests: the rating's two
// texts and its stars, the boosters' clamp and clips, the block digits,
// the opening's pauses that START cuts short and the infection panels
// that run after them.
#include <gtest/gtest.h>

#include <string>

#include "children-support.h"
#include "gamedata-infection-counters.h"
#include "gamedata-player.h"
#include "network-answers.h"
#include "tl2d-movie-clip.h"

namespace {

using CardEntryComponent::CCardEntryPlayerData;
using CardEntryComponent::PlayerDataSummary;

class PlayerDataTest : public entry_children_test::ChildTest {
 protected:
  void SetUp() override {
    ChildTest::SetUp();
    ASSERT_TRUE(
        network_testing::DeliverCommonAnswer("<qn5_common><event><info><event_id "
                                             "__type=\"str\">ZEMTRA_ENABLE</event_id></info></event></qn5_common>"));
  }
  PlayerDataSummary Summary(int32_t rating, int32_t stars, int32_t blocks) const {
    PlayerDataSummary summary = {};
    summary.rating = rating;
    summary.ratingStars = stars;
    summary.ratingEmblem = 2;
    summary.blocks = blocks;
    summary.name = "PLAYER";
    summary.shopName = "SHOP";
    return summary;
  }
  // Frames until open, -1 past the limit.
  int OpenScreen(const PlayerDataSummary &summary) {
    screen().Open(summary);
    return RunUntil(
        &screen(), [this] { return screen().IsOpen(); }, 600);
  }
  CCardEntryPlayerData &screen() { return work_->playerData; }
  bool Shown(const char *path) const {
    const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(work_->playerData.GetPlayDataLayer(), path);
    return clip != nullptr && clip->IsVisible();
  }
};

struct RatingCase {
  int32_t rating, stars;
  const char *whole, *hundredths;
  int32_t lit;
};

class PlayerDataRatingTest : public PlayerDataTest, public testing::WithParamInterface<RatingCase> {};

TEST_P(PlayerDataRatingTest, TheRatingReadsInTwoPartsWithItsStars) {
  ASSERT_GT(OpenScreen(Summary(GetParam().rating, GetParam().stars, 0)), 0);
  EXPECT_STREQ(screen().GetRatingText(0).GetText(), (std::string("[sz:36][c:FFFFFF]") + GetParam().whole).c_str());
  EXPECT_STREQ(screen().GetRatingText(1).GetText(), (std::string("[sz:30][c:FFFFFF]") + GetParam().hundredths).c_str());
  const char *const stars[] = {"force_usr/force_star_01_usr", "force_usr/force_star_02_usr",
                               "force_usr/force_star_03_usr", "force_usr/force_star_04_usr"};
  for (int32_t star = 0; star < 4; ++star) EXPECT_EQ(Shown(stars[star]), star < GetParam().lit) << star;
}

INSTANTIATE_TEST_SUITE_P(Ratings, PlayerDataRatingTest,
                         testing::Values(RatingCase{1234, 6, "12", "34", 3}, RatingCase{5, 0, " 0", "05", 1}));

TEST_F(PlayerDataTest, BoostersAreClampedAndShownOnlyAboveZero) {
  const struct { int32_t booster, shown; } cases[] = {{0, 0}, {7, 7}, {1200, 999}, {-3, 999}};
  for (const auto &c : cases) {
    GetPlayerInfoRecord()->packet_booster = c.booster;
    ASSERT_GT(OpenScreen(Summary(0, 0, 0)), 0);
    EXPECT_EQ(screen().GetPacketBooster(), c.shown) << c.booster;
    EXPECT_EQ(Shown("booster_le_usr"), c.shown > 0) << c.booster;
    screen().Close();
    ASSERT_GT(RunUntil(
                  &screen(), [this] { return screen().IsClosed(); }, 600),
              0);
  }
}

TEST_F(PlayerDataTest, BlocksShowOnTheLowestDigitsOnly) {
  ASSERT_GT(OpenScreen(Summary(0, 0, 123)), 0);
  for (int32_t digit = 1; digit <= 8; ++digit) {
    char clip[16];
    std::snprintf(clip, sizeof clip, "pcb_%02d_usr", digit);
    EXPECT_EQ(Shown(clip), digit >= 6) << clip;
  }
}

TEST_F(PlayerDataTest, StartCutsOnlyTheThirtyFramePauses) {
  const int unpressed = OpenScreen(Summary(0, 0, 0));
  ASSERT_GT(unpressed, 0);
  screen().Close();
  ASSERT_GT(RunUntil(
                &screen(), [this] { return screen().IsClosed(); }, 600),
            0);
  ScriptButtons(entry_children_test::StartPresses(0, 600));
  const int pressed = OpenScreen(Summary(0, 0, 0));
  ASSERT_GT(pressed, 0);
  EXPECT_LT(pressed, unpressed - 20) << "both pauses cut";
  EXPECT_GT(pressed, 15) << "the screen still plays in";
}

// The load answer's counters: the three-counter panel and then the
// two-counter one roll their gains in after the screen came in, the block
// digits leaving out what is still to roll; START held down cuts the
// pauses but not the panels.
TEST_F(PlayerDataTest, TheCounterPanelsOfTheLoadAnswerRollInTheirGains) {
  const std::string load =
      "<player><result __type=\"s32\">0</result>"
      "<pbc_infection><block><before __type=\"s32\">10</before><after __type=\"s32\">40</after></block>"
      "</pbc_infection><pb_infection><block><before __type=\"s32\">5</before><after __type=\"s32\">25</after>"
      "</block></pb_infection></player>";
  network_testing::AnswerDocument answer(load);
  ASSERT_TRUE(OvmServ::OnLoadAnswer(answer.top));
  ASSERT_TRUE(HasInfectionCounters());
  ASSERT_TRUE(HasPacketBlockCounters());
  GetPlayerInfoRecord()->entered = 1;

  const int plain = OpenScreen(Summary(0, 0, 150));
  ASSERT_GT(plain, 0);
  EXPECT_EQ(screen().GetThreeCounterPanel().GetHeldBackBlocks(), 0);
  EXPECT_EQ(screen().GetTwoCounterPanel().GetHeldBackBlocks(), 0);
  screen().Close();
  ASSERT_GT(RunUntil(
                &screen(), [this] { return screen().IsClosed(); }, 600),
            0);

  ScriptButtons(entry_children_test::StartPresses(0, 2000));
  screen().Open(Summary(0, 0, 150));
  std::vector<int32_t> steps;
  int32_t heldWhileWaiting = -1;
  ASSERT_GT(RunUntil(
                &screen(),
                [&] {
                  if (steps.empty() || steps.back() != screen().GetOpeningStep())
                    steps.push_back(screen().GetOpeningStep());
                  if (screen().GetOpeningStep() == CCardEntryPlayerData::kOpeningPauseBeforeThree)
                    heldWhileWaiting = screen().GetThreeCounterPanel().GetHeldBackBlocks() +
                                       screen().GetTwoCounterPanel().GetHeldBackBlocks();
                  return screen().IsOpen();
                },
                2000),
            0);
  EXPECT_EQ(heldWhileWaiting, 30 + 20);
  EXPECT_EQ(steps, (std::vector<int32_t>{CCardEntryPlayerData::kOpeningScreenIn,
                                         CCardEntryPlayerData::kOpeningPauseBeforeThree,
                                         CCardEntryPlayerData::kOpeningThreeCounters,
                                         CCardEntryPlayerData::kOpeningPauseBeforeTwo,
                                         CCardEntryPlayerData::kOpeningTwoCounters, CCardEntryPlayerData::kOpeningDone}));
  LoadInfectionCounters(nullptr);
  LoadPacketBlockCounters(nullptr);
}

}  // namespace
