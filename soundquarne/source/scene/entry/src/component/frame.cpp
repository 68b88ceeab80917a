// The entry frame: the title and the frame base over the shared menu frame
// and the menu background. The countdown is the menu frame's; in the
// event operation mode it shows 99, frozen, and every timer command is
// ignored so that no entry screen times out.
#include "app-debug-trace.h"
#include "app-menu-bg2.h"
#include "entry-components.h"
#include "gamehelper-cabinet.h"
#include "ui-menu-frame.h"

namespace CardEntryComponent {

namespace {

// Joins three parts into one entry frame: its own title and base layers, the menu frame with its
// countdown, and the menu background. Create obtains them, Update and Draw forward to the menu
// frame and the background, and Release gives them back. Either pointer may be null, so each
// forward tests it first.
constexpr int32_t kFramePackage = 8;
constexpr int32_t kFrameMode = 0;
constexpr int32_t kBackgroundKind = 89;
constexpr int32_t kTickVoice = 85, kTickFrom = 10;
enum { kTitleLayer, kBaseLayer };
const GraphicUtility::LayerDefinition kFrameLayers[] = {
    {kFramePackage, "top_title_entry", 0, 1, false},
    {kFramePackage, "flame_base", 48, 1, false},
};

}  // namespace

bool CCardEntryBG::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  ClearMenuFrameFlag();
  frame_ = CreateMenuFrame(kFrameMode, priority);
  background_ = CMenuBG2::Open(kBackgroundKind);
  if (background_ != nullptr) background_->Show();
  // Only the two layers decide the result; a missing menu frame or background does not make Create
  // fail.
  bool created = layers_.Create(kFrameLayers, 2, priority);
  state_.Init(this, &CCardEntryBG::StateInitial);
  return created;
}

void CCardEntryBG::Release() {
  layers_.Release();
  // The destroy calls take no pointer, so the members tell whether there is something to destroy.
  // Clearing them below makes a second Release skip both calls.
  if (frame_ != nullptr) DestroyMenuFrame();
  if (background_ != nullptr) CMenuBG2::Destroy();
  frame_ = nullptr;
  background_ = nullptr;
}

bool CCardEntryBG::Update() {
  state_.Step();
  if (frame_ != nullptr) frame_->Update();
  if (background_ != nullptr) background_->Update();
  return IsActive();
}

void CCardEntryBG::Draw() {
  SetLastMessage("CCardEntryBG::Draw");
  if (frame_ != nullptr) frame_->Draw();
  if (background_ != nullptr) background_->Draw();
}

void CCardEntryBG::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  if (frame_ != nullptr) frame_->SetVisible(visible);
  if (background_ != nullptr) background_->SetVisible(visible);
}

void CCardEntryBG::Open() {
  CrashLogPrintf("CCardEntryBG::Open ");
  state_.SetNextState(&CCardEntryBG::StateOpened);
  if (frame_ != nullptr) frame_->Open();
  for (int32_t index : {kTitleLayer, kBaseLayer}) {
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) {
      layer->SetPlaySpeed(1.0f);
      layer->SetVisible(true);
    }
  }
  // The only place that sets the countdown in event operation mode, since the timer commands below
  // return early there.
  if (IsEventOperationMode() && frame_ != nullptr) frame_->InitTimer(kEventModeSeconds, false, false);
}

void CCardEntryBG::Close() {
  state_.SetNextState(&CCardEntryBG::StateClosed);
  CrashLogPrintf("CCardEntryBG::Close ");
  if (frame_ != nullptr) frame_->Close();
}

// Without a menu frame both this and IsFrameClosed answer false, so a caller must not wait on
// either without another way out.
bool CCardEntryBG::IsFrameOpened() const { return frame_ != nullptr && frame_->IsOpen(); }
bool CCardEntryBG::IsFrameClosed() const { return frame_ != nullptr && frame_->IsIdle(); }

void CCardEntryBG::CloseTitle() {
  TL2D::CLayer *title = layers_.GetLayer(kTitleLayer);
  // At or past "out" the title is already leaving; this test keeps repeated calls from starting
  // the movie over.
  if (title == nullptr || IsRootPastLabel(title, "out")) return;
  PlayRootFrom(title, "out");
}

void CCardEntryBG::SetBaseLabel(const char *label) {
  if (TL2D::CLayer *base = layers_.GetLayer(kBaseLayer)) base->SetFrameLabel(label, false, true);
}

bool CCardEntryBG::IsBaseOutDone() const { return IsRootPastLabel(layers_.GetLayer(kBaseLayer), "out_end"); }

void CCardEntryBG::StartTimer(int32_t seconds) {
  if (IsEventOperationMode() || frame_ == nullptr) return;
  // Zero seconds means a stopped countdown: 30 gives SetTimer(30, true) and 30 remaining, while 0
  // gives SetTimer(0, false), 0 remaining and a freeze.
  frame_->SetTimer(seconds, seconds != 0);
  frame_->SetRemaining(seconds);
  if (seconds == 0) frame_->FreezeTimer();
}

void CCardEntryBG::StopTimer() {
  if (IsEventOperationMode() || frame_ == nullptr) return;
  frame_->FreezeTimer();
}

void CCardEntryBG::ResumeTimer() {
  if (IsEventOperationMode() || frame_ == nullptr) return;
  frame_->StartTimer();
}

void CCardEntryBG::StepDownTimer() {
  if (IsEventOperationMode() || frame_ == nullptr || !frame_->IsTimerEnabled()) return;
  int32_t remaining = frame_->GetRemaining();
  // Keeps the count from going below zero.
  if (remaining <= 0) return;
  frame_->SetRemaining(remaining - 1);
  // The new value is tested: 12 to 11 is silent, 11 to 10 ticks, and so does each further step
  // down to 0.
  if (remaining - 1 <= kTickFrom) PlaySystemSound(kTickVoice);
}

// True once the menu frame reports that time is up; false without a menu frame.
bool CCardEntryBG::IsTimerLooping() const { return frame_ != nullptr && frame_->IsTimeUp(); }

// Without a menu frame this gives 0, the same as a finished countdown; IsTimerLooping tells the
// two apart.
int32_t CCardEntryBG::GetRemainingSeconds() const { return frame_ != nullptr ? frame_->GetRemaining() : 0; }

void CCardEntryBG::SetGuide(bool a, bool b, bool c, bool d, bool e, bool f) {
  if (frame_ != nullptr) frame_->SetGuide(a, b, c, d, e, f);
}

void CCardEntryBG::SetVolumeLevel(int32_t level) {
  if (frame_ != nullptr) frame_->SetHeadphoneVolume(level, false);
}

void CCardEntryBG::DisableVolumeKeys() {
  if (frame_ != nullptr) frame_->SetVolumeKeysEnabled(false);
}

void CCardEntryBG::RefreshBackground() {
  if (background_ != nullptr) background_->RefreshMovie();
}

}  // namespace CardEntryComponent
