// The saving window. Its text clip holds "card_check" while the save
// runs and the saved or the end text after it; the window goes out behind
// the closing shutter, so that the screen stays covered up to the next
// scene.
#include "app-shutter.h"
#include "entry-card-out.h"
#include "tl2d-movie-clip.h"

namespace CardOutComponent {

namespace {

constexpr int32_t kWindowPackage = 212, kTextPackage = 50;
constexpr int32_t kShutterKind = 1;
const char kTextClip[] = "text2_usr";

}  // namespace

using CardEntryComponent::IsRootPastLabel;
using CardEntryComponent::PlayRootFrom;

bool CCardOutSave::Create(int32_t priority) {
  const GraphicUtility::LayerDefinition layer = {kWindowPackage, "window", 0, 1, false};
  bool created = CreateLayers(priority, &layer, 1);
  created = created && GraphicUtility::AttachPackageMovieToClip(GetMainLayer(), kTextClip, kTextPackage, "card_check");
  SetVisible(false);
  return created;
}

void CCardOutSave::StartOpening() {
  CEntryComponent::StartOpening();
  GraphicUtility::SetMovieClipFrameLabel(GetMainLayer(), kTextClip, "in", true);
}

void CCardOutSave::ShowResult(int32_t result) {
  result_ = result;
  state_.SetNextState(&CCardOutSave::StateResult);
}

void CCardOutSave::Skip() {
  if (IsShowingResult()) state_.SetNextState(&CCardOutSave::StateOut);
}

void CCardOutSave::StateResult() {
  TL2D::CLayer *layer = GetMainLayer();
  if (state_.IsFirstFrame())
    GraphicUtility::AttachPackageMovieToClip(layer, kTextClip, kTextPackage,
                                             result_ == kResultEnd ? "card_end" : "card_saved");
  TL2D::CMovieClip *text = layer != nullptr ? TL2D::CreateMovieClip(layer, kTextClip) : nullptr;
  if (text != nullptr && text->GetLabelFrame("end") >= 0 && text->IsPastLabel("end"))
    state_.SetNextState(&CCardOutSave::StateOut);
}

void CCardOutSave::StateOut() {
  TL2D::CLayer *layer = GetMainLayer();
  CShutter *shutter = CShutter::GetInstance();
  if (state_.IsFirstFrame()) {
    SetVisible(true);
    if (layer != nullptr) layer->SetPlaySpeed(1.0f);
    PlayRootFrom(layer, "out");
  }
  if (!IsRootPastLabel(layer, "out_end")) return;
  if (shutter->GetState() != kShutterClosed && shutter->GetState() != kShutterClosing)
    shutter->Close(true, false, kShutterKind);
  if (shutter->GetState() == kShutterClosed) EnterHidden();
}

}  // namespace CardOutComponent
