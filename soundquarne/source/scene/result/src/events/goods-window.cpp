// The goods campaign windows' shared sequence: the layer plays in, the
// digits show once it stands, the counters roll, the window holds, plays
// out and closes; START shortens every wait.
#include "device-buttons.h"
#include "device-input.h"
#include "result-goods-windows.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"
#include "total/total-common.h"

namespace {

// Runs a layer, a set of sprite digits and one counter per digit through a single state whose
// steps go from 0 to 5. CreateWindow builds the parts and leaves the runner idle. StateFuncShow
// then calls the hooks in a fixed order: PrepareShow loads the counters and may refuse to open,
// ShowDigits reveals the numbers, and HidePlusClips clears the extras as the window leaves. Update
// steps the state and copies the counter values into the digits, which Draw paints separately from
// the layer.
constexpr int32_t kGoodsOpenSound = 91, kGoodsRollSound = 52, kGoodsCloseSound = 93;
constexpr int32_t kGoodsDigitSpacing = 32;
const char kGoodsDigitSprites[] = "vpget_num_";

}  // namespace

bool CGoodsCampaignWindow::CreateWindow(int32_t priority, int32_t package, const char *movie,
                                        const DigitPlace *places, int32_t count) {
  // Frees the digits of an earlier call before digits_ is overwritten below, so creating the
  // window twice doesn't lose them.
  ReleaseWindow();
  CMenuComponentBase::Create(priority);
  if (!GraphicUtility::IsPackageLoaded(package))
    GraphicUtility::LoadPackage(package, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
  const GraphicUtility::LayerDefinition layer = {package, movie, priority + 1, 1, false};
  layers_.Create(&layer, 1, 0);
  layers_.StopAll();
  // Every later loop over digits_ and counters_ stops at this count, so count must fit both
  // arrays.
  digitCount_ = count;
  for (int32_t n = 0; n < count; ++n) {
    ULSpriteNumberSetup setup = {};
    setup.layer = GetLayer();
    setup.integerPath = places[n].path;
    setup.priority = priority + 2;
    setup.integerDigits = places[n].places;
    setup.spacing = setup.oneSpacing = kGoodsDigitSpacing;
    setup.leadingPercent = 0;
    setup.digitSpriteBase = kGoodsDigitSprites;
    digits_[n] = new CULSpriteNumber();
    digits_[n]->Setup(setup);
    digits_[n]->SetOffsetX(places[n].offsetX);
    // Digits stay hidden until the layer has played in and ShowDigits picks the ones to reveal.
    digits_[n]->SetVisible(false);
    counters_[n] = CScrollNumber();
    counters_[n].SetTarget(0, true);
  }
  runner_.Init(this, &CGoodsCampaignWindow::StateFuncIdle);
  return true;
}

void CGoodsCampaignWindow::ReleaseWindow() {
  // Iterating by reference lets the null reach the array itself, so a second release deletes only
  // null pointers.
  for (CULSpriteNumber *&digits : digits_) {
    delete digits;
    digits = nullptr;
  }
  digitCount_ = 0;
  layers_.Release();
}

bool CGoodsCampaignWindow::Update() {
  // The state goes first, so a counter it has just set running is updated and shown in the same
  // call.
  runner_.Step();
  if (IsClosed()) return IsActive();
  for (int32_t n = 0; n < digitCount_; ++n) {
    counters_[n].Update();
    digits_[n]->SetValue((float)counters_[n].GetValue());
  }
  return IsActive();
}

void CGoodsCampaignWindow::Draw() {
  if (IsClosed()) return;
  for (int32_t n = 0; n < digitCount_; ++n) digits_[n]->Draw();
}

void CGoodsCampaignWindow::ShowDigit(int32_t n, bool visible) {
  // Guards the upper bound only; n must not be negative.
  if (n < digitCount_) digits_[n]->SetVisible(visible);
}

void CGoodsCampaignWindow::PlayIn() {
  if (TL2D::CLayer *layer = GetLayer()) {
    layer->GetRootClip()->SetFrameLabel("in", false, true);
    layer->Play(true);
    layer->SetVisible(true);
  }
  GraphicUtility::SetMovieClipVisible(GetLayer(), "vp_get1_usr", true);
  total::Sound().PlayVoice(total::kSystemBank, kGoodsOpenSound, false);
}

void CGoodsCampaignWindow::WaitOrStart(int32_t frames, int32_t next) {
  // The frame count belongs to the current step, so each wait is measured from the moment its step
  // began.
  if (runner_.GetFramesInStep() >= frames || IsButtonPressed(kInputStart)) runner_.SetStep(next);
}

bool CGoodsCampaignWindow::AllCountersDone() const {
  // A window without digits counts as done at once, so the roll step can't hang on it.
  for (int32_t n = 0; n < digitCount_; ++n)
    if (!counters_[n].IsDone()) return false;
  return true;
}

void CGoodsCampaignWindow::Close() { runner_.SetNextState(&CGoodsCampaignWindow::StateFuncIdle); }

void CGoodsCampaignWindow::StateFuncShow() {
  // Frame 0 of a step marks its entry: one-time work such as sounds and label jumps runs then, and
  // the exit test starts a frame later.
  bool first = runner_.GetFramesInStep() == 0;
  TL2D::CLayer *layer = GetLayer();
  switch (runner_.GetStep()) {
    case 0:
      if (first) {
        // A refusal closes the window before the layer or any sound has started.
        if (!PrepareShow()) return Close();
        PlayIn();
      } else if (!layer || GraphicUtility::IsLayerPastLabel(layer, "loop", 1)) {
        ShowDigits();
        if (layer) layer->GetRootClip()->Pause(false);
        runner_.SetStep(1);
      }
      return;
    case 1:
      return WaitOrStart(kGoodsPauseFrames, 2);
    case 2:
      if (first) {
        for (int32_t n = 0; n < digitCount_; ++n) counters_[n].SetRunning(true);
        total::Sound().PlayVoice(total::kSystemBank, kGoodsRollSound, true);
      } else if (AllCountersDone()) {
        total::Sound().StopVoice(total::kSystemBank, kGoodsRollSound);
        runner_.SetStep(3);
      }
      return;
    case 3:
      return WaitOrStart(kGoodsHoldFrames, 4);
    case 4:
      if (first) {
        if (layer) layer->GetRootClip()->SetFrameLabel("out", false, true);
        total::Sound().PlayVoice(total::kSystemBank, kGoodsCloseSound, false);
        // The digits are not part of the layer's animation, so they are hidden by hand before the
        // layer plays out.
        for (int32_t n = 0; n < digitCount_; ++n) digits_[n]->SetVisible(false);
        HidePlusClips();
      } else if (!layer || GraphicUtility::IsLayerPastLabel(layer, "out_end", 0)) {
        layers_.StopAll();
        runner_.SetStep(5);
      }
      return;
    default:
      // The same test as WaitOrStart, but it ends the state instead of moving to another step.
      if (runner_.GetFramesInStep() >= kGoodsPauseFrames || IsButtonPressed(kInputStart)) Close();
      return;
  }
}
