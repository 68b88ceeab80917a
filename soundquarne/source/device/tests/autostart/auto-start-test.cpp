// The auto-start mode's simulated presses: due once per drawn countdown,
// never while the switch is off or the press is held back, and counted by
// the board as presses.
#include "app-numbers.h"
#include "device-auto-start.h"
#include "device-fixture.h"
#include "device-input.h"

namespace {

using namespace device_test;

class AutoStart : public DeviceTest {
 protected:
  void TearDown() override {
    HoldBackAutoStart(false);
    SetAutoServiceCountdown(0);
    DeviceTest::TearDown();
  }
};

std::vector<int> DueFrames(bool (*due)(), int frames) {
  std::vector<int> seen;
  for (int f = 0; f < frames; ++f) {
    if (due()) seen.push_back(f);
  }
  return seen;
}

// Runs the countdown out, so each test starts with an empty one.
void DrainStartCountdown() {
  SetAutoStartInput(true);
  while (!IsAutoStartDue()) {
  }
  IsAutoStartDue();
}

TEST_F(AutoStart, StartIsDueOncePerDrawnCountdown) {
  DrainStartCountdown();
  SeedRandom(7);
  std::vector<int> expected;
  int drawn_at = 0;
  for (int i = 0; i < 4; ++i) {
    int countdown = 480 + RandomInt(100);
    expected.push_back(drawn_at + countdown - 1);
    drawn_at += countdown + 1;
  }
  SeedRandom(7);
  EXPECT_EQ(DueFrames(IsAutoStartDue, drawn_at), expected);
}

TEST_F(AutoStart, StartIsNeverDueWhileOffOrHeldBack) {
  DrainStartCountdown();
  SetAutoStartInput(false);
  EXPECT_TRUE(DueFrames(IsAutoStartDue, 2000).empty());
  SetAutoStartInput(true);
  HoldBackAutoStart(true);
  EXPECT_TRUE(DueFrames(IsAutoStartDue, 2000).empty());
  HoldBackAutoStart(false);
  EXPECT_EQ(DueFrames(IsAutoStartDue, 600).size(), 1u);
}

TEST_F(AutoStart, ServiceIsDueWhenItsCountdownReachesOne) {
  SetAutoStartInput(true);
  SetAutoServiceCountdown(5);
  EXPECT_EQ(DueFrames(IsAutoServiceDue, 10), std::vector<int>{3});
  SetAutoStartInput(false);
  SetAutoServiceCountdown(5);
  EXPECT_TRUE(DueFrames(IsAutoServiceDue, 10).empty());
}

TEST_F(AutoStart, BoardCountsTheSimulatedPressesAndTurnsTheKnobs) {
  BringUp("");
  SetAutoStartInput(true);
  EXPECT_TRUE(GetInputAuxValue());
  SetAutoServiceCountdown(3);
  std::string service;
  bool knobs_moved = false;
  for (int f = 0; f < 4; ++f) {
    UpdateIODevices();
    service += IsButtonPressed(kInputService) ? 'P' : '.';
    knobs_moved = knobs_moved || GetKnobPosition(kKnobVolL) != 0 || GetKnobPosition(kKnobVolR) != 0;
  }
  EXPECT_EQ(service, ".P..");
  EXPECT_TRUE(knobs_moved);
}

}  // namespace
