// The sound level monitor of the developer test table: it taps the audio
// graph's master mix (tee 1) and its three outputs (tees 2, 4, 6) and shows,
// per point, the peak and mean absolute level of each channel in decibels
// with bars against the point's limit. FX-L starts a music voice to have
// something to measure, FX-R stops it, START clears the totals.
//
// The taps run on the audio thread; the meters they fill are kept under a
// lock and the main thread draws from a copy it takes once a frame.
#ifndef DEVTEST_SOUND_LEVEL_H
#define DEVTEST_SOUND_LEVEL_H

#include <cstdint>
#include <mutex>
#include <string>

#include "devtest-registry.h"

namespace TeldaneTest {

// Peaks and sums of absolute sample values per channel, and the frames.
struct LevelHalf {
  float peak[2];
  float sum[2];
  int32_t frames;
};
struct LevelMeter {
  LevelHalf window;  // since the last draw
  LevelHalf total;   // since the last clear
};
constexpr int32_t kLevelMeters = 6;

class SoundVolumeTest : public ITest {
 public:
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override;

  // The taps (audio thread): interleaved stereo of float32 (tee 1) or
  // int32 with the 24-bit value in the top bits (tees 2, 4, 6).
  static void FeedFloat(void *meter, const void *samples, uint32_t bytes);
  static void FeedInt(void *meter, const void *samples, uint32_t bytes);
  // The meters as they stand now.
  void CopyMeters(LevelMeter out[kLevelMeters]);
  // The monitor text of the meters; the windows start again.
  std::string TakeText();

 private:
  // What a tap's user pointer names: the test and the meter it feeds.
  struct Tap {
    SoundVolumeTest *test;
    int32_t meter;
  };
  void Feed(int32_t meter, const LevelHalf &block);

  std::mutex lock_;
  LevelMeter meters_[kLevelMeters] = {};
  Tap taps_[kLevelMeters] = {};
};

// One block's peaks, sums and frames.
LevelHalf MeasureFloatBlock(const float *samples, int32_t frames);
LevelHalf MeasureIntBlock(const int32_t *samples, int32_t frames);
// The text of one meter half against a limit (an amplitude factor).
std::string FormatLevelHalf(const LevelHalf &half, float limit);

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateSoundVolumeTest();
// The monitor as an overlay over any scene: on makes it once and runs it
// (its update only while the developer key 120 is held), off ends it.
void ToggleSoundLevelOverlay(bool on);

#endif
