// The kit's start-up reports through the log function as the kit would:
// its version and each step, or that a repeated step was already done.
#include "nullkit/application.h"

#include "model/registry.h"

namespace {

constexpr D3DRENDERSTATETYPE kPassStateTypes[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND,
                                                  D3DRS_CULLMODE};
constexpr DWORD kPassStateValues[] = {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DCULL_CW};

}  // namespace

LAppApplication *GetLAppApplication() {
  static LAppApplication *app = new LAppApplication;
  return app;
}

bool LAppApplication::Initialize(void *window, IDirect3DDevice9 *device) {
  LogPrint("START");
  window_ = window;
  device_ = device;
  if (kit_started_) {
    LogPrintString("[CSM][W]CubismFramework.StartUp() is already done.\n");
  } else {
    LogPrintString("[CSM][I]Live2D Cubism Core version: 00.00.0000 (null kit)\n");
    LogPrintString("[CSM][I]CubismFramework.StartUp() is complete.\n");
    LogPrintString("[CSM][I]CubismFramework.Initialize() is complete.\n");
  }
  kit_started_ = true;
  GetLAppLive2DManager();
  return true;
}

void LAppApplication::Dispose() {
  if (kit_started_) LogPrintString("[CSM][I]CubismFramework.Dispose() is complete.\n");
  kit_started_ = false;
}

void LAppApplication::BeginLive2DPass() {
  if (device_ == nullptr) return;
  for (int i = 0; i < kPassStates; ++i) {
    device_->GetRenderState(kPassStateTypes[i], &saved_states_[i]);
    device_->SetRenderState(kPassStateTypes[i], kPassStateValues[i]);
  }
  pass_open_ = true;
}

void LAppApplication::EndLive2DPass() {
  if (pass_open_) {
    for (int i = 0; i < kPassStates; ++i) device_->SetRenderState(kPassStateTypes[i], saved_states_[i]);
    pass_open_ = false;
  }
  GetLAppLive2DManager()->TickReleases();
}

void LAppScreen::Render(LAppApplication *app, int32_t priority) {
  if (app->GetDevice() != nullptr) GetLAppLive2DManager()->DrawPriority(priority);
}
