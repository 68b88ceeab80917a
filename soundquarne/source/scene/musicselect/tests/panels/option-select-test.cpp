// The option panel: the items of each layout type, where the panes stand
// as it slides, what each pane shows of the stored settings, and the
// cursor over the panes of package 35, which changes no setting.
#include <cstring>

#include "gamehelper-player.h"
#include "musicselect-option-select.h"
#include "panels/panels-fixture.h"

namespace musicselect_test {
namespace {

using namespace MusicSelectComponent;

// The cloud flag adds item 4 for layout 1 only when it is set, and layout 4 leaves item 4 out even
// then. Layouts 0 and 5 give an empty list.
TEST(OptionItemsTest, EachLayoutOffersItsItems) {
  const struct {
    int32_t layout;
    bool cloud;
    std::vector<int32_t> items;
  } kCases[] = {{1, false, {0, 1, 2, 3}}, {1, true, {0, 1, 2, 3, 4}}, {2, true, {1, 2, 3, 4}},
                {3, false, {1, 2, 3}},    {4, true, {1, 2}},          {0, true, {}},
                {5, false, {}}};
  for (const auto &c : kCases) EXPECT_EQ(MakeOptionItems(c.layout, c.cloud), c.items) << c.layout << c.cloud;
}

// A pane's x is its distance from the current item less the offset, times 1080: current 2 with
// offset -0.5 puts pane 2 at 540. The distance wraps over five panes, so from item 4 pane 0 is -4
// + 5 = 1 pane to the right, while from item 1 pane 4 stays 3 panes to the right at 3240.
TEST(OptionItemsTest, PanesStandAroundTheCurrentItem) {
  const struct {
    int32_t current;
    float offset;
    int32_t pane, x;
  } kCases[] = {{1, 0, 1, 0}, {1, 0, 2, 1080}, {1, 0, 0, -1080}, {1, 0, 4, 3240}, {4, 0, 0, 1080},
                {2, -0.5f, 2, 540}, {0, 0, 0, 0}};
  for (const auto &c : kCases)
    EXPECT_EQ(OptionPaneX(c.current, c.offset, c.pane), c.x) << c.current << " " << c.offset << " " << c.pane;
}

// The ars and cloud_off states come in as arguments, not from the record. With the same
// ars_option, ars alone changes the rate label and shows the icon.
TEST(OptionItemsTest, ThePanesFollowTheStoredSettings) {
  PlayerSettingData s{};
  s.gauge_option = 1;
  s.ars_option = 1;
  // Stored colors count from 0 and the labels from 1, so 2 gives line_c03. The 9 gives line_c02,
  // not a label numbered 10.
  s.eff_c_left = 2;
  s.eff_c_right = 9;
  s.early_late_disp = 4;
  s.notes_option = 2;
  const struct {
    int32_t item;
    bool ars, cloud_off;
    std::vector<OptionPanePart> parts;
    const char *text;
  } kCases[] = {
      {0, true, false, {{"option/select01_usr", false, ""}, {"option/select02_usr", true, ""},
                        {"option/ars_usr", true, "ratesel_extex2"}, {"option/ars_icon", true, ""}}, ""},
      {0, false, false, {{"option/select01_usr", false, ""}, {"option/select02_usr", true, ""},
                         {"option/ars_usr", true, "ratesel_exetx"}, {"option/ars_icon", false, ""}}, ""},
      {1, false, false, {{"option/color_l", true, "line_c03"}, {"option/color_r", true, "line_c02"}}, ""},
      {2, false, false, {{"option/p01", false, ""}, {"option/p02", false, ""}, {"option/p03", false, ""},
                         {"option/p04", true, ""}, {"option/tx_usr", false, ""}}, "[sz:16][c:373737]LOWER"},
      {3, false, false, {{"option/random_onoff", true, "mr_off"}, {"option/mirror_onoff", true, "mr_on"}}, ""},
      {4, false, true, {{"option/on_off", true, "ac_cloud_off"}}, ""},
      {4, false, false, {{"option/on_off", true, "ac_cloud_on"}}, ""},
  };
  for (const auto &c : kCases) {
    OptionPaneView view = MakeOptionPaneView(c.item, s, c.ars, c.cloud_off);
    EXPECT_EQ(view.parts, c.parts) << c.item;
    EXPECT_EQ(view.text, c.text) << c.item;
  }
}

class OptionSelectTest : public PanelsTest {};

TEST_F(OptionSelectTest, TheCursorWrapsOverTheItemsAndNoSettingChanges) {
  PlayerSettingData *settings = GetPlayerSettingRecord();
  ASSERT_NE(settings, nullptr);
  settings->early_late_disp = 1;
  settings->notes_option = 3;
  PlayerSettingData before;
  // Copied after the two writes above, so the comparison at the end sees only what the panel
  // itself changes.
  std::memcpy(&before, settings, sizeof before);
  CMusicOptionSelect panel;
  panel.Setup();
  ASSERT_NE(panel.GetPane(0), nullptr);
  panel.Open(1);
  // The frame limit turns a panel that never shows into a failed assertion instead of an endless
  // loop.
  for (int32_t frame = 0; frame < 60 && !panel.IsShown(); ++frame) Frame(panel);
  ASSERT_TRUE(panel.IsShown());
  EXPECT_FALSE(panel.MoveCursor(0));
  // One step back from item 0 wraps to item 3, the last one offered here. The offset starts at a
  // full pane, which puts pane 3 at -1080, and runs down to 0 as it slides in.
  ASSERT_TRUE(panel.MoveCursor(-1));
  EXPECT_EQ(panel.GetCurrentItem(), 3);
  EXPECT_FLOAT_EQ(panel.GetOffset(), 1.0f);
  for (int32_t frame = 0; frame < 60; ++frame) Frame(panel);
  EXPECT_EQ(panel.GetOffset(), 0.0f);
  // By item number, not list place: item 0 stands three panes away. The
  // engine keeps positions as fractions; a pixel either way is the same.
  EXPECT_NEAR(panel.GetPane(3)->GetPivotX(), 0, 1);
  // Pane 0 is 0 - 3 + 5 = 2 panes to the right.
  EXPECT_NEAR(panel.GetPane(0)->GetPivotX(), 2160, 1);
  EXPECT_NEAR(panel.GetPane(2)->GetPivotX(), -1080, 1);
  EXPECT_EQ(std::memcmp(&before, settings, sizeof before), 0);
  panel.Close();
  for (int32_t frame = 0; frame < 60 && !panel.IsClosed(); ++frame) Frame(panel);
  EXPECT_TRUE(panel.IsClosed());
  // Layout 0 offers nothing to move over.
  panel.Open(0);
  Frame(panel);
  EXPECT_FALSE(panel.MoveCursor(1));
  EXPECT_FALSE(panel.IsShown());
}

}  // namespace
}  // namespace musicselect_test
