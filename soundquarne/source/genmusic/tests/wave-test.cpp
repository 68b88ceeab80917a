// Source material and the rendering of a phrase list into the generated
// track's wave.
#include <cmath>
#include <cstring>

#include "genmusic-fixture.h"
#include "genmusic-wave.h"
#include "plan-fixture.h"

namespace genmusic_test {
namespace {

using AutoDj::WaveProcessor::TrackData;
using Env = GenMusicEnvironment;

// Checks the path from phrase waves on disk to the finished track: loading a source part, cutting
// phrases from it, mixing them into a track and finalizing the image. Inputs are constant levels
// or a plain tone, so a level, a ramp or a silent stretch can be predicted, and results are
// measured as RMS over ranges of frames. The source-part tests write their own files and read the
// log for skipped waves.
constexpr uint32_t kFramesPerBeat = 14700;  // 44,100 Hz at 180 BPM

// The level passes through 16-bit samples on its way, a step of about 0.00003, which the tolerance
// of 1e-4 in the tests allows for.
std::shared_ptr<TrackData> Constant(uint32_t frames, float value) {
  std::string bytes = WaveFile(2, frames, [value](uint32_t, int) { return value; });
  std::shared_ptr<DecodedPCMData> data = TLSoundLib2017::DecodeAudioFromMemory(bytes.data(), bytes.size());
  return TrackData::Create(*data, kGeneratedTempo, 0);
}

// The range is in frames and the samples are interleaved stereo: frames 1 to 3 cover samples 2 to
// 5, and the sum is divided by 4. An empty range gives 0 instead of dividing by zero.
double Rms(const float *samples, uint32_t from, uint32_t to) {
  double sum = 0;
  for (uint32_t i = from * 2; i < to * 2; ++i) sum += (double)samples[i] * samples[i];
  return to > from ? std::sqrt(sum / ((to - from) * 2)) : 0;
}

// The result is in 16-bit units, up to about 32767, so the limits of 100 and 10 used below are
// faint levels.
double Rms16(const DecodedPCMData &d, uint32_t from, uint32_t to) {
  double sum = 0;
  for (uint32_t i = from * 2; i < to * 2; ++i) sum += (double)d.Samples16()[i] * d.Samples16()[i];
  return to > from ? std::sqrt(sum / ((to - from) * 2)) : 0;
}

WaveInfoTable Defaults() {
  WaveInfoTable table;
  EXPECT_TRUE(LoadWaveInfo(&table, 8));
  return table;
}

// One render for the length and the overlay markers: only the 32-beat
// marker at beat 100 becomes a 48-beat layer of the common layer music.
TEST(GeneratedWave, ShortPlanFillsThreeMinutesAndOnlyThirtyTwoBeatOverlaysSound) {
  FixedPlan plan;
  plan.phrases = {{0, "auto_drive", 0, 2, 8, 0},  {100, "", 0, 0, 32, 2}, {200, "", 0, 0, 31, 2},
                  {300, "", 0, 0, 48, 2},         {500, "auto_drive", 0, 2, 8, 0}};
  std::map<std::string, LoadedSourcePart> loaded;
  // Only this music is loaded by the test; the overlay markers have empty names and get their
  // sound from the table passed to the render.
  loaded["auto_drive"] = LoadSourcePart(GetWaveInfo(Defaults(), 1501), 0, true);
  std::shared_ptr<DecodedPCMData> wave = RenderGeneratedWave(loaded, plan, Defaults());
  ASSERT_TRUE(wave);
  // 540 beats of 14,700 frames are 180 seconds, although the last phrase ends at beat 508.
  EXPECT_EQ(wave->Frames(), 7938000u);
  EXPECT_GT(Rms16(*wave, 0, 8 * kFramesPerBeat), 100);
  // The layer covers beats 100 to 148, and the window stays a beat inside it. The silent window
  // from 149 to 499 then takes in the markers at 200 and 300, whose lengths are 31 and 48.
  EXPECT_GT(Rms16(*wave, 101 * kFramesPerBeat, 147 * kFramesPerBeat), 10);
  EXPECT_EQ(Rms16(*wave, 149 * kFramesPerBeat, 499 * kFramesPerBeat), 0);
  EXPECT_EQ(Rms16(*wave, 509 * kFramesPerBeat, wave->Frames()), 0);
}

TEST(GeneratedWave, LayerIsHalfADecibelUnderTheBody) {
  // A 5 kHz tone, far above the layer's bass cut.
  std::string bytes = WaveFile(2, 4 * kFramesPerBeat, [](uint32_t i, int) {
    return 0.5f * (float)std::sin(2 * M_PI * 5000.0 * i / 44100.0);
  });
  std::shared_ptr<DecodedPCMData> data = TLSoundLib2017::DecodeAudioFromMemory(bytes.data(), bytes.size());
  std::shared_ptr<TrackData> source = TrackData::Create(*data, kGeneratedTempo, 0);
  std::shared_ptr<TrackData> body = TrackData::Create(kGeneratedTempo, 0);
  std::shared_ptr<TrackData> layer = TrackData::Create(kGeneratedTempo, 0);
  body->Mix(0, *source->GetPhrase(0, 4), false, 0);
  layer->Mix(0, *source->GetPhrase(0, 4), true, 0);
  // Only the middle two of the four beats are measured, which keeps the ramps at both ends out of
  // the ratio. Half a decibel down is a ratio of about 0.944.
  double ratio = Rms(layer->Samples(), kFramesPerBeat, 3 * kFramesPerBeat) /
                 Rms(body->Samples(), kFramesPerBeat, 3 * kFramesPerBeat);
  EXPECT_NEAR(20 * std::log10(ratio), -0.5, 0.2);
}

TEST(GeneratedWave, PhrasesAreCutAtTheSourceAndShortSpansHaveNoRamps) {
  std::shared_ptr<TrackData> source = Constant(100, 0.5f);
  std::shared_ptr<TrackData> track = TrackData::Create(kGeneratedTempo, 0);
  track->Mix(0, *source->GetPhrase(0, 1), false, 0);  // a beat is 14,700 frames
  EXPECT_EQ(track->Frames(), 100u);
  EXPECT_EQ(track->Samples()[0], 0.0f);                 // ramp in
  EXPECT_NEAR(track->Samples()[2 * 50], 0.5f, 1e-4);
  // The ramps aren't mirror images: the first frame is silent, while the last still carries an
  // eighth of the level, 0.0625.
  EXPECT_NEAR(track->Samples()[2 * 99], 0.5f / 8, 1e-4);  // ramp out

  std::shared_ptr<TrackData> shortSource = Constant(15, 0.5f);
  std::shared_ptr<TrackData> shortTrack = TrackData::Create(kGeneratedTempo, 0);
  shortTrack->Mix(0, *shortSource->GetPhrase(0, 1), false, 0);
  ASSERT_EQ(shortTrack->Frames(), 15u);
  // Without ramps even the first and last frames keep the full level.
  for (uint32_t i = 0; i < 15; ++i) EXPECT_NEAR(shortTrack->Samples()[2 * i], 0.5f, 1e-4) << i;

  Env::ResetLogged();
  std::shared_ptr<TrackData> past = TrackData::Create(kGeneratedTempo, 0);
  // Beat 2 is frame 29,400, far past the 100 frames there are. The phrase comes back empty rather
  // than null, so mixing it is harmless and adds no frames.
  past->Mix(0, *source->GetPhrase(2, 4), false, 0);
  EXPECT_EQ(past->Frames(), 0u);
  EXPECT_EQ(Env::Count("starts past its wave's end"), 1);
}

TEST(GeneratedWave, FinishedImageHasTheFortySixByteHeader) {
  std::shared_ptr<TrackData> track = TrackData::Create(kGeneratedTempo, 0);
  // One reserved beat of silence is enough for a complete image: 58,800 data bytes, a RIFF size of
  // 58,838 and 58,846 bytes in all.
  track->Reserve(1);
  std::shared_ptr<DecodedPCMData> image = track->Finalize();
  ASSERT_TRUE(image);
  uint32_t riffSize = 0, fmtSize = 0, dataSize = 0;
  std::memcpy(&riffSize, image->image + 4, 4);
  std::memcpy(&fmtSize, image->image + 16, 4);
  // The format block is 18 bytes instead of 16, which puts the data size at offset 42, not 40.
  std::memcpy(&dataSize, image->image + 42, 4);
  EXPECT_EQ(std::string((const char *)image->image, 4), "RIFF");
  EXPECT_EQ(fmtSize, 18u);
  EXPECT_EQ(dataSize, kFramesPerBeat * 4);
  EXPECT_EQ(riffSize, dataSize + 38);
  EXPECT_EQ(image->imageSize, dataSize + 46);
  EXPECT_EQ(image->format->channels, 2);
  EXPECT_EQ(image->format->blockAlign, 4);
}

class SourcePartTest : public ::testing::Test {
 protected:
  // The path doubles as the definition name, and phrases are keyed by name, so a repeated name
  // would overwrite the earlier phrase.
  static WaveInfo Source(const std::string &path, std::vector<std::pair<std::string, int32_t>> phrases) {
    WaveInfo info;
    info.musicId = 7;
    info.path = path;
    info.tempo = 180;
    info.definition.name = path;
    for (auto &[name, wave] : phrases) {
      PhraseDefinition p;
      p.name = name;
      p.wave = wave;
      info.definition.phrases[name] = p;
    }
    return info;
  }
  static void Put(const std::string &path, const std::string &file, const std::string &bytes) {
    Env::WriteDataFile("sound/automa/waves/" + path + "/" + file, bytes);
  }
};

TEST_F(SourcePartTest, WavesAndChartsLoadOncePerWaveNumber) {
  Put("test_src", "test_src_2.t8v", WaveFile(2, 50, [](uint32_t, int) { return 0.25f; }));
  Put("test_src", "test_src_2_3e.qel", "chart two");
  Put("test_src", "test_src_2_.qel", "no grade");
  // Phrases a and b share wave 2, c names a wave without a file, and d and e have numbers that
  // can't be used.
  WaveInfo info = Source("test_src", {{"a", 2}, {"b", 2}, {"c", 0}, {"d", 2000000000}, {"e", -3}});
  Env::ResetLogged();
  LoadedSourcePart part = LoadSourcePart(info, 2, true);
  EXPECT_EQ(Env::Count("is out of range; skipped"), 2);
  // The list reaches up to the highest usable number, 2, so it has three entries. The skipped
  // 2000000000 doesn't size it, and a wave that wasn't loaded leaves a null entry. All five
  // phrases stay in the definition.
  ASSERT_EQ(part.waves.size(), 3u);
  EXPECT_FALSE(part.waves[0]);
  ASSERT_TRUE(part.waves[2]);
  EXPECT_EQ(part.waves[2]->Frames(), 50u);
  EXPECT_EQ(part.chartTexts[2], "chart two");
  EXPECT_EQ(part.definition.phrases.size(), 5u);
  // A grade outside 0..4 has no suffix.
  EXPECT_EQ(LoadSourcePart(info, 6, true).chartTexts[2], "no grade");
  // Grade 0 looks for a chart file that wasn't written, which gives an empty text and no failure.
  EXPECT_EQ(LoadSourcePart(info, 0, true).chartTexts[2], "");
  LoadedSourcePart bare = LoadSourcePart(info, 2, false);
  EXPECT_TRUE(bare.waves.empty() && bare.chartTexts.empty());
}

TEST_F(SourcePartTest, MonoPhraseWaveIsSkippedWithALogLine) {
  Put("test_mono", "test_mono_0.t8v", WaveFile(1, 50, [](uint32_t, int) { return 0.25f; }));
  Env::ResetLogged();
  LoadedSourcePart part = LoadSourcePart(Source("test_mono", {{"a", 0}}), 0, true);
  // The rejected wave keeps its place as a null entry, so wave numbers still index the list.
  ASSERT_EQ(part.waves.size(), 1u);
  EXPECT_FALSE(part.waves[0]);
  EXPECT_EQ(Env::Count("is not 16-bit stereo; skipped"), 1);
}

}  // namespace
}  // namespace genmusic_test
