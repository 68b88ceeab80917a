// A sound manager on the null back end's manual clock with taps that keep
// everything the graph's tees carry.
#ifndef TLSOUND_TESTS_GRAPH_FIXTURE_H
#define TLSOUND_TESTS_GRAPH_FIXTURE_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "sound-fixture.h"
#include "tlsound-manager.h"
#include "tlsound-test-clock.h"

namespace sound_test {

// Samples seen on one tee, as floats (tee 1) or as the 24-bit values of the
// int32 samples scaled to -1..1 (tees 2, 4, 6).
struct TeeLog {
  std::mutex lock;
  std::vector<float> samples;
  std::vector<int32_t> raw;
  int calls = 0;
  uint32_t lastBytes = 0;

  static void Float(void *user, const void *data, uint32_t bytes) {
    auto *log = static_cast<TeeLog *>(user);
    std::lock_guard<std::mutex> guard(log->lock);
    const float *f = static_cast<const float *>(data);
    log->samples.insert(log->samples.end(), f, f + bytes / 4);
    ++log->calls;
    log->lastBytes = bytes;
  }
  static void Int(void *user, const void *data, uint32_t bytes) {
    auto *log = static_cast<TeeLog *>(user);
    std::lock_guard<std::mutex> guard(log->lock);
    const int32_t *s = static_cast<const int32_t *>(data);
    for (uint32_t i = 0; i < bytes / 4; ++i) {
      log->raw.push_back(s[i]);
      log->samples.push_back((float)(s[i] >> 8) / 8388608.0f);
    }
    ++log->calls;
    log->lastBytes = bytes;
  }
  float Left(size_t frame) { return samples.at(2 * frame); }
  float Right(size_t frame) { return samples.at(2 * frame + 1); }
  size_t Frames() { return samples.size() / 2; }
  float Peak(size_t from = 0) {
    float peak = 0.0f;
    for (size_t i = 2 * from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
  }
};

class GraphTest : public SoundTest {
 protected:
  static constexpr uint32_t kBlock = 256;

  void SetUp() override {
    SoundTest::SetUp();
    StartManager();
  }
  void TearDown() override {
    manager_.Shutdown();
    SoundTest::TearDown();
  }

  void StartManager(uint32_t block = kBlock, const std::string &record = "") {
    TLSoundLib2017::SoundSettings settings;
    settings.backend = "null";
    settings.nullClock = "manual";
    settings.bufferFrames = block;
    settings.recordPath = record;
    ASSERT_TRUE(manager_.Startup(settings));
  }

  void Tap(int tee) {
    manager_.SetTapCallback(tee, tee == 1 ? TeeLog::Float : TeeLog::Int, &tees_[tee]);
  }
  void TapAll() {
    for (int tee : {1, 2, 4, 6}) Tap(tee);
  }

  void Advance(uint64_t frames) { TLSoundLib2017::AdvanceFrames(manager_, frames); }

  // A mono voice whose every sample is value (of 32767).
  std::shared_ptr<TLSoundLib2017::CVoice> Constant(int16_t value, uint32_t frames) {
    auto pcm = TLSoundLib2017::CreatePcmWaveImage(44100, 16, 1, frames);
    for (uint32_t i = 0; i < frames; ++i) pcm->Samples16()[i] = value;
    return manager_.CreateVoice(pcm);
  }
  // A mono voice whose sample i is i (frames <= 32768): the output tells
  // which source frame played.
  std::shared_ptr<TLSoundLib2017::CVoice> Counting(uint32_t frames) {
    auto pcm = TLSoundLib2017::CreatePcmWaveImage(44100, 16, 1, frames);
    for (uint32_t i = 0; i < frames; ++i) pcm->Samples16()[i] = (int16_t)i;
    return manager_.CreateVoice(pcm);
  }

  TLSoundLib2017::CSoundManager manager_;
  TeeLog tees_[7];
};

}  // namespace sound_test

#endif
