// What scenes, the play engine and the operator menus read of the cabinet:
// buttons, knobs, key pad and card, plus the few output shortcuts they
// need. Every function reads the devices through the device table and
// answers its neutral value (false, 0, "" or kNoKey; IsCardUnsupported
// true) while the table is not created. The counters behind them move once
// a frame in the table's update, so "pressed" holds in exactly one frame
// for every caller of that frame. Main thread only.
//
// Buttons: 0 TEST, 1 SERVICE, 2 COIN MECH, 3 START, 4..7 BT-A..D, 8 FX-L,
// 9 FX-R, 10 HEADPHONE, 11 RECORDER, 12..15 EX BUTTON 1..4, 16 spare; a
// number outside 1..16 reads TEST. Knobs: 0 VOL-L, 1 VOL-R, 2 and 3 the
// extra analogue inputs; any other number reads VOL-L.
#ifndef DEVICE_INPUT_H
#define DEVICE_INPUT_H

#include <cstdint>

#include "device-buttons.h"

enum {
  kKeyDoubleZero = 10,
  kKeyBlank = 11,
  kNoKey = 13,
  // GetKnobDelta and the turn tests: knob 3 is either knob.
  kKnobEither = 3
};

bool IsButtonHeld(int32_t button);
bool IsButtonPressed(int32_t button);
// The press, then 18 frames after it and every 12 frames after that.
bool IsButtonRepeat(int32_t button);
bool IsStartHeld();
bool IsStartPressed();
bool IsEitherFxHeld();
bool IsEitherFxPressed();
bool IsBothFxHeld();
// One FX held while the other went down this frame.
bool IsFxPairPressed();
bool IsAnyBtHeld();
bool IsAnyBtPressed();
// Forgets a pending SERVICE press.
void ConsumeServicePress();

int32_t GetKnobPosition(int32_t knob);
int32_t GetKnobMovement(int32_t knob);
int32_t GetKnobMovementQuarter(int32_t knob);
// The play engine's knob step of knob 0 or 1 at a mode; any other knob
// gives the sum of both. Accelerated, 2..3 becomes 1.5 times (toward
// zero), 4 and more twice.
int32_t GetKnobDelta(int32_t knob, int32_t mode, bool accelerate);
bool IsKnobTurnedUp(int32_t knob, int32_t mode);
bool IsKnobTurnedDown(int32_t knob, int32_t mode);

// Keys 0..9, kKeyDoubleZero, kKeyBlank; above 11 read kKeyBlank.
bool IsKeyHeld(int32_t key);
bool IsKeyPressed(int32_t key);
// The lowest key pressed this frame among the digits (digits_only) or all
// twelve keys; kNoKey when none.
int32_t GetPressedKey(bool digits_only);
bool IsAnyTenKeyPressed();
// The card's UID as 16 hexadecimal characters and its card-ID code, or
// "". While the game end of a player is saved, the texts of that player
// stay until the flag clears.
const char *GetCardId();
const char *GetCardCode();
// 2 FeliCa, 1 any other card (0 before creation).
int32_t GetCardType();
// 1, 2, or 0 for anything else.
int32_t GetCardTypeCode();
bool GetCardReaderState();
bool IsCardUnsupported();

// All board LED groups black and all button lamps off.
void ResetDeviceOutputs();
// Channels times scale (below 0 taken as 0); without allow_boost the
// scale stops at 1, with it a channel that reaches 256 becomes 255.
void SetLedColorScaled(int32_t group, uint8_t r, uint8_t g, uint8_t b, float scale,
                       bool allow_boost);
void SetCoinBlocker(bool open);
void SetCoinCounterLock(bool unlock);
// The I/O board's auto-start switch.
bool GetInputAuxValue();

#endif
