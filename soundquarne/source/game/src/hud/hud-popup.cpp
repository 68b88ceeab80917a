// The hi-speed pop-up: it opens by one step a frame while START is held
// (six steps, fading in and sliding down) and closes the same way, showing
// the BPM, the hi-speed, their product and the adjust panel.
#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "device-input.h"
#include "hud/hud-layout.h"
#include "play-hud.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

enum { kPopUpSteps = 6 };

struct Tint {
  float alpha, red, green, blue;
};

// Small digits from the ones up on the clips, tinted when asked.
void SetSmallDigits(TL2D::CLayer *layer, std::initializer_list<const char *> clips, int32_t value,
               const Tint *tint = nullptr) {
  for (const char *clip : clips) {
    char name[24];
    std::snprintf(name, sizeof name, "h_hi_bpm_0%d", value % 10);
    GraphicUtility::SetMovieClipTexture(layer, clip, name);
    TL2D::CMovieClip movieClip;
    if (tint && movieClip.Init(layer->GetLayerId(), clip))
      movieClip.SetColor(tint->alpha, tint->red, tint->green, tint->blue);
    value /= 10;
  }
}

// White for the mode in use, green for the other.
Tint ModeTint(float alpha, bool inUse) { return {alpha, inUse ? 1.0f : 0.0f, 1.0f, inUse ? 1.0f : 0.0f}; }

bool SpeedDigitsFadedIn(TL2D::CLayer *hud) {
  TL2D::CMovieClip clip;
  TL2D::Color colour;
  return hud && clip.Init(hud->GetLayerId(), "usr_speed_02") && clip.GetColorRecord(&colour) >= 0 &&
         colour.alpha == 1.0f;
}

}  // namespace

void cPlayHud::StepHiSpeedPopUp() {
  TL2D::CLayer *popUp = RowLayer(kHudRowHiSpeed);
  if (popUpStep_ == -1) {
    if (SpeedDigitsFadedIn(hud_)) popUpStep_ = 0;
    return;
  }
  if (IsStartHeld() && !popUpLocked_) {
    if (popUpStep_ == 0) {
      if (popUp) popUp->Stop(true);
      adjust_.SetVisible(speedTarget_ != 0);
      adjust_.SetOffsetsOpen(true);
    }
    popUpStep_ = std::min(popUpStep_ + 1, (int32_t)kPopUpSteps);
  } else if (popUpStep_ > 0 && --popUpStep_ == 0) {
    if (popUp) popUp->SetVisible(false);
    adjust_.SetVisible(false);
    adjust_.SetOffsetsOpen(false);
  }
}

void cPlayHud::SetHiSpeedDigits() {
  int32_t hi = (int32_t)(hiSpeed_ * 10);
  SetSmallDigits(hud_, {"usr_speed_03", "usr_speed_02"}, hi);
  TL2D::CLayer *popUp = RowLayer(kHudRowHiSpeed);
  int32_t s = popUpStep_;
  if (s > 0 && popUp) {
    float alpha = (float)s / (float)kPopUpSteps;
    popUp->SetMultiplyColor(alpha, 1.0f, 1.0f, 1.0f);
    popUp->SetPosition(0, 4 * s + 6);
    SetSmallDigits(popUp, {"his_5_usr", "his_4_usr", "his_3_usr"}, (int32_t)bpm_);
    Tint speed = ModeTint(alpha, speedMode), product = ModeTint(alpha, !speedMode);
    SetSmallDigits(popUp, {"his_2_usr", "his_1_usr"}, hi, &speed);
    SetSmallDigits(popUp, {"his_9_usr", "his_8_usr", "his_7_usr", "his_6_usr"}, (int32_t)(bpm_ * hiSpeed_),
              &product);
  }
  if (s > 0) adjust_.Show(speedTarget_, 380, 556 + 4 * s, s * 100 / kPopUpSteps);
}
