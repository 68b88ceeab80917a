// The card unit's key pad and card texts. The pad reports its twelve keys
// as bits of one 16-bit word, in the order of the pad's wiring rather than
// of the digits.
#include <algorithm>
#include <cstring>

#include "device-card-unit.h"

namespace {

const uint16_t kKeyBits[kCardKeyCount] = {0x0100, 0x0200, 0x2000, 0x0002, 0x0400, 0x4000,
                                          0x0004, 0x0800, 0x8000, 0x0008, 0x1000, 0x0001};

int32_t KeyIndex(int32_t key) {
  if (key < 0) return 0;
  return key < kCardKeyCount ? key : kCardKeyCount - 1;
}

}  // namespace

void CCardUnitDevice::ApplyKeyWord(uint16_t key_word) {
  for (int32_t key = 0; key < kCardKeyCount; ++key) {
    bool down = (key_word & kKeyBits[key]) != 0;
    key_pressed_[key] = down && !key_[key];
    key_[key] = down;
  }
}

bool CCardUnitDevice::IsKeyHeld(int32_t key) const { return key_[KeyIndex(key)]; }

bool CCardUnitDevice::IsKeyPressed(int32_t key) const { return key_pressed_[KeyIndex(key)]; }

bool CCardUnitDevice::CopyCardUid(char *text, size_t size) const {
  if (!card_read_ || !text || size == 0) return false;
  size_t length = std::min(std::strlen(uid_text_), size - 1);
  std::memcpy(text, uid_text_, length);
  text[length] = '\0';
  return true;
}

bool CCardUnitDevice::CopyCardCode(char text[kCardTextSize]) const {
  if (!card_read_ || !text) return false;
  std::memcpy(text, code_text_, kCardTextSize);
  return true;
}
