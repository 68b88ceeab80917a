// The continue prompt. Its yes/no clip runs between "yes_loop" and
// "no_loop" through "yes_no" and "no_yes"; while it runs the choice is
// moving and a decision waits for it to settle.
#include "entry-card-out.h"
#include "kzm-log.h"
#include "tl2d-guide-text.h"
#include "tl2d-movie-clip.h"

namespace {

// Offers the yes or no by knob and plays the decision out. The scene passes the knob's turn in
// first, then Update steps one state and clears that turn. FinishOpening leads to StateSelect,
// which owns choice_: settled on kYes or kNo, or kMoving while the clip runs across. Once a
// decision is requested and the choice is settled, StateDecide plays it and closes the prompt.
constexpr int32_t kYesNoPackage = 212;
constexpr int32_t kQuestionAlignment = 5;  // centred both ways
constexpr int32_t kOpenVoice = 60, kCursorVoice = 11, kDecideVoice = 15;
const char kChoiceClip[] = "yes_no_usr/confirmation_yn_usr";
const char16_t kQuestion[] = u"[f:0][sz:28][c:ffffff]コンティニューしますか？";

TL2D::CMovieClip *ChoiceClip(TL2D::CLayerBase *layer) {
  return layer != nullptr ? TL2D::CreateMovieClip(layer, kChoiceClip) : nullptr;
}

// Inside the label's span, up to the next label: the clip's loops lie side
// by side, so having passed one says nothing.
bool IsClipInLabel(TL2D::CLayerBase *layer, const char *label) {
  TL2D::CMovieClip *clip = ChoiceClip(layer);
  // A missing clip and an unknown label both give a negative start, so both count as not inside.
  int32_t start = clip != nullptr ? clip->GetLabelFrame(label) : -1;
  if (start < 0) return false;
  // With labels at 10, 30 and 50 in a clip of 60 frames, the label at 10 covers frames 10 to 29,
  // and the last one runs from 50 to the clip's end.
  int32_t end = clip->GetFrameCount();
  for (int32_t i = 0; i < clip->GetLabelCount(); ++i) {
    int32_t frame = clip->GetLabelFrameByIndex(i);
    if (frame > start && frame < end) end = frame;
  }
  int32_t current = clip->GetCurrentFrame();
  return current >= start && current < end;
}

}  // namespace

using CardEntryComponent::IsRootPastLabel;
using CardEntryComponent::PlayRootFrom;
using CardEntryComponent::PlaySystemSound;

bool CCardOutContinue::Create(int32_t priority) {
  const GraphicUtility::LayerDefinition layer = {kYesNoPackage, "yes_no", 0, 1, false};
  bool created = CreateLayers(priority, &layer, 1);
  CardEntryComponent::SetupMarkupText(&question_, GetMainLayer(), "text1_usr", kQuestionAlignment, priority - 1,
                                      GraphicUtility::JapaneseText(kQuestion));
  question_.SetVisible(false);
  SetVisible(false);
  return created;
}

bool CCardOutContinue::Update() {
  state_.Step();
  question_.Refresh();
  // Cleared after the step, so that one turn of the knob moves the choice at most once.
  knobDelta_ = 0;
  return IsActive();
}

void CCardOutContinue::PlayChoice(const char *label) {
  if (TL2D::CMovieClip *clip = ChoiceClip(GetMainLayer())) clip->SetFrameLabel(label, true, true);
}

// Also restarts the run to no when the clip is already moving, whichever way it was going. Leaving
// choice_ at kMoving makes a decision requested right after it wait until no is reached.
void CCardOutContinue::ForceNo() {
  if (choice_ == kNo) return;
  PlayChoice("yes_no");
  choice_ = kMoving;
  PlaySystemSound(kCursorVoice);
}

void CCardOutContinue::StartOpening() {
  CEntryComponent::StartOpening();
  question_.SetVisible(true);
  PlaySystemSound(kOpenVoice);
}

void CCardOutContinue::FinishOpening() {
  PlayChoice(choice_ == kYes ? "yes_loop" : "no_loop");
  LogChoice();
  state_.SetNextState(&CCardOutContinue::StateSelect);
}

// The choice a START would take now, once it has settled.
void CCardOutContinue::LogChoice() const { log_info("CCardOutContinue", "%s shown", choice_ == kYes ? "yes" : "no"); }

void CCardOutContinue::StateSelect() {
  // Only a turn away from the shown answer counts, and its size does not matter: on yes, 1 and 5
  // both start one move and -3 does nothing. Turns made while moving are dropped.
  if (choice_ == kYes && knobDelta_ >= 1) {
    PlayChoice("yes_no");
    choice_ = kMoving;
    PlaySystemSound(kCursorVoice);
  } else if (choice_ == kNo && knobDelta_ < 0) {
    PlayChoice("no_yes");
    choice_ = kMoving;
    PlaySystemSound(kCursorVoice);
  } else if (choice_ == kMoving) {
    if (IsClipInLabel(GetMainLayer(), "yes_loop")) choice_ = kYes;
    if (IsClipInLabel(GetMainLayer(), "no_loop")) choice_ = kNo;
    if (choice_ != kMoving) LogChoice();
  }
  // Tested after the turn above, so a turn and a decision in the same frame decide on the answer
  // the clip ends at.
  if (decideRequested_ && choice_ != kMoving) state_.SetNextState(&CCardOutContinue::StateDecide);
}

void CCardOutContinue::StateDecide() {
  TL2D::CLayer *layer = GetMainLayer();
  if (state_.IsFirstFrame()) {
    PlayChoice(choice_ == kYes ? "decide_yes" : "decide_no");
    PlaySystemSound(kDecideVoice);
  }
  if (!IsClipInLabel(layer, choice_ == kYes ? "end_decide_yes" : "end_decide_no")) return;
  PlayChoice("choice_in");
  question_.SetVisible(false);
  // Cleared so that a later opening does not decide by itself on its first settled frame.
  decideRequested_ = false;
  Close();
}
