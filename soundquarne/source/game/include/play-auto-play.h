// The auto-play mask: while a bit is set the play plays the objects of
// its kind by itself. Program-wide, main thread only.
#ifndef PLAY_AUTO_PLAY_H
#define PLAY_AUTO_PLAY_H

#include <cstdint>

enum {
  kAutoPlayButtons = 1 << 0,
  kAutoPlayFx = 1 << 1,
  kAutoPlayLaserLeft = 1 << 2,
  kAutoPlayLaserRight = 1 << 3,
  kAutoPlayAll = 15,
  // Flipped by the developer keys beside the four; nothing reads it.
  kAutoPlayPairBit = 1 << 4
};

// The developer keys of one frame that flip auto-play bits.
struct AutoPlayToggleKeys {
  bool allKey = false;                     // keypad 4: none or all
  int32_t knobLeft = 0, knobRight = 0;     // movements this frame
  bool btPressed = false, fxPressed = false;
  bool btHeld = false, fxHeld = false;
};

int32_t GetAutoPlayMask();
void SetAutoPlayMask(int32_t mask);
// Every bit when on, none when off.
void SetAutoPlayAll(bool on);
// Test support: bits read as set until held again without them, whatever
// SetAutoPlayMask and SetAutoPlayAll do meanwhile.
void HoldAutoPlay(int32_t mask);
// Keypad 4 toggles between none and all; a knob moved by more than 1
// flips its laser's bit; a BT press the buttons' bit, an FX press the FX
// bit; a BT press with an FX held, or an FX press with a BT held, the pair
// bit.
void ToggleAutoPlayBits(const AutoPlayToggleKeys &keys);
// Whether every bit of bits is set; whether any is.
bool IsAutoPlayAll(int32_t bits);
bool IsAutoPlayAny(int32_t bits);

#endif
