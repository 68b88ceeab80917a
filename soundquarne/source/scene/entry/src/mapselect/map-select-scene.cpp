// The map select's frame. Package 120 stays loaded after the scene, as
// the story screens after it use it; 119 is the map's own.
#include "app-debug-trace.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-map-select.h"
#include "entry-work.h"
#include "kzm-log.h"
#include "tl2d-package-loader.h"

namespace {

// Loads the map's packages, steps and draws the entry work it was handed, and ends by returning 0
// on its first state step without waiting for input. OnAttach sets attached_ last, after the
// packages and the work pointer have been checked, and the other callbacks test that flag before
// they touch the work.
const int32_t kMapSelectPackages[] = {119, 120};
constexpr int32_t kMapPackage = 119;

}  // namespace

CProcess *CreateMapSelectScene() { return new CMapSelectScene; }

// If OnDetach has already run, attached_ is clear and this second call does nothing.
CMapSelectScene::~CMapSelectScene() { OnDetach(false); }

bool CMapSelectScene::OnAttach(intptr_t data) {
  CrashLogPrintf("CMapSelectScene::OnAttach");
  CBaseScene::OnAttach(data);
  work_ = reinterpret_cast<CCardEntryWork *>(data);
  if (!GraphicUtility::LoadPackages(kMapSelectPackages, 2) || work_ == nullptr) return false;
  state_.Init(this, &CMapSelectScene::StateFirst);
  attached_ = true;
  return true;
}

void CMapSelectScene::OnDetach(bool release_all) {
  if (!attached_) return;
  attached_ = false;
  if (CJRMADevice *board = GetJRMADevice()) board->SetAllButtonLamps(false);
  if (GraphicUtility::IsPackageLoaded(kMapPackage)) GraphicUtility::ReleasePackage(kMapPackage, false);
  CBaseScene::OnDetach(release_all);
}

void CMapSelectScene::MoveAlways() {
  if (!attached_) return;
  state_.Step();
  work_->Update();
}

void CMapSelectScene::OnRender() {
  CBaseScene::OnRender();
  if (attached_) work_->Draw();
}

void CMapSelectScene::StateFirst() {
  // The state may be stepped again before the scene is taken down, so the flag keeps ReturnProcess
  // to a single call.
  if (returned_) return;
  returned_ = true;
  log_info("CMapSelectScene", "no story map in this build: the map select ends");
  ReturnProcess(0);
}
