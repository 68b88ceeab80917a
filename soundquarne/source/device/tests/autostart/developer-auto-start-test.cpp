// The developer auto-start: allowed only at special locations or in the
// office mode, and armed once until its START press falls due.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <unistd.h>

#include "app-debug-config.h"
#include "app-numbers.h"
#include "device-auto-start.h"
#include "device-game-queries.h"
#include "device-jrma.h"

namespace {

int32_t g_location_kind;

int32_t LocationKind() { return g_location_kind; }

void SetLocationSpecialKind(int32_t kind) { g_location_kind = kind; }

const DeviceGameQueries kQueries = {nullptr, nullptr, LocationKind, nullptr, nullptr};

class DeveloperAutoStart : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDeviceGameQueries(&kQueries);
    Mode(1);
  }

  void TearDown() override {
    SetDeviceGameQueries(nullptr);
    SetLocationSpecialKind(0);
    GetApplicationConfig().Clear();
    Mode(0);
    SetAutoStartInput(false);
  }

  static void Mode(int mode) {
    // One file per process: ctest runs these cases side by side.
    std::string path =
        ::testing::TempDir() + "device-developer-auto-start-" + std::to_string(getpid()) + ".txt";
    std::ofstream(path) << "[DEBUGAUTOSTART]\n" << mode << "\n";
    ASSERT_EQ(LoadDebugConfig(path.c_str()), 1);
  }
};

TEST_F(DeveloperAutoStart, AllowedAtSpecialLocationsOrInTheOfficeMode) {
  const struct {
    int kind, office_mode;
    int32_t setting;
  } cases[] = {{0, 0, 0}, {2, 0, 1}, {4, 0, 1}, {0, 1, 1}, {2, 1, 1}, {4, 1, 1}, {3, 0, 0}};
  for (const auto &c : cases) {
    SetLocationSpecialKind(c.kind);
    GetApplicationConfig().SetInt("office_mode", c.office_mode);
    EXPECT_EQ(GetAutoStartSetting(), c.setting) << c.kind << " " << c.office_mode;
    EXPECT_EQ(GetAutoStartValue(), c.setting);
    EXPECT_EQ(IsAutoStartInput(), c.setting != 0) << c.kind << " " << c.office_mode;
  }
}

TEST_F(DeveloperAutoStart, ActiveForModesOneToThree) {
  SetLocationSpecialKind(2);
  const struct {
    int mode;
    bool active;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}};
  for (const auto &c : cases) {
    Mode(c.mode);
    EXPECT_EQ(IsAutoStartActive(), c.active) << c.mode;
  }
}

TEST_F(DeveloperAutoStart, ArmsOnceUntilTheStartPressFallsDue) {
  SetLocationSpecialKind(2);
  SeedRandom(3);
  ArmAutoStart(5);
  SetAutoStartInput(true);
  int frames = 1;
  while (!IsAutoStartDue() && frames < 10) ++frames;
  EXPECT_LE(frames, 5) << "the armed press falls due within 5 frames";
  // Armed again after the press: a countdown below 5 once more.
  ArmAutoStart(5);
  ArmAutoStart(1000);
  frames = 1;
  while (!IsAutoStartDue() && frames < 10) ++frames;
  EXPECT_LE(frames, 5) << "the second arming waited for the press";
}

TEST_F(DeveloperAutoStart, CountdownIsCappedNotRaised) {
  SetLocationSpecialKind(2);
  SetAutoStartInput(true);
  ArmAutoStart(3);
  SetAutoStartCountdown(30, false);
  int frames = 1;
  while (!IsAutoStartDue() && frames < 40) ++frames;
  EXPECT_LE(frames, 3) << "a shorter countdown stays";
  IsAutoStartDue();
  IsAutoStartDue();  // draws 480 and more
  SetAutoStartCountdown(30, false);
  frames = 1;
  while (!IsAutoStartDue() && frames < 40) ++frames;
  EXPECT_EQ(frames, 30);
}

TEST_F(DeveloperAutoStart, OffWithoutArming) {
  SetLocationSpecialKind(0);
  ArmAutoStart(5);
  EXPECT_FALSE(IsAutoStartInput());
}

}  // namespace
