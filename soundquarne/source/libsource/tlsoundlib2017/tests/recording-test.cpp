// A headless recording checked by sox: a 1 kHz sine voice at -6 dBFS started
// at 1.000 s on the front and center outputs, the rear at channel volume 0.
#include <cstdio>

#include "graph-fixture.h"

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

}  // namespace
}  // namespace sound_test
