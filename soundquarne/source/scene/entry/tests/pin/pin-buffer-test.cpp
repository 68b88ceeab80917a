// The PIN entry: what each key adds, the sound it plays, and the
// confirmation stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry-pin-buffer.h"
#include "volume/recording-sound.h"

namespace {

// Drives a PinInputBuffer key by key and compares its digits, its stage and the voices it played.
// The buffer starts closed: a first Commit opens it, Press then fills up to four digits, and a
// second Commit moves on to the confirmation. The sounds go to a recorder shared through
// PlayedVoices, so a test needs a RecordingSound alive before it presses a key.
constexpr int32_t kDoubleZero = 10, kNoKey = 12;
constexpr int32_t kDigitSound = 4, kFullSound = 5;

std::vector<int32_t> Voices() {
  std::vector<int32_t> voices;
  for (const ui_test::PlayedVoice &voice : ui_test::PlayedVoices()) {
    EXPECT_EQ(voice.bank, 3);
    EXPECT_FALSE(voice.loop);
    voices.push_back(voice.voice);
  }
  return voices;
}

// The Commit on the empty buffer opens it; without it the presses would be ignored, as the closed
// entry's test shows.
PinInputBuffer OpenEntry(const std::vector<int32_t> &keys) {
  PinInputBuffer pin;
  pin.Commit();
  for (int32_t key : keys) pin.Press(key);
  return pin;
}

// The key that fills the entry plays the full sound in place of the digit sound, and later keys
// are silent: 1, 2, 3, 4, 5 leaves "1234" and four sounds, not five. Double zero adds what fits,
// so after 1, 2, 3 it gives "1230".
TEST(PinInputBufferTest, KeysOnAnOpenEntry) {
  const struct {
    const char *what;
    std::vector<int32_t> keys;
    const char *digits;
    std::vector<int32_t> sounds;
  } cases[] = {
      {"a digit on an empty entry", {7}, "7", {kDigitSound}},
      {"double zero with three digits adds one zero, full",
       {1, 2, 3, kDoubleZero},
       "1230",
       {kDigitSound, kDigitSound, kDigitSound, kFullSound}},
      {"double zero on an empty entry", {kDoubleZero}, "00", {kDigitSound}},
      {"no key: nothing, no sound", {kNoKey}, "", {}},
      {"the blank key sounds but adds nothing", {11}, "", {kDigitSound}},
      {"a full entry ignores keys", {1, 2, 3, 4, 5}, "1234", {kDigitSound, kDigitSound, kDigitSound, kFullSound}},
  };
  for (const auto &c : cases) {
    // Made before OpenEntry, which already plays the keys' sounds, and once per case, as the
    // expected list holds that case's sounds alone.
    ui_test::RecordingSound sound;
    PinInputBuffer pin = OpenEntry(c.keys);
    EXPECT_STREQ(pin.GetDigits(), c.digits) << c.what;
    EXPECT_EQ(pin.GetLength(), static_cast<int32_t>(std::string(c.digits).size())) << c.what;
    EXPECT_EQ(Voices(), c.sounds) << c.what;
  }
}

TEST(PinInputBufferTest, AClosedEntryTakesNothingAndIsSilent) {
  ui_test::RecordingSound sound;
  PinInputBuffer pin;
  pin.Press(5);
  EXPECT_STREQ(pin.GetDigits(), "");
  EXPECT_TRUE(Voices().empty());
}

TEST(PinInputBufferTest, CommitKeepsTheEntryForTheConfirmation) {
  ui_test::RecordingSound sound;
  PinInputBuffer pin;
  pin.Commit();
  EXPECT_FALSE(pin.IsConfirmStage()) << "an empty entry committed";
  for (int32_t key : {4, 8, 1, 5}) pin.Press(key);
  EXPECT_FALSE(pin.IsAllSameDigit());
  pin.Commit();
  EXPECT_TRUE(pin.IsConfirmStage());
  // The opening Commit counts too: one for it and one for 4815.
  EXPECT_EQ(pin.GetCommitCount(), 2);
  EXPECT_EQ(pin.GetLength(), 0);
  for (int32_t key : {4, 8, 1, 5}) pin.Press(key);
  EXPECT_TRUE(pin.IsConfirmMatch());
  pin.Clear();
  EXPECT_FALSE(pin.IsOpen());
  EXPECT_FALSE(pin.IsConfirmStage());
}

TEST(PinInputBufferTest, FourEqualDigitsAndShortEntriesCountAsAllSame) {
  ui_test::RecordingSound sound;
  EXPECT_TRUE(OpenEntry({3, 3, 3, 3}).IsAllSameDigit());
  // Too short counts as all the same even though 1, 2 and 3 differ, so a true result does not
  // prove four equal digits.
  EXPECT_TRUE(OpenEntry({1, 2, 3}).IsAllSameDigit());
  EXPECT_FALSE(OpenEntry({3, 3, 3, 4}).IsAllSameDigit());
}

}  // namespace
