// The scene fade. Kinds: 0, 3, 6 from opaque black, white or red to clear;
// 1, 4, 7 from clear to opaque black, white or red; 2 and 5 hold black or
// white; 8 none. At step n of the count the alpha is n / steps for the
// kinds that cover and 1 - n / steps for those that clear; the start sets
// step 0's alpha at once. The fade only keeps colour and alpha; drawing the
// cover belongs to the graphics layer.
#ifndef APP_SCREEN_FADE_H
#define APP_SCREEN_FADE_H

#include <cstdint>

enum { kScreenFadeNone = 8, kScreenFadeKindCount = 8 };

struct ScreenFade {
  int32_t kind;
  int32_t step;
  int32_t steps;
  int32_t priority;
  uint8_t red, green, blue;
  float alpha;
};

void ScreenFade_Init(ScreenFade *fade, int32_t priority);
// A kind outside 0..7 leaves the fade at kind 8.
void ScreenFade_Start(ScreenFade *fade, int32_t kind, int32_t steps);
void ScreenFade_Update(ScreenFade *fade);
bool ScreenFade_IsDone(const ScreenFade *fade);
// The kind last started, process-wide (8 before any).
int32_t ScreenFade_LastKind();

#endif
