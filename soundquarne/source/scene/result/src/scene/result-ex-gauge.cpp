// The EX gauge of an entered player's play outside the skill courses: it
// stands at the energy before this play, fills to the energy after it
// (at once while START is held) and goes to its "max" loop once the
// energy is full. A BLASTIVE play hides it.
#include "device-input.h"
#include "gamedata-stage-result.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "result-layout-names.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tlsound-ctrl.h"

namespace {

constexpr int32_t kExGaugePackage = 41, kExGaugePriority = 65, kCoursePlayMode = 3;
constexpr int32_t kExFillFrame = 60, kExHoldFrames = 120, kExBlastiveGauge = 2, kExFreeStartKind = 2;
constexpr int32_t kExSystemBank = 3, kExFillSound = 56, kExMaxSound = 100;
constexpr uint32_t kExFullEnergy = 10000;

TL2D::CLayer *ExGaugeLayer(const CULComposition &gauge) { return dynamic_cast<TL2D::CLayer *>(gauge.GetLayer()); }

void PlayExSound(int32_t sound) { TLSoundLib2017::CtrlSound::Get().PlayVoice(kExSystemBank, sound, false); }

}  // namespace

void CResultScene::BuildExGauge(const StageResultData &stage) {
  TL2D::CLayer *main = layers_.GetLayer(0);
  exShown_ = IsPlayerEntered() && GetPlayMode() != kCoursePlayMode && stage.player.settings.gauge_option <= kExBlastiveGauge;
  for (const char *clip : {"ibg_base_ex_usr", "gaugebar_ex_usr"}) GraphicUtility::SetMovieClipVisible(main, clip, exShown_);
  if (!exShown_) return;
  exGauge_.Create(main, "gaugebar_ex_usr", kExGaugePackage, "ib_gaugebar_ex", kExGaugePriority, 1, 0);
  exGauge_.SetVisible(false, false);
  if (TL2D::CLayer *gauge = ExGaugeLayer(exGauge_)) gauge->SetPlaySpeed(0);
}

// The gauge shows the energy the player had before this play.
void CResultScene::StartExGauge() {
  TL2D::CLayer *gauge = ExGaugeLayer(exGauge_);
  if (!exShown_ || !gauge) return;
  uint32_t energy = GetPlayerBlasterEnergy();
  uint32_t before = energy > exGain_ ? energy - exGain_ : 0;
  if (before >= kExFullEnergy) gauge->SetFrameLabel("max", true, true);
  else gauge->SetFrame(ResultExEnergyFrame(before), true, false);
  exGauge_.SetVisible(true, false);
  exFillPending_ = exGain_ > 0;
}

// The fill: the gauge plays from frame 60 of the step up to the energy
// after the play; the step ends 120 frames after that frame, or on START.
void CResultScene::StepExGauge() {
  TL2D::CLayer *gauge = ExGaugeLayer(exGauge_);
  if (!exShown_ || !gauge) {
    states_.SetStep(1);
    return;
  }
  int32_t frames = states_.GetFramesInStep();
  uint32_t energy = GetPlayerBlasterEnergy();
  int32_t target = ResultExEnergyFrame(energy);
  bool held = IsStartHeld();
  int32_t maxFrame = gauge->GetLabelFrame("max");
  bool full = energy >= kExFullEnergy && maxFrame >= 0;
  if (exFillPending_ && held) {
    gauge->SetFrame(target, true, false);
    if (frames < kExFillFrame) PlayExSound(kExFillSound);
    exFillPending_ = false;
  } else if (exFillPending_ && frames == kExFillFrame) {
    PlayExSound(kExFillSound);
    gauge->SetPlaySpeed(1.0f);
    gauge->SetFrame(gauge->GetCurrentFrame(), true, true);
    exFillPending_ = false;
  }
  if (full && gauge->GetCurrentFrame() < maxFrame && gauge->GetCurrentFrame() >= target) {
    gauge->SetPlaySpeed(1.0f);
    gauge->SetFrameLabel("max", true, true);
    if (GetStartKind() != kExFreeStartKind) PlayExSound(kExMaxSound);
  } else if (!full && gauge->GetCurrentFrame() >= target) {
    gauge->SetFrame(target, true, false);
  }
  if (frames >= target + kExHoldFrames || held) {
    exFillPending_ = false;
    states_.SetStep(1);
  }
}
