// The PIN entry. Key 10 of the keypad is the double-zero key; in the
// automatic input mode a digit is typed by itself every 1 to 64 frames, so
// that an unattended run gets through a PIN prompt.
#include <cstring>

#include "app-numbers.h"
#include "device-input.h"
#include "entry-component.h"
#include "entry-pin-buffer.h"

namespace {

constexpr int32_t kDoubleZeroKey = 10;
constexpr int32_t kNoPinKey = 12;
constexpr int32_t kDigitSound = 4, kFullSound = 5;

int32_t g_autoFrames = 0;
int32_t g_autoLimit = 10;

int32_t FirstPressedKey() {
  // The lowest key wins when several are pressed in one frame, and the double-zero key comes last.
  for (int32_t key = 0; key <= kDoubleZeroKey; ++key)
    if (IsKeyPressed(key)) return key;
  return kNoPinKey;
}

}  // namespace

void PinInputBuffer::Clear() {
  open_ = false;
  length_ = 0;
  commitCount_ = 0;
  std::memset(digits_, 0, sizeof digits_);
  std::memset(confirm_, 0, sizeof confirm_);
}

void PinInputBuffer::Commit() {
  // The first entry is kept for IsConfirmMatch() before the digits are wiped for the second one.
  std::memcpy(confirm_, digits_, sizeof confirm_);
  ++commitCount_;
  open_ = true;
  length_ = 0;
  std::memset(digits_, 0, sizeof digits_);
}

void PinInputBuffer::Append(char digit) {
  // A full buffer ignores further digits, so the double-zero key after three digits adds just one
  // zero.
  if (length_ >= kPinDigits) return;
  digits_[length_++] = digit;
  digits_[length_] = '\0';
}

void PinInputBuffer::Update() {
  if (!open_ || length_ >= kPinDigits) return;
  int32_t key = FirstPressedKey();
  if (GetInputAuxValue()) {
    if (g_autoFrames >= g_autoLimit) {
      g_autoFrames = 0;
      // The automatic digit equals its position, so an empty buffer becomes 0123, which also
      // passes IsAllSameDigit(). It replaces a key pressed in the same frame.
      key = length_;
      g_autoLimit = RandomRange(1, 64);
    }
    ++g_autoFrames;
  }
  Press(key);
}

void PinInputBuffer::Press(int32_t key) {
  if (!open_ || length_ >= kPinDigits || key == kNoPinKey) return;
  if (key == kDoubleZeroKey) {
    Append('0');
    Append('0');
  } else if (key >= 0 && key <= 9) {
    Append(static_cast<char>('0' + key));
  }
  // The length is read after appending, so the digit that fills the buffer gets the other sound.
  CardEntryComponent::PlaySystemSound(length_ == kPinDigits ? kFullSound : kDigitSound);
}

bool PinInputBuffer::IsAllSameDigit() const {
  // An incomplete PIN counts as all the same, so a caller that refuses on true refuses it too.
  if (length_ != kPinDigits) return true;
  return digits_[1] == digits_[0] && digits_[2] == digits_[0] && digits_[3] == digits_[0];
}

bool PinInputBuffer::IsConfirmMatch() const { return std::memcmp(digits_, confirm_, kPinDigits) == 0; }
