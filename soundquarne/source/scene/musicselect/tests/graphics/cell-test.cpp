// The music cell on its layer: the content applied to the widgets, a
// repeated selection ignored unless forced, the appear, difficulty-change
// and close animations.
#include <cstring>

#include "gamedata-music-records.h"
#include "graphics/graphics-fixture.h"
#include "musicselect-music-panel.h"
#include "tl2d-sprite.h"

namespace musicselect_test {
namespace {

// Each case drives one cell through its public calls and reads back texture names, number targets
// and layer state. SetSelection applies content at once, so those checks need no frames, while
// Open, SetDifficulty and Close play animations that move on only through Frames. The base fixture
// supplies the package and the musics, so the cell is set up after it and released before it is
// torn down.
class CellTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(cell_.Setup());
    ASSERT_NE(cell_.GetLayer(), nullptr);
  }
  void TearDown() override {
    cell_.Release();
    GraphicsTest::TearDown();
  }
  // One frame updates and draws the cell, then advances the engine by a sixtieth of a second; the
  // frame counts in the tests depend on this one-to-one pairing.
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      cell_.Update();
      cell_.Draw();
      Frame();
    }
  }
  const char *Shown(CMusicPanel::Widget w) const { return cell_.GetWidget(w).GetTextureName(); }
  // Whether the number's ones place shows the package's bitmap of that name.
  bool OnesShow(const char *bitmap) const {
    TL2D::BitmapInfo expected = {};
    // An unknown bitmap name also gives false, so a negative check means something only if the
    // same name is seen to match elsewhere in the test.
    if (!TL2D::GetBitmapInfo(bitmap, FindLoadedGraphicPackage(kMusicSelectPackage), &expected)) return false;
    const CULTexture *ones = cell_.GetNumber(CMusicPanel::kLevel).GetDigit(0);
    // Compares the whole bitmap record byte for byte, which is why the expected one starts zeroed.
    return ones && std::memcmp(&ones->GetRecord(), &expected, sizeof expected) == 0;
  }

  CMusicPanel cell_;
};

TEST_F(CellTest, WidgetsShowTheChart) {
  struct Case {
    int32_t music, difficulty;
    const char *frame, *medal, *grade;
    bool plus;
    int32_t level;
  } cases[] = {
      {10, 2, "s_frame_exh", "usr_exc", "usr_aa", false, 10},
      {13, 2, "s_frame_exh", "usr_p", "usr_sps", false, 12},
      {10, 0, "s_frame_nov", "usr_no_medal", "usr_no_grade", false, 1},
      {12, 3, "s_frame_inf", "usr_no_medal", "usr_no_grade", false, 17},
      {10, 4, "s_frame_max", "usr_no_medal", "usr_no_grade", false, 15},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.music) + "/" + std::to_string(c.difficulty));
    cell_.SetSelection(MakeSelection(c.music, c.difficulty), false);
    // The cell is never opened in this test, so a hidden layer is accepted as long as the cell is
    // closed.
    EXPECT_TRUE(cell_.GetLayer()->IsVisible() || cell_.IsClosed());
    EXPECT_STREQ(Shown(CMusicPanel::kFrame), c.frame);
    EXPECT_STREQ(Shown(CMusicPanel::kMedal), c.medal);
    EXPECT_STREQ(Shown(CMusicPanel::kGrade), c.grade);
    EXPECT_EQ(cell_.GetWidget(CMusicPanel::kGradePlus).IsVisible(), c.plus);
    EXPECT_EQ(cell_.GetNumber(CMusicPanel::kLevel).GetTargetValue(), c.level);
    EXPECT_STREQ(Shown(CMusicPanel::kMatching), "usr_s_mat_off");
    EXPECT_EQ(cell_.GetTitle().GetText(), cell_.GetContent().title);
  }
}

TEST_F(CellTest, RepeatedSelectionIsIgnoredUnlessForced) {
  cell_.SetSelection(MakeSelection(10, 2), false);
  // The input mode alone redraws nothing; it shows only when a selection is next applied, which
  // the unforced repeat below does not do.
  cell_.SetMixIdInput(1);
  cell_.SetSelection(MakeSelection(10, 2), false);
  EXPECT_STREQ(Shown(CMusicPanel::kFrame), "s_frame_exh");  // unchanged
  cell_.SetSelection(MakeSelection(10, 2), true);
  EXPECT_STREQ(Shown(CMusicPanel::kFrame), "s_frame_apmix");
  EXPECT_STREQ(Shown(CMusicPanel::kJacket), "5_ap_id_jacket");
  EXPECT_FALSE(cell_.GetWidget(CMusicPanel::kMedal).IsVisible());
  EXPECT_STREQ(cell_.GetTitle().GetText(), "[c:FF545754][sz:16]MIX ID INPUT");
}

TEST_F(CellTest, NoMusicHidesTheLayerAlone) {
  cell_.Open(MakeSelection(11, 1));
  // Lets the opening animation finish, so the layer is surely visible before the empty selection
  // hides it.
  Frames(30);
  ASSERT_TRUE(cell_.GetLayer()->IsVisible());
  cell_.SetSelection(MakeEmptySelection(), false);
  EXPECT_FALSE(cell_.GetLayer()->IsVisible());
  EXPECT_STREQ(Shown(CMusicPanel::kFrame), "s_frame_adv");  // the widgets keep what they showed
}

TEST_F(CellTest, AppearsChangesDifficultyAndCloses) {
  EXPECT_TRUE(cell_.IsClosed());
  cell_.SetSelection(MakeSelection(11, 1), false);
  EXPECT_FALSE(cell_.GetLayer()->IsVisible());  // a closed cell does not play "loop"
  cell_.Open(MakeSelection(11, 1));
  // Counts the frames until the cell is idle; the limit of 60 turns an animation that never ends
  // into a failure rather than a hang.
  int32_t frames = 0;
  while (!cell_.IsIdle() && frames < 60) Frames(1), ++frames;
  // "in" runs ten frames into "loop".
  EXPECT_GE(frames, 10);
  EXPECT_LT(frames, 15);
  EXPECT_TRUE(cell_.GetLayer()->IsVisible());
  EXPECT_TRUE(cell_.GetLayer()->IsPastLabel("loop"));

  // The cell already shows difficulty 1, so nothing changes and the call reports false.
  EXPECT_FALSE(cell_.SetDifficulty(1));
  EXPECT_TRUE(cell_.SetDifficulty(2));
  EXPECT_STREQ(Shown(CMusicPanel::kFrame), "s_frame_exh");
  Frames(2);
  EXPECT_FALSE(cell_.IsIdle());
  EXPECT_FALSE(cell_.GetLayer()->IsPastLabel("loop"));  // "in" again
  Frames(15);
  EXPECT_TRUE(cell_.IsIdle());
  EXPECT_TRUE(cell_.SetDifficulty(9));  // outside 0..4: novice
  // The fallback from 9 to 0 still counts as a change, since the cell stood at 2.
  EXPECT_EQ(cell_.GetSelection().difficulty, 0);

  cell_.SetAlpha(1.0f);
  cell_.Close();
  // The first frame after Close has the factor 1 - 0 / 6 = 1 and leaves the alpha whole, so
  // sampling starts with the second.
  Frames(1);
  std::vector<float> alphas;
  for (int32_t i = 0; i < 6; ++i) {
    Frames(1);
    alphas.push_back(cell_.GetAlpha());
  }
  // Each of the first six frames takes (1 - frame / 6) of the alpha there is.
  EXPECT_FLOAT_EQ(alphas[0], 5.0f / 6);
  // The factors multiply up rather than replace each other: 5/6 is about 0.833, and 4/6 of that
  // about 0.556.
  EXPECT_FLOAT_EQ(alphas[1], 5.0f / 6 * 4 / 6);
  Frames(2);
  EXPECT_TRUE(cell_.IsClosed());
  // Once closed, the cell has its full alpha back, ready for the next opening, and is hidden
  // through the layer's visibility instead.
  EXPECT_FLOAT_EQ(cell_.GetAlpha(), 1.0f);
  EXPECT_FALSE(cell_.GetLayer()->IsVisible());
}

TEST_F(CellTest, LockedChartShowsItsPlate) {
  cell_.SetSelection(MakeSelection(15, 2), false);
  EXPECT_FALSE(cell_.GetWidget(CMusicPanel::kCondition).IsVisible());
  // Limit flag 2: the plate's second text whatever the blocks, the lock loop.
  GetMusicRecordGameData()->GetRecord(15, 2)->status_word = kChartCatalogState2;
  // The selection is the same and only the record behind it changed, so without the force flag the
  // call would be ignored and the plate would stay hidden.
  cell_.SetSelection(MakeSelection(15, 2), true);
  EXPECT_TRUE(cell_.GetWidget(CMusicPanel::kCondition).IsVisible());
  EXPECT_STREQ(Shown(CMusicPanel::kCondition), "input_tx2_i_eab");
  // The lock plate does not replace the level, which is still set to the chart's own 14.
  EXPECT_EQ(cell_.GetNumber(CMusicPanel::kLevel).GetTargetValue(), 14);
}

TEST_F(CellTest, GeneratedMusicShowsTheQuestionMarkLevel) {
  // Difficulty 0 has the real level 3, so the question mark checked below cannot come from a
  // missing level.
  GridData::AddMusic({1259, "\xB1", "\xB1", {3, 6, 9, -1, -1}, 20200101, 3, 1});
  cell_.Open(MakeSelection(1259, 0));
  Frames(15);
  ASSERT_TRUE(cell_.GetContent().shown);
  EXPECT_TRUE(OnesShow("ms_diff_num_s_que"));
  // Level 10 has 0 in its ones place, hence the "s0" bitmap. Reusing the same cell shows that the
  // question mark does not stick to the next music.
  cell_.SetSelection(MakeSelection(10, 2), false);  // level 10
  Frames(1);
  EXPECT_TRUE(OnesShow("ms_diff_num_s0"));
  // The same name matched a few lines up, so a false here means a different bitmap, not a failed
  // lookup.
  EXPECT_FALSE(OnesShow("ms_diff_num_s_que"));
}

}  // namespace
}  // namespace musicselect_test
