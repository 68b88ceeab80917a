// The sound level monitor's meter exchange with the audio graph running on
// the null back end's own audio thread: the taps fill the meters there
// while the main thread takes the monitor text, and so clears the windows,
// as every drawn frame does.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devtest-sound-level.h"
#include "tlsound-ctrl.h"
#include "tlsound-manager.h"

namespace {

TEST(SoundLevelThreadTest, TheAudioThreadFeedsTheMetersWhileTheMainThreadDrawsThem) {
  TLSoundLib2017::SoundSettings settings;
  settings.backend = "null";
  settings.nullClock = "realtime";
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  ASSERT_TRUE(sound.Boot(settings));
  TeldaneTest::SoundVolumeTest test;
  test.Init(false, 0);
  // A fifth of a second of audio. The bound is of time, not of draws: a
  // starved audio thread still gets its fifth of a second, and the bound
  // only keeps a stalled clock from holding the run.
  constexpr int32_t kWanted = 8820;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  TeldaneTest::LevelMeter meters[TeldaneTest::kLevelMeters] = {};
  while (meters[0].total.frames < kWanted && std::chrono::steady_clock::now() < deadline) {
    EXPECT_NE(test.TakeText().find(" -    TOTAL:"), std::string::npos);
    test.CopyMeters(meters);
    std::this_thread::yield();
  }
  EXPECT_GE(meters[0].total.frames, kWanted);
  test.Term();
  sound.Shutdown();
}

}  // namespace
