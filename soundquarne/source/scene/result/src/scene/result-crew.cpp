// The player's crew on the result: the result picture package of a crew
// drawn in 2D, the crew component (a model or the 2D movie) with the
// reaction to the play's grade, the crew's illustration on the main
// layer, which a model crew does not show, and the crew view: while BT-D
// is held on the simple page the result fades and a model crew steps
// forward.
#include <algorithm>
#include <string>
#include <vector>

#include "device-buttons.h"
#include "device-input.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "media-crew.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "ui-menu-frame.h"

namespace {

constexpr int32_t kCrewPriority = 70, kCrewX = 200, kCrewY = 1600, kCrewPackageKind = 5;
constexpr int32_t kCrewViewSeconds = 2, kCrewViewReach = 340;
constexpr float kCrewViewStep = 0.05f;
// The layers that fade for the crew view: the main layer, the top frame,
// the shine, the title icons, the skill frames and the rating's change.
const int32_t kCrewViewLayers[] = {0, 2, 8, 12, 13, 14, 15, 16, 17, 18, 19, 24};

// How far a crew steps forward at the full view.
float CrewViewReach(int32_t crew) {
  switch (crew) {
    case 95:
    case 100:
    case 101: return 0.5f;
    case 102: return 0.8f;
    case 103: return 0.7f;
    default: return 1.0f;
  }
}

}  // namespace

// On the load thread: a crew without a result package and without a model
// counts as none.
void CResultScene::LoadCrew() {
  crew_ = GetPlayerCrewId();
  int32_t index = GetCrewPackageIndex(crew_);
  if (index == 0 && !IsLive2DCrew(crew_)) crew_ = 0;
  live2dCrew_ = IsLive2DCrew(crew_);
  if (!live2dCrew_ && index != 0) {
    crewPackagePath_ = GetCrewPackagePath(index);
    if (crewPackagePath_.empty() ||
        !GraphicUtility::LoadPackageByPath(crewPackagePath_.c_str(), kCrewPackageKind, 0, GraphicUtility::kCurrentSceneKey))
      crewPackagePath_.clear();
  }
  crewComponent_ = live2dCrew_ ? static_cast<CCrewComponentBase *>(new CLive2DCrewComponent())
                               : static_cast<CCrewComponentBase *>(new CCrewComponent());
  if (!crewComponent_->Create(crew_, kCrewOwnerResultScene)) DropCrewComponent();
}

void CResultScene::DropCrewComponent() {
  delete crewComponent_;
  crewComponent_ = nullptr;
}

void CResultScene::BuildCrew() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  if (crewComponent_ && !crewComponent_->Attach(kCrewPriority, kCrewX, kCrewY)) DropCrewComponent();
  // The picture stays on its place once set; a crew without its result
  // picture leaves the place empty.
  if (main && !live2dCrew_ && !crewPackagePath_.empty())
    GraphicUtility::SetMovieClipTexture(main, "chara_illust_usr", "chara_illust");
}

void CResultScene::PlayCrewMotions() {
  if (!crewComponent_) return;
  std::vector<std::string> names(crewMotions_.names, crewMotions_.names + crewMotions_.count);
  crewComponent_->PlayMotionList(names, crewMotions_.flag != 0);
}

void CResultScene::UpdateCrew() {
  if (crewComponent_) crewComponent_->Update();
}

void CResultScene::ReleaseCrew() {
  if (crewComponent_) crewComponent_->Release();
  DropCrewComponent();
  if (!crewPackagePath_.empty()) GraphicUtility::ReleasePackageFile(crewPackagePath_.c_str(), false);
  crewPackagePath_.clear();
}

// Only a model crew on a plain music; the view needs two seconds or more
// on the menu timer.
void CResultScene::StepCrewView() {
  if (!crewComponent_ || generated_ || !live2dCrew_) return;
  bool viewing = IsButtonHeld(kInputBtD) && !detailPage_ && menuFrame_ && menuFrame_->GetRemaining() >= kCrewViewSeconds;
  crewAlpha_ = std::clamp(crewAlpha_ + (viewing ? -kCrewViewStep : kCrewViewStep), 0.0f, 1.0f);
  SetCrewViewAlpha(crewAlpha_);
  crewComponent_->SetSlide((int32_t)((1.0f - crewAlpha_) * CrewViewReach(crew_) * kCrewViewReach + 0.5f), 1.0f);
}

void CResultScene::SetCrewViewAlpha(float alpha) {
  for (int32_t index : kCrewViewLayers)
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetMultiplyColor(alpha, 1, 1, 1);
  exGauge_.SetAlphaFactor(alpha);
}
