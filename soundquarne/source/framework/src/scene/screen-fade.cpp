// The scene fade. Kind k fades out (k % 3 == 0), covers (1) or holds (2),
// in black, white or red by k / 3.
#include "app-screen-fade.h"

namespace {

int32_t g_last_fade_kind = kScreenFadeNone;

const uint8_t kFadeColours[3][3] = {{0, 0, 0}, {255, 255, 255}, {182, 0, 20}};

// Kind 0 over 2 steps gives 1, 0.5, 0 as the step goes 0, 1, 2. With no steps the ratio is 1 at
// once, which also avoids a division by zero.
float AlphaAt(const ScreenFade *fade) {
  if (fade->kind == kScreenFadeNone) return 0.0f;
  float ratio = fade->steps > 0 ? (float)fade->step / (float)fade->steps : 1.0f;
  switch (fade->kind % 3) {
    case 0:
      return 1.0f - ratio;
    case 1:
      return ratio;
    default:
      return 1.0f;
  }
}

}  // namespace

void ScreenFade_Init(ScreenFade *fade, int32_t priority) {
  *fade = ScreenFade{};
  fade->kind = kScreenFadeNone;
  fade->priority = priority;
}

// Kind 4 is white (4 / 3 = 1) and covers (4 % 3 = 1). An unknown kind becomes kScreenFadeNone with
// alpha 0, and negative steps become 0.
void ScreenFade_Start(ScreenFade *fade, int32_t kind, int32_t steps) {
  bool known = kind >= 0 && kind < kScreenFadeKindCount;
  fade->kind = known ? kind : kScreenFadeNone;
  fade->step = 0;
  fade->steps = steps > 0 ? steps : 0;
  const uint8_t *colour = kFadeColours[known ? kind / 3 : 0];
  fade->red = colour[0];
  fade->green = colour[1];
  fade->blue = colour[2];
  fade->alpha = AlphaAt(fade);
  g_last_fade_kind = fade->kind;
}

void ScreenFade_Update(ScreenFade *fade) {
  if (fade->kind == kScreenFadeNone) return;
  // Stops at the last step, so the ratio does not pass 1 and a finished cover stays opaque.
  if (fade->step < fade->steps) ++fade->step;
  fade->alpha = AlphaAt(fade);
}

bool ScreenFade_IsDone(const ScreenFade *fade) {
  // A hold has no end to wait for, so it counts as done at once, as does no fade.
  if (fade->kind == kScreenFadeNone || fade->kind % 3 == 2) return true;
  return fade->step >= fade->steps;
}

int32_t ScreenFade_LastKind() { return g_last_fade_kind; }
