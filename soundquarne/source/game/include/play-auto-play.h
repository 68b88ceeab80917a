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
  kAutoPlayAll = 15
};

int32_t GetAutoPlayMask();
void SetAutoPlayMask(int32_t mask);
// Every bit when on, none when off.
void SetAutoPlayAll(bool on);
// Test support: bits read as set until held again without them, whatever
// SetAutoPlayMask and SetAutoPlayAll do meanwhile.
void HoldAutoPlay(int32_t mask);
// Whether every bit of bits is set; whether any is.
bool IsAutoPlayAll(int32_t bits);
bool IsAutoPlayAny(int32_t bits);

#endif
