// The sound level monitor: a full-scale square wave on the left of the
// master mix reads 0 dB peak and mean there with full bars; the monitor
// fills its meters from the running graph (the null back end's manual
// clock) and, after Term, leaves no tap behind to feed them.
#include <gtest/gtest.h>

#include <vector>

#include "devtest-sound-level.h"
#include "tlsound-ctrl.h"
#include "tlsound-manager.h"
#include "tlsound-test-clock.h"

namespace {

using TeldaneTest::LevelMeter;

TEST(SoundLevelTest, AFullScaleSquareWaveOnTheLeftReadsZeroDecibels) {
  std::vector<float> wave;
  for (int32_t frame = 0; frame < 64; ++frame) wave.insert(wave.end(), {frame % 2 ? 1.0f : -1.0f, 0.0f});
  const TeldaneTest::LevelHalf half = TeldaneTest::MeasureFloatBlock(wave.data(), 64);
  EXPECT_EQ(half.frames, 64);
  const std::string text = TeldaneTest::FormatLevelHalf(half, 0.5f);
  EXPECT_EQ(text.rfind("PEAK: L  0.0000dB R    -infdB  AVG: L  0.0000dB R    -infdB \n", 0), 0u) << text;
  EXPECT_NE(text.find("L [c:ff0][sx:3200]"), std::string::npos);
  EXPECT_NE(text.find("L [c:0f0][sx:3200]"), std::string::npos);
  EXPECT_NE(text.find("L [c:f00][sx:1600]"), std::string::npos);
  // The outputs' 24-bit values in the top bits: full scale left, half right.
  const int32_t outputs[4] = {(8388607 << 8), (4194304 << 8), -(8388607 << 8), -(4194304 << 8)};
  const TeldaneTest::LevelHalf out = TeldaneTest::MeasureIntBlock(outputs, 2);
  EXPECT_NEAR(out.peak[0], 1.0f, 1e-6);
  EXPECT_NEAR(out.peak[1], 0.5f, 1e-6);
}

TEST(SoundLevelTest, TheMetersFillFromTheGraphAndTermLeavesNoTap) {
  TLSoundLib2017::SoundSettings settings;
  settings.backend = "null";
  settings.nullClock = "manual";
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  ASSERT_TRUE(sound.Boot(settings));
  TeldaneTest::SoundVolumeTest test;
  test.Init(false, 0);
  TLSoundLib2017::AdvanceFrames(sound.GetSoundManager(), 1024);
  LevelMeter meters[TeldaneTest::kLevelMeters];
  test.CopyMeters(meters);
  // The graph runs whole blocks: at least the frames asked for, the same
  // on every tee.
  const int32_t fed = meters[0].total.frames;
  EXPECT_GE(fed, 1024);
  for (int32_t meter : {3, 4, 5}) EXPECT_EQ(meters[meter].total.frames, fed) << meter;
  EXPECT_EQ(meters[1].total.frames, 0);
  test.TakeText();
  test.Term();
  TLSoundLib2017::AdvanceFrames(sound.GetSoundManager(), 1024);
  test.CopyMeters(meters);
  for (int32_t meter : {0, 3, 4, 5}) {
    EXPECT_EQ(meters[meter].window.frames, 0) << meter;
    EXPECT_EQ(meters[meter].total.frames, fed) << meter;
  }
  sound.Shutdown();
}

}  // namespace
