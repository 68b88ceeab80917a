// The bonus list layer over its movie in package 41: rows from a stage's
// bonus list, the repeated kind without a label, the ninth row taking the
// overflow, rows of no currency hidden, and the way out.
#include "popups/popups-fixture.h"
#include "result-bonus-draw.h"
#include "result-bonus-plates.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace result_popups_test {
namespace {

// Checks both the stored rows and the clips they make visible on a real layer. The fixture creates
// the layer and hands it to draw_; the tests then add rows and call Update or PlayOut. Rows can be
// read through GetRow as soon as they are added, while the clips are looked up after Update. Shown
// counts a missing or invalid clip as hidden.
class BonusDrawTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    ASSERT_TRUE(GraphicUtility::CreateLayerByPackageId(&layer_, 41, "bonus_list", 40, 1, true));
    draw_.Init(0, layer_);
  }
  void TearDown() override {
    if (layer_) layer_->Destroy();
    PopupsTest::TearDown();
  }
  bool Shown(const char *path) {
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer_, path);
    return clip && clip->IsValid() && clip->IsVisible();
  }
  TL2D::CLayer *layer_ = nullptr;
  cResultBonusDraw draw_;
};

TEST_F(BonusDrawTest, RowsComeFromTheStagesListAndARepeatedKindHasNoLabel) {
  BonusList list = {};
  const int32_t kEntries[][3] = {{0, 120, 2}, {0, 30, 1}, {2, 45, 2}, {4, 0, kBonusUnitCaption}};
  for (const auto &e : kEntries) {
    BonusEntry &entry = list.entries[list.count++];
    entry.kind = e[0];
    entry.amount = e[1];
    entry.state = e[2];
  }
  draw_.AddBonusList(list);
  ASSERT_EQ(draw_.GetCount(), 4);
  // An entry's kind is stored one higher, which leaves 0 for the repeat: kind 0 gives 1, the
  // second kind 0 gives 0, kind 2 gives 3. State 2 becomes currency 1, state 1 becomes 2 and the
  // caption state 0.
  const int32_t kRows[][3] = {{1, 120, 1}, {0, 30, 2}, {3, 45, 1}, {5, 0, 0}};
  for (int32_t n = 0; n < 4; ++n) {
    EXPECT_EQ(draw_.GetRow(n).kind, kRows[n][0]) << n;
    EXPECT_EQ(draw_.GetRow(n).amount, kRows[n][1]) << n;
    EXPECT_EQ(draw_.GetRow(n).currency, kRows[n][2]) << n;
  }
  draw_.Update();
  EXPECT_TRUE(Shown("bonus_1_usr"));
  EXPECT_FALSE(Shown("bonus_2_usr"));  // the same kind again
  EXPECT_TRUE(Shown("unit_2_usr"));
  EXPECT_TRUE(Shown("num_1_000_usr"));
  EXPECT_FALSE(Shown("num_2_000_usr"));  // a leading zero
  for (const char *hidden : {"bonus_4_usr", "num_4_0_usr", "unit_4_usr", "unit_9_usr"}) EXPECT_FALSE(Shown(hidden)) << hidden;
}

TEST_F(BonusDrawTest, TheNinthRowTakesTheOverflowAndTheLayerPlaysOut) {
  for (int32_t i = 0; i < 12; ++i) draw_.AddBonus(i % 10, 10 + i, 0);
  EXPECT_EQ(draw_.GetCount(), kBonusDrawRows);
  // The amounts run from 10 to 21, so row 8 first gets 18 and ends with 21: a later bonus replaces
  // it, nothing is summed.
  EXPECT_EQ(draw_.GetRow(8).amount, 21);
  draw_.PlayOut();
  EXPECT_EQ(layer_->GetCurrentFrame(), layer_->GetLabelFrame("bonus_out"));
}

TEST_F(BonusDrawTest, WithoutRowsTheLayerStandsStill) {
  draw_.Update();
  EXPECT_FALSE(layer_->IsPlaying());
  EXPECT_TRUE(layer_->IsVisible());
  draw_.PlayOut();
  EXPECT_EQ(layer_->GetCurrentFrame(), 0);
}

}  // namespace
}  // namespace result_popups_test
