// The input stand-in: held and pressed per frame from keys and pad, button
// and knob numbers out of range, both FX, and the developer key repeats.
#include "app-debug-config.h"
#include "app-input.h"
#include "gtest/gtest.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { InputReset(); }
  void TearDown() override { InputReset(); }
};

TEST_F(InputTest, PressedLastsOneFrame) {
  struct Case {
    const char *name;
    void (*down)(bool);
    int32_t button;
  } cases[] = {
      {"pad start", [](bool d) { InputPadButton(kButtonStart, d); }, kButtonStart},
      {"Enter key", [](bool d) { InputKeyEvent(0x0d, d); }, kButtonStart},
      {"T key", [](bool d) { InputKeyEvent('T', d); }, kButtonTest},
      {"pad BT-C", [](bool d) { InputPadButton(6, d); }, 6},
  };
  for (const Case &c : cases) {
    InputReset();
    c.down(true);
    EXPECT_FALSE(IsButtonHeld(c.button)) << c.name << ": nothing before the frame's update";
    InputUpdate();
    EXPECT_TRUE(IsButtonHeld(c.button)) << c.name;
    EXPECT_TRUE(IsButtonPressed(c.button)) << c.name;
    InputUpdate();
    EXPECT_TRUE(IsButtonHeld(c.button)) << c.name;
    EXPECT_FALSE(IsButtonPressed(c.button)) << c.name;
    c.down(false);
    InputUpdate();
    EXPECT_FALSE(IsButtonHeld(c.button)) << c.name;
  }
  InputPadButton(kButtonStart, true);
  InputUpdate();
  EXPECT_TRUE(IsStartPressed());
}

TEST_F(InputTest, NumbersOutsideTheRangeReadTest) {
  InputPadButton(kButtonTest, true);
  InputUpdate();
  for (int32_t button : {0, 17, -1, 100}) EXPECT_TRUE(IsButtonHeld(button)) << button;
  EXPECT_FALSE(IsButtonHeld(16));
}

TEST_F(InputTest, BothFxHeld) {
  InputPadButton(kButtonFxL, true);
  InputUpdate();
  EXPECT_FALSE(IsBothFxHeld());
  InputKeyEvent('M', true);
  InputUpdate();
  EXPECT_TRUE(IsBothFxHeld());
}

TEST_F(InputTest, Knobs) {
  struct Case {
    int32_t knob, fed, read_knob, position;
  } cases[] = {{1, 512, 1, 512}, {0, 1023, 0, 1023}, {2, 1024, 2, 0},
               {3, -1, 3, 1023}, {0, 5, 7, 5},       {0, 6, -2, 6}};
  for (const Case &c : cases) {
    InputReset();
    InputPadKnob(c.knob, c.fed);
    EXPECT_EQ(GetKnobPosition(c.read_knob), c.position) << c.knob << " " << c.fed;
  }
}

TEST_F(InputTest, RemappedKey) {
  InputMapKey('T', -1);
  InputMapKey('Q', kButtonTest);
  InputKeyEvent('T', true);
  InputUpdate();
  EXPECT_FALSE(IsButtonHeld(kButtonTest));
  InputKeyEvent('Q', true);
  InputUpdate();
  EXPECT_TRUE(IsButtonPressed(kButtonTest));
}

TEST_F(InputTest, DeveloperKeys) {
  EXPECT_FALSE(IsDebugKeyTriggered('A'));
  EXPECT_EQ(GetDebugTypedKey(), 0);
  InputKeyEvent('A', true);
  std::vector<bool> repeat, auto_repeat;
  for (int frame = 1; frame <= 12; ++frame) {
    InputUpdate();
    EXPECT_EQ(GetKeyHeldFrames('A'), frame);
    repeat.push_back(IsDebugKeyRepeat('A'));
    auto_repeat.push_back(IsDebugKeyAutoRepeat('A', 5, 3));
  }
  EXPECT_EQ(repeat, (std::vector<bool>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(auto_repeat, (std::vector<bool>{0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}));
  InputKeyEvent('A', false);
  InputUpdate();
  EXPECT_EQ(GetKeyHeldFrames('A'), 0);
  EXPECT_FALSE(IsDebugKeyAutoRepeat('A', 0, 1));
}

}  // namespace
