// The synthesiser: notes on the beat grid, the effects, and descriptions
// refused with the node and attribute at fault.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "sndpack.h"
#include "synth.h"
#include "tlsound-voice.h"

namespace {

// Each test boots its own platform core, through which the descriptions are read, and gets its own
// temporary folder for the files it writes, so tests share neither heap nor files.
class SynthTest : public ::testing::Test {
 protected:
  // 16,777,216 bytes, allocated as 2,097,152 words of 64 bits so that the block is aligned for
  // 8-byte values.
  static constexpr size_t kHeapBytes = 16u << 20;
  void SetUp() override {
    heap_.reset(new uint64_t[kHeapBytes / 8]);
    kzm_boot_mini(nullptr, heap_.get(), (int32_t)kHeapBytes, nullptr, [](const void *, uint32_t, void *) {},
                  nullptr);
    // mkdtemp writes the real name over the six X's, so the pattern must be a writable array; dir_
    // takes the name afterwards.
    char pattern[] = "/tmp/kzm-synth-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The core goes down first, while heap_ still owns the memory it was booted on; that is freed
    // with the fixture, after this method.
    kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before LoadContent opens it. Writing a name again replaces the old text, on which the loop
  // over bad cases relies.
  void Write(const std::string &name, const std::string &text) { std::ofstream(dir_ + "/" + name) << text; }

  std::string dir_;
  std::unique_ptr<uint64_t[]> heap_;
};

// Renders the first demo track with the kick part alone and looks for the first loud frame around
// two beats: beat 0 checks the lead-in, beat 48 that no drift builds up along the piece.
TEST_F(SynthTest, KickOnsetsLieOnTheGrid) {
  synth::Content content;
  std::string error;
  ASSERT_TRUE(synth::LoadContent(KZM_CONTENT_SOUND, &content, &error)) << error;
  const synth::TrackDesc &track = content.tracks.at(0);
  ASSERT_EQ(track.id, 101);
  std::vector<float> kick = synth::RenderTrack(content, track, 30, 1u << synth::kKick);
  // -30 dBFS as an amplitude, about 0.0316 of full scale.
  const float threshold = (float)std::pow(10.0, -30.0 / 20.0);
  // The window is 2,205 frames (50 ms) to each side of the grid; the tolerance is 44 frames, as
  // 44.1 is cut to a whole number.
  const int64_t window = synth::kRate / 20, oneMs = synth::kRate / 1000;
  for (int beat : {0, 48}) {
    SCOPED_TRACE(beat);
    // A beat is four sixteenths, so beat 48 is tick 192. GridOnset adds the lead-in itself.
    int64_t grid = (int64_t)synth::GridOnset(track.grid, (uint64_t)beat * 4);
    int64_t found = -1;
    // The scan starts before the onset so that an early kick is caught too, but never below frame
    // 0. Either channel counts. A previous kick's tail still above the threshold where the window
    // opens would be found there, 2,205 frames early, and fail the test.
    for (int64_t i = std::max<int64_t>(grid - window, 0); i < grid + window && found < 0; ++i)
      if (std::fabs(kick[2 * i]) > threshold || std::fabs(kick[2 * i + 1]) > threshold) found = i;
    ASSERT_GE(found, 0);
    EXPECT_LE(std::llabs(found - grid), oneMs);
  }
}

TEST_F(SynthTest, EffectsAreAudibleDistinctAndRepeatable) {
  std::vector<std::vector<float>> rendered;
  for (int kind = 0; kind < synth::kEffectKinds; ++kind) {
    SCOPED_TRACE(synth::EffectName(kind));
    std::vector<float> sound = synth::RenderEffect(kind, 0, 7);
    synth::Level(&sound, 1, false, synth::kEffectPeakDb);
    float peak = 0;
    for (float x : sound) peak = std::max(peak, std::fabs(x));
    EXPECT_NEAR(20 * std::log10(peak), synth::kEffectPeakDb, 0.01);
    // The cast applies to the constant alone, which gives 2 x 44,100 = 88,200 mono samples: every
    // effect must be short enough to be stored as PCM.
    EXPECT_LE(sound.size(), (size_t)synth::kPcmMaxSeconds * synth::kRate);
    std::vector<float> again = synth::RenderEffect(kind, 0, 7);
    synth::Level(&again, 1, false, synth::kEffectPeakDb);
    // Compared without a tolerance: the same kind, pitch and seed must give identical samples.
    EXPECT_EQ(sound, again);
    // Both sounds are levelled to the same peak by now, so a difference in loudness alone cannot
    // make two kinds distinct.
    for (const auto &other : rendered) EXPECT_NE(sound, other);
    rendered.push_back(sound);
  }
  EXPECT_EQ(synth::EffectByName("whoosh"), synth::kWhoosh);
  EXPECT_EQ(synth::EffectByName("boing"), -1);
}

// Each case swaps one of the three valid descriptions below for a faulty one, so the refusal can
// be pinned on that file.
TEST_F(SynthTest, RefusesBadDescriptions) {
  const std::string style = "<styles><style name=\"s\"><part kind=\"kick\" steps=\"x...\"/></style></styles>";
  const std::string bank = "<banks><bank number=\"0\"><slot index=\"0\" name=\"A\" effect=\"coin\"/></bank></banks>";
  const std::string track = "<tracks><track id=\"1\" ascii=\"a\" style=\"s\"/></tracks>";
  struct Case {
    std::string styles, banks, tracks, error;
  } cases[] = {
      {"<styles><style name=\"s\"><part kind=\"flute\" steps=\"x\"/></style></styles>", bank, track,
       "styles.xml: style s: unknown part kind \"flute\""},
      {"<styles><style name=\"s\"><part kind=\"bass\" steps=\"0?\"/></style></styles>", bank, track,
       "styles.xml: style s: bad step '?'"},
      {style, "<banks><bank number=\"0\"><slot index=\"0\" name=\"A\" effect=\"boing\"/></bank></banks>", track,
       "banks.xml: bank 0 slot 0: unknown effect \"boing\""},
      {style, "<banks><bank number=\"0\"><slot index=\"0\" name=\"A\" effect=\"coin\" note=\"60\"/></bank></banks>",
       track, "banks.xml: bank 0 slot 0: one of effect, note, tone or style is needed"},
      {style,
       "<banks><bank number=\"8\"><slot index=\"0\" name=\"A\" style=\"s\" lead_in_beats=\"1\" loop=\"1\"/></bank></banks>",
       track, "banks.xml: bank 8 slot 0: a loop is whole bars: no lead-in and no seconds"},
      {style, "<banks><bank number=\"0\"><slot index=\"0\" name=\"A\" effect=\"coin\" semitones=\"x\"/></bank></banks>",
       track, "banks.xml: bank 0 slot 0: bad semitones=\"x\""},
      {style, "<banks><bank file=\"../x.q7w\"><slot index=\"0\" name=\"A\" effect=\"coin\"/></bank></banks>",
       track, "banks.xml: bank ../x.q7w: a bank by file has a plain"},
      {style, "<banks><bank file=\"x.wav\"><slot index=\"0\" name=\"A\" effect=\"coin\"/></bank></banks>",
       track, "banks.xml: bank x.wav: a bank by file has a plain"},
      {style,
       "<banks><bank file=\"x.q7w\" number=\"2\"><slot index=\"0\" name=\"A\" effect=\"coin\"/></bank></banks>",
       track, "banks.xml: bank x.q7w: a bank by file has a plain"},
      {style, bank, "<tracks><track id=\"1\" ascii=\"a\" style=\"none\"/></tracks>",
       "tracks.xml: track 1: unknown style \"none\""},
      {style, bank, "<tracks><track id=\"1\" ascii=\"A b\" style=\"s\"/></tracks>",
       "tracks.xml: track 1: ascii is lower-case letters"},
      {style, bank, "<tracks><track id=\"1\" ascii=\"a\" style=\"s\" tempo=\"0\"/></tracks>",
       "tracks.xml: track 1: bad tempo=\"0\""},
      {style, bank, "<tracks><track id=\"1\" ascii=\"a\" style=\"s\" lead_in_beats=\"2.5\"/></tracks>",
       "tracks.xml: track 1: bad lead_in_beats=\"2.5\""},
      {style, bank, "<tracks><track id=\"1\" ascii=\"a\" style=\"s\" lead_in=\"1\"/></tracks>",
       "tracks.xml: track 1: the lead-in is given in whole beats, as lead_in_beats"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.error);
    Write("styles.xml", c.styles);
    Write("banks.xml", c.banks);
    Write("tracks.xml", c.tracks);
    synth::Content content;
    std::string error;
    EXPECT_FALSE(synth::LoadContent(dir_, &content, &error));
    // The expected text need only occur within the message, so a case may stop short of its end,
    // as those on banks by file do.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // The control: with no description swapped the load succeeds, so the refusals above came from
  // the faulty ones. No automa.xml is written here, so loading has to work without it.
  Write("styles.xml", style);
  Write("banks.xml", bank);
  Write("tracks.xml", track);
  synth::Content content;
  std::string error;
  EXPECT_TRUE(synth::LoadContent(dir_, &content, &error)) << error;
}

// Maps each regular file below dir to its bytes. The keys are relative to dir, so trees in
// different folders can be compared, and the map sorts them, so the order of the directory walk
// does not matter.
std::map<std::string, std::vector<uint8_t>> tree(const std::string &dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) {
      std::vector<uint8_t> bytes;
      EXPECT_TRUE(sndpack::ReadHostFile(entry.path().string(), &bytes));
      files[std::filesystem::relative(entry.path(), dir).string()] = bytes;
    }
  return files;
}

// The rendering jobs run on several threads: two runs give the same files.
TEST_F(SynthTest, WritesBanksAndTracksTheSameEachRun) {
  Write("styles.xml",
        "<styles><style name=\"s\"><part kind=\"kick\" steps=\"x...\"/>"
        "<part kind=\"bass\" octave=\"-2\" steps=\"0-3-\"/></style></styles>");
  Write("banks.xml",
        "<banks><bank number=\"0\" fill=\"6\"/><bank number=\"8\">"
        "<slot index=\"0\" name=\"L\" style=\"s\" tempo=\"120\" bars=\"2\" loop=\"1\"/></bank></banks>");
  Write("tracks.xml", "<tracks><track id=\"1\" ascii=\"a\" style=\"s\" lead_in_beats=\"2\"/></tracks>");
  synth::Content content;
  std::string error;
  ASSERT_TRUE(synth::LoadContent(dir_, &content, &error)) << error;
  ASSERT_TRUE(synth::WriteContent(content, dir_ + "/one", 20, &error)) << error;
  ASSERT_TRUE(synth::WriteContent(content, dir_ + "/two", 20, &error)) << error;
  auto one = tree(dir_ + "/one");
  std::vector<std::string> names;
  for (const auto &entry : one) names.push_back(entry.first);
  // The whole list is compared, in the map's sorted order, so an extra file fails the test just as
  // a lacking one does.
  EXPECT_EQ(names, (std::vector<std::string>{"music/0001_a/0001_a.t8v", "music/0001_a/0001_a_pre.t8v",
                                             "sound/sys_sd_credit.def", "sound/sys_sd_credit.q7w",
                                             "sound/ver5/bgm_00.def", "sound/ver5/bgm_00.t8p"}));
  EXPECT_TRUE(one == tree(dir_ + "/two"));

  // The first bar would end two seconds after this lead-in, at 21.5 s, past the 19 s by which the
  // bars of a 20 s track must end.
  content.tracks[0].grid.leadInBeats = 39;  // 19.5 s
  EXPECT_FALSE(synth::WriteContent(content, dir_ + "/three", 20, &error));
  EXPECT_EQ(error, "track 1: no bar fits in 20 s");
  // The lead-in is put back so that the bank number is the only fault left.
  content.tracks[0].grid.leadInBeats = 2;
  content.banks[0].bank = 2;
  EXPECT_FALSE(synth::WriteContent(content, dir_ + "/three", 20, &error));
  EXPECT_EQ(error, "bank 2 is not loaded at boot");
}

TEST_F(SynthTest, SeedsLoadThroughTheSoundLibrary) {
  synth::Content content;
  std::string error;
  ASSERT_TRUE(synth::LoadContent(KZM_CONTENT_SOUND, &content, &error)) << error;
  ASSERT_TRUE(synth::WriteSeeds(content, dir_, &error)) << error;
  // The library is given paths in the core's file system, so the host folder is mounted there
  // first; a result above 0 counts as success.
  ASSERT_GT(kzm_fs_mount("/seeds", dir_.c_str(), "fs", nullptr), 0);
  auto bank = TLSoundLib2017::LoadSoundFileVoices("/seeds/synth-bank.q7w", 0);
  auto track = TLSoundLib2017::LoadSoundFileVoices("/seeds/synth-track.t8v", 0);
  // Unmounted before the checks, which use only the voices already loaded.
  kzm_fs_umount("/seeds");
  ASSERT_EQ(bank.size(), 3u);
  for (const auto &voice : bank) EXPECT_TRUE(voice);
  ASSERT_EQ(track.size(), 1u);
  // The Vorbis seed is one voice of exactly one second, 44,100 frames.
  EXPECT_EQ(track[0]->GetSource()->Frames(), synth::kRate);
}

}  // namespace
