// The infection panel: its creation, frame and showing sequence.
#include <algorithm>
#include <cstdio>

#include "device-input.h"
#include "gamedata-music-records.h"
#include "gamedata-readers.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-movie-clip.h"
#include "ui-infection-panel.h"
#include "ui-window-sound.h"

// Rolling up takes 30 frames, any other move 60.
static const int32_t kInfectionStage = 5;  // the scene's packages
static const int32_t kInfectionRiseFrames = 30, kInfectionOtherFrames = 60;

struct InfectionNumberPlace {
  const char *path;
  const char *digits;
  int32_t spacing;
  bool fixedWidth;
};
static const InfectionNumberPlace kInfectionPlaces[kInfectionCountKinds] = {
    {"qrne/packet", "qrne_as_", 13, true}, {"qrne/block", "qrne_as_", 13, true}, {"rb/rf", "rb_as_", 24, false}};

bool CPBCInfectionPanel::Create(int32_t priority) {
  Release();
  CMenuComponentBase::Create(priority);
  if (FindLoadedGraphicPackage(kInfectionPackage) == nullptr)
    GraphicUtility::LoadPackage(kInfectionPackage, kInfectionStage, false, 0);
  const GraphicUtility::LayerDefinition layer = {kInfectionPackage, "qrne_rb", 1, 0, true};
  if (!layers_.Create(&layer, 1, priority)) return false;
  layers_.StopAll();
  for (int32_t n = 0; n < kInfectionCountKinds; n++) {
    ULSpriteNumberSetup setup = {};
    setup.layer = GetLayer();
    setup.integerPath = kInfectionPlaces[n].path;
    setup.priority = priority;
    setup.integerDigits = 8;
    setup.spacing = setup.oneSpacing = kInfectionPlaces[n].spacing;
    setup.fixedWidth = kInfectionPlaces[n].fixedWidth;
    setup.leadingPercent = 100;
    setup.digitSpriteBase = kInfectionPlaces[n].digits;
    numbers_[n] = new CULSpriteNumber();
    numbers_[n]->Setup(setup);
    scrolls_[n] = CScrollNumber();
  }
  variant_ = 0;
  runner_.Init(this, &CPBCInfectionPanel::StateDone);
  done_ = true;
  return true;
}

void CPBCInfectionPanel::Release() {
  for (CULSpriteNumber *&number : numbers_) {
    delete number;
    number = nullptr;
  }
  layers_.Release();
}

void CPBCInfectionPanel::SetValues(const int32_t before[kInfectionCountKinds],
                                   const int32_t after[kInfectionCountKinds]) {
  for (int32_t n = 0; n < kInfectionCountKinds; n++) {
    before_[n] = std::clamp(before[n], 0, kInfectionValueMax);
    after_[n] = std::clamp(after[n], 0, kInfectionValueMax);
  }
}

static const char *const kInfectionNodes[kInfectionCountKinds] = {"packet", "block", "coloris"};

// 0 when the value is absent.
static int32_t ReadInfectionValue(property_node answer, const char *count, const char *which) {
  char path[32];
  snprintf(path, sizeof path, "%s/%s", count, which);
  int32_t value = 0;
  if (answer == nullptr || ReadPropertyS32(nullptr, answer, path, &value) <= 0) return 0;
  return value;
}

void CPBCInfectionPanel::ReadValues(property_node answer) {
  int32_t before[kInfectionCountKinds], after[kInfectionCountKinds];
  for (int32_t n = 0; n < kInfectionCountKinds; n++) {
    before[n] = ReadInfectionValue(answer, kInfectionNodes[n], "before");
    after[n] = ReadInfectionValue(answer, kInfectionNodes[n], "after");
  }
  SetValues(before, after);
}

void CPBCInfectionPanel::Start() {
  done_ = false;
  runner_.SetNextState(&CPBCInfectionPanel::StateShow, 0);
}

void CPBCInfectionPanel::Finish() {
  done_ = true;
  runner_.SetNextState(&CPBCInfectionPanel::StateDone);
}

bool CPBCInfectionPanel::Update() {
  runner_.Step();
  if (IsDone()) return IsActive();
  for (int32_t n = 0; n < kInfectionCountKinds; n++) {
    scrolls_[n].Update();
    if (numbers_[n] != nullptr) numbers_[n]->SetValue(static_cast<float>(scrolls_[n].GetValue()));
  }
  return IsActive();
}

void CPBCInfectionPanel::Draw() {
  if (IsDone()) return;
  for (CULSpriteNumber *number : numbers_)
    if (number != nullptr) number->Draw();
}

void CPBCInfectionPanel::PrepareNumbers() {
  if (!IsPlayerEntered()) {
    std::fill(before_, before_ + kInfectionCountKinds, 0);
    std::fill(after_, after_ + kInfectionCountKinds, 0);
  }
  for (int32_t n = 0; n < kInfectionCountKinds; n++) {
    int32_t frames = before_[n] < after_[n] ? kInfectionRiseFrames : kInfectionOtherFrames;
    scrolls_[n].Start(before_[n], after_[n], frames);
  }
}

void CPBCInfectionPanel::ShowIn() {
  TL2D::CLayer *layer = GetLayer();
  if (layer != nullptr) {
    layer->GetRootClip()->SetFrameLabel("in", false, true);
    layer->Play(true);
  }
  GraphicUtility::SetMovieClipVisible(layer, "qrne", true);
  GraphicUtility::SetMovieClipVisible(layer, "rb", false);
  for (int32_t n = 0; n < kInfectionCountKinds; n++)
    if (numbers_[n] != nullptr) numbers_[n]->SetVisible(n != kInfectionColoris);
  PlayWindowVoice(kWindowVoicePanelIn, false);
}

// A pause that START ends early.
void CPBCInfectionPanel::WaitStep(int32_t frames, int32_t next) {
  if (runner_.GetFramesInStep() >= frames || IsStartPressed()) runner_.SetStep(next);
}

bool CPBCInfectionPanel::AllNumbersDone() const {
  return std::all_of(scrolls_, scrolls_ + kInfectionCountKinds, [](const CScrollNumber &s) { return s.IsDone(); });
}

void CPBCInfectionPanel::StateShow() {
  bool first = runner_.GetFramesInStep() == 0;
  TL2D::CLayer *layer = GetLayer();
  switch (runner_.GetStep()) {
    case 0:
      if (first) {
        PrepareNumbers();
        if (before_[kInfectionBlock] < 1) {
          Finish();
          return;
        }
        ShowIn();
      } else if (layer == nullptr || GraphicUtility::IsLayerPastLabel(layer, "loop", 1)) {
        if (layer != nullptr)
          layer->GetRootClip()->Pause(false);
        runner_.SetStep(1);
      }
      break;
    case 1:
      WaitStep(kInfectionPauseFrames, 2);
      break;
    case 2:
      if (first) {
        for (CScrollNumber &scroll : scrolls_) scroll.SetRunning(true);
        PlayWindowVoice(kWindowVoiceRoll, true);
      } else if (AllNumbersDone()) {
        StopWindowVoice(kWindowVoiceRoll);
        runner_.SetStep(3);
      }
      break;
    case 3:
      WaitStep(kInfectionHoldFrames, 4);
      break;
    case 4:
      if (first) {
        if (layer != nullptr) layer->GetRootClip()->SetFrameLabel("out", false, true);
        PlayWindowVoice(kWindowVoiceClose, false);
      } else if (layer == nullptr || GraphicUtility::IsLayerPastLabel(layer, "out_end", 0)) {
        layers_.StopAll();
        runner_.SetStep(5);
      }
      break;
    default:
      if (runner_.GetFramesInStep() >= kInfectionPauseFrames || IsStartPressed())
        Finish();
      break;
  }
}
