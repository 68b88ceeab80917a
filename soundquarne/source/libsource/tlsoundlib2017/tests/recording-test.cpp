// A headless recording checked by sox: a 1 kHz sine voice at -6 dBFS started
// at 1.000 s on the front and center outputs, the rear at channel volume 0.
#include <cstdio>

#include "bank-fixture.h"
#include "graph-fixture.h"
#include "tlsound-ctrl.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

struct Stat {
  double maximum = -1, rms = -1, frequency = -1;
};

// sox's "stat" of one channel of a stretch of the file.
Stat SoxStat(const std::string &file, int channel, const char *start, const char *length) {
  std::string command = "sox '" + file + "' -n remix " + std::to_string(channel) + " trim " +
                        start + " " + length + " stat 2>&1";
  Stat stat;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return stat;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    const char *colon = std::strchr(line, ':');
    if (!colon) continue;
    double value = std::strtod(colon + 1, nullptr);
    if (!std::strncmp(line, "Maximum amplitude", 17)) stat.maximum = value;
    if (!std::strncmp(line, "RMS     amplitude", 17)) stat.rms = value;
    if (!std::strncmp(line, "Rough   frequency", 17)) stat.frequency = value;
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  return stat;
}

class RecordingTest : public GraphTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    StartManager(441, HostPath("out.wav"));
  }
};

TEST_F(RecordingTest, SineOnTheFrontPairOnly) {
  const double peak = std::pow(10.0, -6.0 / 20);
  auto pcm = CreatePcmWaveImage(44100, 16, 2, 3 * 44100);
  std::vector<int16_t> sine = Sine(3 * 44100, 2, 1000, 44100, peak * 32767);
  std::memcpy(pcm->samples, sine.data(), pcm->dataSize);
  auto voice = manager_.CreateVoice(pcm);
  voice->SetChannelVolumes(1.0f, 1.0f, 0.0f);
  Advance(44100 - 1);  // blocks of 441: the next one starts at 1.000 s
  voice->Play();
  Advance(2 * 44100);
  manager_.Shutdown();

  std::string file = HostPath("out.wav");
  for (int channel = 1; channel <= 6; ++channel) {
    Stat before = SoxStat(file, channel, "0", "1.0");
    EXPECT_EQ(before.maximum, 0.0) << channel;
    Stat playing = SoxStat(file, channel, "1.01", "0.9");
    if (channel <= 4) {
      EXPECT_NEAR(playing.rms, peak / std::sqrt(2.0), 0.002) << channel;
      EXPECT_NEAR(playing.frequency, 1000.0, 5.0) << channel;
      EXPECT_GT(SoxStat(file, channel, "1.0", "0.01").maximum, 0.1) << channel;
    } else {
      EXPECT_EQ(playing.maximum, 0.0) << channel;
    }
  }
}

// A logarithmic sweep from 40 Hz to 20 kHz through bank 6 under the bank
// filter, recorded and read back by sox: the level at the cut-off and an
// octave above it, against the sweep's own level.
class FilterRecordingTest : public SoundTest {
 protected:
  static constexpr double kLow = 40.0, kHigh = 20000.0, kSeconds = 10.0, kPeak = 0.5;
  static constexpr uint32_t kSegmentFrames = 11 * 44100;

  void TearDown() override {
    control_.Shutdown();
    SoundTest::TearDown();
  }
  static double TimeOf(double hz) { return kSeconds * std::log(hz / kLow) / std::log(kHigh / kLow); }
  static std::vector<int16_t> Sweep() {
    std::vector<int16_t> out;
    const double k = std::log(kHigh / kLow), frames = kSeconds * 44100;
    for (uint32_t i = 0; i < (uint32_t)frames; ++i) {
      double phase = 2 * M_PI * kLow * kSeconds / k * (std::exp(k * i / frames) - 1.0);
      out.push_back((int16_t)std::lrint(kPeak * 32767 * std::sin(phase)));
    }
    return out;
  }
  // dB of the recording's front left around the time hz sounds in segment n
  // (they start at 1 s, 11 s apart).
  double LevelDb(int segment, double hz) {
    char start[32];
    std::snprintf(start, sizeof start, "%.4f", 1.0 + segment * 11.0 + TimeOf(hz) - 0.025);
    Stat stat = SoxStat(HostPath("sweep.wav"), 1, start, "0.05");
    return 20.0 * std::log10(stat.rms / (kPeak / std::sqrt(2.0)));
  }
  CtrlSound control_;
};

TEST_F(FilterRecordingTest, SweepsThroughTheBankFilter) {
  WriteFile("sweep.t8p", BankFile({PcmSlot(Sweep(), 1)}));
  SoundSettings settings;
  settings.backend = "null";
  settings.nullClock = "manual";
  settings.bufferFrames = 441;
  settings.recordPath = HostPath("sweep.wav");
  ASSERT_TRUE(control_.Boot(settings));
  ASSERT_TRUE(control_.LoadBank(6, "/snd/sweep.t8p", 0));
  const float amounts[] = {0, 1, 64, 127};
  AdvanceFrames(control_.GetSoundManager(), 44100 - 1);
  for (float amount : amounts) {
    control_.SetBankFilter(6, amount);
    ASSERT_TRUE(control_.PlayVoice(6, 0, false));
    AdvanceFrames(control_.GetSoundManager(), kSegmentFrames);
  }
  control_.Shutdown();

  // A window of a few cycles at low frequencies reads a little off.
  for (double hz : {100.0, 1000.0, 10000.0}) EXPECT_NEAR(LevelDb(0, hz), 0.0, 0.25) << hz;
  for (int n = 1; n < 4; ++n) {
    int a = (int)amounts[n];
    double cutoff = BankFilterCutoff(a);
    EXPECT_NEAR(LevelDb(n, cutoff), 0.0, 1.0) << a;
    if (2 * cutoff < kHigh) {
      EXPECT_LT(LevelDb(n, 2 * cutoff), -30.0) << a;
    }
  }
}

}  // namespace
}  // namespace sound_test
