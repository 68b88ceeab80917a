// The EX gauge of an entered player's play outside the skill courses: it
// stands at the energy before this play, fills to the energy after it
// (at once while START is held) and goes to its "max" loop once the
// energy is full. A BLASTIVE play hides it. Beside it a text tells the
// energy in percent while the gauge runs below full.
#include "device-input.h"
#include "gamedata-stage-result.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "result-layout-names.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tlsound-ctrl.h"
#include "ui-kazari-font.h"

namespace {

constexpr int32_t kExGaugePackage = 41, kExGaugePriority = 65, kCoursePlayMode = 3;
constexpr int32_t kExFillFrame = 60, kExHoldFrames = 120, kExBlastiveGauge = 2, kExFreeStartKind = 2;
constexpr int32_t kExSystemBank = 3, kExFillSound = 56, kExMaxSound = 100;
constexpr uint32_t kExFullEnergy = 10000;
constexpr int32_t kExTextPriority = 59, kExTextRight = 116, kExTextUp = 5;
const char kExTextFormat[] = "[sz:16][ol:2][olc:000000][c:ffffff]%2d.%1d%%";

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
  CreateExGaugeText();
}

// The energy shown is the player's before this play until the fill.
void CResultScene::CreateExGaugeText() {
  const TL2D::CMovieClip *clip = layers_.GetLayer(0)->GetRootClip()->CreateChildMovieClip("gaugebar_ex_usr");
  int32_t x = 0, y = 0;
  if (clip) clip->GetPosition(&x, &y);
  static const float kWhite[4] = {1, 1, 1, 1};
  exText_ = new CULKazariFont();
  exText_->Setup(kExTextPriority, "", x + kExTextRight, y - kExTextUp, kWhite, false, 0, 0, 0, 0);
  exText_->SetVisible(false);
  exDisplayed_ = (int32_t)GetPlayerBlasterEnergy();
}

// Once a frame before the draw: the text follows the gauge's frame, and
// stands hidden at full energy.
void CResultScene::UpdateExGaugeText() {
  TL2D::CLayer *gauge = ExGaugeLayer(exGauge_);
  if (!exText_ || !exTextShown_ || !gauge || !gauge->IsVisible()) {
    if (exText_) exText_->SetVisible(false);
    return;
  }
  const TL2D::CMovieClip *clip = layers_.GetLayer(0)->GetRootClip()->CreateChildMovieClip("gaugebar_ex_usr");
  int32_t value = ResultExGaugeValue(gauge->GetCurrentFrame(), clip ? clip->GetScaleX() : 1.0f, exDisplayed_);
  int32_t shown = RunOnExGaugeValue(value, gauge->GetPlaySpeed() > 0, &exTextRun_);
  exText_->SetVisible(shown < (int32_t)kExFullEnergy);
  exText_->SetText(kExTextFormat, shown / 100, shown % 100 / 10);
  exText_->Refresh();
}

void CResultScene::ReleaseExGauge() {
  exGauge_.Release();
  delete exText_;
  exText_ = nullptr;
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
  exTextShown_ = true;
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
    exDisplayed_ = (int32_t)energy;
    gauge->SetFrame(target, true, false);
    if (frames < kExFillFrame) PlayExSound(kExFillSound);
    exFillPending_ = false;
  } else if (exFillPending_ && frames == kExFillFrame) {
    exDisplayed_ += (int32_t)exGain_;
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
