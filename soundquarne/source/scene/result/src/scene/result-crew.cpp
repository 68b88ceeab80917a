// The player's crew on the result: the result picture package of a crew
// drawn in 2D, the crew component (a model or the 2D movie) with the
// reaction to the play's grade, and the crew's illustration on the main
// layer, which a model crew does not show.
#include <string>
#include <vector>

#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "media-crew.h"
#include "result-scene.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"

namespace {

constexpr int32_t kCrewPriority = 70, kCrewX = 200, kCrewY = 1600, kCrewPackageKind = 5;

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
