// The new-pass guide: a card not tied to a service account is asked on a
// yes/no page whether to register it. Yes leaves the registration chosen
// in the work; no opens the page with the card's code and the share URL.
// A countdown that runs out closes the guide; the child always returns 0,
// and the master reads only the work's choice.
#include "app-debug-trace.h"
#include "device-input.h"
#include "entry-children.h"

namespace {

constexpr int32_t kChoiceSeconds = 30, kGuidePageSeconds = 80;
constexpr int32_t kGuideKnobMode = 3;
enum { kGuideChoiceRegister = 1, kGuideChoiceShowPage = 2 };

}  // namespace

CProcess *CreateCardEntryNewOvPassGuide() { return new CCardEntryNewOvPassGuide; }

bool CCardEntryNewOvPassGuide::OnAttach(intptr_t data) {
  CrashLogPrintf("CCardEntryNewOvPassGuide::OnAttach");
  if (!AttachTo(data, &CCardEntryNewOvPassGuide::StateFuncOpenChoice)) return false;
  guide_ = &work_->notTiedGuide;
  work_->frame.SetBaseLabel("in");
  StepOnce();
  return true;
}

void CCardEntryNewOvPassGuide::OnDetach() {
  CrashLogPrintf("CCardEntryNewOvPassGuide::OnDetach");
  CBaseScene::OnDetach();
}

// The guide steps twice a frame: its pages' animations are timed so.
void CCardEntryNewOvPassGuide::MoveChild() {
  states_.Step();
  guide_->Update();
  work_->Update();
}

void CCardEntryNewOvPassGuide::StateFuncOpenChoice() {
  if (states_.IsFirstFrame()) {
    Guide(false, false, true, true, false, false);
    guide_->OpenChoice();
    CardEntryComponent::PlaySystemSound(kEntryWindowOpenSound);
  }
  if (guide_->IsChoiceIdle()) {
    work_->frame.StartTimer(kChoiceSeconds);
    states_.SetNextState(&CCardEntryNewOvPassGuide::StateFuncChoose);
  }
}

void CCardEntryNewOvPassGuide::StateFuncChoose() {
  const bool chosen = guide_->GetChoice() != 0;
  if (chosen) {
    BlinkLamps();
    Guide(true, false, true, true, false, false);
  }
  if (work_->frame.IsTimerLooping()) {
    CardEntryComponent::PlaySystemSound(kEntryCloseSound);
    states_.SetNextState(&CCardEntryNewOvPassGuide::StateFuncClose);
  } else if (chosen && IsStartPressed()) {
    guide_->Decide();
    states_.SetNextState(&CCardEntryNewOvPassGuide::StateFuncDecided);
  } else if (IsKnobTurnedUp(kKnobEither, kGuideKnobMode)) {
    guide_->SetChoice(kGuideChoiceShowPage);
  } else if (IsKnobTurnedDown(kKnobEither, kGuideKnobMode)) {
    guide_->SetChoice(kGuideChoiceRegister);
  }
}

void CCardEntryNewOvPassGuide::StateFuncDecided() {
  if (!guide_->IsChoiceOutDone()) return;
  work_->frame.StartTimer(0);
  ClearGuide();
  SetLamps(false);
  CardEntryComponent::PlaySystemSound(kEntryYesSound);
  if (guide_->GetChoice() == kGuideChoiceRegister) {
    work_->registChosen = true;
    states_.SetNextState(&CCardEntryNewOvPassGuide::StateFuncClose);
  } else {
    guide_->Open();
    states_.SetNextState(&CCardEntryNewOvPassGuide::StateFuncGuidePage);
  }
}

void CCardEntryNewOvPassGuide::StateFuncGuidePage() {
  if (states_.IsFirstFrame()) guide_->Open();
  if (!guide_->IsOpen()) return;
  work_->frame.StartTimer(kGuidePageSeconds);
  Guide(true, false, false, false, false, false);
  states_.SetNextState(&CCardEntryNewOvPassGuide::StateFuncGuideWait);
}

void CCardEntryNewOvPassGuide::StateFuncGuideWait() {
  if (states_.IsFirstFrame()) Guide(true, false, false, false, false, false);
  BlinkLamps();
  if (!work_->frame.IsTimerLooping() && !IsStartPressed()) return;
  CardEntryComponent::PlaySystemSound(kEntryCloseSound);
  work_->frame.StartTimer(0);
  states_.SetNextState(&CCardEntryNewOvPassGuide::StateFuncClose);
}

void CCardEntryNewOvPassGuide::StateFuncClose() {
  if (states_.IsFirstFrame()) {
    ClearGuide();
    SetLamps(false);
    guide_->Close();
  }
  if (guide_->IsClosed()) ReturnOk();
}
