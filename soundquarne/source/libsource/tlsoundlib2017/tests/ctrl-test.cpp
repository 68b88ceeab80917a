// The game's sound control on the null back end's manual clock: the bank
// table, bank 2's voices started together, fades, positions, levels,
// reloads and previews.
#include <sys/stat.h>

#include <cmath>
#include <map>

#include "bank-fixture.h"
#include "graph-fixture.h"
#include "tlsound-ctrl.h"
#include "tlsound-effects.h"

namespace sound_test {
namespace {

using namespace TLSoundLib2017;

// Frames per block of the null output; Boot hands it over as bufferFrames, so Advance(kBlock)
// moves the clock by one block's length.
constexpr uint32_t kBlock = 256;
// Three seconds, longer than the tests here run an unlooped voice: PositionsCarryTheLeadAndATenth
// advances 48783 of these 132300 frames.
constexpr uint32_t kVoiceFrames = 3 * 44100;

// Runs the control on a clock that the test moves itself, so levels and positions can be checked
// at exact frames. Tests that need default banks write the files before Boot, which loads them.
class CtrlTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // mkdir makes one level at a time, so parents come first. A directory that already exists
    // fails the assertion.
    ASSERT_EQ(mkdir(HostPath("data").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(HostPath("data/sound").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(HostPath("data/sound/ver5").c_str(), 0755), 0);
    // Makes the host directory visible under /data, while files written straight to the fixture's
    // root are loaded through /snd.
    ASSERT_GT(kzm_fs_mount("/data", HostPath("data").c_str(), "fs", nullptr), 0);
  }
  void TearDown() override {
    // The tap set in Boot holds a pointer to tee_, which is destroyed before ctrl_, so the control
    // is shut down while both still exist.
    ctrl_.Shutdown();
    kzm_fs_umount("/data");
    SoundTest::TearDown();
  }

  // An assertion that fails in here leaves only this helper, not the test that called it.
  void Boot() {
    SoundSettings settings;
    settings.backend = "null";
    settings.nullClock = "manual";
    settings.bufferFrames = kBlock;
    ASSERT_TRUE(ctrl_.Boot(settings));
    ctrl_.GetSoundManager().SetTapCallback(1, TeeLog::Float, &tee_);
  }

  // A bank file of mono slots, slot n every sample values[n] (0: empty).
  void WriteBank(const std::string &name, const std::vector<int16_t> &values,
                 float frontVolume = 1.0f) {
    std::vector<FixtureSlot> slots;
    for (int16_t v : values) {
      // A value of 0 stands for an empty slot, so the slots after it keep their index.
      if (!v) {
        slots.push_back(EmptySlot());
        continue;
      }
      // Constant samples make the level predictable at any moment: a voice of 1000 at full level
      // is heard as 1000 / 32767.
      slots.push_back(PcmSlot(std::vector<int16_t>(kVoiceFrames, v), 1));
      slots.back().slot.volumes[0] = frontVolume;
    }
    WriteFile(name, BankFile(slots));
  }

  void Advance(uint64_t frames) { AdvanceFrames(ctrl_.GetSoundManager(), frames); }
  // Left sample of the last frame heard on tee 1.
  float Heard() {
    std::lock_guard<std::mutex> guard(tee_.lock);
    // At least one frame must have reached the tee before this is called.
    return tee_.Left(tee_.Frames() - 1);
  }

  CtrlSound ctrl_;
  TeeLog tee_;
};

TEST_F(CtrlTest, MissingBanksAndVoicesDoNothing) {
  WriteBank("data/sound/sys_sd.q7w", {1000, 0, 2000});
  Boot();
  // The rows are, in order: an empty slot, an index one past the end, a negative index, a bank
  // whose file is missing, bank numbers above and below the range, and bank 2 before anything is
  // loaded into it.
  struct Row {
    int bank, index;
  } rows[] = {{3, 1}, {3, 3}, {3, -1}, {9, 0}, {16, 0}, {-1, 0}, {2, 0}};
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.bank << "," << row.index);
    EXPECT_FALSE(ctrl_.PlayVoice(row.bank, row.index, false));
    EXPECT_FALSE(ctrl_.StopVoice(row.bank, row.index));
    EXPECT_FALSE(ctrl_.IsVoicePlaying(row.bank, row.index));
    ctrl_.SetVoiceVolume(row.bank, row.index, 64);
    ctrl_.SetVoiceGain(row.bank, row.index, 64);
    ctrl_.FadeInVoice(row.bank, row.index);
    ctrl_.FadeOutVoice(row.bank, row.index);
    // Lets the clock run, so that a voice started by mistake would show a position other than 0.
    Advance(kBlock);
    EXPECT_EQ(ctrl_.GetVoicePositionMs(row.bank, row.index), 0u);
  }
  EXPECT_EQ(ctrl_.GetSystemVoiceLevel(1), 0);
  EXPECT_TRUE(ctrl_.GetBankVoices(16).empty());
  EXPECT_TRUE(ctrl_.PlayVoice(3, 2, false));  // the bank itself is fine
}

TEST_F(CtrlTest, StopAllSparesBankZero) {
  WriteBank("data/sound/sys_sd_credit.q7w", {1000});
  WriteBank("data/sound/sys_sd.q7w", {1000});
  WriteBank("data/sound/ver5/bgm_00.t8p", {1000, 1000});
  Boot();
  // All three loop, so a voice found not playing below was stopped and did not simply reach its
  // end.
  ASSERT_TRUE(ctrl_.PlayVoice(0, 0, true));
  ASSERT_TRUE(ctrl_.PlayVoice(3, 0, true));
  ASSERT_TRUE(ctrl_.PlayVoice(8, 1, true));
  Advance(kBlock);
  ctrl_.StopAll();
  // A stopping voice is ramped down in one block and taken off the active list in the next.
  Advance(2 * kBlock);
  EXPECT_TRUE(ctrl_.IsVoicePlaying(0, 0));
  EXPECT_FALSE(ctrl_.IsVoicePlaying(3, 0));
  EXPECT_FALSE(ctrl_.IsVoicePlaying(8, 1));
  ctrl_.StopBank(0);
  // No Advance in between: a voice counts as not playing as soon as its stop is asked for, before
  // the ramp has been mixed.
  EXPECT_FALSE(ctrl_.IsVoicePlaying(0, 0));
}

TEST_F(CtrlTest, MusicBankStartsTogetherOrOneVoice) {
  WriteBank("music.t8p", {1000, 2000, 3000, 4000});
  Boot();
  EXPECT_EQ(ctrl_.GetVoicePositionMs(2, 0), 0u);  // empty bank 2
  ASSERT_TRUE(ctrl_.ReplaceBank2("/snd/music.t8p"));
  EXPECT_TRUE(ctrl_.IsBank2Ready());

  // An index other than 0 starts that voice alone.
  ASSERT_TRUE(ctrl_.PlayVoice(2, 3, false));
  Advance(kBlock);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ctrl_.IsVoicePlaying(2, i), i == 3) << i;
  ctrl_.StopBank(2);
  Advance(kBlock);

  // Index 0 starts the whole bank, including voice 3, which was just stopped.
  ASSERT_TRUE(ctrl_.PlayVoice(2, 0, false));
  // Ends 7 frames short of a block, so the positions are compared inside a block and not just on
  // its edge.
  Advance(kBlock - 7);
  auto voices = ctrl_.GetBankVoices(2);
  ASSERT_EQ(voices.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(ctrl_.IsVoicePlaying(2, i)) << i;
    EXPECT_EQ(voices[i]->GetPositionMs(), voices[0]->GetPositionMs()) << i;
  }
  // All four are heard.
  Advance(44100);
  // The voices add up to 1000 + 2000 + 3000 + 4000 = 10000. Tee 1 taps the master bus ahead of the
  // output gains and limiters, so the sum arrives unlimited.
  EXPECT_NEAR(Heard(), 10000.0f / 32767.0f, 1e-5);

  ctrl_.ReleaseBank2();
  EXPECT_TRUE(ctrl_.GetBankVoices(2).empty());
  EXPECT_FALSE(ctrl_.PlayVoice(2, 0, false));
}

TEST_F(CtrlTest, PositionsCarryTheLeadAndATenth) {
  WriteBank("data/sound/ver5/bgm_00.t8p", {1000});
  Boot();
  ASSERT_TRUE(ctrl_.PlayVoice(8, 0, false));
  auto voice = ctrl_.GetBankVoices(8)[0];
  // The steps end one frame in, then exactly on the first block's edge at 256, then at frames that
  // are not block edges.
  for (uint64_t frames : {1u, 255u, 4410u, 44100u + 17u}) {
    Advance(frames);
    double ms = voice->GetPositionMs();
    // The sum is cut to whole milliseconds after the tenth is added: a voice at 99.95 ms gives
    // 128.05 and so 128, where 127.95 would have given 127.
    EXPECT_EQ(ctrl_.GetVoicePositionMs(8, 0), (uint32_t)(ms + 28.0 + 0.1)) << frames;
  }
  ctrl_.StopVoice(8, 0);
  Advance(kBlock);
  // A stopped voice reports plain 0, without the lead of 28.
  EXPECT_EQ(ctrl_.GetVoicePositionMs(8, 0), 0u);
}

TEST_F(CtrlTest, FadesAndVolumes) {
  WriteBank("data/sound/ver5/bgm_00.t8p", {16384, 16384});
  Boot();
  const float full = 16384.0f / 32767.0f;
  ASSERT_TRUE(ctrl_.PlayVoice(8, 0, true));
  // Every start ramps up from silence; two blocks let it reach the full level of about 0.5.
  Advance(kBlock * 2);
  EXPECT_NEAR(Heard(), full, 1e-6);

  // Out, then back in to volume 1.
  ctrl_.FadeOutVoice(8, 0);
  // A fade takes a second of frames; the extra block makes sure that its end has been mixed and
  // heard.
  Advance(44100 + kBlock);
  EXPECT_EQ(Heard(), 0.0f);
  // Fading out only brings the level to 0. The voice goes on playing unheard, which is why the
  // fade-in below needs no new PlayVoice.
  EXPECT_TRUE(ctrl_.IsVoicePlaying(8, 0));
  ctrl_.FadeInVoice(8, 0);
  Advance(44100 + kBlock);
  EXPECT_NEAR(Heard(), full, 1e-6);

  // A fade-in from a volume of 0 also ends at volume 1.
  ctrl_.SetVoiceVolume(8, 0, 0);
  // The volume ramps down as well, so the silence is checked a block later.
  Advance(kBlock);
  EXPECT_EQ(Heard(), 0.0f);
  ctrl_.FadeInVoice(8, 0);
  Advance(22050);
  // Half of the fade gives half the level. A block of fade is worth 256 / 44100 of 0.5, about
  // 0.003, so the tolerance is wider here than at the settled levels.
  EXPECT_NEAR(Heard(), full * 0.5f, 0.01f);
  Advance(22050 + kBlock);
  EXPECT_NEAR(Heard(), full, 1e-6);
  EXPECT_FLOAT_EQ(ctrl_.GetBankVoices(8)[0]->GetVolume(), 1.0f);

  // A volume cancels a running fade; index -1 changes nothing.
  ctrl_.FadeOutVoice(8, 0);
  // A quarter of the way into the fade, so there is a running fade left to cancel.
  Advance(11025);
  // 127 is volume 1. Had the fade gone on, the level below would be short of full.
  ctrl_.SetVoiceVolume(8, 0, 127);
  // Volume 0 makes the call telling: if index -1 reached any voice that sounds, the level below
  // would drop.
  ctrl_.SetVoiceVolume(8, -1, 0);
  Advance(kBlock * 2);
  EXPECT_NEAR(Heard(), full, 1e-6);
  // Gains are on the same scale, so 63.5 / 127 = 0.5. Gain multiplies the volume, which is still
  // 1.
  ctrl_.SetVoiceGain(8, 0, 63.5f);
  Advance(kBlock * 2);
  EXPECT_NEAR(Heard(), full * 0.5f, 1e-6);
}

TEST_F(CtrlTest, MusicFadeSparesVoiceNine) {
  std::vector<int16_t> values(10, 1000);
  // Its own value lets voice 9 be told from the rest: all ten sum to 16000, and 7000 is left when
  // only voice 9 sounds.
  values[9] = 7000;
  WriteBank("music.t8p", values);
  Boot();
  ASSERT_TRUE(ctrl_.ReplaceBank2("/snd/music.t8p"));
  // Starting index 0 starts all ten, so voice 9 is running when the fade begins.
  ASSERT_TRUE(ctrl_.PlayVoice(2, 0, true));
  Advance(kBlock);
  ctrl_.FadeOutBank2Voices();
  Advance(44100 + 2 * kBlock);
  EXPECT_NEAR(Heard(), 7000.0f / 32767.0f, 1e-6);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(ctrl_.IsVoicePlaying(2, i)) << i;
  // The general fade has no exception for voice 9, so it ends in silence.
  ctrl_.FadeOutAll();
  Advance(44100 + 2 * kBlock);
  EXPECT_EQ(Heard(), 0.0f);
}

TEST_F(CtrlTest, EffectTrackSelection) {
  WriteBank("music.t8p", std::vector<int16_t>(13, 1000));
  Boot();
  ASSERT_TRUE(ctrl_.ReplaceBank2("/snd/music.t8p"));
  // Effect n solos voice n - 1, so 2 gives voice 1 and 13 gives voice 12. Effect 0 and negative
  // ones fall to voice 0, while 14 points past the 13 voices and leaves every gain at 0.
  struct Row {
    int effect;
    int solo;  // -1: none
  } rows[] = {{0, 0}, {1, 0}, {2, 1}, {13, 12}, {14, -1}, {-5, 0}};
  auto voices = ctrl_.GetBankVoices(2);
  for (const Row &row : rows) {
    ctrl_.SelectEffectTrack(row.effect);
    for (int i = 0; i < 13; ++i)
      EXPECT_EQ(voices[i]->GetGain(), i == row.solo ? 1.0f : 0.0f) << row.effect << " " << i;
  }
  // Takes the voice index itself, without the shift by one that SelectEffectTrack has: 4 solos
  // voice 4.
  ctrl_.SoloBank2Voice(4);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(voices[i]->GetGain(), i == 4 ? 1.0f : 0.0f) << i;
}

TEST_F(CtrlTest, LevelsOfSystemAndMusicVoices) {
  // 115 slots, so that index 114, looked at below, is the last one in the bank.
  std::vector<int16_t> system(115, 1000);
  WriteBank("data/sound/sys_sd.q7w", system, 0.5f);
  WriteBank("music.t8p", {1000, 1000});
  Boot();
  auto voices = ctrl_.GetBankVoices(3);
  ASSERT_EQ(voices.size(), 115u);
  EXPECT_EQ(voices[114]->GetGain(), 1.0f);  // gain 127 on load
  // The slots' front volume of 0.5 gives 63.5 on the 0..127 scale, cut to 63.
  EXPECT_EQ(ctrl_.GetSystemVoiceLevel(7), 63);
  // Takes the gain away first, so the full gain found afterwards can only come from
  // SetSystemVoiceFullGain.
  ctrl_.SetVoiceGain(3, 114, 0);
  ctrl_.SetSystemVoiceFullGain();
  EXPECT_EQ(voices[114]->GetGain(), 1.0f);

  ASSERT_TRUE(ctrl_.ReplaceBank2("/snd/music.t8p"));
  // Replaces all channel volumes of each voice, not just the front one.
  ctrl_.SetBank2ChannelVolumes(64);
  for (const auto &voice : ctrl_.GetBankVoices(2))
    for (float v : voice->GetChannelVolumes()) EXPECT_FLOAT_EQ(v, 64.0f / 127.0f);
  ctrl_.SetMasterVolume(127);
  EXPECT_FLOAT_EQ(ctrl_.GetSoundManager().GetMasterVolume(), 1.0f);
}

TEST_F(CtrlTest, DefaultBanksReloadThreeSixAndEightOnly) {
  std::map<int, std::string> files = {
      {0, "sys_sd_credit.q7w"}, {1, "sys_sd_sram.q7w"},     {3, "sys_sd.q7w"},
      {4, "sys_sd_shotfx.q7w"}, {6, "ver5/title.t8p"},       {7, "ver5/slam.t8p"},
      {8, "ver5/bgm_00.t8p"},   {9, "ver5/general_sampler.t8p"}, {10, "ver5/se_01_short.t8p"},
      {11, "ver5/se_02_in.t8p"}, {12, "ver5/se_03_out.t8p"}, {13, "ver5/virtical_shot.t8p"}};
  for (const auto &[bank, file] : files) WriteBank("data/sound/" + file, {1000});
  Boot();
  // After Boot has loaded one slot per bank, each file is rewritten with two, so a bank's size
  // tells whether it was read again.
  for (const auto &[bank, file] : files) {
    EXPECT_EQ(ctrl_.GetBankVoices(bank).size(), 1u) << bank;
    WriteBank("data/sound/" + file, {1000, 1000});
  }
  ctrl_.LoadDefaultBanks(nullptr, 0, true);
  for (const auto &[bank, file] : files) {
    bool reloaded = bank == 3 || bank == 6 || bank == 8;
    EXPECT_EQ(ctrl_.GetBankVoices(bank).size(), reloaded ? 2u : 1u) << bank;
  }
}

// Put back after every play, the default banks are decoded once while
// their files stay as they are: fresh voices of the same sounds, with the
// slots' settings, and the playing old ones stopped.
TEST_F(CtrlTest, DefaultBanksPutBackUnchangedAreFreshVoicesOfTheSoundsDecodedBefore) {
  WriteBank("data/sound/sys_sd.q7w", {1000, 2000}, 0.5f);
  Boot();
  ASSERT_TRUE(ctrl_.PlayVoice(3, 1, true));
  Advance(2 * kBlock);
  // Tee 1 gets the voice before its channel volumes are applied, so the slot's 0.5 does not show
  // here; it is checked through GetChannelVolumes below.
  const float heardBefore = Heard();
  ASSERT_NE(heardBefore, 0.0f);
  // This copy keeps the old voices alive. Were they freed, a new voice could get the same address
  // and the comparison below would mean nothing.
  const auto before = ctrl_.GetBankVoices(3);
  ctrl_.LoadDefaultBanks(nullptr, 0, false);
  const auto after = ctrl_.GetBankVoices(3);
  ASSERT_EQ(after.size(), 2u);
  for (size_t slot = 0; slot < after.size(); ++slot) {
    EXPECT_NE(after[slot], before[slot]) << slot;
    // The same source object, not just equal samples, shows that the file was not decoded again.
    EXPECT_EQ(after[slot]->GetSource(), before[slot]->GetSource()) << slot;
    EXPECT_FLOAT_EQ(after[slot]->GetChannelVolumes()[0], 0.5f) << slot;
  }
  // Two different voices: the old one, held by the copy, has been stopped, and the fresh one now
  // at its index has not been started.
  EXPECT_FALSE(before[1]->IsPlaying());
  EXPECT_FALSE(ctrl_.IsVoicePlaying(3, 1));
  ASSERT_TRUE(ctrl_.PlayVoice(3, 1, true));
  Advance(2 * kBlock);
  EXPECT_FLOAT_EQ(Heard(), heardBefore);

  // A file that is gone leaves the bank empty, as a load does.
  ASSERT_EQ(unlink(HostPath("data/sound/sys_sd.q7w").c_str()), 0);
  // The sounds decoded earlier must not stand in for a file that no longer exists.
  ctrl_.LoadDefaultBanks(nullptr, 0, false);
  EXPECT_TRUE(ctrl_.GetBankVoices(3).empty());
}

TEST_F(CtrlTest, LoadingOverAPlayingBankStopsItsVoices) {
  WriteBank("a.t8p", {1000});
  WriteBank("b.t8p", {3000, 3000});
  Boot();
  ASSERT_TRUE(ctrl_.LoadBank(11, "/snd/a.t8p", 0));
  ASSERT_TRUE(ctrl_.PlayVoice(11, 0, true));
  Advance(kBlock);
  // Weak, so that the test itself does not keep the voice alive and can see when it is freed.
  std::weak_ptr<CVoice> old = ctrl_.GetBankVoices(11)[0];
  ASSERT_TRUE(ctrl_.LoadBank(11, "/snd/b.t8p", 0));
  // lock() has to give a voice here: it is out of the bank but must live on until its stop ramp
  // has been mixed.
  EXPECT_FALSE(old.lock()->IsPlaying());
  EXPECT_FALSE(ctrl_.IsVoicePlaying(11, 0));
  EXPECT_EQ(ctrl_.GetBankVoices(11).size(), 2u);
  // One block for the ramp, one more in which the mixer drops the voice.
  Advance(2 * kBlock);
  EXPECT_EQ(Heard(), 0.0f);
  ctrl_.UpdateSound();
  EXPECT_TRUE(old.expired());  // its stop ramp is over: freed

  // A file that does not load leaves the bank empty.
  EXPECT_FALSE(ctrl_.LoadBank(11, "/snd/none.t8p", 0));
  EXPECT_TRUE(ctrl_.GetBankVoices(11).empty());
  // The file is the one that loaded above, so it is the bank number that is refused.
  EXPECT_FALSE(ctrl_.LoadBank(16, "/snd/a.t8p", 0));
}

TEST_F(CtrlTest, MusicPreviews) {
  WriteBank("preview_17_2.t8v", {8000});
  Boot();
  // No preview source has been set yet, which is reported just like a music the source does not
  // know.
  ctrl_.PlayMusicPreview(17, 2, true);
  EXPECT_TRUE(WaitLogged("no preview for music 17 difficulty 2"));

  struct Preview {
    std::string path;
    int volume;
  };
  // The second entry names a file that does not exist, to tell a preview that fails to load from
  // one that is not in the table.
  std::map<std::pair<int, int>, Preview> table = {{{17, 2}, {"/snd/preview_17_2.t8v", 100}},
                                                  {{18, 0}, {"/snd/gone.t8v", 127}}};
  // The lambda refers to table, a local that ctrl_ outlives, so no preview may be asked for after
  // the test body ends.
  ctrl_.SetPreviewSource([&](int music, int difficulty, std::string *path, int *volume) {
    auto it = table.find({music, difficulty});
    if (it == table.end()) return false;
    *path = it->second.path;
    *volume = it->second.volume;
    return true;
  });
  ctrl_.PlayMusicPreview(17, 2, true);
  Advance(kBlock);
  EXPECT_TRUE(ctrl_.IsVoicePlaying(5, 0));
  // The volume from the source is applied as the voice's gain, 100 / 127 or about 0.79.
  EXPECT_FLOAT_EQ(ctrl_.GetBankVoices(5)[0]->GetGain(), 100.0f / 127.0f);

  ctrl_.PlayMusicPreview(18, 0, true);
  // The earlier preview is stopped even though the new one fails to load.
  EXPECT_FALSE(ctrl_.IsVoicePlaying(5, 0));
  EXPECT_TRUE(WaitLogged("ファイルがない: /snd/gone.t8v"));
  EXPECT_TRUE(WaitLogged("preview /snd/gone.t8v of music 18 did not load"));
  ctrl_.PlayMusicPreview(19, 0, true);
  EXPECT_TRUE(WaitLogged("no preview for music 19 difficulty 0"));
}

// Sines through bank 6 under the bank filter: the level at the cut-off and
// an octave above it, and amount 0 leaving the samples as they were.
class BankFilterTest : public CtrlTest {
 protected:
  // Peak of tee 1 over the last quarter second of a second of the voice
  // at hz under the amount, in dB against the unfiltered sine.
  double LevelDb(double hz, float amount, int bank = 6) {
    ctrl_.StopAll();  // no stop ramp of an earlier tone in what is measured
    Advance(2 * kBlock);
    // Two seconds of tone, of which one is played, so the voice does not end within the
    // measurement.
    std::vector<FixtureSlot> slots = {PcmSlot(Sine(2 * 44100, 1, hz, 44100, 8192.0), 1)};
    WriteFile("tone.t8p", BankFile(slots));
    EXPECT_TRUE(ctrl_.LoadBank(bank, "/snd/tone.t8p", 0));
    ctrl_.SetBankFilter(bank, amount);
    EXPECT_TRUE(ctrl_.PlayVoice(bank, 0, false));
    {
      // The inner scope gives the lock back before Advance; the guard further down locks the same
      // mutex again from this thread, which a std::mutex does not allow while it is held.
      std::lock_guard<std::mutex> guard(tee_.lock);
      // From here frames are counted from the voice's start, so the last 11025 of 44100 lie well
      // past the start ramp and the filter's settling.
      tee_.samples.clear();
    }
    Advance(44100);
    std::lock_guard<std::mutex> guard(tee_.lock);
    double peak = tee_.Peak(tee_.Frames() - 11025);
    // 0 dB is the sine's own peak, 8192 / 32767; half of that would be about -6 dB.
    return 20.0 * std::log10(peak / (8192.0 / 32767.0));
  }
};

TEST_F(BankFilterTest, CutOffAndSlopeOfTheSweep) {
  Boot();
  // At the cut-off the level stays within 1 dB and an octave above it has dropped by at least 30.
  // Amount 1 has no octave row, since twice 16000 Hz lies above half the sample rate. The floor of
  // -200 still fails on total silence, whose level is minus infinity.
  struct Row {
    float amount;
    double hz, lowDb, highDb;
  } rows[] = {
      {1, BankFilterCutoff(1), -1, 1},          {1, 1000, -0.5, 0.5},
      {64, BankFilterCutoff(64), -1, 1},        {64, 2 * BankFilterCutoff(64), -200, -30},
      {127, BankFilterCutoff(127), -1, 1},      {127, 2 * BankFilterCutoff(127), -200, -30},
      {127.9f, 2 * BankFilterCutoff(127), -200, -30},  // truncated
      {500, 2 * BankFilterCutoff(127), -200, -30},     // clamped
      {0, 5000, -0.01, 0.01},                   {-3, 5000, -0.01, 0.01},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.amount << " at " << row.hz << " Hz");
    double db = LevelDb(row.hz, row.amount);
    EXPECT_GE(db, row.lowDb);
    EXPECT_LE(db, row.highDb);
  }
  // Pins both ends of the sweep, since the rows above take their frequencies from BankFilterCutoff
  // itself and would follow it if it moved.
  EXPECT_NEAR(BankFilterCutoff(1), 16000.0f, 0.01f);
  EXPECT_NEAR(BankFilterCutoff(127), 80.0f, 0.01f);
}

TEST_F(BankFilterTest, AmountZeroIsBitExactAndMusicLevelsFollowTheAmount) {
  Boot();
  // Called for the samples it leaves in tee_; the level is not needed.
  LevelDb(3000, 0);
  std::vector<float> plain;
  {
    std::lock_guard<std::mutex> guard(tee_.lock);
    // A copy, because the next LevelDb clears the tee.
    plain = tee_.samples;
  }
  // Filters strongly in between, so that anything left over from the filter would show in the next
  // run at amount 0.
  LevelDb(3000, 90);
  LevelDb(3000, 0);  // from filtered back to bypassed
  {
    std::lock_guard<std::mutex> guard(tee_.lock);
    // Exact equality of every sample, including those of the start ramp.
    EXPECT_EQ(tee_.samples, plain);
  }
  // Bank 2 also gets a level factor: 1 below 4, then 0.8 down to 0.57.
  struct Row {
    float amount;
    double factor;
  } rows[] = {{3, 1.0}, {4, 0.8}, {127, 0.57}};
  for (const Row &row : rows) {
    // Both banks get the same filter, so the difference cancels it and leaves bank 2's factor
    // alone: 0.8 is about -1.94 dB and 0.57 about -4.88 dB.
    double db = LevelDb(200, row.amount, 2) - LevelDb(200, row.amount, 6);
    EXPECT_NEAR(db, 20.0 * std::log10(row.factor), 0.05) << row.amount;
  }
}

// Every operation called the way the game's scenes call it, through the
// one sound control made on first use.
class CtrlCallPatternTest : public SoundTest {
 protected:
  void TearDown() override {
    // The shared control lives on after the test, so it has to be shut down by hand for the next
    // one to start afresh.
    CtrlSound::Get().Shutdown();
    SoundTest::TearDown();
  }
};

TEST_F(CtrlCallPatternTest, TheGamesCalls) {
  CtrlSound &sound = CtrlSound::Get();
  EXPECT_EQ(&sound, &CtrlSound::Get());
  SoundSettings settings;
  settings.backend = "null";
  settings.nullClock = "manual";
  ASSERT_TRUE(sound.Boot(settings));
  // 115 slots again, so that the high indices used below exist; each lasts a tenth of a second.
  WriteFile("sys.q7w", BankFile(std::vector<FixtureSlot>(
                           115, PcmSlot(std::vector<int16_t>(4410, 1000), 1))));
  WriteFile("music.t8p", BankFile({PcmSlot(std::vector<int16_t>(44100, 1000), 1)}));
  ASSERT_TRUE(sound.LoadBank(3, "/snd/sys.q7w", 0));

  // Credits, the countdown and the entry flow's system sounds.
  EXPECT_TRUE(sound.PlayVoice(3, 85, false));
  // Bank 0 has no file in this test, so the call reports false and does nothing.
  EXPECT_FALSE(sound.PlayVoice(0, 0, false));
  bool stopped = sound.StopVoice(3, 85);
  EXPECT_TRUE(stopped);
  sound.PlayVoice(3, 97, true);
  AdvanceFrames(sound.GetSoundManager(), 256);
  EXPECT_TRUE(sound.IsVoicePlaying(3, 97));
  // These slots keep the default channel volumes and read as 127, where 0.5 reads as 63 in the
  // test of levels.
  EXPECT_EQ(sound.GetSystemVoiceLevel(2), 127);
  sound.SetSystemVoiceFullGain();
  sound.FadeOutBank(3);
  sound.FadeOutAll();
  sound.LoadDefaultBanks(nullptr, 0, true);  // no default files here: banks 3, 6, 8 empty
  EXPECT_TRUE(sound.GetBankVoices(3).empty());

  // Music select and previews.
  sound.StopBank(5);
  // Without a preview source bank 5 stays empty, so the two calls after it show that settings for
  // a missing voice are harmless.
  sound.PlayMusicPreview(100, 3, true);
  sound.SetVoiceVolume(5, 0, 1.0f);
  sound.SetVoiceGain(5, 0, 127);
  sound.FadeInVoice(8, 0);

  // The play: bank 2, its effects and the laser filter.
  EXPECT_TRUE(sound.IsBank2Ready());
  EXPECT_TRUE(sound.ReplaceBank2("/snd/music.t8p"));
  sound.SetBank2ChannelVolumes(127);
  EXPECT_TRUE(sound.PlayVoice(2, 0, false));
  AdvanceFrames(sound.GetSoundManager(), 4410);
  // 28 is the lead alone, so a larger value shows that the voice itself has moved; 4410 frames are
  // 100 ms.
  EXPECT_GT(sound.GetVoicePositionMs(2, 0), 28u);
  sound.SoloBank2Voice(0);
  sound.SelectEffectTrack(1);
  sound.SetBankFilter(2, 64.5f);
  CEffectedAudioGenerator generator;
  // Finalized with no sounds given to it, and used with empty timelines: a load without any
  // effects has to succeed too.
  generator.Finalize();
  EXPECT_TRUE(sound.LoadBank2Effected("/snd/music.t8p", generator, EffectTimelines()));
  // The file has a single slot, so voice 7 does not exist and the call must pass without effect.
  sound.FadeOutVoice(2, 7);
  sound.FadeOutBank2Voices();
  sound.StopAll();
  sound.ReleaseBank2();
  sound.UpdateSound();
  sound.SetMasterVolume(100);
  EXPECT_NE(CheckAudioDriverVersion(), 0);

  // Generated music.
  std::vector<float> track(64, 0.0f), phrase(64, 0.5f);
  // The length is in bytes, not samples: 64 floats are 256.
  MixWithEdgeRamps(track.data(), phrase.data(), 64 * sizeof(float), 1.0f, 1.0f);
  auto eq = CreateParamEqEffect();
  // Centre 80 and gain -15 are the lowest values the equaliser accepts, so this also checks that
  // the bounds are inclusive.
  EXPECT_TRUE(CheckEffectResult(eq->SetAllParameters({80, 12, -15}), "wave-processor", 1));
  // 256 bytes are 32 stereo frames, a multiple of 8 as Process requires.
  EXPECT_TRUE(CheckEffectResult(eq->Process(track.data(), 64 * sizeof(float)), "wave-processor", 2));
  auto compressor = CreateCompressorEffect();
  CompressorParameters p;
  EXPECT_TRUE(CheckEffectResult(compressor->GetAllParameters(&p), "wave-processor", 3));
}

}  // namespace
}  // namespace sound_test
