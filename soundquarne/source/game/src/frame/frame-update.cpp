// The play frame's per-frame pipeline, in its fixed order: before the
// start, player keys, chart advance, lasers, buttons, chart events,
// effects, the sound mix, the HUD, and the end-of-play decision.
#include <cmath>

#include "device-jrma.h"
#include "device-table.h"
#include "play-button-lane.h"
#include "play-cursor.h"
#include "play-field.h"
#include "play-effects.h"
#include "play-frame.h"
#include "play-hud.h"
#include "play-lane-spin.h"
#include "play-lane-tilt.h"
#include "play-laser-lane.h"
#include "play-matching.h"
#include "play-pads.h"
#include "play-work.h"
#include "tlsound-ctrl.h"

namespace {

// The lane bits are 0 to 5. Demo mode passes only bits 4 and 5, the two FX buttons, to the button
// lane.
enum {
  kDemoModeBits = 0x30,
  kLaneBits = 0x3f,
  kTiltEvent = -13,
  kCallbackEvent = -14,
  kSpinEvents = 12
};
enum { kLampPatternPlay = 7, kMixVersion = 4 };
// Indexed by -kind - 1, so event -1 triggers effect 1, event -7 effect 9 and event -12 effect 18.
constexpr int32_t kSpinEffects[kSpinEvents] = {1, 2, 3, 4, 5, 6, 9, 10, 13, 14, 17, 18};
// Angles are integers in which 32768 is half a turn, so 4096 is 22.5 degrees.
constexpr double kAngleUnit = M_PI / 32768.0;

CJRMADevice *Board() { return AreIODevicesCreated() ? GetJRMADevice() : nullptr; }

}  // namespace

// The order carries data within one frame: the chart step judges the lanes, the effects read the
// resulting indicators and set the laser effect state, the sound mix reads that state, and the
// finish check comes after the HUD has moved to its new finish state.
bool cSGame2::Update() {
  ++frameCount_;
  if (!work_->clockRunning) StepPreStart();
  if (CJRMADevice *board = Board()) board->UpdateButtonLamps(0, 0);
  StepPlayerKeys();
  // Lowered after the keys are read, so a count of N set in one frame is still positive N - 1
  // frames later.
  if (startCountdown_ > 0) --startCountdown_;
  StepChart();
  StepChartEvents();
  StepLaneMotion();
  effects_->Step(work_, *buttonLane_, *laserLane_, spin_->SpinAngle() + tiltAngle_);
  StepBackground();
  StepSoundMix();
  StepHud();
  GetHud()->UpdateFrame(work_->playTick);
  if (!work_->clockRunning && GetHud()->state > 3) effects_->ShowJudgementLine(true, 1);
  bool over = StepFinish();
  if (CJRMADevice *board = Board())
    board->SetLampPatternEx(kLampPatternPlay, cursor_->GetBeatCount() != previousBeat_);
  previousBeat_ = cursor_->GetBeatCount();
  return over;
}

// Runs each frame until the clock starts. CanStartPlay() is asked twice: in state 1 to let the HUD
// begin, and again once the HUD is ready, to start the clock. State 0 holds the frame count at
// zero and keeps the judgement line hidden.
void cSGame2::StepPreStart() {
  cPlayHud *hud = GetHud();
  if (hud->IsReadyToStart() && CanStartPlay()) {
    work_->StartClock();
    return;
  }
  if (hud->state == 0) {
    frameCount_ = 0;
    effects_->ShowJudgementLine(false, -1);
  } else if (hud->state == 1) {
    if (CanStartPlay()) hud->StartGame();
  } else if (hud->state == 5) {
    SetOwnMessage(0);
  }
}

// Falls back to the chart's main tempo while the cursor reports none. Without a chart the result
// can still be 0, so callers that divide by it must test it.
double cSGame2::CursorTempo() const {
  double tempo = cursor_->GetCurrentTempo();
  if (tempo == 0.0 && work_->noteData) tempo = work_->noteData->mainTempo;
  return tempo;
}

// The cursor has to advance before the tempo is read, and both lanes need the current hi-speed
// before their Update(). The button lane gets the raw cursor tempo, without the fallback of
// CursorTempo().
void cSGame2::StepChart() {
  buttonLane_->UpdateScrollPosition();
  cursor_->Advance(work_->playTick);
  double tempo = cursor_->GetCurrentTempo();
  buttonLane_->tempo = tempo;

  laserLane_->hiSpeed = work_->hiSpeed;
  laserLane_->Update();

  buttonLane_->hiSpeed = work_->hiSpeed;
  uint32_t pressed = buttons_->GetPressed() & kLaneBits,
           released = buttons_->GetReleased() & kLaneBits;
  if (work_->demoMode) {
    pressed &= kDemoModeBits;
    released &= kDemoModeBits;
  }
  // Input goes in just before the lane's update, so a press is judged in the frame it is read.
  buttonLane_->SetInput(pressed, released);
  buttonLane_->Update();
}

// Takes the events that StepChart() made due. Only negative kinds are handled: -14 calls back, -13
// sets the tilt mode and -1 to -12 start a spin. The tilt mode therefore already applies to the
// filter in StepLaneMotion().
void cSGame2::StepChartEvents() {
  const DueEvent *events = nullptr;
  int32_t count = cursor_->TakeEvents(&events);
  for (int32_t i = 0; i < count; ++i) {
    int32_t kind = events[i].kind;
    if (kind == kCallbackEvent) {
      if (work_->eventCallback) work_->eventCallback(events[i].parameter);
    } else if (kind == kTiltEvent) {
      SetTiltMode(tilt_, events[i].parameter);
    } else if (kind < 0 && kind >= -kSpinEvents) {
      spin_->Trigger(kSpinEffects[-kind - 1], work_->playTick);
    }
  }
}

// The laser tilt through the tilt filter, then the spin effect's step.
void cSGame2::StepLaneMotion() {
  tiltAngle_ = (int32_t)FilterTilt(tilt_, laserLane_->tilt * kLaserTiltUnit);
  SpinFrameInput in{work_->playTick, work_->laneAngle, laserLane_->slamSide >= 0, CursorTempo(), tiltAngle_,
                    laserLane_->tilt};
  spin_->Step(in);
}

void cSGame2::StepSoundMix() {
  bool changed = work_->fxEffectState != work_->previousFxEffectState ||
                 work_->laserEffectState != work_->previousLaserEffectState;
  // The previous states are saved before the early return, so a change is noticed once, even when
  // the chart's version rules out the mix.
  work_->previousFxEffectState = work_->fxEffectState;
  work_->previousLaserEffectState = work_->laserEffectState;
  if (!changed || !work_->noteData || work_->noteData->version < kMixVersion) return;
  // Picks one of six voices: an FX state outside 0 to 2 counts as 0, and a laser peak adds 3. FX
  // state 2 during a peak gives voice 5.
  int32_t voice = work_->fxEffectState;
  if (voice < 0 || voice > 2) voice = 0;
  if (work_->laserEffectState == kLaserEffectPeak) voice += 3;
  TLSoundLib2017::CtrlSound::Get().SoloBank2Voice(voice);
}

void cSGame2::StepHud() {
  cPlayHud *hud = GetHud();
  for (int32_t lane = 0; lane < kLaneIndexes; ++lane) {
    hud->SetButtonLamp(lane, buttons_->IsHeld(1u << lane));
    // An indicator of -2 resets the lane's effect, -1 leaves it alone and any other value plays
    // that effect.
    int32_t s = buttonLane_->laneIndicator[lane];
    if (s == -2)
      hud->ResetButtonEffect(lane);
    else if (s != -1)
      hud->PlayButtonEffect(lane, s);
  }
  const LaneSpin &spin = *spin_;
  // Full lift up to 22.5 degrees of spin, then a linear fall that reaches 0 one radian later. At
  // 8192 units the excess is 0.39 radians and the lift about 0.61.
  double lift = 1.0 - (std::abs(spin.SpinAngle()) - 4096) * kAngleUnit;
  lift = lift < 0.0 ? 0.0 : (lift > 1.0 ? 1.0 : lift);
  hud->SetLaneTransform(effects_->LaneShake(), (int32_t)(lift * verticalOffsetFactor_),
                  spin.HudAngle(tiltAngle_), spin.LineScale());
  // Roll and camera pose must be set before cSGameBack::Update() so that the background uses this
  // frame's values.
  if (back_) {
    back_->extraRoll = (float)-spin.HudAngle(tiltAngle_);
    if (camera_) back_->ownCamera.CopyPose(*camera_);
  }
  cSGameBack::Update();

  double roll =
      work_->fixedCamera ? 0.0 : (spin.SwingAngle() + tiltAngle_) * kAngleUnit;
  double x = 0.0, y = 0.0;
  double angle = RollWobble(tilt_, &x, &y, roll);
  hud->SetBackgroundTransform(x, y, angle, spin.LineSize());

  int32_t tick = work_->playTick;
  // Ticks run at 60 a second, so tick 90 is 1500 ms. The product is 64-bit because tick * 1000
  // would overflow an int32 after about 2.1 million ticks; ticks before the start show 0.
  int32_t ms = tick < 0 ? 0 : (int32_t)((int64_t)tick * 1000 / 60);
  hud->SetScore(work_->score);
  hud->SetGauge(work_->GetCurrentGauge());
  hud->SetPlayTime(ms);
  hud->SetBpm(cursor_->GetScrollTempo());
  hud->SetHiSpeed(work_->hiSpeed);
  hud->SetMaxCombo(work_->maxChain);
  StepLaserSides();
  if (work_->lastJudgement >= 0)
    hud->SetChainState(work_->lastJudgement, work_->chain, work_->lastJudgedKind,
                       work_->errorCount == 0);
}

// An indicator of -1 leaves the knob state unchanged and -3 is shown as 0. A side in range repeats
// its notice only when more than 10 ticks have passed: after one at tick 100, the next can come at
// 111.
void cSGame2::StepLaserSides() {
  cPlayHud *hud = GetHud();
  int32_t tick = work_->playTick;
  for (int32_t side = 0; side < 2; ++side) {
    const LaserCursor &c = laserLane_->cursors[side];
    if (c.indicator != -1) hud->SetKnobState(side, c.indicator == -3 ? 0 : c.indicator);
    if (c.inRange && tick - notedLaserTick_[side] > 10) {
      hud->ShowKnobNotice(side);
      notedLaserTick_[side] = tick;
    }
  }
}


