// COLOR CHECK on a monitor whose serial control does not run: the test
// pattern's texts, the single empty row that leaves at once, and the
// model line while both FX buttons are held.
#include "device-buttons.h"
#include "device-monitor.h"
#include "device-table.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

class ColourMenuTest : public MenuTest {
 protected:
  const Print *At(int32_t x, int32_t y) const {
    for (const Print &print : Prints())
      if (print.x == x && print.y == y) return &print;
    return nullptr;
  }
};

TEST_F(ColourMenuTest, WithoutTheMonitorControlOneEmptyRowLeavesAtOnce) {
  StartCabinet(InputScript().Press(6, kInputStart));
  StartMenu(kColorTestMenuId);
  RunFrames(3);
  const char *names[] = {"RED", "YELLOW", "GREEN", "CYAN", "BLUE", "MAGENTA", "WHITE"};
  for (int32_t k = 0; k < 7; ++k) {
    const Print *name = At(55, 120 + 32 * k);
    ASSERT_NE(name, nullptr) << k;
    EXPECT_EQ(name->text, names[k]);
  }
  ASSERT_NE(Find("COLORLESS"), nullptr);
  EXPECT_EQ(Find("COLORLESS")->align, 1);
  EXPECT_EQ(Find("BRIGHTNESS"), nullptr);
  EXPECT_EQ(At(816, 700), nullptr);
  ASSERT_NE(At(100, 700), nullptr);
  EXPECT_EQ(At(100, 700)->text, "");
  EXPECT_NE(Find("START BUTTON = EXIT"), nullptr);
  EXPECT_EQ(At(55, 409), nullptr);
  int32_t frames = 3;
  for (; frames < 20 && IsRunning(kColorTestMenuId); ++frames) RunFrames(1);
  EXPECT_LE(frames, 9);
  EXPECT_EQ(Find("NO MODIFICATION"), nullptr);
}

TEST_F(ColourMenuTest, BothFxHeldShowTheModel) {
  StartCabinet(InputScript().Press(3, kInputFxL, 10).Press(4, kInputFxR, 4));
  StartMenu(kColorTestMenuId);
  RunFrames(6);
  const Print *model = At(55, 409);
  ASSERT_NE(model, nullptr);
  CMonitorDevice *monitor = GetMonitorDevice();
  EXPECT_EQ(model->text, std::string("MODEL:") + monitor->GetMonitorText() + " (" +
                             std::to_string(monitor->GetMonitorType()) + ")");
  RunFrames(4);
  EXPECT_EQ(At(55, 409), nullptr);
}

}  // namespace
}  // namespace testmenu_test
