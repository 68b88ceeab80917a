// The kit's start and stop, the per-frame advance of the shown models and
// the engine's level hook. The engine calls the hook with every level from
// 200 down to 0 while it draws its layers, so a model of priority p lies
// in front of the layers of priority p and up and behind the lower ones.
#include "model/registry.h"
#include "nullkit/application.h"
#include "tl2d-render-hooks.h"

namespace {

void DrawHookThunk(void *user, int32_t level, const TL2D::RenderHookEntry *) {
  static_cast<CLive2DManager *>(user)->DrawHook(level);
}

}  // namespace

CLive2DManager *GetLive2DManager() {
  static CLive2DManager manager;
  return &manager;
}

CLive2DManager::~CLive2DManager() { Term(); }

void CLive2DManager::Init(IDirect3DDevice9 *device) {
  Term();
  device_ = device;
  if (kit_started_) return;
  GetLAppApplication()->Initialize(nullptr, device);
  kit_started_ = true;
  TL2D::AddAfterLevelHook(0, this, DrawHookThunk);
}

void CLive2DManager::Update() {
  GetLAppApplication();
  for (LAppModel *model : GetLAppLive2DManager()->GetModels()) model->Tick();
}

void CLive2DManager::Term() {
  GetLAppLive2DManager()->FlushReleases();
  if (!kit_started_) return;
  TL2D::RemoveAfterLevelHook(0, this, DrawHookThunk);
  kit_started_ = false;
  GetLAppApplication()->Dispose();
}

void CLive2DManager::DrawHook(int32_t level) {
  if (device_ != nullptr) {
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    device_->SetTransform(D3DTS_VIEW, &identity);
  }
  LAppApplication *app = GetLAppApplication();
  if (!GetLAppLive2DManager()->HasGroup(level)) return;
  app->BeginLive2DPass();
  app->GetScreen()->Render(app, level);
  app->EndLive2DPass();
}
