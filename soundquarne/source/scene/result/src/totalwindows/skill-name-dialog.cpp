// The skill name question: yes (the course's name) or no (the player's
// own), chosen with the knobs, confirmed by the scene. A change of the
// answer plays its animation on the selection clip; a decision waits
// until the clip has left it.
#include "device-input.h"
#include "gamehelper-skill.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "total-result-skill.h"
#include "ui-window-sound.h"

namespace {

// Leads a yes or no question through the states Open, Choose, Decided, Closing and Closed. The
// answer is kept in selection_: 0 is yes, 1 is no and a negative value means none yet. Update
// checks for the selection clip before it steps an open dialog, and the states rely on that check,
// since they use the clip without testing it. Choose follows the knobs until decided_ is set,
// after which the answer no longer changes.
constexpr int32_t kNameChangeVoice = 71, kNameDecideVoice = 62, kBothKnobs = 3;
const char kSelectionClip[] = "select_usr";

// A missing layer, a clip that could not be made and an invalid clip all come back as null, so one
// test covers the three.
TL2D::CMovieClip *SelectionClip(TL2D::CLayer *layer) {
  TL2D::CMovieClip *clip = layer ? TL2D::CreateMovieClip(layer, kSelectionClip) : nullptr;
  return clip && clip->IsValid() ? clip : nullptr;
}

}  // namespace

bool CTotalResultSkillNameDialog::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  const GraphicUtility::LayerDefinition def = {kSkillPackage, "yes_no", 0, 1, false};
  if (!layers_.Create(&def, 1, priority)) return false;
  layers_.StopAll();
  GraphicUtility::AttachPackageMovieToClip(layers_.GetLayer(0), kSelectionClip, kSkillQuestionPackage,
                                           "confirmation_yn");
  selection_ = 0;
  states_.Init(this, &CTotalResultSkillNameDialog::StateFuncClosed);
  return true;
}

bool CTotalResultSkillNameDialog::Update() {
  if (!IsClosed()) CloseWithoutSelection();
  states_.Step();
  return IsActive();
}

void CTotalResultSkillNameDialog::Draw() {
  if (IsClosed()) return;
  TL2D::CLayer *layer = layers_.GetLayer(0);
  GraphicUtility::SetMovieClipTexture(layer, "skill_before_usr", GetSkillBadgeName(3));
  GraphicUtility::SetMovieClipTexture(layer, "skill_after_usr", GetSkillBadgeName(2));
}

// Without its selection clip the question cannot be shown: the answer is
// no and the dialog closes.
bool CTotalResultSkillNameDialog::CloseWithoutSelection() {
  if (SelectionClip(layers_.GetLayer(0))) return false;
  selection_ = 1;
  layers_.SetVisibleAll(false);
  states_.SetNextState(&CTotalResultSkillNameDialog::StateFuncClosed);
  return true;
}

void CTotalResultSkillNameDialog::StateFuncOpen() {
  TL2D::CLayer *layer = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    layer->SetPlaySpeed(1.0f);
    layer->Play(true);
    TL2D::CMovieClip *clip = SelectionClip(layer);
    // An answer that is already set opens in its own loop, and any other value opens in the
    // unselected one.
    if (selection_ == 0 || selection_ == 1) clip->SetFrameLabel(selection_ == 0 ? "yes_loop" : "no_loop", false, true);
    else clip->SetFrameLabel("notselect_loop", false, false);
  }
  if (GraphicUtility::IsLayerPastLabel(layer, "choice_loop", 0))
    states_.SetNextState(&CTotalResultSkillNameDialog::StateFuncChoose);
}

void CTotalResultSkillNameDialog::Choose() {
  int32_t delta = GetKnobDelta(kBothKnobs, 0, false);
  // A turn below zero asks for yes, one above zero for no, and no turn keeps the answer. Turning
  // further the same way therefore changes nothing and plays no sound.
  int32_t wanted = delta < 0 ? 0 : delta > 0 ? 1 : selection_;
  if (wanted == selection_) return;
  // With no answer yet there is nothing to change from, so the clip goes straight to the loop.
  // From yes, a turn above zero plays yes_no.
  const char *label = selection_ < 0 ? (wanted == 0 ? "yes_loop" : "no_loop") : wanted == 1 ? "yes_no" : "no_yes";
  SelectionClip(layers_.GetLayer(0))->SetFrameLabel(label, false, true);
  selection_ = wanted;
  PlayWindowVoice(kNameChangeVoice, false);
}

void CTotalResultSkillNameDialog::StateFuncChoose() {
  if (!decided_) {
    Choose();
    return;
  }
  // The first step settles the answer and plays its sound once; the later frames only wait for the
  // clip.
  if (states_.GetStep() == 0) {
    // No answer by now counts as no, and this must be settled before StateFuncDecided picks its
    // label from it.
    if (selection_ < 0) selection_ = 1;
    PlayWindowVoice(kNameDecideVoice, false);
    states_.SetStep(1);
    return;
  }
  TL2D::CMovieClip *clip = SelectionClip(layers_.GetLayer(0));
  if (!GraphicUtility::IsClipInLabel(clip, "yes_no") && !GraphicUtility::IsClipInLabel(clip, "no_yes"))
    states_.SetNextState(&CTotalResultSkillNameDialog::StateFuncDecided);
}

void CTotalResultSkillNameDialog::StateFuncDecided() {
  TL2D::CMovieClip *clip = SelectionClip(layers_.GetLayer(0));
  if (states_.IsFirstFrame()) clip->SetFrameLabel(selection_ == 0 ? "decide_yes" : "decide_no", false, true);
  // The yes ending is matched on its exact frame, the no ending by having passed it. Both are
  // tested whatever the answer was.
  bool ended = clip->GetCurrentFrame() == clip->GetLabelFrame("end_decide_yes") ||
               GraphicUtility::IsClipPastLabel(clip, "end_decide_no", 0);
  if (ended) states_.SetNextState(&CTotalResultSkillNameDialog::StateFuncClosing);
}

void CTotalResultSkillNameDialog::StateFuncClosing() {
  TL2D::CLayer *layer = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) layer->SetFrameLabel("choice_decide", false, true);
  if (!layer->IsAtLastFrame()) return;
  layers_.SetVisibleAll(false);
  states_.SetNextState(&CTotalResultSkillNameDialog::StateFuncClosed);
}
