// The generator menu's carousel and its states up to the confirmed
// purchase: open, select, refuse, the yes/no confirmation, close.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "entry-component.h"
#include "entry-generator-select.h"
#include "entry-payment.h"
#include "gamedata-generator-type.h"
#include "tl2d-graphic-utility.h"
#include "ui-sound-output.h"

namespace {

// Runs the menu from its opening to the point where a confirmed purchase is handed on. Open leads
// to Select, which goes to Refuse and back or on to ConfirmIn, Confirm and ConfirmDecide; from
// there "no" returns to Select, and the other answers go to Close. ConfirmIn notes the purchase in
// pulls_, pullType_ and pullGenerator_, and Close reads pulls_ to choose between paying and
// leaving. Most steps wait on a layer's animation rather than a timer.
constexpr int32_t kSystemBank = 3;
constexpr int32_t kTickVoice = 84, kCountVoice = 68, kOpenVoice = 89, kBuzzerVoice = 3, kConfirmVoice = 60,
                  kDecideVoice = 15, kChoiceVoice = 11, kCloseVoice = 93;
constexpr int32_t kRefusalFrames = 60, kPanelPriorityBase = 10, kYesNoPackage = 212;
constexpr char kYesNoClip[] = "confirmation_action_moto_usr/confirmation_yn_usr";

void Play(int32_t voice) { GetUiSoundOutput()->playVoice(kSystemBank, voice, false); }

// A missing layer counts as arrived, so the menu never waits on it.
bool Reached(const TL2D::CLayer *layer, const char *label) {
  return layer == nullptr || GraphicUtility::IsLayerPastLabel(layer, label, 0);
}
// True from the last frame on, or `before` frames earlier. A missing layer counts as finished, so
// no state hangs on it.
bool AtEnd(const TL2D::CLayer *layer, int32_t before = 0) {
  return layer == nullptr || layer->GetCurrentFrame() >= layer->GetFrameCount() - 1 - before;
}
void PlayLabel(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr) return;
  layer->SetVisible(true);
  layer->SetFrameLabel(label, true, true);
}
void SetYesNo(TL2D::CLayer *layer, const char *label) {
  GraphicUtility::SetMovieClipFrameLabel(layer, kYesNoClip, label, true);
}

}  // namespace

void CGeneratorSelectComponent::ScrollCarousel() {
  scroll_ = GeneratorScrollToward(scroll_, current_);
  const int32_t round = static_cast<int32_t>(std::lround(scroll_));
  // The tick sounds as the rounded position passes to another generator, so a long scroll ticks at
  // each one it registers.
  if (round != shownRound_) GetUiSoundOutput()->playVoice(kSystemBank, kTickVoice, false);
  shownRound_ = round;
  for (int32_t i = 0; i < kGeneratorPanels; ++i) {
    // The window of panels is centred on the generator nearest the scroll position, not on the
    // selected one, so panels come and go as the scroll reaches them.
    const int32_t index = round + i - kGeneratorPanels / 2;
    GeneratorPanel &panel = panels_[GeneratorPanelSlot(index)];
    const GeneratorTypeRecord *record = Record(index);
    if (record == nullptr) {
      panel.Unbind();
      continue;
    }
    // Has to be read before Bind, which stores the record. Only a newly bound panel starts its
    // loop; the others play on undisturbed.
    const bool fresh = panel.GetRecord() != record;
    const float y = GeneratorCarouselOffsetToY(static_cast<float>(index) - scroll_, upperY_, lowerY_);
    // The rank grows with the distance from the selected generator, and Bind turns it into a lower
    // drawing priority.
    panel.Bind(record, std::abs(current_ - index) + GetPriority() + kPanelPriorityBase,
               static_cast<int32_t>(std::lround(y)), clips_);
    if (fresh) panel.Play(GeneratorPanel::kLoop);
  }
  if (TL2D::CLayer *bar = layers_.GetLayer(2))
    bar->SetFrame(GeneratorBarFrame(barLoop_, barSpan_, scroll_, generatorCount_), true, false);
}

// The ends of the list stop the move rather than wrapping. indexChanged_ is set on every call,
// also to false, because the count adjustment afterwards reads it.
void CGeneratorSelectComponent::MoveSelection(int32_t direction) {
  const int32_t next = std::clamp(current_ + direction, 0, generatorCount_ - 1);
  indexChanged_ = next != current_;
  if (indexChanged_) ShowGeneratorInfo(next);
}

void CGeneratorSelectComponent::StateOpen() {
  // Taken when Setup failed and left the list empty.
  if (generatorCount_ == 0) return state_.SetNextState(&CGeneratorSelectComponent::StateExit);
  if (state_.IsFirstFrame()) {
    PlayLabel(layers_.GetLayer(0), "in");
    if (TL2D::CLayer *bar = layers_.GetLayer(2)) {
      barLoop_ = bar->GetLabelFrame("loop");
      // One less than the distance, so the bar stops short of "loop_end": with labels at 10 and
      // 110 the span is 99 and the last frame 109.
      barSpan_ = bar->GetLabelFrame("loop_end") - barLoop_ - 1;
      bar->Stop(generatorCount_ > 2);
    }
    PlayLabel(layers_.GetLayer(1), "in");
    PlayLabel(layers_.GetLayer(6), "in");
    Play(kOpenVoice);
  }
  // The carousel already runs during the opening, which is what first binds the panels.
  ScrollCarousel();
  notPayable_ = !IsPayable(count_.current);
  if (Reached(layers_.GetLayer(0), "loop")) state_.SetNextState(&CGeneratorSelectComponent::StateSelect);
}

void CGeneratorSelectComponent::StateSelect() {
  ScrollCarousel();
  // Checked before the start button, so a press in the frame when time runs out buys nothing.
  if (timeUp_ || back_) return state_.SetNextState(&CGeneratorSelectComponent::StateClose);
  if (start_) {
    Play(IsPayable(count_.current) ? kConfirmVoice : kBuzzerVoice);
    return state_.SetNextState(IsPayable(count_.current) ? &CGeneratorSelectComponent::StateConfirmIn
                                                          : &CGeneratorSelectComponent::StateRefuse);
  }
  // The generator moves before the count is adjusted, since PullLimit and the restored count
  // depend on the new one.
  MoveSelection(indexDirection_);
  if (AdjustGeneratorPullCount(&count_, maxPulls_, PullLimit(), indexChanged_, countDirection_))
    Play(kCountVoice);
  notPayable_ = !IsPayable(count_.current);
}

// For 60 frames the carousel stands still and no input is read, then selection resumes.
void CGeneratorSelectComponent::StateRefuse() {
  if (state_.GetFramesInState() >= kRefusalFrames) state_.SetNextState(&CGeneratorSelectComponent::StateSelect);
}

void CGeneratorSelectComponent::StateConfirmIn() {
  TL2D::CLayer *confirmation = layers_.GetLayer(3);
  if (state_.IsFirstFrame()) {
    // The purchase is fixed here. The confirmation, payment and pull work from these copies, not
    // from the live selection.
    pulls_ = count_.current;
    pullType_ = paymentType_;
    pullGenerator_ = generators_[current_]->id;
    choice_ = kGeneratorChoiceNone;
    PlayLabel(confirmation, "in");
    PlayLabel(layers_.GetLayer(4), "in");
    GraphicUtility::AttachPackageMovieToClip(confirmation, kYesNoClip, kYesNoPackage, "confirmation_yn");
    const bool ovcoin = pullType_ == kPaymentGeneratorOvcoin;
    GraphicUtility::SetMovieClipVisible(confirmation, "confirmation_action_moto_usr/text_tessum_usr", ovcoin);
    GraphicUtility::SetMovieClipVisible(confirmation, "confirmation_action_moto_usr/text_credit_usr", !ovcoin);
    ShowPullPrice(confirmation, "confirmation_action_moto_usr/", pulls_);
    ShowGeneratorDigits(confirmation, {"confirmation_action_moto_usr/count_usr"}, pulls_);
    CardEntryComponent::SetMarkupText(&confirmName_, GeneratorNameMarkup(*generators_[current_]).c_str());
  }
  ScrollCarousel();
  // Repeated in each frame of the opening, so neither answer is marked until StateConfirm takes
  // input.
  SetYesNo(confirmation, "notselect_loop");
  if (Reached(confirmation, "loop")) state_.SetNextState(&CGeneratorSelectComponent::StateConfirm);
}

void CGeneratorSelectComponent::StateConfirm() {
  TL2D::CLayer *confirmation = layers_.GetLayer(3);
  // Start is ignored until an answer has been picked, so a hasty press can't confirm.
  if (start_ && choice_ != kGeneratorChoiceNone) {
    Play(kDecideVoice);
    return state_.SetNextState(&CGeneratorSelectComponent::StateConfirmDecide);
  }
  if (timeUp_) {
    // The label depends on the old choice and must be set before it is overwritten. Running out of
    // time looks like "no", but closes the menu instead of returning to the selection.
    SetYesNo(confirmation, choice_ == kGeneratorChoiceYes ? "yes_no" : "no_loop");
    choice_ = kGeneratorChoiceTimedOut;
    return state_.SetNextState(&CGeneratorSelectComponent::StateConfirmDecide);
  }
  // Either control works: a negative sum picks yes, a positive one no. Coming from the other
  // answer plays the change between them, a first pick goes straight to its loop, and repeating
  // the same direction does nothing.
  const int32_t sum = countDirection_ + indexDirection_;
  if (sum < 0 && choice_ != kGeneratorChoiceYes) {
    SetYesNo(confirmation, choice_ == kGeneratorChoiceNo ? "no_yes" : "yes_loop");
    choice_ = kGeneratorChoiceYes;
    Play(kChoiceVoice);
  } else if (sum > 0 && choice_ != kGeneratorChoiceNo) {
    SetYesNo(confirmation, choice_ == kGeneratorChoiceYes ? "yes_no" : "no_loop");
    choice_ = kGeneratorChoiceNo;
    Play(kChoiceVoice);
  }
}

void CGeneratorSelectComponent::StateConfirmDecide() {
  TL2D::CLayer *confirmation = layers_.GetLayer(3);
  if (state_.IsFirstFrame()) SetYesNo(confirmation, choice_ == kGeneratorChoiceYes ? "decide_yes" : "decide_no");
  if (state_.GetStep() == 0) {
    // Leaves the decided answer on screen for a frame before the confirmation plays out.
    if (state_.GetFramesInState() < 1) return;
    PlayLabel(confirmation, "out");
    PlayLabel(layers_.GetLayer(4), "out");
    state_.SetStep(1);
    return;
  }
  if (!AtEnd(confirmation)) return;
  if (choice_ == kGeneratorChoiceYes) return state_.SetNextState(&CGeneratorSelectComponent::StateClose);
  // Clearing the noted purchase is what makes StateClose leave without paying after a timeout.
  pulls_ = pullType_ = pullGenerator_ = 0;
  state_.SetNextState(choice_ == kGeneratorChoiceNo ? &CGeneratorSelectComponent::StateSelect
                                                    : &CGeneratorSelectComponent::StateClose);
}

void CGeneratorSelectComponent::StateClose() {
  if (state_.IsFirstFrame()) {
    for (int32_t layer = 0; layer < 3; ++layer) PlayLabel(layers_.GetLayer(layer), "out");
    for (GeneratorPanel &panel : panels_) panel.Play(GeneratorPanel::kOut);
    Play(kCloseVoice);
    // Remembered on confirmation, before the charge is tried, so a failed payment still leaves
    // this generator as the last one.
    if (pulls_ > 0) SetLastGenerator(pullGenerator_);
  }
  // Acts one frame before the end, when the frame layer is hidden and the panels give up their
  // layers.
  if (!AtEnd(layers_.GetLayer(0), 1)) return;
  if (TL2D::CLayer *frame = layers_.GetLayer(0)) frame->SetVisible(false);
  for (GeneratorPanel &panel : panels_) panel.Unbind();
  if (pulls_ > 0) done_ = true;
  state_.SetNextState(pulls_ > 0 ? &CGeneratorSelectComponent::StatePay : &CGeneratorSelectComponent::StateExit);
}

// Stays current after the title has played out and hides every layer on each later step. Without a
// title layer they are hidden at once.
void CGeneratorSelectComponent::StateExit() {
  if (state_.IsFirstFrame()) {
    PlayLabel(layers_.GetLayer(6), "out");
    for (GeneratorPanel &panel : panels_) panel.SetVisible(false);
  }
  if (Reached(layers_.GetLayer(6), "out_end"))
    for (int32_t layer = 0; layer < layers_.GetCount(); ++layer)
      if (TL2D::CLayer *shown = layers_.GetLayer(layer)) shown->SetVisible(false);
}
