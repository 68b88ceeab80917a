// The effected music: voices of one length that equal the source outside
// their ranges and carry the effects inside, and bank 2 loaded through the
// generator.
#include <cmath>
#include <cstring>

#include "bank-fixture.h"
#include "graph-fixture.h"
#include "tlsound-ctrl.h"
#include "tlsound-effected.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

constexpr uint32_t kFrames = 10 * 44100;
constexpr uint32_t kGatePeriod = 5513;  // a 1/16 note at 120 beats per minute
constexpr int16_t kTrackValue = 5000;

std::shared_ptr<DecodedPCMData> SinePcm(uint32_t frames) {
  auto pcm = CreatePcmWaveImage(44100, 16, 2, frames);
  auto sine = Sine(frames, 2, 440.0, 44100, 12000.0);
  std::copy(sine.begin(), sine.end(), pcm->Samples16());
  return pcm;
}

std::shared_ptr<DecodedPCMData> ConstantPcm(uint32_t frames, int16_t value) {
  auto pcm = CreatePcmWaveImage(44100, 16, 2, frames);
  std::fill(pcm->Samples16(), pcm->Samples16() + 2 * frames, value);
  return pcm;
}

// Entry 0 a 1/16 gate, entry 1 a low-pass, entry 2 of two kinds in series.
CEffectedAudioGenerator Generator() {
  CEffectedAudioGenerator g;
  const float params[4] = {1, 2, 3, 4};
  g.SetFilter(0, 1, params, 4);
  g.SetEffectSlot(0, 32, 4);
  g.SetEffect(0, 2, params, 2);
  g.SetEffect(1, 4, params, 2);
  g.SetEffect(2, 6, params, 2);
  g.SetEffect(2, 12, params, 2);
  g.SetParamAssign(1, 2, 3);
  g.Finalize();
  return g;
}

bool InRange(uint32_t frame, const std::vector<SampleRange> &ranges) {
  for (const SampleRange &r : ranges)
    if (frame >= r.start && frame < r.end) return true;
  return false;
}

class EffectedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timelines_.tempo = {{0, 120.0}};
    timelines_.leftFx = {{44100, 88200, 2}, {132300, 176400, 14}};
    // Values that apply nothing.
    timelines_.rightFx = {{200000, 210000, 0}, {220000, 230000, 1}, {240000, 250000, 15}};
    timelines_.sweep = {{300000, 350000, 127, 127, 1}};
  }
  EffectTimelines timelines_;
  std::shared_ptr<DecodedPCMData> source_ = SinePcm(kFrames);
  std::shared_ptr<DecodedPCMData> track_ = ConstantPcm(kFrames, kTrackValue);
};

TEST_F(EffectedTest, VoicesMatchTheSourceOutsideTheirRanges) {
  auto voices = Generator().Generate(*source_, track_.get(), timelines_);
  ASSERT_EQ(voices.size(), 6u);
  for (const auto &v : voices) ASSERT_EQ(v->Frames(), kFrames);
  const int16_t *src = source_->Samples16();
  const std::vector<SampleRange> &effective = timelines_.leftFx;
  for (uint32_t i = 0; i < kFrames; ++i) {
    ASSERT_EQ(voices[0]->Samples16()[2 * i], src[2 * i]) << i;
    ASSERT_EQ(voices[2]->Samples16()[2 * i + 1], src[2 * i + 1]) << i;
    if (!InRange(i, effective)) {
      ASSERT_EQ(voices[1]->Samples16()[2 * i], src[2 * i]) << i;
    }
  }
  const int16_t *gated = voices[1]->Samples16();
  for (uint32_t i = 44100 + 8; i < 88200 - 8; ++i) {
    bool open = (i - 44100) % kGatePeriod < kGatePeriod / 2;
    ASSERT_EQ(gated[2 * i], open ? src[2 * i] : 0) << i;
  }
  // The edges ramp over 8 frames: the last frame keeps 7/8 of the dry sound.
  EXPECT_NEAR(gated[2 * 88199], src[2 * 88199] * 7.0 / 8.0, 1.0);
  EXPECT_EQ(gated[2 * 88192], 0);  // eight frames in: all wet, gate closed
  for (uint32_t i = 132300 + 8; i < 176400 - 8; ++i) ASSERT_EQ(gated[2 * i], kTrackValue) << i;
}

TEST_F(EffectedTest, SweepVoicesAddTheTabEffects) {
  auto voices = Generator().Generate(*source_, track_.get(), timelines_);
  ASSERT_EQ(voices.size(), 6u);
  for (int v = 0; v < 3; ++v) {
    const int16_t *plain = voices[v]->Samples16(), *swept = voices[v + 3]->Samples16();
    double plainEnergy = 0, sweptEnergy = 0;
    for (uint32_t i = 0; i < kFrames; ++i) {
      if (i < 300000 || i >= 350000) {
        ASSERT_EQ(swept[2 * i], plain[2 * i]) << v << " " << i;
      } else if (i >= 310000) {
        plainEnergy += (double)plain[2 * i] * plain[2 * i];
        sweptEnergy += (double)swept[2 * i] * swept[2 * i];
      }
    }
    // 440 Hz under a low-pass at 80 Hz.
    EXPECT_LT(10.0 * std::log10(sweptEnergy / plainEnergy), -20.0) << v;
  }
}

// A voice rewritten only where its ranges lie: overlapping ranges, one cut
// at the music's end and one past it, give the track's sound over all of
// them up to the last frame, the swept voice too; a side without ranges
// is the plain voice.
TEST_F(EffectedTest, RangesOverlappingAndPastTheEndAreRewrittenUpToTheLastFrame) {
  timelines_.leftFx = {{100000, 150000, 14}, {140000, 160000, 14}, {kFrames - 1000, kFrames + 5000, 14},
                       {kFrames + 10, kFrames + 20, 14}};
  timelines_.rightFx.clear();
  timelines_.sweep.clear();
  auto voices = Generator().Generate(*source_, track_.get(), timelines_);
  ASSERT_EQ(voices.size(), 6u);
  const int16_t *src = source_->Samples16();
  for (int v : {1, 4}) {
    const int16_t *left = voices[v]->Samples16();
    for (uint32_t i = 100000 + 8; i < 160000 - 8; ++i) ASSERT_EQ(left[2 * i], kTrackValue) << v << " " << i;
    for (uint32_t i = kFrames - 1000 + 8; i < kFrames - 8; ++i) ASSERT_EQ(left[2 * i], kTrackValue) << v << " " << i;
    for (uint32_t i = 0; i < 100000; ++i) ASSERT_EQ(left[2 * i], src[2 * i]) << v << " " << i;
  }
  for (int v : {2, 3, 5})
    EXPECT_EQ(std::memcmp(voices[v]->Samples16(), voices[0]->Samples16(), voices[0]->dataSize), 0) << v;
}

TEST_F(EffectedTest, OlderChartsGiveOneVoicePerEntry) {
  timelines_.chartVersion = 3;
  auto voices = Generator().Generate(*source_, track_.get(), timelines_);
  ASSERT_EQ(voices.size(), 4u);  // plain and three entries
  const int16_t *src = source_->Samples16(), *gated = voices[1]->Samples16();
  for (uint32_t i = 0; i < kFrames; ++i) {
    ASSERT_EQ(voices[0]->Samples16()[2 * i], src[2 * i]) << i;
    ASSERT_EQ(gated[2 * i], i % kGatePeriod < kGatePeriod / 2 ? src[2 * i] : 0) << i;
  }
  // Entry 2: 6 bits then 4 bits, so 4-bit steps (4096 of 32767).
  for (uint32_t i = 0; i < 1000; ++i) {
    double steps = voices[3]->Samples16()[2 * i] / (32767.0 / 8.0);
    EXPECT_NEAR(steps, std::round(steps), 0.01) << i;
  }
}

class EffectedBankTest : public SoundTest {
 protected:
  void TearDown() override {
    ctrl_.Shutdown();
    SoundTest::TearDown();
  }
  CtrlSound ctrl_;
};

TEST_F(EffectedBankTest, BankTwoHoldsTheVariantsWithTheEffectTrack) {
  SoundSettings settings;
  settings.backend = "null";
  settings.nullClock = "manual";
  ASSERT_TRUE(ctrl_.Boot(settings));
  EffectTimelines timelines;
  timelines.leftFx = {{1000, 2000, 14}};
  auto generator = Generator();

  // A ".t8v" with its "_fx.t8v" beside it, and a bank whose second voice is
  // the effect track.
  WriteFile("song.t8v", WaveFile(std::vector<int16_t>(2 * 4410, 100), 2, 44100));
  WriteFile("song_fx.t8v", WaveFile(std::vector<int16_t>(2 * 4410, 900), 2, 44100));
  WriteFile("song.t8p", BankFile({PcmSlot(std::vector<int16_t>(4410, 100), 1),
                                  PcmSlot(std::vector<int16_t>(4410, 700), 1)}));
  const struct {
    const char *path;
    int16_t track;
  } rows[] = {{"/snd/song.t8v", 900}, {"/snd/song.t8p", 700}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.path);
    ASSERT_TRUE(ctrl_.LoadBank2Effected(row.path, generator, timelines));
    auto voices = ctrl_.GetBankVoices(2);
    ASSERT_EQ(voices.size(), 6u);
    const int16_t *left = voices[1]->GetSource()->Samples16();
    EXPECT_EQ(left[2 * 500], 100);
    EXPECT_EQ(left[2 * 1500], row.track);
    EXPECT_EQ(voices[0]->GetSource()->Samples16()[2 * 1500], 100);
    EXPECT_TRUE(ctrl_.PlayVoice(2, 0, false));
    AdvanceFrames(ctrl_.GetSoundManager(), 256);
    for (int v = 0; v < 6; ++v) EXPECT_TRUE(ctrl_.IsVoicePlaying(2, v)) << v;
  }
  EXPECT_FALSE(ctrl_.LoadBank2Effected("/snd/none.t8v", generator, timelines));
  EXPECT_TRUE(ctrl_.GetBankVoices(2).empty());
}

}  // namespace
}  // namespace sound_test
