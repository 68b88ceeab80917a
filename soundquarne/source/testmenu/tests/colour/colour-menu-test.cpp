// COLOR CHECK on a monitor whose serial control does not run: the test
// pattern's texts, the single empty row that leaves at once, and the
// model line while both FX buttons are held; over a simulated monitor
// whose control is open: the level rows, SERVICE's direction and repeat,
// the levels' bounds and the factory levels.
#include <map>
#include <string>
#include <vector>

#include "device-buttons.h"
#include "device-monitor.h"
#include "device-table.h"
#include "gamedata-setting-devices.h"
#include "support/lcd-sim.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {

class ColourMenuTest : public MenuTest {};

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

// The brightness levels the menu hands to the monitor, in order.
std::vector<int32_t> g_brightness_sent;
const SettingDeviceOps kLevelRecorder = {[](int32_t b, int32_t) { g_brightness_sent.push_back(b); },
                                         nullptr, nullptr};

// The simulated monitor answers on its own thread for the whole case, the
// device table's end closing the control before it goes.
class ColourLevelsTest : public ColourMenuTest {
 protected:
  void TearDown() override {
    SetSettingDeviceOps(nullptr);
    ColourMenuTest::TearDown();
  }
  void Start(const InputScript &script) {
    StartCabinet(script);
    ASSERT_TRUE(GetMonitorDevice()->OpenControl("COM1"));
    g_brightness_sent.clear();
    SetSettingDeviceOps(&kLevelRecorder);
    StartMenu(kColorTestMenuId);
  }
  // BRIGHTNESS's and CONTRAST's values as shown.
  const Print *Brightness() const { return At(816, 700); }
  const Print *Contrast() const { return At(816, 724); }
  device_test::LcdSim monitor_;
};

constexpr int32_t kBtB = kInputBtA + 1, kBtC = kInputBtA + 2;

// Two holds of SERVICE on BRIGHTNESS, from its factory level 4. Each press
// turns the direction (which a visit keeps from the last), so the two go
// opposite ways and at most one meets the bound at 4 at once; a hold that
// moves the level moves it at its 18th frame held (the press is the
// first), then every 12, and each level reaches the monitor at once.
TEST_F(ColourLevelsTest, HeldServiceTurnsOnceThenStepsAtItsRepeats) {
  const int32_t holds[2] = {5, 75};
  Start(InputScript().Press(holds[0], kInputService, 50).Press(holds[1], kInputService, 50));
  std::vector<std::map<int32_t, std::string>> steps(2);  // frames held -> the value shown
  std::vector<int32_t> shown = {4};  // the attach hands the stored levels over
  std::string last = "100";
  for (int32_t frame = 0; frame < 140; ++frame) {
    RunFrames(1);
    if (frame == 0) continue;  // the menu draws from its second frame
    ASSERT_NE(Brightness(), nullptr) << frame;
    if (Brightness()->text == last) continue;
    last = Brightness()->text;
    int32_t hold = frame >= holds[1] ? 1 : 0;
    steps[hold][frame - holds[hold] + 1] = last;
    shown.push_back(std::stoi(last) / 25);
  }
  const std::map<int32_t, std::string> down = {{18, "75"}, {30, "50"}, {42, "25"}};
  const std::map<int32_t, std::string> up = {{18, "50"}, {30, "75"}, {42, "100"}};
  if (steps[0].empty()) {
    EXPECT_EQ(steps[1], down) << "the first hold met the bound: the second goes down";
  } else {
    EXPECT_EQ(steps[0], down);
    EXPECT_EQ(steps[1], up) << "the second hold goes back up";
  }
  EXPECT_EQ(g_brightness_sent, shown);
}

// From the factory level 4, C five times ends at 0 and D five times at 4;
// one C more shows 75 in red, and FACTORY SETTINGS (two rows down, START)
// shows 100 and 25 in green again.
TEST_F(ColourLevelsTest, LevelsStopAtTheirBoundsAndFactoryShowsGreen) {
  InputScript script;
  for (int32_t k = 0; k < 5; ++k) script.Press(5 + 4 * k, kBtC).Press(30 + 4 * k, kInputBtD);
  Start(script.Press(55, kBtC).Press(60, kBtB).Press(64, kBtB).Press(70, kInputStart));
  const struct {
    int32_t frames;
    const char *brightness;
    bool factory;
  } shown[] = {{28, " 0", false}, {25, "100", true}, {5, "75", false}, {18, "100", true}};
  for (const auto &expected : shown) {
    RunFrames(expected.frames);
    ASSERT_NE(Brightness(), nullptr) << expected.brightness;
    EXPECT_EQ(Brightness()->text, expected.brightness);
    EXPECT_EQ(Brightness()->IsGreen(), expected.factory) << expected.brightness;
    EXPECT_EQ(Brightness()->IsRed(), !expected.factory) << expected.brightness;
  }
  ASSERT_NE(Contrast(), nullptr);
  EXPECT_EQ(Contrast()->text, "25");
  EXPECT_TRUE(Contrast()->IsGreen());
}

}  // namespace
}  // namespace testmenu_test
