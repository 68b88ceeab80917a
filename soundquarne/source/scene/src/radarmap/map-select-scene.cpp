// The radar-map select's frame: its packages, the work's frame around it,
// and the map and the drama that its states create. Package 120 stays
// loaded after the scene, as the story screens after it use it; 119 is
// the map's own.
#include "app-debug-trace.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-work.h"
#include "radar-map-parts.h"
#include "scene-map-select.h"
#include "scene-radar-map.h"
#include "scene-story.h"
#include "tl2d-package-loader.h"

namespace {

const int32_t kMapSelectPackages[] = {radar_map_parts::kMapPackage, 120};

}  // namespace

CProcess *CreateMapSelectScene() { return new CMapSelectScene; }

CMapSelectScene::CMapSelectScene() = default;

CMapSelectScene::~CMapSelectScene() { OnDetach(false); }

bool CMapSelectScene::OnAttach(intptr_t data) {
  CrashLogPrintf("CMapSelectScene::OnAttach");
  CBaseScene::OnAttach(data);
  work_ = reinterpret_cast<CCardEntryWork *>(data);
  if (!GraphicUtility::LoadPackages(kMapSelectPackages, 2) || work_ == nullptr) return false;
  state_.Init(this, &CMapSelectScene::StateFuncSetup);
  attached_ = true;
  return true;
}

void CMapSelectScene::OnDetach(bool release_all) {
  if (!attached_) return;
  attached_ = false;
  if (CJRMADevice *board = GetJRMADevice()) board->SetAllButtonLamps(false);
  story_.reset();
  map_.reset();
  if (GraphicUtility::IsPackageLoaded(radar_map_parts::kMapPackage)) GraphicUtility::ReleasePackage(radar_map_parts::kMapPackage, false);
  CBaseScene::OnDetach(release_all);
}

void CMapSelectScene::MoveAlways() {
  if (!attached_ || returned_) return;
  state_.Step();
  if (returned_) return;
  if (map_) map_->Update();
  if (story_) story_->Update();
  work_->Update();
}

void CMapSelectScene::OnRender() {
  CBaseScene::OnRender();
  if (!attached_) return;
  if (map_) map_->Draw();
  if (story_) story_->Draw();
  work_->Draw();
}

void CMapSelectScene::Return() {
  returned_ = true;
  ReturnProcess(0);
}
