// The screen fade's fill: every step starts a new batch of the fade's
// box-fill primitive, so the cover is the last step's colour only.
#include <atomic>

#include "tl2d-device-utils.h"
#include "tl2d-screen-fill.h"

namespace TL2D {
namespace {

constexpr int32_t kNoFadeKind = 8;
std::atomic<int32_t> g_lastFadeKind{kNoFadeKind};

}  // namespace

void ScreenFade_Fill(CBoxFillPrim *fade, float red, float green, float blue, float alpha) {
  fade->Clear();
  if (alpha > 0.0f) {
    const PrimitiveColor color = {red, green, blue, alpha};
    fade->AddQuad(0, 0, kFullScreenWidth, 0, kFullScreenWidth, kFullScreenHeight, 0,
                  kFullScreenHeight, color);
  }
  fade->Update();
}

void ScreenFade_FillWhite(CBoxFillPrim *fade, float alpha) {
  ScreenFade_Fill(fade, 1.0f, 1.0f, 1.0f, alpha);
}

void ScreenFade_FillBlack(CBoxFillPrim *fade, float alpha) {
  ScreenFade_Fill(fade, 0.0f, 0.0f, 0.0f, alpha);
}

void ScreenFade_StoreLastKind(int32_t kind) { g_lastFadeKind.store(kind); }
int32_t ScreenFade_LastKind() { return g_lastFadeKind.load(); }

}  // namespace TL2D
