// The gauge: its bar with the clear line and the 70 percent effect, the
// percent digits on the bar's top, the blinking of an endangered hard
// gauge, the switch to the effective gauge, the cabinet lamp colours that
// follow it, and the chain and clear marks of the track's end.
#include <algorithm>
#include <cmath>

#include "hud/hud-layout.h"
#include "play-hud.h"
#include "play-work.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

enum { kSkillBonusDelay = 60, kSkillBonusStep = 50 };
constexpr int32_t kExcessiveLamps[6] = {0, 0, 160, 15, 224, 31};
constexpr int32_t kBlastiveLamps[6] = {256, 0, 0, 0, 0, 0};

struct ClearMarkRow {
  const char *mark, *background;
};
// The index is the clear mark's kind, so the order of the rows matters; ShowClearMark checks for 0
// to 6 before it reads here.
constexpr ClearMarkRow kClearMarks[7] = {
    {"complete", "bg_perfect"},  {"crash", "bg_perfect"}, {"complete", "bg_ultimate"},
    {"crash", "bg_ultimate"},    {"complete", "bg_complete"}, {"saved", "bg_sav_cra"},
    {"crash", "bg_sav_cra"}};

TL2D::CLayer *MakeMark(const char *movie, int32_t offset, int32_t effect) {
  TL2D::CLayer *layer = nullptr;
  if (GraphicUtility::CreateLayerByPackageId(&layer, kHudMarkPackage, movie, kHudBasePriority + offset, 1,
                                             true))
    layer->SetEffectKind(effect);
  return layer;
}

// Index 10 is the last character of the texture name, so digit 7 gives "h_hi_bpm_07". The digit
// must be 0 to 9, since it is added to '0' unchecked.
void SetSmallDigit(TL2D::CLayer *layer, const char *clip, int32_t digit) {
  char name[16] = "h_hi_bpm_00";
  name[10] = (char)('0' + digit);
  GraphicUtility::SetMovieClipTexture(layer, clip, name);
}

}  // namespace

// The gauge counts hundredths of a percent and the rest is cut off: 7059 gives ones 0 and tens 7,
// while 10000 gives two zeros and sets hundred.
void cPlayHud::GaugePercentDigits(int32_t gauge, int32_t *ones, int32_t *tens, bool *hundred) {
  int32_t percent = gauge / 100;
  *ones = percent % 10;
  *tens = percent / 10 % 10;
  *hundred = percent == 100;
}

// The bar stands on its clip of the HUD layer, a pixel or two left of
// it; without the clip it is hidden.
void cPlayHud::PlaceGaugeBar(TL2D::CLayer *bar, const char *clip, bool effectiveRow) {
  if (!bar) return;
  TL2D::CMovieClip placeholder;
  if (!hud_ || !placeholder.Init(hud_->GetLayerId(), clip)) {
    bar->SetVisible(false);
    return;
  }
  float x, y;
  placeholder.GetPosition(&x, &y);
  // x is rounded to the nearest pixel but y is cut: a clip at x 100.6 puts an ordinary bar at 99
  // and an effective one at 100.
  bar->SetPosition((int32_t)std::lround(x) - (effectiveRow ? 1 : 2), (int32_t)y);
  bar->SetVisible(true);
}

void cPlayHud::StepGauge() {
  // Above 70 percent the bar's top gains up to four extra pixels: 7000 gives 0, 7750 gives -1 and
  // 10000 gives -4. It is worked out from the value shown before this frame's change.
  int32_t raise = shownGauge_ <= 7000 ? 0 : -((4 * shownGauge_ - 28000) / 3000);
  TL2D::CLayer *active = fallbackActive_ ? fallbackBar_ : bar_;
  if (state < 5) PlaceGaugeBar(bar_, "gauge_usr", gaugeKind_ == 0);
  // The switch runs in steps: 1 starts the new bar in a single frame, 2 keeps it on its moving
  // clip until the HUD passes "arf_end", then the old bar stops and 3 ends the work here.
  if (fallbackStep_ == 1) {
    fallbackActive_ = true;
    active = fallbackBar_;
    PlaceGaugeBar(active, "arf_gauge_usr", true);
    if (active) {
      active->Play(true);
      active->SetRect(0, raise + 1090, 1080, 1920 - (raise + 1090));
    }
    // Starting from 0 makes the comparison below see a change for a gauge above 0, so a gauge
    // already at the clear line gives the new bar its clear label and lamps in this same frame.
    shownGauge_ = 0;
    fallbackStep_ = 2;
  } else if (fallbackStep_ == 2) {
    PlaceGaugeBar(active, "arf_gauge_usr", true);
    if (!hud_ || hud_->IsPastLabel("arf_end")) {
      if (bar_) bar_->Stop(false);
      fallbackStep_ = 3;
    }
  }
  if (gauge_ != shownGauge_) {
    if (gauge_ >= clearLine_) {
      if (!seventyPlayed_) {
        if (seventy_) seventy_->SetFrame(0, true, true);
        ++seventyEffects_;
        seventyPlayed_ = true;
      }
      // The label and lamps change only on the frame that crosses the line. With the line at 7000,
      // going from 6900 to 7100 sets them, and going on to 7200 leaves the running animation
      // alone.
      if (shownGauge_ < clearLine_) {
        if (active) active->SetFrameLabel("guage_clear", true, true);
        gaugeClear_ = true;
        SetLampColours(kHudDefaultLamps);
      }
    } else if (shownGauge_ >= clearLine_) {
      if (active) active->SetFrameLabel("guage_noclear", true, true);
      gaugeClear_ = false;
      if (gaugeKind_ == kGaugeKindExcessive) SetLampColours(kExcessiveLamps);
      else if (gaugeKind_ > kGaugeKindExcessive) SetLampColours(kBlastiveLamps);
    }
    if (seventy_ && seventyPlayed_ && seventy_->IsAtLastFrame()) DestroyLayer(seventy_);
    shownGauge_ = gauge_;
  }
  // The part of the bonus that has not run down yet is held back from the picture, so the bar
  // climbs as skillBonus_ falls; a bonus larger than the gauge shows as 0.
  int32_t f = shownGauge_ - skillBonus_ < 0 ? 0 : shownGauge_ - skillBonus_;
  // The top lies at 1090 for an empty gauge, as -20000 / 10000 adds 2 to 1088, and at 1088 - 4 -
  // 492 = 592 for a full one.
  gaugeTop_ = 1088 + raise - (494 * f - 20000) / 10000;
  if (position_ && playMs_ > 0 && active && active->IsVisible()) {
    int32_t ones, tens;
    bool hundred;
    GaugePercentDigits(f, &ones, &tens, &hundred);
    SetSmallDigit(position_, "usr_posi_num0", ones);
    SetSmallDigit(position_, "usr_posi_num00", tens);
    SetSmallDigit(position_, "usr_posi_num000", 1);
    GraphicUtility::SetMovieClipVisible(position_, "usr_posi_num000", hundred);
    position_->SetPosition(790, gaugeTop_);
    position_->SetVisible(true);
    // This comes after the digits and the top are worked out, so a step of the bonus moves the bar
    // in the next frame. Before the play time passes 0 the bonus does not run down.
    StepSkillBonus(gaugeTop_);
  }
  // The height is what remains down to 1920, so the lower edge stays put while the top moves.
  if (active) active->SetRect(0, gaugeTop_, 1080, 1920 - gaugeTop_);
  gaugeAlpha_ = 100;
  // The lower the gauge, the faster and darker the blink. At 600 the period is 600 / 300 + 5 = 7
  // frames and the alpha climbs from 12 to 85 + 12 = 97; at 0 it is 5 frames, from 0 to 80.
  if (HardGauge() && !fallbackActive_ && state == 5 && shownGauge_ <= clearLine_) {
    int32_t period = shownGauge_ / 300 + 5;
    gaugeAlpha_ = (tick_ < 0 ? 0 : tick_ % period) * 100 / period + shownGauge_ / 50;
  }
  if (active) active->SetMultiplyColorPercent(gaugeAlpha_, 1.0f, 1.0f, 1.0f);
}

void cPlayHud::ApplySkillBonus() {
  if (matchedPlayers_ <= 1 || !HardGauge() || !work_ || !work_->matchingGaugeBonus) return;
  int32_t room = 10000 - work_->GetCurrentGauge();
  // Each further player is worth 10 percent, as far as the gauge has room: four players at 8000
  // get min(3000, 2000) = 2000. The work receives it all at once, and only the display runs it
  // down.
  skillBonus_ = std::min(1000 * (matchedPlayers_ - 1), room < 0 ? 0 : room);
  work_->AddHardGauge(skillBonus_);
  if (skillBonus_ > 0) skillDelay_ = kSkillBonusDelay;
}

// The bonus waits out its delay, then runs down by 50 a frame beside the
// bar's top; its layer goes once the bonus is spent and its end has played.
void cPlayHud::StepSkillBonus(int32_t top) {
  if (!skillUp_) return;
  if (skillBonus_ <= 0) {
    if (skillUp_->IsAtLastFrame()) DestroyLayer(skillUp_);
    return;
  }
  if (skillDelay_ > 0)
    --skillDelay_;
  else
    skillBonus_ = std::max(skillBonus_ - kSkillBonusStep, 0);
  // The digits show whole percents: 1950 left reads as 19.
  SetSmallDigit(skillUp_, "skill_bonus0_usr", skillBonus_ / 100 % 10);
  SetSmallDigit(skillUp_, "skill_bonus00_usr", skillBonus_ / 1000 % 10);
  skillUp_->SetPosition(960, top);
  if (!skillUp_->IsVisible()) {
    skillUp_->SetVisible(true);
    skillUp_->Play(true);
  }
  // Only the call that brings the bonus to 0 gets here, so the end animation starts once; later
  // calls return at the top and wait for its last frame.
  if (skillBonus_ == 0) skillUp_->SetFrameLabel("skill_bonus_end", true, true);
}

// This only prepares the HUD layer, the line and the lamps; step 1 leaves the bar itself to the
// next StepGauge, which must find the new clear line already set.
void cPlayHud::SwitchToNormalGauge() {
  if (hud_) {
    hud_->SetFrameLabel("arf", true, true);
    GraphicUtility::SetMovieClipTexture(hud_, "arf_gauge_base_usr", "gauge_ef_base");
    GraphicUtility::SetMovieClipFrameLabel(hud_, "arf_gauge_base_usr", "guage_noclear", false);
  }
  clearLine_ = 7000;
  SetLampColours(kHudDefaultLamps);
  fallbackStep_ = 1;
}

void cPlayHud::ShowChainMark(int32_t kind) {
  finishState_ = kHudFinishDeciding;
  chainMark_ = kind;
  DestroyLayer(mark_);
  if (kind >= 0 && kind <= 3) mark_ = MakeMark(kind < 2 ? "perfect" : "ultimate", 1, 0x80000001);
}

// A missing or stopped mark counts as done, so a caller waiting on it is not held up when the kind
// has no mark or the layer could not be made.
bool cPlayHud::IsChainMarkDone() const {
  return finishState_ != kHudFinishDeciding || !mark_ || mark_->GetPlaySpeed() == 0.0f ||
         mark_->IsAtLastFrame();
}

void cPlayHud::ShowClearMark(int32_t kind) {
  // The chain mark and the clear mark share mark_, so the old layer must go before the pointer is
  // set again.
  DestroyLayer(mark_);
  clearMark_ = kind;
  if (kind >= 0 && kind < 7 && !markBack_) {
    mark_ = MakeMark(kClearMarks[kind].mark, 1, 0x80000001);
    markBack_ = MakeMark(kClearMarks[kind].background, 20, (int32_t)0x80000000);
  }
  finishFrames_ = 0;
  finishState_ = kHudFinishMarkShown;
  if (matchedPlayers_ >= 2) ShowMatchingEnd();
}
