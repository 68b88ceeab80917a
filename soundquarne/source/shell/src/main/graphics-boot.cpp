// The shell's start and stop of the 2D engine and its package loader. A
// data tree without a package table runs with no packages (the table is
// empty): the scenes then find none, which they report themselves.
#include "graphics-boot.h"

#include "app-process-table.h"
#include "app-shell-table.h"
#include "gamehelper-cabinet.h"
#include "kzm-log.h"
#include "tl2d-engine.h"
#include "tl2d-guide-text.h"
#include "tl2d-log.h"
#include "tl2d-memory.h"
#include "tl2d-package-loader.h"
#include "tl2d-player-jobs.h"
#include "tl2d-render.h"

namespace {

const char kGraphicsModule[] = "App";
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kNearPlane = 1.0f, kFarPlane = 1000.0f;
constexpr int32_t kResidentStage = 0;
constexpr int32_t kSharedStage = 2;

bool g_graphics_started = false;

// Keyed to the process whose record lists the package, as its own loads
// are: its attach then finds the request (done or under way).
void PreloadPackage(int32_t package_id, int32_t process_id) {
  GraphicUtility::LoadPackage(package_id, GraphicUtility::kStageFromTable, true, process_id);
}

void ReleaseScenePackages(int32_t process_id) { GraphicUtility::ReleaseScenePackages(process_id); }

void LoadStage(int32_t stage) {
  if (!GraphicUtility::LoadPackagesOfStage(stage)) log_warning(kGraphicsModule, "graphics stage %d not loaded", stage);
}

void ReleaseStage(int32_t stage) { GraphicUtility::ReleasePackagesOfStage(stage); }

void ServeLoads(uint32_t pause_ms) { TL2D::WaitForPlayerJobs(static_cast<int32_t>(pause_ms)); }

const ScenePackageHooks kScenePackageHooks = {PreloadPackage, PreloadsSuccessors, ReleaseScenePackages,
                                               LoadStage,      ReleaseStage,       ServeLoads};

// Without a table the scenes find no packages; a table that is there but
// does not read says why, since its packages are then missing too.
void ReadPackageTable() {
  int32_t document_error = 0;
  int32_t rc = LoadGraphicPackageTable(nullptr, &document_error);
  const char *file = kGraphicPackageTableFile;
  if (rc == kGraphicPackageTableUnreadable)
    log_warning(kGraphicsModule, "no graphics package table %s (%d): no packages", file, rc);
  else if (rc == kGraphicPackageTableNoDocument && document_error)
    log_warning(kGraphicsModule, "the graphics package table %s does not parse (reader error %08x): no packages",
                file, (unsigned)document_error);
  else if (rc == kGraphicPackageTableNoDocument)
    log_warning(kGraphicsModule, "the graphics package table %s has no \"packages\" node: no packages", file);
  else if (rc)
    log_warning(kGraphicsModule, "the graphics package table %s has a bad row (%d): no packages", file, rc);
}

}  // namespace

bool StartGraphics(IDirect3DDevice9 *device) {
  TL2D::InitializeAllocator();
  TL2D::SetNearFar(kNearPlane, kFarPlane);
  TL2D::SystemInitialize(device);
  TL2D::InstallReportMessageHook();
  g_graphics_started = true;
  ReadPackageTable();
  GraphicUtility::InitPackageLoader();
  SetScenePackageHooks(&kScenePackageHooks);
  int32_t region = GetSoftRegion();
  GraphicUtility::InitLanguageSetting(GraphicUtility::GetLanguageSetting(), region);
  GraphicUtility::ResolveAllPackagePaths(region);
  if (!GraphicUtility::LoadPackagesOfStage(kResidentStage)) {
    log_warning(kGraphicsModule, "the resident graphics packages do not load");
    return false;
  }
  return true;
}

bool LoadSharedGraphics() {
  if (!g_graphics_started) return false;
  if (GraphicUtility::LoadPackagesOfStage(kSharedStage)) return true;
  log_warning(kGraphicsModule, "the shared graphics packages do not load");
  return false;
}

void StepGraphicsPeriod() {
  if (g_graphics_started) TL2D::Period(kFrameSeconds);
}

void RenderGraphics() {
  if (g_graphics_started) TL2D::RenderScreen();
}

void StopGraphics() {
  if (!g_graphics_started) return;
  SetScenePackageHooks(nullptr);
  GraphicUtility::TermPackageLoader();
  TL2D::SystemTerminate();
  TL2D::TerminateAllocator();
  ClearGraphicPackageTable();
  g_graphics_started = false;
}
