// Volume levels on a cabinet run from the I/O board's script, with the
// sound outputs recorded.
#include <gtest/gtest.h>

#include <cmath>

#include "device-fixture.h"
#include "kzm-test-core.h"
#include "ui-volume.h"
#include "ui-widget-state.h"
#include "volume/recording-sound.h"

namespace {

using ui_test::SentGains;

// Attenuation in dB of a recorded gain.
float AttenuationOf(const ui_test::SentGain &sent) { return -20.0f * std::log10(sent.gain); }

class VolumeTest : public device_test::DeviceTest {
 protected:
  void TearDown() override {
    SetVolumeLevels(0, 0, 0);
    DeviceTest::TearDown();
  }
  // The devices' threads and locks live in the platform core.
  kzm_test::booted_core core{16u << 20};
  ui_test::RecordingSound sound;
};

TEST_F(VolumeTest, LevelsBecomeGainsAndLimits) {
  BringUp("");
  struct LevelCase {
    int32_t speaker, woofer, headphone;
    int32_t stored[3];
    float db[3];
  };
  const LevelCase cases[] = {
      {40, 0, 0, {30, 0, 0}, {6, 192, 192}},
      {11, 7, 7, {11, 7, 7}, {25, 23.22f, 28.26f}},
      {29, 29, 12, {29, 29, 12}, {7, 0, 17}},
      {-4, 30, 30, {0, 30, 30}, {192, 0, 0}},
  };
  for (const LevelCase &c : cases) {
    SCOPED_TRACE(c.speaker);
    SentGains().clear();
    SetVolumeLevels(c.speaker, c.woofer, c.headphone);
    ASSERT_EQ(SentGains().size(), 3u);
    for (int32_t channel = 0; channel < 3; channel++) {
      const ui_test::SentGain &sent = SentGains()[channel];
      EXPECT_EQ(sent.channel, channel);
      EXPECT_EQ(GetVolumeLevel(channel), c.stored[channel]);
      EXPECT_NEAR(AttenuationOf(sent), c.db[channel], 1e-3);
      EXPECT_NEAR(sent.limit, std::pow(10.0f, (-3.0f - c.db[channel]) / 20.0f), 1e-9);
      EXPECT_FLOAT_EQ(GetChannelLevelDb(channel), -3.0f - c.db[channel]);
    }
  }
  SetVolumeLevels(0, 0, 0);
  EXPECT_FLOAT_EQ(SentGains().back().gain, std::pow(10.0f, -9.6f));
}

TEST_F(VolumeTest, HeadphoneSteps) {
  BringUp("");
  SetVolumeLevels(20, 10, 0);
  struct StepCase {
    int32_t step, level, readBack;
  };
  const StepCase cases[] = {{7, 18, 7}, {15, 21, 10}, {-2, 0, 0}, {0, 0, 0}, {1, 6, 1}};
  for (const StepCase &c : cases) {
    SCOPED_TRACE(c.step);
    SetHeadphoneStep(c.step);
    EXPECT_EQ(GetHeadphoneLevel(), c.level);
    EXPECT_EQ(GetHeadphoneStep(), c.readBack);
    EXPECT_EQ(GetVolumeLevel(0), 20);  // speaker and woofer kept
  }
  SetHeadphoneLevel(7);
  EXPECT_EQ(GetHeadphoneStep(), 2);  // the first step not below 7 has level 8
}

TEST_F(VolumeTest, RecorderMutesTheHeadphonesUntilALevelIsSet) {
  BringUp("1 button 11 down\n3 button 11 up\n");
  SetVolumeLevels(10, 10, 20);
  Frames(2);  // frame 1: RECORDER held
  SentGains().clear();
  UpdateHeadphoneMute();
  ASSERT_EQ(SentGains().size(), 3u);
  EXPECT_NEAR(AttenuationOf(SentGains()[2]), 192.0f, 1e-2);
  EXPECT_EQ(GetHeadphoneLevel(), 0);
  EXPECT_FALSE(IsHeadphoneFlagSet());
  // Any level while held still sends silence.
  SetHeadphoneLevel(15);
  EXPECT_NEAR(AttenuationOf(SentGains().back()), 192.0f, 1e-2);
  SetHeadphoneLevel(0);
  SentGains().clear();
  UpdateHeadphoneMute();
  EXPECT_TRUE(SentGains().empty());  // once per hold
  Frames(2);
  UpdateHeadphoneMute();
  EXPECT_EQ(GetHeadphoneLevel(), 0);
  EXPECT_NEAR(AttenuationOf(SentGains().back()), 192.0f, 1e-2);
  SetHeadphoneLevel(12);
  EXPECT_NEAR(AttenuationOf(SentGains().back()), 17.0f, 1e-3);
}

TEST_F(VolumeTest, NothingBeforeTheDeviceTableExists) {
  BringUp("0 button 10 down\n", false);
  SetVolumeLevels(5, 5, 5);
  UpdateHeadphoneMute();
  EXPECT_TRUE(SentGains().empty());
  EXPECT_EQ(GetVolumeLevel(0), 0);
  EXPECT_FALSE(IsHeadphoneFlagSet());
}

TEST_F(VolumeTest, HeadphoneFlagIsHeadphoneWithoutRecorder) {
  BringUp("0 button 10 down\n2 button 11 down\n");
  Frames(1);
  EXPECT_TRUE(IsHeadphoneFlagSet());
  Frames(2);
  EXPECT_FALSE(IsHeadphoneFlagSet());
}

TEST(WidgetDrawState, ResetsDepthAndTint) {
  ResetWidgetDrawState();
  EXPECT_EQ(GetWidgetDrawDepth(), 0.0f);
  TL2D::Color tint = GetWidgetDrawTint();
  EXPECT_EQ(tint.red + tint.green + tint.blue, 0.0f);
  EXPECT_EQ(tint.alpha, 1.0f);
}

}  // namespace
