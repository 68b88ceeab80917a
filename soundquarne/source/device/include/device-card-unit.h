// The card unit: the IC card reader and its twelve-key pad (0 to 9 the
// digits, 10 the key "00", 11 the blank key). Its reader is never enabled
// in this system, so it keeps the base device's slots: no card is read and
// no key goes down unless its key word is applied.
#ifndef DEVICE_CARD_UNIT_H
#define DEVICE_CARD_UNIT_H

#include <cstddef>
#include <cstdint>

#include "device-base.h"

enum { kCardKeyCount = 12, kCardTextSize = 17 };

class CCardUnitDevice : public CIODeviceBase {
 public:
  // Takes the pad's 16-bit key word (byte 18 of the reader's status
  // record) as this frame's keys and derives the press edges from the last
  // frame's keys.
  void ApplyKeyWord(uint16_t key_word);
  // Keys above 11 read key 11.
  bool IsKeyHeld(int32_t key) const;
  bool IsKeyPressed(int32_t key) const;
  // Copy the UID (16 hexadecimal characters) or the card-ID code into
  // text and answer true while a card is read; else false, text untouched.
  bool CopyCardUid(char *text, size_t size) const;
  bool CopyCardCode(char text[kCardTextSize]) const;
  // 1 any card but FeliCa, 2 FeliCa.
  int32_t GetCardType() const { return card_type_; }
  bool IsCardRead() const { return card_read_; }
  bool IsUnsupported() const { return unsupported_; }

 private:
  bool card_read_ = false;
  bool unsupported_ = false;
  int32_t card_type_ = 1;
  char uid_text_[kCardTextSize] = {};
  char code_text_[kCardTextSize] = {};
  bool key_[kCardKeyCount] = {};
  bool key_pressed_[kCardKeyCount] = {};
};

#endif
