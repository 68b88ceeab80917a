// The HUD's controlled layers: the bottom bar with the headphone
// indicator, the intro's hi-speed panel, the loading panel's digits and
// the upper panel of row 7. The sets own the controllers; the HUD keeps
// pointers to them only while their rows stand.
#include "device-input.h"
#include "hud/hud-layout.h"
#include "play-hud.h"
#include "play-layer-controllers.h"
#include "tl2d-layer-set.h"
#include "tl2d-layer.h"
#include "ui-volume.h"

namespace {

enum { kControlHeadphone = 0, kControlHiSpeed = 1, kControlCount = 2 };
enum { kRowUpperPanel = 7, kHeadphoneRepeatFrames = 18, kVolumeUpKey = 7, kVolumeDownKey = 1 };
enum { kMinHeadphoneVolume = 1, kMaxHeadphoneVolume = 10 };

}  // namespace

void cPlayHud::CreateControls() {
  controls_ = new GraphicUtility::CLayerSet;
  if (!controls_->Allocate(kControlCount)) return;
  if (controls_->CreateLayerAt(kControlHeadphone, kHudCommonPackage, "_btm_matching", kHudBasePriority - 11, 1,
                               false)) {
    headphone_ = new cLcHeadphone;
    controls_->SetObject(kControlHeadphone, headphone_);
    headphone_->SetVolumeLevel(GetHeadphoneStep());
  }
  if (controls_->CreateLayerAt(kControlHiSpeed, kHudIntroPackage, "hi_speed", kHudBasePriority - 1, 1, true)) {
    hiSpeedPanel_ = new cLcHiSpeed(this);
    controls_->SetObject(kControlHiSpeed, hiSpeedPanel_);
    hiSpeedPanel_->SetBpm(bpm_);
  }
  if (intro_) {
    loadingDigits_ = new cLcMatching;
    loadingDigits_->Init(-1, intro_);
  }
  if (rows_ && rows_->GetLayer(kRowUpperPanel)) {
    upperPanel_ = new cLcMatchingUe;
    rows_->SetObject(kRowUpperPanel, upperPanel_);
    upperPanel_->SetMessage(0);
  }
}

void cPlayHud::ReleaseControls() {
  delete loadingDigits_;
  loadingDigits_ = nullptr;
  delete controls_;
  controls_ = nullptr;
  headphone_ = nullptr;
  hiSpeedPanel_ = nullptr;
  upperPanel_ = nullptr;
}

void cPlayHud::StepControls() {
  if (controls_) controls_->UpdateObjects();
  if (loadingDigits_) loadingDigits_->Update();
  if (upperPanel_) upperPanel_->Update();
  if (state <= 3 || state == 6) StepHeadphoneKeys();
}

void cPlayHud::SetBpm(double bpm) {
  bpm_ = bpm;
  if (hiSpeedPanel_) hiSpeedPanel_->SetBpm(bpm);
}

// The hi-speed panel leaves its loop once as the HUD comes in, and goes
// with the intro.
void cPlayHud::StepHiSpeedPanelOut(bool hudNearlyIn, bool introOver) {
  if (!hiSpeedPanel_) return;
  if (hudNearlyIn && hiSpeedPanel_->LoopCountdown() == 0) hiSpeedPanel_->LeaveLoop();
  if (!introOver) return;
  controls_->ReleaseLayer(kControlHiSpeed);
  hiSpeedPanel_ = nullptr;
}

// The intro's own rows and the headphone indicator go once the play runs.
void cPlayHud::ReleaseIntroControls() {
  if (rows_)
    for (int32_t row : {(int32_t)kRowUpperPanel, 4, 8}) rows_->ReleaseLayer(row);
  upperPanel_ = nullptr;
  if (controls_) controls_->ReleaseLayer(kControlHeadphone);
  headphone_ = nullptr;
}

int32_t cPlayHud::NextHeadphoneLevel(int32_t level, bool plugged, bool up, bool down) {
  if (!plugged || (!up && !down)) return level;
  int32_t next = level + (up ? 1 : -1);
  return next < kMinHeadphoneVolume ? kMinHeadphoneVolume : next > kMaxHeadphoneVolume ? kMaxHeadphoneVolume : next;
}

// While the headphone button is held, keypad 7 and 1 step the amplifier's
// headphone level, one step every 18 frames at most.
void cPlayHud::StepHeadphoneKeys() {
  if (headphoneRepeat_ > 0) {
    --headphoneRepeat_;
    return;
  }
  bool plugged = IsButtonHeld(cLcHeadphone::kPlugInput), up = IsKeyHeld(kVolumeUpKey),
       down = IsKeyHeld(kVolumeDownKey);
  if (!plugged || (!up && !down)) return;
  int32_t next = NextHeadphoneLevel(GetHeadphoneStep(), plugged, up, down);
  SetHeadphoneStep(next);
  if (headphone_) headphone_->SetVolumeLevel(next);
  headphoneRepeat_ = kHeadphoneRepeatFrames;
}

void cPlayHud::DrawControls() {
  if (upperPanel_) upperPanel_->DrawTexts();
}
