// The tower LED device: rotation timing and wrap, levels, the pattern
// word and its health over failed exchanges.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "device-fixture.h"
#include "device-table.h"
#include "device-tower-led.h"
#include "pwio-host.h"
#include "pwio.h"

namespace {

using device_test::DeviceTest;

class Tower : public DeviceTest {
 protected:
  // Looked up on each call and not kept, since a test body may itself create the devices, as the
  // health test does.
  CTowerLEDDevice *Led() { return GetTowerLEDDevice(); }

  // The frames on which the pattern moved over count frames.
  std::vector<int> MovingFrames(int count) {
    std::vector<int> frames;
    for (int frame = 1; frame <= count; ++frame) {
      // Only a changed pattern counts as movement, so a pattern that rotates onto itself, such as
      // 0 or 0x3FFFF, would give an empty list.
      uint32_t before = Led()->GetPattern();
      Frames(1);
      if (Led()->GetPattern() != before) frames.push_back(frame);
    }
    return frames;
  }
};

TEST_F(Tower, RotationStepsAtItsRate) {
  BringUp("");
  Led()->SetTowerLedRotating(10, 10, 10, 20, 1);
  std::vector<int> fast = MovingFrames(5);
  // Frame 1 is missing because the first frame after the start from rest does not step yet.
  EXPECT_EQ(fast, (std::vector<int>{2, 3, 4, 5})) << "every frame once running";
  Led()->SetTowerLedRotating(10, 10, 10, 1, 1);
  std::vector<int> slow = MovingFrames(60);
  // Without two steps the loop below would compare nothing and pass. Only the spacing is checked:
  // rate 1 steps once in 20 frames, rate 20 in each frame.
  ASSERT_GE(slow.size(), 2u);
  for (size_t i = 1; i < slow.size(); ++i) EXPECT_EQ(slow[i] - slow[i - 1], 20);
}

TEST_F(Tower, RotationWrapsBetweenTheEndLeds) {
  BringUp("");
  const struct {
    int32_t rotation;
    uint32_t from, to;
  } cases[] = {
      {20, 1u << 17, 1u},
      {-20, 1u, 1u << 17},
      {20, 0x3u, 0x6u},
      {-20, 0x3u, 0x1u | (1u << 17)},
      {99, 1u << 17, 1u},  // limited to 20
  };
  // Running at 20, every frame is a step.
  Led()->SetTowerLedRotating(0, 0, 0, 20, 1);
  // Gets past the first frame without a step, so that each case below needs just one frame to show
  // its step.
  Frames(2);
  for (const auto &c : cases) {
    Led()->SetTowerLedRotating(0, 0, 0, c.rotation, c.from);
    Frames(1);
    EXPECT_EQ(Led()->GetPattern(), c.to) << c.rotation << " " << c.from;
  }
}

TEST_F(Tower, LevelsAreLimitedAndColoursScaled) {
  BringUp("");
  int32_t rgb[3];
  Led()->SetTowerLed(200, -5, 64, 0);
  Led()->GetColor(rgb);
  EXPECT_EQ(rgb[0], 127);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[2], 64);
  const float colour[3] = {1.0f, 0.5f, 2.0f};
  Led()->SetTowerLedColorRotating(colour, 5, 0x3FFFF);
  Led()->GetColor(rgb);
  EXPECT_EQ(rgb[0], 127);
  // 0.5 x 127 is 63.5, and the fraction is dropped; 2.0 is limited to 127.
  EXPECT_EQ(rgb[1], 63);
  EXPECT_EQ(rgb[2], 127);
  EXPECT_EQ(Led()->GetRotation(), 5);
  Led()->TowerLedOff();
  EXPECT_EQ(Led()->GetRotation(), 0);
  EXPECT_EQ(Led()->GetPattern(), 0u);
}

TEST_F(Tower, PatternWordPlacesTheThreeGroups) {
  BringUp("");
  const struct {
    uint32_t pattern;
    uint64_t word;
  } cases[] = {
      {1u << 0, 1ull << 34}, {1u << 5, 1ull << 39},  {1u << 6, 1ull << 42},
      {1u << 11, 1ull << 47}, {1u << 12, 1ull << 50}, {1u << 17, 1ull << 55},
      {0x3FFFF, 0x3Full << 34 | 0x3Full << 42 | 0x3Full << 50},
  };
  // Each group of six LEDs starts 8 bits after the one before, at 34, 42 and 50, leaving two
  // unused bits between groups: LED 11 is the sixth of the second group, so 42 + 5 = 47.
  for (const auto &c : cases) {
    Led()->SetTowerLed(1, 2, 3, c.pattern);
    EXPECT_EQ(Led()->GetPatternWord(), c.word) << c.pattern;
  }
  Led()->SetTowerLed(200, 2, 3, 1u << 6);
  Frames(1);
  EXPECT_NE(FullTrace().find("wkpz_led_set_pattern 127 2 3 0x40000000000"), std::string::npos);
}

TEST_F(Tower, FailedExchangesMakeItUnhealthyAndOneSuccessHeals) {
  // The link stays at begin status 3 (the tower's node down) until the
  // test polls it on to 6.
  std::string path = device_test::TempPath("script.txt");
  // The temporary stream closes at the end of this statement, so the empty script exists before
  // the host is configured with it.
  std::ofstream(path) << "";
  pwio_host_config config = {};
  config.backend = PWIO_BACKEND_SCRIPT;
  config.script_path = path.c_str();
  config.begin_statuses[0] = 3;
  config.begin_statuses[1] = PW_IO_STATUS_FINISHED_OK;
  config.begin_status_count = 2;
  ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
  int status = 0;
  ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
  pw_io_is_active2(1, &status, 0);
  ASSERT_EQ(status, 3);
  CreateIODevices();
  EXPECT_TRUE(Led()->IsTowerHealthy());
  // Stops one failure short of the limit, so the next single frame must tip the state.
  Frames(kTowerFailLimit - 1);
  EXPECT_TRUE(Led()->IsTowerHealthy());
  Frames(1);
  EXPECT_FALSE(Led()->IsTowerHealthy());
  pw_io_is_active2(1, &status, 0);
  ASSERT_EQ(status, PW_IO_STATUS_FINISHED_OK);
  Frames(1);
  EXPECT_TRUE(Led()->IsTowerHealthy());
  char version[16];
  EXPECT_TRUE(Led()->GetTowerFirmwareVersion(version, sizeof version));
  int32_t first = -1;
  // The other ten pointers are null, so only the first value is asked for; starting it at -1
  // proves that the 0 was written.
  int32_t *outputs[11] = {&first};
  EXPECT_TRUE(Led()->GetTowerSerialStatus(outputs));
  EXPECT_EQ(first, 0);
}

}  // namespace
