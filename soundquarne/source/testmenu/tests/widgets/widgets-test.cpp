// The PIN entry from the ten-key pad, the knob gauge and the busy line.
#include <string>
#include <vector>

#include "device-table.h"
#include "support/menu-fixture.h"
#include "testmenu-widgets.h"

namespace testmenu_test {
namespace {

class WidgetsTest : public MenuTest {
 protected:
  // Runs the devices and the widget for frames.
  template <class Widget>
  void Frames(Widget *widget, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      UpdateIODevices();
      widget->Update();
    }
  }
};

TEST_F(WidgetsTest, DoubleZeroNeedsTwoFreePlaces) {
  struct Case {
    std::vector<const char *> keys;
    const char *text;
  } cases[] = {
      {{"1", "2", "3", "00"}, "123"},
      {{"1", "2", "00"}, "1200"},
      {{"1", "2", "00", "blank"}, ""},  // clear works on a full entry
      {{"1", "2", "3", "4", "5"}, "1234"},
  };
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    InputScript script;
    for (size_t i = 0; i < c.keys.size(); ++i) script.Keypad(4 + 4 * (int32_t)i, c.keys[i]);
    StartCabinet(script);
    CInputPassword password;
    ASSERT_TRUE(password.Setup(4));
    EXPECT_FALSE(password.IsVisible());
    Frames(&password, 8 + 4 * (int32_t)c.keys.size());
    EXPECT_STREQ(password.GetText(), c.text);
    EXPECT_EQ(password.IsFull(), std::string(c.text).size() == 4);
  }
}

TEST_F(WidgetsTest, LowerOfTwoKeysInAFrameEnters) {
  StartCabinet(InputScript().Keypad(4, "7").Keypad(4, "3"));
  CInputPassword password;
  ASSERT_TRUE(password.Setup(8));
  Frames(&password, 10);
  EXPECT_STREQ(password.GetText(), "3");
}

TEST_F(WidgetsTest, SecondEntryIsComparedWithTheFirst) {
  StartCabinet(InputScript().Keypad(4, "5").Keypad(8, "5").Keypad(12, "6"));
  CInputPassword password;
  EXPECT_FALSE(password.Setup(0));
  ASSERT_TRUE(password.Setup(1));
  Frames(&password, 7);
  password.StoreAndClear();
  EXPECT_EQ(password.GetLength(), 0);
  Frames(&password, 4);
  EXPECT_TRUE(password.Matches());
  password.StoreAndClear();
  Frames(&password, 4);
  EXPECT_FALSE(password.Matches());
}

TEST_F(WidgetsTest, GaugeCompletesOnlyAfterAFullSweep) {
  struct Case {
    int32_t last;  // the sweep from 0 up to this position
    bool complete;
  } cases[] = {{1023, true}, {900, false}};
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    InputScript script;
    int32_t frame = 2;
    for (int32_t position = 0; position <= c.last; position += 16) script.Knob(frame++, 0, position);
    script.Knob(frame++, 0, c.last);
    StartCabinet(script);
    CAnalogVolumeGauge gauge;
    ASSERT_TRUE(gauge.Setup(0, 100, 200, 801, 20, 32, 40));
    Frames(&gauge, frame + 3);
    EXPECT_EQ(gauge.IsComplete(), c.complete) << c.last;
    EXPECT_EQ(gauge.GetValue(), c.last);
    gauge.Draw();
    gauge.ResetSegments();
    EXPECT_FALSE(gauge.IsComplete());
  }
}

TEST_F(WidgetsTest, BusyLineDotsAdvanceEveryTwentyFrames) {
  StartCabinet(InputScript());
  const struct {
    int32_t frames;
    const char *text;
  } cases[] = {{0, "WAIT    "}, {19, "WAIT    "}, {20, "WAIT.   "}, {80, "WAIT...."}, {100, "WAIT    "}};
  for (const auto &c : cases) {
    prints_.clear();
    DrawBusyLine(c.frames, "WAIT");
    ASSERT_EQ(prints_.size(), 1u);
    EXPECT_EQ(prints_[0].text, c.text) << c.frames;
    EXPECT_EQ(prints_[0].y, 100);
    EXPECT_EQ(prints_[0].font, 6);
  }
}

}  // namespace
}  // namespace testmenu_test
