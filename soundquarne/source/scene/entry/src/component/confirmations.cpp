// The yes/no panels. The yes/no layer follows the panel's clip
// "confirmation_usr"; the decision plays only for a choice of 1 or 2, so a
// caller decides only once a choice was made.
#include "app-debug-trace.h"
#include "entry-components.h"

namespace CardEntryComponent {

namespace {

// Runs a yes/no panel from two layers, the panel movie and a yes/no layer that Draw moves onto it.
// SetChoice loops the chosen side; StateDecision plays the matching decision, waits for its end
// label and closes the component.
constexpr int32_t kYesNoPackage = 212;
constexpr int32_t kCursorVoice = 11;
// These values index the layer array in Create, so both orders must change together.
enum { kYesNoLayer, kPanelLayer };
enum { kNoChoice = 0, kYes = 1, kNo = 2 };

}  // namespace

bool CCardEntryAgreement::Create(int32_t priority) {
  const GraphicUtility::LayerDefinition layers[] = {
      {kYesNoPackage, "confirmation_yn", 0, 0, false},
      {kEntryPackage, panelMovie_, 1, 0, false},
  };
  bool created = CreateLayers(priority, layers, 2);
  SetVisible(false);
  return created;
}

void CCardEntryAgreement::Draw() {
  if (drawMessage_ != nullptr) SetLastMessage(drawMessage_);
  TL2D::CLayer *panel = layers_.GetLayer(kPanelLayer);
  TL2D::CLayer *yesNo = layers_.GetLayer(kYesNoLayer);
  TL2D::CMovieClip *place = panel ? TL2D::CreateMovieClip(panel, "confirmation_usr") : nullptr;
  if (place == nullptr || yesNo == nullptr) return;
  PlaceLayerOnClip(yesNo, place);
  // The clip only marks a place, so it is hidden once its position, scale and color are copied.
  place->SetVisible(false);
}

void CCardEntryAgreement::SetChoice(int32_t choice) {
  // A repeated choice stops here, so passing the same one every frame neither restarts the loop
  // nor repeats the voice.
  if (choice == choice_) return;
  choice_ = choice;
  TL2D::CLayer *yesNo = layers_.GetLayer(kYesNoLayer);
  if (yesNo != nullptr && choice == kYes) PlayRootFrom(yesNo, "yes_loop");
  if (yesNo != nullptr && choice == kNo) PlayRootFrom(yesNo, "no_loop");
  PlaySystemSound(kCursorVoice);
}

void CCardEntryAgreement::Open(int32_t choice) {
  SetChoice(choice);
  CEntryComponent::Open();
}

void CCardEntryAgreement::StartOpening() {
  CEntryComponent::StartOpening();
  PlayRootFrom(layers_.GetLayer(kYesNoLayer), "choice_in");
}

void CCardEntryAgreement::StateDecision() {
  if (choice_ != kYes && choice_ != kNo) return;
  TL2D::CLayer *yesNo = layers_.GetLayer(kYesNoLayer);
  // Started once; later runs only wait for the end label.
  if (state_.IsFirstFrame()) PlayRootFrom(yesNo, choice_ == kYes ? "decide_yes" : "decide_no");
  if (!IsRootPastLabel(yesNo, choice_ == kYes ? "end_decide_yes" : "end_decide_no")) return;
  // A null layer never passes the label test above, so yesNo is valid here. Speed 0 holds the
  // movie while the panel closes.
  yesNo->SetPlaySpeed(0.0f);
  Close();
}

}  // namespace CardEntryComponent
