// The audio graph on the manual clock: ramps, loops, pan, fades, master
// volume, channel volumes, output gains and limits, taps.
#include "graph-fixture.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

constexpr float kHalf = 16384.0f / 32767.0f;

int32_t DeviceValue(float x) { return (int32_t)std::lrintf(x * 8388607.0f) * 256; }

// SetTapCallback: tee 1 float stereo, tees 2, 4, 6 int32 stereo
// with the 24-bit value in the top bits; starts ramp over 64 frames.
TEST_F(GraphTest, TapFormatsAndStartRamp) {
  TapAll();
  auto voice = Constant(16384, 10000);
  voice->Play();
  Advance(kBlock - 1);
  for (int tee : {1, 2, 4, 6}) {
    EXPECT_EQ(tees_[tee].calls, 1) << tee;
    EXPECT_EQ(tees_[tee].lastBytes, kBlock * 8) << tee;
  }
  TeeLog &t1 = tees_[1];
  for (size_t k : {0, 31, 62}) EXPECT_FLOAT_EQ(t1.Left(k), kHalf * (float)(k + 1) / 64) << k;
  for (size_t k : {63, 64, 255}) {
    EXPECT_FLOAT_EQ(t1.Left(k), kHalf) << k;
    EXPECT_FLOAT_EQ(t1.Right(k), kHalf) << k;
    for (int tee : {2, 4, 6}) {
      EXPECT_EQ(tees_[tee].raw[2 * k], DeviceValue(kHalf)) << tee;
      EXPECT_EQ(tees_[tee].raw[2 * k + 1] & 0xff, 0) << tee;
    }
  }
}

// Once removed, a tap is not called again; other tee numbers take nothing.
TEST_F(GraphTest, TapRemoval) {
  TapAll();
  manager_.SetTapCallback(3, TeeLog::Int, &tees_[3]);
  Advance(kBlock);
  manager_.SetTapCallback(1, nullptr, nullptr);
  manager_.SetTapCallback(4, nullptr, nullptr);
  Advance(4 * kBlock);
  EXPECT_EQ(tees_[1].calls, 2);
  EXPECT_EQ(tees_[4].calls, 2);
  EXPECT_EQ(tees_[2].calls, 6);
  EXPECT_EQ(tees_[6].calls, 6);
  EXPECT_EQ(tees_[3].calls, 0);
}

// A tap set while a voice plays gets the mix from its first block on, the
// master tee as much as the outputs.
TEST_F(GraphTest, ATapSetMidPlayGetsTheMixFromItsFirstBlock) {
  auto voice = Constant(16384, 10000);
  voice->Play();
  Advance(4 * kBlock);
  TapAll();
  Advance(kBlock);
  EXPECT_FLOAT_EQ(tees_[1].Left(0), kHalf);
  for (int tee : {2, 4, 6}) EXPECT_EQ(tees_[tee].raw.at(0), DeviceValue(kHalf)) << tee;
}

// Channel volumes (1, 0, 0) are heard on tee 2 only; master volume 0 is
// silent everywhere.
TEST_F(GraphTest, ChannelVolumesAndMasterVolume) {
  struct Row {
    float volumes[3];
    float master;
    bool heard[4];  // tees 1, 2, 4, 6
  } rows[] = {{{1, 0, 0}, 1.0f, {true, true, false, false}},
              {{0, 0, 1}, 1.0f, {true, false, false, true}},
              {{0, 0, 0}, 1.0f, {true, false, false, false}},
              {{1, 1, 1}, 0.0f, {false, false, false, false}}};
  for (const Row &r : rows) {
    for (auto &t : tees_) t.samples.clear();
    TapAll();
    manager_.SetMasterVolume(r.master);
    auto voice = Constant(16384, 10000);
    voice->SetChannelVolumes(r.volumes[0], r.volumes[1], r.volumes[2]);
    voice->Play();
    Advance(2 * kBlock);
    int i = 0;
    for (int tee : {1, 2, 4, 6}) {
      EXPECT_EQ(tees_[tee].Peak() > 0.4f, r.heard[i]) << tee << " " << r.volumes[0];
      if (!r.heard[i]) {
        EXPECT_EQ(tees_[tee].Peak(), 0.0f) << tee;
      }
      ++i;
    }
    voice->Stop();
    Advance(2 * kBlock);
  }
}

// The cabinet's volume levels (40, 0, 0) give the speakers 6 dB of
// attenuation (gain 10^(-6/20), limit 10^(-9/20)) and the woofer and the
// headphones 192 dB. A full-scale voice is held at the speakers' limit.
TEST_F(GraphTest, OutputGainAndLimitOfTheVolumeLevels) {
  const float gain = std::pow(10.0f, -6.0f / 20), limit = std::pow(10.0f, -9.0f / 20);
  const float silent = std::pow(10.0f, -192.0f / 20);
  manager_.SetOutputGain(0, gain, limit);
  manager_.SetOutputGain(1, silent, std::pow(10.0f, -195.0f / 20));
  manager_.SetOutputGain(2, silent, std::pow(10.0f, -195.0f / 20));
  TapAll();
  auto voice = Constant(32767, 44100);
  voice->Play();
  Advance(20 * kBlock);
  EXPECT_NEAR(tees_[2].Peak(), limit, 1e-6);
  EXPECT_NEAR(tees_[2].Left(10 * kBlock), limit, 1e-6);
  EXPECT_EQ(tees_[4].Peak(), 0.0f);
  EXPECT_EQ(tees_[6].Peak(), 0.0f);
  EXPECT_FLOAT_EQ(tees_[1].Left(10 * kBlock), 1.0f);  // the master tee is not limited
}

// Peaks of a loud sine stay at the limit on both sides alike; the gain comes
// back within 50 ms once the input is quiet.
TEST_F(GraphTest, LimiterHoldsPeaksAndReleases) {
  manager_.SetOutputGain(0, 4.0f, 0.25f);
  TapAll();
  auto pcm = CreatePcmWaveImage(44100, 16, 2, 4410);
  std::vector<int16_t> sine = Sine(4410, 2, 1000, 44100, 32767);
  for (size_t i = 0; i < sine.size(); i += 2) sine[i + 1] = (int16_t)(sine[i] / 4);
  std::memcpy(pcm->samples, sine.data(), pcm->dataSize);
  auto loud = manager_.CreateVoice(pcm);
  auto quiet = Constant(2000, 44100);  // 0.061 x 4 = 0.244, under the limit
  loud->Play();
  Advance(4410 + kBlock);
  TeeLog &out = tees_[2];
  float peakL = 0, peakR = 0;
  for (size_t f = 0; f < 4410; ++f) {
    peakL = std::max(peakL, std::fabs(out.Left(f)));
    peakR = std::max(peakR, std::fabs(out.Right(f)));
  }
  EXPECT_NEAR(peakL, 0.25f, 1e-4);
  EXPECT_LE(peakL, 0.25f + 1.0f / 8388608);
  // The right side is turned down with the left: a quarter of the left peak.
  EXPECT_NEAR(peakR, 0.25f / 4, 0.01);
  quiet->Play();  // starts at 4864, 454 frames after the loud sine ended
  Advance(2205 + 2 * kBlock);
  const float quietLevel = 2000.0f / 32767 * 4;
  EXPECT_LT(out.Left(4864 + 64), quietLevel * 0.5f);  // still releasing
  EXPECT_NEAR(out.Left(4864 + 1700), quietLevel, 1e-4);  // released within 50 ms
  EXPECT_NEAR(out.Left(out.Frames() - 1), quietLevel, 1e-4);
}

// CreateVoice: the voice does not loop; it ends and is silent.
TEST_F(GraphTest, CreatedVoicesDoNotLoop) {
  Tap(1);
  auto voice = Constant(16384, 300);
  voice->Play();
  Advance(2 * kBlock - 1);
  EXPECT_TRUE(voice->IsPlaying());
  Advance(1);
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_FLOAT_EQ(tees_[1].Left(299), kHalf);
  for (size_t f = 300; f < 2 * kBlock; ++f) ASSERT_EQ(tees_[1].Left(f), 0.0f) << f;
}

// Looping voices wrap at their loop points, frame after frame.
TEST_F(GraphTest, LoopsWrapAtTheLoopPoints) {
  Tap(1);
  auto voice = Counting(1000);
  voice->SetLoopPoints(200, 700);
  voice->Play(true);
  Advance(3000);
  TeeLog &t = tees_[1];
  for (size_t f = 64; f < 3000; ++f) {
    size_t expected = f < 700 ? f : 200 + (f - 700) % 500;
    ASSERT_NEAR(t.Left(f) * 32767.0f, (float)expected, 0.01f) << f;
  }
  EXPECT_TRUE(voice->IsPlaying());
}

// Balance law: unity at the centre, the far side fades.
TEST_F(GraphTest, PanBalance) {
  struct Row {
    float pan, left, right;
  } rows[] = {{0.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 1.0f}};
  for (const Row &r : rows) {
    tees_[1].samples.clear();
    Tap(1);
    auto voice = Constant(16384, 10000);
    voice->SetPan(r.pan);
    voice->Play();
    Advance(2 * kBlock);
    size_t f = tees_[1].Frames() - 1;
    EXPECT_FLOAT_EQ(tees_[1].Left(f), kHalf * r.left) << r.pan;
    EXPECT_FLOAT_EQ(tees_[1].Right(f), kHalf * r.right) << r.pan;
    voice->Stop();
    Advance(kBlock);
  }
}

// Fades run linearly over one second of sample time; a faded-out voice plays
// on silently, fades back in, and a volume set cancels a fade.
TEST_F(GraphTest, FadesOverOneSecond) {
  Tap(1);
  auto voice = Constant(16384, 5 * 44100);
  voice->Play();
  Advance(kBlock * 2 - 1);
  voice->FadeOut();
  Advance(22050);
  size_t begin = 2 * kBlock;
  EXPECT_NEAR(tees_[1].Left(begin + 22050 - 1), kHalf * 0.5f, 1e-3);
  Advance(22050 + kBlock);
  EXPECT_EQ(tees_[1].Left(begin + 44100), 0.0f);
  EXPECT_TRUE(voice->IsPlaying());
  voice->FadeIn();
  Advance(44100 + 2 * kBlock);
  EXPECT_FLOAT_EQ(tees_[1].Left(tees_[1].Frames() - 1), kHalf);
  voice->FadeOut();
  Advance(kBlock * 8);
  voice->SetVolume(1.0f);
  Advance(kBlock * 2);
  EXPECT_FLOAT_EQ(tees_[1].Left(tees_[1].Frames() - 1), kHalf);
}

// Gain steps and stops ramp over 64 frames; Play keeps gain and channel
// volumes and resets volume.
TEST_F(GraphTest, GainStepsAndStopsRamp) {
  Tap(1);
  auto voice = Constant(16384, 10 * 44100);
  voice->Play();
  Advance(kBlock - 1);
  voice->SetGain(0.5f);
  voice->SetVolume(0.5f);
  Advance(kBlock);
  TeeLog &t = tees_[1];
  EXPECT_FLOAT_EQ(t.Left(kBlock + 31), kHalf * (1.0f - 0.75f * 32 / 64));
  EXPECT_FLOAT_EQ(t.Left(kBlock + 64), kHalf * 0.25f);
  voice->Stop();
  Advance(kBlock);
  EXPECT_FLOAT_EQ(t.Left(2 * kBlock + 31), kHalf * 0.25f * 32 / 64);
  EXPECT_EQ(t.Left(2 * kBlock + 63), 0.0f);
  EXPECT_EQ(t.Left(2 * kBlock + 200), 0.0f);
  voice->Play();
  Advance(kBlock);
  EXPECT_FLOAT_EQ(t.Left(3 * kBlock), kHalf * 0.5f / 64);
  EXPECT_FLOAT_EQ(t.Left(3 * kBlock + 100), kHalf * 0.5f);
  EXPECT_EQ(voice->GetGain(), 0.5f);
  EXPECT_EQ(voice->GetVolume(), 1.0f);
  voice->Play();  // a restart while playing ramps up from silence again
  Advance(kBlock);
  EXPECT_FLOAT_EQ(t.Left(4 * kBlock), kHalf * 0.5f / 64);
}

// Voices started by one group call start on the same output frame.
TEST_F(GraphTest, GroupStartIsSampleLocked) {
  Tap(1);
  auto left = Constant(16384, 10000), right = Constant(16384, 10000);
  left->SetPan(-1.0f);
  right->SetPan(1.0f);
  Advance(100);
  PlayVoicesTogether({left, nullptr, right}, false);
  Advance(2 * kBlock);
  TeeLog &t = tees_[1];
  for (size_t f = 0; f < t.Frames(); ++f) ASSERT_EQ(t.Left(f), t.Right(f)) << f;
  EXPECT_EQ(t.Left(kBlock - 1), 0.0f);
  EXPECT_GT(t.Left(kBlock), 0.0f);
}

}  // namespace
}  // namespace sound_test
