// Boots the platform core with a capturing log writer, mounts a fresh host
// folder at "/snd", and builds sound files for the tests.
#ifndef TLSOUND_TESTS_SOUND_FIXTURE_H
#define TLSOUND_TESTS_SOUND_FIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kzm-test-core.h"
#include "kzm-vfs.h"

namespace sound_test {

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.emplace();
    folder_.emplace("tlsound");
    ASSERT_FALSE(folder_->path().empty());
    root_ = folder_->path();
    ASSERT_GT(kzm_fs_mount("/snd", root_.c_str(), "fs", nullptr), 0);
  }

  void TearDown() override {
    kzm_fs_umount("/snd");
    core_->shutdown();
    folder_.reset();
  }

  bool WaitLogged(const std::string &text) { return core_->wait_logged(text); }
  std::string Logged() { return core_->logged(); }

  // Host path of a file under "/snd".
  std::string HostPath(const std::string &name) const { return folder_->file(name); }

  void WriteFile(const std::string &name, const std::vector<uint8_t> &bytes) {
    folder_->write(name, std::string(bytes.begin(), bytes.end()));
  }

  std::string root_;

 private:
  std::optional<kzm_test::booted_core> core_;
  std::optional<kzm_test::host_folder> folder_;
};

inline void Put16(std::vector<uint8_t> *out, uint16_t v) {
  out->push_back((uint8_t)v);
  out->push_back((uint8_t)(v >> 8));
}
inline void Put32(std::vector<uint8_t> *out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back((uint8_t)(v >> (8 * i)));
}
inline void PutTag(std::vector<uint8_t> *out, const char *tag) {
  for (; *tag; ++tag) out->push_back((uint8_t)*tag);
}

// A 16-bit PCM RIFF WAVE of interleaved samples.
inline std::vector<uint8_t> WaveFile(const std::vector<int16_t> &samples, uint16_t channels,
                                     uint32_t rate, uint16_t bits = 16) {
  std::vector<uint8_t> out;
  uint32_t data = (uint32_t)samples.size() * 2;
  PutTag(&out, "RIFF");
  Put32(&out, 36 + data);
  PutTag(&out, "WAVEfmt ");
  Put32(&out, 16);
  Put16(&out, 1);
  Put16(&out, channels);
  Put32(&out, rate);
  Put32(&out, rate * channels * bits / 8);
  Put16(&out, (uint16_t)(channels * bits / 8));
  Put16(&out, bits);
  PutTag(&out, "data");
  Put32(&out, data);
  for (int16_t s : samples) Put16(&out, (uint16_t)s);
  return out;
}

// The same samples behind the extensible header, whose sub-format GUID
// carries the format tag (1 PCM, 3 IEEE float); extra is its extra size,
// 22 when whole.
inline std::vector<uint8_t> ExtensibleWaveFile(const std::vector<int16_t> &samples,
                                               uint16_t channels, uint32_t rate,
                                               uint16_t subFormat = 1, uint16_t bits = 16,
                                               uint16_t extra = 22) {
  static const uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  std::vector<uint8_t> out;
  uint32_t data = (uint32_t)samples.size() * 2;
  PutTag(&out, "RIFF");
  Put32(&out, 60 + data);
  PutTag(&out, "WAVEfmt ");
  Put32(&out, 40);
  Put16(&out, 0xFFFE);
  Put16(&out, channels);
  Put32(&out, rate);
  Put32(&out, rate * channels * bits / 8);
  Put16(&out, (uint16_t)(channels * bits / 8));
  Put16(&out, bits);
  Put16(&out, extra);
  Put16(&out, bits);
  Put32(&out, channels == 1 ? 0x4 : 0x3);
  Put16(&out, subFormat);
  out.insert(out.end(), kGuidTail, kGuidTail + sizeof kGuidTail);
  PutTag(&out, "data");
  Put32(&out, data);
  for (int16_t s : samples) Put16(&out, (uint16_t)s);
  return out;
}

// frames of a sine at frequency Hz and the given peak (of 32767), on every
// channel.
inline std::vector<int16_t> Sine(uint32_t frames, uint16_t channels, double hz, uint32_t rate,
                                 double peak = 16384.0) {
  std::vector<int16_t> out;
  for (uint32_t i = 0; i < frames; ++i) {
    int16_t v = (int16_t)std::lrint(peak * std::sin(2.0 * M_PI * hz * i / rate));
    for (uint16_t c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}

// Frequency from the rising zero crossings of one channel.
inline double CrossingFrequency(const int16_t *samples, size_t frames, int channels,
                                uint32_t rate) {
  long first = -1, last = -1, count = 0;
  for (size_t i = 1; i < frames; ++i) {
    if (samples[(i - 1) * channels] < 0 && samples[i * channels] >= 0) {
      if (first < 0) first = (long)i;
      last = (long)i;
      ++count;
    }
  }
  if (count < 2) return 0.0;
  return (double)(count - 1) * rate / (double)(last - first);
}

}  // namespace sound_test

#endif
