// The player's keys during the play: START with the knobs sets the
// hi-speed, START twice within 15 frames turns the lane-speed mode on,
// START with BT-A stores or clears the lane speed, START with the keypad
// moves the draw adjustment and (with its event flag) the judge adjustment.
#include "device-input.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "play-clock.h"
#include "play-cursor.h"
#include "play-frame.h"
#include "play-hud.h"
#include "play-pads.h"
#include "play-work.h"

namespace {

// This is a bit mask, not a button index, because IsPressed() and IsHeld() take masks.
enum { kPadBitBtA = 1 };
enum { kKeyDrawLater = 3, kKeyDrawEarlier = 9, kKeyJudgeUp = 8, kKeyJudgeDown = 2 };
constexpr const char *kJudgeAdjustEvent = "PLAYERJUDGEADJ_ENABLE";

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// While START is held the knobs are disabled and their turns count as hi-speed steps; the first
// frame without START enables them again.
void cSGame2::StepPlayerKeys() {
  if (!buttons_->IsHeld(startMask_)) {
    leftKnob_->SetEnabled(true);
    rightKnob_->SetEnabled(true);
    return;
  }
  cPlayHud *hud = GetHud();
  if (buttons_->IsPressed(startMask_)) {
    leftKnob_->SetEnabled(false);
    rightKnob_->SetEnabled(false);
    // The first press loads the countdown, which Update() lowers once a frame. A second press
    // while it is above zero turns the mode on and clears it, so a third press counts as a first
    // one and turns the mode off.
    hud->speedMode = startCountdown_ > 0;
    if (!hud->speedMode) hud->HideSpeedTarget();
    startCountdown_ = startCountdown_ > 0 ? 0 : kStartRepeatFrames;
  }
  StepHiSpeedKnobs();
  PlayerSettingData *settings = GetPlayerSettingRecord();
  if (buttons_->IsPressed(kPadBitBtA) && settings) {
    // Tempo 180 at hi-speed 3.5 stores 630; the next press finds a value and clears it to 0.
    settings->lanespeed = settings->lanespeed ? 0 : (uint32_t)(CursorTempo() * work_->hiSpeed);
    hud->SetSpeedTarget((int32_t)settings->lanespeed);
  }
  StepAdjustKeys();
}

void cSGame2::StepHiSpeedKnobs() {
  int32_t d = GetKnobDelta(kKnobEither, 0, false);
  if (d == 0) return;
  double hi = work_->hiSpeed;
  if (GetHud()->speedMode) {
    // One knob step changes tempo times hi-speed by one: at tempo 200 a delta of 5 adds 0.025,
    // which is 5 in lane speed. A zero tempo would divide by zero, so it changes nothing.
    double tempo = CursorTempo();
    if (tempo > 0.0) hi += d / tempo;
  } else {
    hi = work_->StepHiSpeed(d);
  }
  // The clamp also protects the stored integer: in units of 1e-8 an int32 holds at most about
  // 21.47.
  work_->hiSpeed = Clamp(hi, kHiSpeedMin, kHiSpeedMax);
  if (PlayerSettingData *settings = GetPlayerSettingRecord())
    settings->hispeed = (int32_t)(work_->hiSpeed * 1e8);
}

void cSGame2::StepAdjustKeys() {
  cPlayHud *hud = GetHud();
  PlayerSettingData *settings = GetPlayerSettingRecord();
  bool later = IsKeyPressed(kKeyDrawLater), earlier = IsKeyPressed(kKeyDrawEarlier);
  if (settings && (later || earlier)) {
    SetPlayerDrawAdjust(settings->draw_adjust + (later ? kDrawAdjustStep : -kDrawAdjustStep));
    // The value is read back so the settings hold what the setter kept. With both keys pressed,
    // later wins.
    settings->draw_adjust = GetPlayerDrawAdjust();
    hud->ShowDrawAdjust(settings->draw_adjust / -kDrawAdjustStep);
  }
  bool up = IsKeyPressed(kKeyJudgeUp), down = IsKeyPressed(kKeyJudgeDown);
  if ((up || down) && IsEventActive(kJudgeAdjustEvent)) {
    int32_t a = GetPlayerParam(kJudgeAdjustParamList, kJudgeAdjustParamIndex) + (up ? 1 : -1);
    a = (int32_t)Clamp(a, -kJudgeAdjustLimit, kJudgeAdjustLimit);
    SetPlayerParam(kJudgeAdjustParamList, kJudgeAdjustParamIndex, a);
    hud->ShowJudgeAdjust(a);
  }
}
