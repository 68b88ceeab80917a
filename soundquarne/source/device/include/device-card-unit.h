// The card unit: the IC card reader and its twelve-key pad (0 to 9 the
// digits, 10 the key "00", 11 the blank key). Once enabled it asks the
// reader for a card once a frame, turns the UID into its card-ID code and
// reads the pad while idle. Until a scene (the card entry's join, the test
// menus) enables it, it reads no card and no key.
#ifndef DEVICE_CARD_UNIT_H
#define DEVICE_CARD_UNIT_H

#include <cstddef>
#include <cstdint>

#include "device-base.h"

enum { kCardKeyCount = 12, kCardTextSize = 17 };

// Workflow states: 1 to 4 a read, 7 idle, 8 to 12 a power cycle of the
// card field, 14 and 15 the error wait.
enum {
  kCardStateStart = 0,
  kCardStateRequest = 1,
  kCardStateAsk = 2,
  kCardStatePoll = 3,
  kCardStateFetch = 4,
  kCardStateIdle = 7,
  kCardStateError = 14,
  kCardStateErrorWait = 15
};

class CCardUnitDevice : public CIODeviceBase {
 public:
  ~CCardUnitDevice() override;
  bool Init() override { return true; }
  void Term() override;
  bool IsAvailable() override;
  void Update() override;
  void Start() override;
  void EnterTestMode() override;
  void LeaveTestMode() override;

  // Call until true: waits for the link and the reader's initialisation.
  bool EnableCardUnit();
  bool IsEnabled() const { return enabled_; }
  // Starts a read; keep_reading asks again after each card.
  void StartRead(bool keep_reading);
  void StartReadOnce() { StartRead(false); }
  void ResetCardRead();
  // Switches the card field off and on again.
  void PowerCycleField();
  bool IsBusy() const { return state_ != kCardStateIdle; }
  int32_t GetState() const { return state_; }
  bool IsKeepReading() const { return keep_reading_; }
  bool HasReadError() const { return read_error_; }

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
  enum { kRequestNone, kRequestOnce, kRequestKeep, kRequestCancel, kRequestPowerCycle };
  bool Step();
  bool StepAsk();
  bool StepPoll();
  void StepFetch();
  void StepError();
  void ClearCard();

  bool enabled_ = false;
  int32_t enable_step_ = 0;
  int32_t library_status_ = 0;
  int32_t state_ = kCardStateStart;
  bool scan_flags_[2] = {};
  bool card_read_ = false;
  bool keep_reading_ = false;
  bool read_error_ = false;
  bool unsupported_ = false;
  bool reader_start_ = false;
  bool requests_on_ = true;
  int32_t request_ = kRequestNone;
  int32_t poll_count_ = 0;
  int32_t card_type_ = 1;
  char uid_text_[kCardTextSize] = {};
  char code_text_[kCardTextSize] = {};
  bool key_[kCardKeyCount] = {};
  bool key_pressed_[kCardKeyCount] = {};
};

#endif
