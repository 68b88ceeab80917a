// The kit's start-up reports through the log function as the kit would:
// its version and each step, or that a repeated step was already done.
#include "nullkit/application.h"

#include "model/registry.h"

namespace {

// Paired by index with kPassStateValues, so both lists keep the same order. kPassStates in the
// header is their common length and also sizes saved_states_; a new state needs all of them
// changed together.
constexpr D3DRENDERSTATETYPE kPassStateTypes[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND,
                                                  D3DRS_CULLMODE};
constexpr DWORD kPassStateValues[] = {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DCULL_CW};
// What the quads set on stage 0 to modulate the texture by the colour.
constexpr D3DTEXTURESTAGESTATETYPE kPassStageStateTypes[] = {D3DTSS_COLOROP,   D3DTSS_COLORARG1, D3DTSS_COLORARG2,
                                                             D3DTSS_ALPHAOP,   D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2};

// The device's getters hand out a reference.
template <typename T>
void ReleaseSaved(T **object) {
  // Null means nothing was bound when the state was saved. Clearing the pointer below keeps a
  // later call from giving the same reference back twice.
  if (*object != nullptr) (*object)->Release();
  *object = nullptr;
}

}  // namespace

LAppApplication *GetLAppApplication() {
  // Created on the first call and never deleted, so neither its destructor nor that of its texture
  // manager runs at exit.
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

// Without a device pass_open_ stays false, which makes EndLive2DPass skip the restore. Saving
// comes before the first SetRenderState; the other way round the pass's own values would be saved
// and put back.
void LAppApplication::BeginLive2DPass() {
  if (device_ == nullptr) return;
  SaveDrawState();
  for (int i = 0; i < kPassStates; ++i) device_->SetRenderState(kPassStateTypes[i], kPassStateValues[i]);
  device_->SetVertexShader(nullptr);
  device_->SetPixelShader(nullptr);
  pass_open_ = true;
}

void LAppApplication::EndLive2DPass() {
  if (pass_open_) RestoreDrawState();
  pass_open_ = false;
  GetLAppLive2DManager()->TickReleases();
}

void LAppApplication::SaveDrawState() {
  for (int i = 0; i < kPassStates; ++i) device_->GetRenderState(kPassStateTypes[i], &saved_states_[i]);
  for (int i = 0; i < kPassStageStates; ++i)
    device_->GetTextureStageState(0, kPassStageStateTypes[i], &saved_stage_states_[i]);
  device_->GetFVF(&saved_fvf_);
  // From here each getter adds a reference to what it hands out, so one save is matched by one
  // RestoreDrawState before the next save overwrites the pointers.
  device_->GetVertexShader(&saved_vertex_shader_);
  device_->GetPixelShader(&saved_pixel_shader_);
  device_->GetTexture(0, &saved_texture_);
}

void LAppApplication::RestoreDrawState() {
  for (int i = 0; i < kPassStates; ++i) device_->SetRenderState(kPassStateTypes[i], saved_states_[i]);
  for (int i = 0; i < kPassStageStates; ++i)
    device_->SetTextureStageState(0, kPassStageStateTypes[i], saved_stage_states_[i]);
  device_->SetFVF(saved_fvf_);
  device_->SetVertexShader(saved_vertex_shader_);
  device_->SetPixelShader(saved_pixel_shader_);
  device_->SetTexture(0, saved_texture_);
  // Released only after the setters above, when the device holds its own reference again; earlier,
  // the saved one could be the last and the object would be gone before it is bound.
  ReleaseSaved(&saved_vertex_shader_);
  ReleaseSaved(&saved_pixel_shader_);
  ReleaseSaved(&saved_texture_);
}

void LAppScreen::Render(LAppApplication *app, int32_t priority) {
  if (app->GetDevice() != nullptr) GetLAppLive2DManager()->DrawPriority(priority);
}
