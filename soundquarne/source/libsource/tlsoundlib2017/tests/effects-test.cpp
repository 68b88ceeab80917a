// Generated-music effects: the ramped mix, the peaking equaliser, the
// compressor and the reporter of failed effect calls.
#include <cmath>
#include <vector>

#include "sound-fixture.h"
#include "tlsound-effects.h"

namespace {

using namespace TLSoundLib2017;

// Returns interleaved frames with the same value left and right, so the vector holds two floats
// per frame. The phase starts at zero and the frame count is truncated to a whole number.
std::vector<float> StereoSine(double hz, double peak, double seconds) {
  std::vector<float> out;
  size_t frames = (size_t)(seconds * 44100);
  for (size_t i = 0; i < frames; ++i) {
    float v = (float)(peak * std::sin(2.0 * M_PI * hz * (double)i / 44100.0));
    out.push_back(v);
    out.push_back(v);
  }
  return out;
}

// Peak of the left channel over the frames from `from` on, in dB.
double PeakDb(const std::vector<float> &samples, size_t from) {
  double peak = 0.0;
  // Frame numbers become float indexes by doubling, and the step of 2 stays on the left channel. A
  // range that is silent or empty leaves the peak at 0, which gives minus infinity dB.
  for (size_t i = 2 * from; i < samples.size(); i += 2) peak = std::max(peak, (double)std::fabs(samples[i]));
  return 20.0 * std::log10(peak);
}

// weights must hold one entry for each of the frames, since the check below indexes it by frame.
struct RampRow {
  uint32_t frames;
  std::vector<float> weights;  // expected weight of each frame
};

TEST(MixWithEdgeRampsTest, EdgesFadeFromSixteenFramesOn) {
  // Sixteen frames are just two ramps of eight. The rise starts at 0 and the fall starts at 1 and
  // ends at 1/8, so the first frame adds nothing but the last still does. With 15 frames the ramps
  // do not fit and every weight is 1.
  std::vector<float> sixteen = {0, 1 / 8.f, 2 / 8.f, 3 / 8.f, 4 / 8.f, 5 / 8.f, 6 / 8.f, 7 / 8.f,
                                1, 7 / 8.f, 6 / 8.f, 5 / 8.f, 4 / 8.f, 3 / 8.f, 2 / 8.f, 1 / 8.f};
  std::vector<float> twenty(20, 1.0f);
  // Frames 8 to 11 stay at full weight between the ramps; frame 12 is still 8/8 and frame 19 is
  // 1/8.
  for (int i = 0; i < 8; ++i) twenty[i] = i / 8.f, twenty[12 + i] = (8 - i) / 8.f;
  const RampRow rows[] = {{16, sixteen}, {15, std::vector<float>(15, 1.0f)}, {20, twenty},
                          {1, {1.0f}}, {0, {}}};
  for (const RampRow &row : rows) {
    SCOPED_TRACE(row.frames);
    // One spare frame behind the range serves as a guard, and keeps the buffers from being empty
    // in the zero-frame row.
    std::vector<float> source(2 * row.frames + 2, 1.0f), destination(2 * row.frames + 2, 0.5f);
    // The length is in bytes, 8 per stereo float frame. The two gains differ per channel, so
    // swapping them would show: at weight 0.5 the left becomes 0.5 + 1 = 1.5 and the right 0.5 -
    // 0.5 = 0.
    MixWithEdgeRamps(destination.data(), source.data(), row.frames * 8, 2.0f, -1.0f);
    for (uint32_t i = 0; i < row.frames; ++i) {
      EXPECT_FLOAT_EQ(destination[2 * i], 0.5f + 2.0f * row.weights[i]) << i;
      EXPECT_FLOAT_EQ(destination[2 * i + 1], 0.5f - row.weights[i]) << i;
    }
    // Nothing past the byte count is touched.
    EXPECT_EQ(destination[2 * row.frames], 0.5f);
    EXPECT_EQ(destination[2 * row.frames + 1], 0.5f);
  }
}

// Gain in dB the equaliser gives a sine, measured once the filter settled.
double EqGainDb(const ParamEqParameters &params, double hz) {
  // A new effect for each measurement, so no filter state carries over from an earlier row.
  auto eq = CreateParamEqEffect();
  EXPECT_EQ(eq->SetAllParameters(params), kEffectOk);
  // A peak of 0.25 leaves headroom: 12 dB of boost brings it to about 0.995. Of the 22,050 frames
  // only the second half is measured.
  auto samples = StereoSine(hz, 0.25, 0.5);
  EXPECT_EQ(eq->Process(samples.data(), (uint32_t)samples.size() * 4), kEffectOk);
  return PeakDb(samples, 11025) - 20.0 * std::log10(0.25);
}

TEST(ParamEqTest, BoostsAndCutsAroundTheCentre) {
  // The parameters are centre, bandwidth and gain. A bandwidth of 12 semitones is one octave, so
  // its edges lie half an octave from the centre, a factor of the square root of 2.
  struct Row {
    ParamEqParameters params;
    double hz, lowDb, highDb;
  } rows[] = {
      {{1000, 12, 12}, 1000, 11.8, 12.2},             // centre: the full gain
      {{1000, 12, -15}, 1000, -15.2, -14.8},
      {{1000, 12, 12}, 1000 * M_SQRT2, 5.7, 6.3},     // band edge: half the gain in dB
      {{1000, 12, 12}, 2000, 1.0, 5.0},               // an octave off: well below the edge
      {{1000, 12, 12}, 8000, -0.2, 0.5},              // far off: untouched
      {{80, 12, -15}, 1000, -0.5, 0.2},               // the generated music's bass cut
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.hz);
    double db = EqGainDb(row.params, row.hz);
    EXPECT_GE(db, row.lowDb);
    EXPECT_LE(db, row.highDb);
  }
}

TEST(ParamEqTest, ZeroGainLeavesSamplesAlone) {
  auto eq = CreateParamEqEffect();
  ASSERT_EQ(eq->SetAllParameters({240, 12, 0}), kEffectOk);
  auto samples = StereoSine(333, 0.9, 0.1), original = samples;
  ASSERT_EQ(eq->Process(samples.data(), (uint32_t)samples.size() * 4), kEffectOk);
  for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(samples[i], original[i], 1e-6) << i;
}

TEST(ParamEqTest, RefusesValuesOutOfRangeAndKeepsTheOldOnes) {
  // Each row breaks one field, mostly just past its limit. NAN needs its own row because it
  // compares false with both limits, so a plain "below or above" test would let it through.
  const ParamEqParameters bad[] = {{79, 12, 0}, {16001, 12, 0}, {1000, 0.5f, 0}, {1000, 37, 0},
                                   {1000, 12, -15.5f}, {1000, 12, 16}, {NAN, 12, 0}};
  auto eq = CreateParamEqEffect();
  ASSERT_EQ(eq->SetAllParameters({120, 24, -15}), kEffectOk);
  for (const ParamEqParameters &params : bad) EXPECT_EQ(eq->SetAllParameters(params), kEffectBadParameter);
  ParamEqParameters now;
  ASSERT_EQ(eq->GetAllParameters(&now), kEffectOk);
  EXPECT_EQ(now.center, 120);
  EXPECT_EQ(now.bandwidth, 24);
  EXPECT_EQ(now.gain, -15);
  // Twelve bytes are three floats, one and a half stereo frames, which Process must refuse.
  float frame[3] = {0, 0, 0};
  EXPECT_EQ(eq->Process(frame, 12), kEffectBadBuffer);
}

// Leaves gain at the struct's own default; the level test sets it for each row.
CompressorParameters GeneratedMusicSettings() {
  CompressorParameters p;
  p.attack = 0.01f;
  p.release = 200.0f;
  p.threshold = -10.0f;
  p.ratio = 10.0f;
  p.predelay = 0.0f;
  return p;
}

TEST(CompressorTest, SteadyLevelsAboveAndBelowTheThreshold) {
  // Above the threshold the excess is divided by the ratio: -5 dB is 5 over -10, which becomes 0.5
  // and gives -9.5. Make-up gain is then added, so -20 with 6 ends at -14.
  struct Row {
    double peakDb, makeUpDb, expectedDb;
  } rows[] = {
      {0.0, 0.0, -9.0},    // 10 dB over, ratio 10: 1 dB over the threshold
      {-5.0, 0.0, -9.5},
      {-20.0, 0.0, -20.0}, // below the threshold: untouched
      {-20.0, 6.0, -14.0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.peakDb);
    auto compressor = CreateCompressorEffect();
    CompressorParameters p = GeneratedMusicSettings();
    p.gain = (float)row.makeUpDb;
    ASSERT_EQ(compressor->SetAllParameters(p), kEffectOk);
    // Two seconds, with the peak taken from the second one, so the louder start before the gain
    // settles is not measured.
    auto samples = StereoSine(1000, std::pow(10.0, row.peakDb / 20.0), 2.0);
    ASSERT_EQ(compressor->Process(samples.data(), (uint32_t)samples.size() * 4), kEffectOk);
    EXPECT_NEAR(PeakDb(samples, 44100), row.expectedDb, 0.3);
  }
}

TEST(CompressorTest, PredelayLagsTheSignalAndRangesAreChecked) {
  auto compressor = CreateCompressorEffect();
  CompressorParameters p = GeneratedMusicSettings();
  // 2 ms at 44,100 Hz is 88.2 frames, cut to 88. The click must leave frame 0 and reappear only
  // there, at its old level.
  p.predelay = 2.0f;  // 88 frames
  ASSERT_EQ(compressor->SetAllParameters(p), kEffectOk);
  std::vector<float> click(2 * 200, 0.0f);
  click[0] = click[1] = 0.05f;  // below the threshold
  ASSERT_EQ(compressor->Process(click.data(), (uint32_t)click.size() * 4), kEffectOk);
  for (size_t i = 0; i < 200; ++i) EXPECT_FLOAT_EQ(click[2 * i], i == 88 ? 0.05f : 0.0f) << i;

  CompressorParameters bad[7];
  // Each set starts out valid and gets one bad field, so a refusal can only come from that field.
  for (auto &b : bad) b = GeneratedMusicSettings();
  bad[0].gain = 61;
  bad[1].attack = 0.001f;
  bad[2].release = 40;
  bad[3].threshold = 1;
  bad[4].ratio = 0.5f;
  bad[5].predelay = 5;
  bad[6].ratio = NAN;
  for (const auto &b : bad) EXPECT_EQ(compressor->SetAllParameters(b), kEffectBadParameter);
  CompressorParameters now;
  ASSERT_EQ(compressor->GetAllParameters(&now), kEffectOk);
  // The refused sets carry a predelay of 0 or 5, so reading back 2 shows that none of them was
  // taken over even in part.
  EXPECT_EQ(now.predelay, 2.0f);
}

class EffectReportTest : public sound_test::SoundTest {};

TEST_F(EffectReportTest, FailuresAreLoggedAndTheCallerGoesOn) {
  EXPECT_TRUE(CheckEffectResult(kEffectOk, "wave-processor", 10));
  EXPECT_FALSE(CheckEffectResult(kEffectBadParameter, "wave-processor", 77));
  // The result code is printed as 32-bit unsigned hex, so FFFFFFEA is -22, and the number after
  // "line" is the caller's third argument.
  EXPECT_TRUE(WaitLogged("HRESULT CHECK FAILED: wave-processor: line77 HRESULT=FFFFFFEA"));
  EXPECT_EQ(Logged().find("line10"), std::string::npos);
  EXPECT_EQ(CheckAudioDriverVersion(), 1);
}

}  // namespace
