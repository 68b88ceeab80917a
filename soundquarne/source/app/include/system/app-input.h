// Cabinet input until the device layer takes over: the same query
// functions, fed by window key events and pad events instead of the I/O
// board. Buttons: 0 TEST, 1 SERVICE, 2 COIN MECH, 3 START, 4..7 BT-A..D,
// 8 FX-L, 9 FX-R, 10..16 the rest; a number outside 1..16 reads TEST.
// Knobs 0..3 (others read 0) at 0..1023. "Pressed" holds in the one frame
// after the press, for every caller of that frame.
#ifndef APP_INPUT_H
#define APP_INPUT_H

#include <cstdint>

enum {
  kButtonTest = 0,
  kButtonService = 1,
  kButtonCoin = 2,
  kButtonStart = 3,
  kButtonBtA = 4,
  kButtonFxL = 8,
  kButtonFxR = 9,
  kButtonCount = 17,
  kKnobCount = 4,
  kKnobRange = 1024,
  kVirtualKeyCount = 256
};

bool IsButtonHeld(int32_t button);
bool IsButtonPressed(int32_t button);
bool IsStartPressed();
bool IsBothFxHeld();
int32_t GetKnobPosition(int32_t knob);

// Feeding, from the window and pad handlers.
void InputKeyEvent(int32_t virtual_key, bool down);
void InputPadButton(int32_t button, bool down);
// Positions wrap into 0..1023, as the knobs turn without end.
void InputPadKnob(int32_t knob, int32_t position);
// Which button a key drives (-1: none); the defaults: 'T' TEST, 'Y'
// SERVICE, Enter START, 'D' 'F' 'J' 'K' BT-A..D, 'C' FX-L, 'M' FX-R.
void InputMapKey(int32_t virtual_key, int32_t button);
// Once a frame, before the move pass: takes the frame's edges and grows
// the hold counts.
void InputUpdate();
// Frames a key has been held (0 when up).
int32_t GetKeyHeldFrames(int32_t virtual_key);
// Releases everything and restores the default key map.
void InputReset();

#endif
