// The written banks and tracks read through the real sound library.
#include <cmath>
#include <cstring>

#include "content-fixture.h"
#include "synth.h"
#include "tlsound-bank.h"
#include "tlsound-ctrl.h"
#include "tlsound-test-clock.h"
#include "tlsound-voice.h"

namespace content_test {
namespace {

using namespace TLSoundLib2017;

// Loads the built banks and tracks through the sound library by their mounted "/data" paths and
// compares lengths, channels and levels with fixed figures or with the content descriptions. Slot
// codings and volumes are checked on the raw table instead, read from the host file. The playback
// tests boot the control on a null backend with a manual clock, so sound moves on only when a test
// advances it. Samples are interleaved stereo: frame i is at 2 * i and 2 * i + 1.
const int16_t *samples(const std::shared_ptr<CVoice> &voice) { return voice->GetSource()->Samples16(); }
uint32_t frames(const std::shared_ptr<CVoice> &voice) { return voice->GetSource()->Frames(); }

std::vector<std::shared_ptr<CVoice>> bank(int number) {
  return LoadSoundFileVoices(DefaultBankPath(number), 0);
}

// Folder and file share the stem: stem "abc" with suffix "_pre" gives /data/music/abc/abc_pre.t8v.
std::string track_file(const synth::TrackDesc &track, const char *suffix) {
  return "/data/music/" + synth::TrackStem(track) + "/" + synth::TrackStem(track) + suffix + ".t8v";
}

// Both channels are pooled, so the mean is over 2 * count samples. The range is given in frames;
// count must be above zero and the range must lie inside the sound.
double rms(const int16_t *s, uint32_t from, uint32_t count) {
  double sum = 0;
  for (uint32_t i = from; i < from + count; ++i) sum += (double)s[2 * i] * s[2 * i] + (double)s[2 * i + 1] * s[2 * i + 1];
  return std::sqrt(sum / (2.0 * count));
}

class LibraryTest : public ContentTest {
 protected:
  // The base goes first, as it boots the core. content_ then holds the descriptions the loaded
  // sounds are measured against.
  void SetUp() override {
    ContentTest::SetUp();
    std::string error;
    ASSERT_TRUE(synth::LoadContent(KZM_CONTENT_SOUND, &content_, &error)) << error;
  }
  synth::Content content_;
};

// The slot table as written, read from the host file.
std::vector<BankSlot> slot_table(int number) {
  std::vector<uint8_t> bytes;
  // The + 5 skips "/data", the mount point, so that the rest can follow the host folder.
  EXPECT_TRUE(sndpack::ReadHostFile(std::string(KZM_CONTENT_DATA) + (DefaultBankPath(number) + 5), &bytes));
  std::vector<BankSlot> slots;
  // The slot count is 16 bits, low byte first: 0xd2 0x00 is 210. A file shorter than the header
  // counts as no slots.
  uint32_t count = bytes.size() >= kBankHeaderBytes ? bytes[6] | (uint32_t)bytes[7] << 8 : 0;
  // A table cut short ends the loop at the last whole record, so the caller sees too few slots and
  // nothing is read past the end.
  for (uint32_t i = 0; i < count && kBankHeaderBytes + (i + 1) * kBankSlotBytes <= bytes.size(); ++i) {
    slots.emplace_back();
    DecodeBankSlot(bytes.data() + kBankHeaderBytes + i * kBankSlotBytes, &slots.back());
  }
  return slots;
}

TEST_F(LibraryTest, EveryDefaultBankHasItsSlots) {
  struct Row {
    int bank;
    size_t slots;
    int channels;  // 0: any
  } rows[] = {{0, 3, 0}, {1, 11, 0}, {3, 210, 1}, {4, 16, 0}, {6, 3, 2}, {7, 8, 0}, {8, 11, 2},
              {9, 4, 0}, {10, 4, 0}, {11, 4, 0}, {12, 4, 0}, {13, 4, 0}, {14, 6, 0}, {15, 4, 0}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.bank);
    std::vector<BankSlot> slots = slot_table(row.bank);
    ASSERT_EQ(slots.size(), row.slots);
    for (size_t i = 0; i < slots.size(); ++i) {
      SCOPED_TRACE(i);
      const BankSlot &s = slots[i];
      ASSERT_NE(s.coding, kBankCodingEmpty);
      if (row.channels) {
        EXPECT_EQ(s.channels, row.channels);
      }
      // Coding follows length: up to 88200 frames, two seconds, stays PCM, and 88201 is already
      // Vorbis.
      EXPECT_EQ(s.coding, s.frames > 2 * 44100 ? kBankCodingVorbis : kBankCodingPcm16);
      EXPECT_EQ(s.volumes[0], 1.0f);
      EXPECT_EQ(s.volumes[1], 1.0f);
      EXPECT_EQ(s.volumes[2], 1.0f);
    }
  }
}

TEST_F(LibraryTest, SystemVoicesAnswerFullLevel) {
  SoundSettings settings;
  settings.backend = "null";
  settings.nullClock = "manual";
  CtrlSound control;
  ASSERT_TRUE(control.Boot(settings));
  for (int index = 0; index < 210; ++index) ASSERT_EQ(control.GetSystemVoiceLevel(index), 127) << index;
  control.Shutdown();
}

TEST_F(LibraryTest, TestTonesOfBankOne) {
  auto voices = bank(1);
  ASSERT_GE(voices.size(), 11u);
  // The voices used below are checked first, since the helpers dereference them.
  ASSERT_TRUE(voices[1] && voices[2] && voices[9] && voices[10]);
  for (uint32_t i = 0; i < frames(voices[9]); ++i) {
    ASSERT_EQ(samples(voices[9])[2 * i], samples(voices[9])[2 * i + 1]) << i;
    // Opposite phase: a left sample of 1000 needs -1000 on the right, so the two cancel in a mono
    // mix.
    ASSERT_EQ(samples(voices[10])[2 * i], -samples(voices[10])[2 * i + 1]) << i;
  }
  // The scale: odd notes on the left only, even notes on the right only.
  int heard[2][2] = {};
  // heard[v - 1][c] is the peak of voice v on channel c. A channel that should be silent must be
  // exactly 0, so a single stray sample fails the test.
  for (int v : {1, 2})
    for (uint32_t i = 0; i < frames(voices[v]); ++i)
      for (int c = 0; c < 2; ++c) heard[v - 1][c] = std::max(heard[v - 1][c], std::abs((int)samples(voices[v])[2 * i + c]));
  EXPECT_GT(heard[0][0], 0);
  EXPECT_EQ(heard[0][1], 0);
  EXPECT_EQ(heard[1][0], 0);
  EXPECT_GT(heard[1][1], 0);
}

TEST_F(LibraryTest, TitleStemsShareOneLength) {
  auto voices = bank(6);
  ASSERT_EQ(voices.size(), 3u);
  for (const auto &v : voices) ASSERT_TRUE(v);
  EXPECT_EQ(frames(voices[0]), frames(voices[1]));
  EXPECT_EQ(frames(voices[0]), frames(voices[2]));
}

TEST_F(LibraryTest, BackgroundLoopsAreWholeBars) {
  auto voices = bank(8);
  const synth::BankDesc *desc = nullptr;
  for (const auto &b : content_.banks)
    if (b.bank == 8) desc = &b;
  ASSERT_TRUE(desc);
  ASSERT_EQ(voices.size(), desc->slots.size());
  for (const synth::SlotDesc &slot : desc->slots) {
    SCOPED_TRACE(slot.name);
    // Voices are looked up by the slot's own index, not its place in the description; at() throws
    // if that index is out of range.
    ASSERT_TRUE(voices.at(slot.index));
    // Whole bars to the nearest frame.
    double barFrames = synth::BarSeconds(slot.grid) * synth::kRate;
    // Rounding happens once for the loop, not once per bar: 4 bars of 88200.4 frames are 352801.6,
    // so 352802 passes, while four rounded bars, 352800, would not.
    EXPECT_NEAR(frames(voices[slot.index]), slot.grid.bars * barFrames, 0.5);
  }
}

TEST_F(LibraryTest, TrackAndPreviewLengths) {
  for (const synth::TrackDesc &track : content_.tracks) {
    SCOPED_TRACE(track.id);
    auto music = LoadSoundFileVoices(track_file(track, "").c_str(), 0);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(frames(music[0]), (uint32_t)(kTrackSeconds * 44100));
    auto preview = LoadSoundFileVoices(track_file(track, "_pre").c_str(), 0);
    ASSERT_EQ(preview.size(), 1u);
    // The exact length is asserted because the level check below reads up to frame 48510.
    ASSERT_EQ(frames(preview[0]), 15u * 44100);
    // The preview fades in: its first tenth of a second must be quieter than the full second after
    // it.
    EXPECT_LT(rms(samples(preview[0]), 0, 4410), rms(samples(preview[0]), 4410, 44100));
    if (track.effectTrack) {
      auto fx = LoadSoundFileVoices(track_file(track, "_fx").c_str(), 0);
      ASSERT_EQ(fx.size(), 1u);
      EXPECT_EQ(frames(fx[0]), frames(music[0]));
    }
  }
}

// sox's "stats" RMS level in dB of one channel of a recording.
double sox_rms_db(const std::string &file, int channel) {
  std::string out;
  std::string command = "sox '" + file + "' -n remix " + std::to_string(channel) + " stats";
  // sox prints its statistics on stderr, which RunCommand merges into out. The channel number
  // counts from 1.
  EXPECT_EQ(RunCommand(command, &out), 0) << out;
  size_t at = out.find("RMS lev dB");
  // The label is 10 characters long, so the number is parsed right after it. Without the label,
  // -1000 fails any sensible level check.
  return at == std::string::npos ? -1000.0 : std::strtod(out.c_str() + at + 10, nullptr);
}

TEST_F(LibraryTest, TrackPlaysAsBankTwo) {
  std::string recording = scratch_ + "/bank2.wav";
  SoundSettings settings;
  settings.backend = "null";
  settings.nullClock = "manual";
  settings.bufferFrames = 256;
  settings.recordPath = recording;
  CtrlSound control;
  ASSERT_TRUE(control.Boot(settings));
  ASSERT_TRUE(control.ReplaceBank2(track_file(content_.tracks.at(0), "").c_str()));
  ASSERT_TRUE(control.PlayBankVoices(kMusicBank, 0, false));
  uint32_t before = control.GetVoicePositionMs(kMusicBank, 0);
  AdvanceFrames(control.GetSoundManager(), 44100);
  uint32_t after = control.GetVoicePositionMs(kMusicBank, 0);
  // 44100 frames are one second; the margin of 1 allows for positions given in whole milliseconds.
  EXPECT_NEAR((double)after - before, 1000.0, 1.0);
  AdvanceFrames(control.GetSoundManager(), 2 * 44100);
  // Three seconds have played by now. The control is shut down before sox opens the recording, so
  // the file is not measured while still in use.
  control.Shutdown();
  EXPECT_GT(sox_rms_db(recording, 1), -30.0);
  EXPECT_GT(sox_rms_db(recording, 2), -30.0);
}

}  // namespace
}  // namespace content_test
