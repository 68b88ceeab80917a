// What the boards see of the player: the seventeen cabinet inputs, four
// knobs, the coin counter and the card unit's key pad. Map and script name
// the inputs by the names of input-names.cpp.
#ifndef PWIO_INPUT_INPUTS_H
#define PWIO_INPUT_INPUTS_H

#include <cstdint>

namespace pwio {

enum InputId {
  kInputTest = 0,
  kInputService = 1,
  kInputCoin = 2,
  kInputStart = 3,
  kInputBtA = 4,
  kInputFxL = 8,
  kInputFxR = 9,
  kInputHeadphone = 10,
  kInputRecorder = 11,
  kInputEx1 = 12,
  kInputEx3 = 14,
  kInputEx4 = 15,
  kInputSpare = 16,
  kButtonCount = 17,
  // Digital targets past the buttons: the key pad (0..9, "00", blank)
  // and the key that taps the test card on the reader.
  kTargetKeypad = kButtonCount,
  kKeypadCount = 12,
  kTargetCard = kTargetKeypad + kKeypadCount,
  kTargetCount = kTargetCard + 1
};

enum { kKnobCount = 4, kKnobRange = 1024 };

struct BoardInputs {
  bool button[kButtonCount];
  int32_t knob[kKnobCount];  // 0..1023
  uint8_t coin_stock;
  bool keypad[kKeypadCount];
};

// -1 when the name is none of the targets or knobs.
int target_from_name(const char *name);
int knob_from_name(const char *name);
const char *target_name(int target);

}  // namespace pwio

#endif
