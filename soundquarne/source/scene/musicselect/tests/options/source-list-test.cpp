// The source strip on its layer of package 35: the cursor slot and the
// slots that leave, four picks, what a pick's slot shows, the scrolls and
// a repeated show.

#include "graphics/graphics-fixture.h"
#include "musicselect-source-list.h"
#include "tl2d-movie-clip.h"

namespace musicselect_test {
namespace {

class SourceListTest : public GraphicsTest {
 protected:
  static std::string SlotPath(int32_t slot, const char *child = nullptr) {
    std::string path = "ap_jacket" + std::to_string(slot) + "_usr";
    return child ? path + "/" + child : path;
  }
  // The label the slot's clip stands in ("" when it does not resolve).
  static std::string SlotLabel(const CAutomationSourceList &list, int32_t slot) {
    TL2D::CMovieClip clip;
    if (!clip.Init(list.GetLayer()->GetLayerId(), SlotPath(slot).c_str())) return "";
    static const char *const kLabels[] = {"none", "in", "picked", "out", "out_end", "select", "select_loop",
                                          "select_out", "select_out_end"};
    std::string at;
    for (const char *label : kLabels)
      if (clip.GetLabelFrame(label) >= 0 && clip.GetCurrentFrame() >= clip.GetLabelFrame(label)) at = label;
    return at;
  }
  static void GotoSlot(const CAutomationSourceList &list, int32_t slot, const char *label) {
    list.GetLayer()->SetFrameLabelOfPath(SlotPath(slot).c_str(), label, false, false);
  }
  static int32_t LayerY(const CAutomationSourceList &list) {
    float x = 0, y = 0;
    list.GetLayer()->GetRootClip()->GetPosition(&x, &y);
    return static_cast<int32_t>(y);
  }
};

TEST_F(SourceListTest, CursorOnTheFirstSlotAndOnlyShownSlotsLeave) {
  CAutomationSourceList list;
  ASSERT_NE(list.GetLayer(), nullptr);
  GotoSlot(list, 2, "in");
  GotoSlot(list, 3, "none");
  list.Update(0, {});
  EXPECT_EQ(SlotLabel(list, 1), "select");
  EXPECT_EQ(SlotLabel(list, 2), "select_out");
  EXPECT_EQ(SlotLabel(list, 3), "none");
  // Three slots in this mode: there is no fourth.
  EXPECT_EQ(SlotLabel(list, 4), "");
  EXPECT_TRUE(list.GetTexts().empty());
}

TEST_F(SourceListTest, FourPicksFillFourSlotsWithoutACursor) {
  CAutomationSourceList list;
  ASSERT_NE(list.GetLayer(), nullptr);
  list.Update(1, {{10, 0}, {11, 1}, {12, 2}, {13, 0}});
  EXPECT_EQ(list.GetShownMode(), 1);
  for (int32_t slot = 1; slot <= 4; ++slot) EXPECT_EQ(SlotLabel(list, slot), "in") << slot;
  ASSERT_EQ(list.GetTexts().size(), 4u);
  EXPECT_EQ(list.GetTexts()[1].GetText(), MakeSourcePickView({11, 1}).title);
  EXPECT_EQ(MakeSourcePickView({11, 1}).difficulty, "sel_adv_i_eab");
  EXPECT_STREQ(list.GetTrackNumber(4).GetTextureName(), "5_ap_track_4_i_eab");
  // A slot already in stays where it is; the picks shown again stay in.
  list.Update(1, {{10, 0}, {11, 1}, {12, 2}, {13, 0}});
  for (int32_t slot = 1; slot <= 4; ++slot) EXPECT_EQ(SlotLabel(list, slot), "in") << slot;
}

TEST_F(SourceListTest, LevelFifteenShowsItsTwoDigits) {
  CAutomationSourceList list;
  ASSERT_NE(list.GetLayer(), nullptr);
  list.Update(0, {{10, 4}});
  SourcePickView view = MakeSourcePickView({10, 4});
  EXPECT_EQ(view.tens, "ms_diff_num_s1");
  EXPECT_EQ(view.ones, "ms_diff_num_s5");
  EXPECT_EQ(SlotLabel(list, 1), "in");
  EXPECT_EQ(SlotLabel(list, 2), "select");
}

// Down in 19 moves of 10 pixels (no move for 200), and back up to 10.
TEST_F(SourceListTest, ScrollsMoveInStepsOfTenPixels) {
  CAutomationSourceList list;
  ASSERT_NE(list.GetLayer(), nullptr);
  int32_t base = LayerY(list);
  auto scroll = [&](int32_t state) {
    std::vector<int32_t> offsets;
    list.SetState(state);
    for (int32_t f = 0; f < 40 && (f == 0 || !list.IsIdle()); ++f) {
      int32_t y = LayerY(list);
      list.Move();
      if (LayerY(list) != y) offsets.push_back(LayerY(list) - base);
    }
    return offsets;
  };
  std::vector<int32_t> down = scroll(kSourceListScrolledDown), up = scroll(kSourceListScrolledUp);
  ASSERT_EQ(down.size(), 19u);
  EXPECT_EQ(down.front(), 10);
  EXPECT_EQ(down.back(), 190);
  ASSERT_EQ(up.size(), 18u);
  EXPECT_EQ(up.front(), 180);
  EXPECT_EQ(up.back(), 10);
  EXPECT_EQ(list.GetOffset(), 0);
}

TEST_F(SourceListTest, RepeatedShowDoesNotRestartTheEntrance) {
  CAutomationSourceList list;
  ASSERT_NE(list.GetLayer(), nullptr);
  list.SetState(kSourceListShown);
  for (int32_t f = 0; f < 60 && (f == 0 || !list.IsIdle()); ++f) {
    list.Move();
    Frame();
  }
  ASSERT_TRUE(list.IsIdle());
  EXPECT_TRUE(list.IsShown());
  int32_t frame = list.GetLayer()->GetCurrentFrame();
  list.SetState(kSourceListShown);
  list.Move();
  EXPECT_TRUE(list.IsIdle());
  EXPECT_EQ(list.GetLayer()->GetCurrentFrame(), frame);
  // Hiding runs the entrance backwards, five frames a step, then hides.
  list.SetState(kSourceListHidden);
  for (int32_t f = 0; f < 20 && (f == 0 || !list.IsIdle()); ++f) list.Move();
  EXPECT_TRUE(list.IsIdle());
  EXPECT_FALSE(list.IsShown());
  EXPECT_FALSE(list.GetLayer()->IsVisible());
}

}  // namespace
}  // namespace musicselect_test
