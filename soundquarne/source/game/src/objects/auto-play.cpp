// The auto-play mask. Only its low four bits mean anything; the developer
// keys may flip a fifth, which nothing reads. The held bits (test support)
// are read as set whatever the mask is set to, so that a demo play's end or
// a player's take-over cannot switch a scripted run's auto-play off.
#include "play-auto-play.h"

#include <cstdlib>

namespace {
int32_t g_autoPlayMask = 0;
int32_t g_heldMask = 0;
constexpr int32_t kKnobFlipMovement = 1;
}

int32_t GetAutoPlayMask() { return g_autoPlayMask | g_heldMask; }
void SetAutoPlayMask(int32_t mask) { g_autoPlayMask = mask; }
void SetAutoPlayAll(bool on) { g_autoPlayMask = on ? kAutoPlayAll : 0; }
void HoldAutoPlay(int32_t mask) { g_heldMask = mask; }
bool IsAutoPlayAll(int32_t bits) { return (GetAutoPlayMask() & bits) == bits; }
bool IsAutoPlayAny(int32_t bits) { return (GetAutoPlayMask() & bits) != 0; }

void ToggleAutoPlayBits(const AutoPlayToggleKeys &keys) {
  int32_t mask = g_autoPlayMask;
  if (keys.allKey) mask = mask == kAutoPlayAll ? 0 : kAutoPlayAll;
  if (std::abs(keys.knobLeft) > kKnobFlipMovement) mask ^= kAutoPlayLaserLeft;
  if (std::abs(keys.knobRight) > kKnobFlipMovement) mask ^= kAutoPlayLaserRight;
  if (keys.btPressed) mask ^= kAutoPlayButtons;
  if (keys.fxPressed) mask ^= kAutoPlayFx;
  if ((keys.btPressed && keys.fxHeld) || (keys.fxPressed && keys.btHeld)) mask ^= kAutoPlayPairBit;
  g_autoPlayMask = mask;
}
