// A plan given in place, and small wave files made in place.
#ifndef GENMUSIC_TESTS_PLAN_FIXTURE_H
#define GENMUSIC_TESTS_PLAN_FIXTURE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "chart-generator.h"

namespace genmusic_test {

// Stands in for a planner and builds small sounds in memory, so a test states its input exactly
// instead of generating it. A test fills the public lists of the plan and hands it to the code
// under test, which reads them back through the getters; Generate ignores its musics and changes
// nothing. The wave builder turns a function of frame and channel into file bytes for a decoder or
// a data file.
class FixedPlan : public AutoDj::TrackGenerator {
 public:
  bool Generate(const std::vector<MusicDefinition> &) override { return true; }
  const std::vector<PhraseEntry> &GetPhraseList() const override { return phrases; }
  const std::vector<SectionEntry> &GetSectionList() const override { return sections; }
  const std::vector<TrackStateEntry> &GetTrackList() const override { return states; }
  uint32_t GetMusicId() const override { return seed; }
  float GetBpm() const override { return 180; }
  float GetEndBeat() const override { return 0; }
  float GetEndTime() const override { return 0; }
  std::string DumpText() const override { return "{}"; }

  std::vector<PhraseEntry> phrases;
  std::vector<SectionEntry> sections;
  std::vector<TrackStateEntry> states;
  uint32_t seed = 1;
};

// A 16-bit RIFF WAVE file at 44,100 Hz; sample(frame, channel) in -1..1.
inline std::string WaveFile(uint16_t channels, uint32_t frames,
                            const std::function<float(uint32_t, int)> &sample) {
  auto u32 = [](uint32_t v) { return std::string((const char *)&v, 4); };
  auto u16 = [](uint16_t v) { return std::string((const char *)&v, 2); };
  // Two bytes per sample: 50 stereo frames give 200 data bytes and a RIFF size of 236.
  uint32_t data = frames * channels * 2;
  std::string f = "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(channels) + u32(44100) +
                  u32(44100 * channels * 2) + u16((uint16_t)(channels * 2)) + u16(16) + "data" + u32(data);
  // Frames run outermost, so channels interleave. Clamping comes before scaling, which keeps the
  // rounded value inside 16 bits.
  for (uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      f += u16((uint16_t)(int16_t)std::lround(std::clamp(sample(i, c), -1.0f, 1.0f) * 32767));
  return f;
}

}  // namespace genmusic_test

#endif
