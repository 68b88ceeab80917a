// The device state the render-group pass changes, saved before it and put
// back after it. The surfaces taken while saving are released once they
// are bound again, so reference counts balance.
#include "render/directx.h"
#include "tl2d-render-target.h"
#include "tl2d-render.h"

namespace TL2D {
namespace {

// Brackets the render-group pass with one saved copy of the device state in g_saved.
// SaveRenderState fills it and sets the saved flag; RestoreRenderState writes it back and clears
// the flag, so the calls come in pairs and do not nest. The table below lists the render states
// copied in a loop, with states[i] holding the value of kSavedStates[i].
const D3DRENDERSTATETYPE kSavedStates[] = {
    D3DRS_ZENABLE,       D3DRS_ZFUNC,         D3DRS_ZWRITEENABLE,    D3DRS_STENCILENABLE,
    D3DRS_STENCILFAIL,   D3DRS_STENCILZFAIL,  D3DRS_STENCILPASS,     D3DRS_STENCILFUNC,
    D3DRS_STENCILREF,    D3DRS_STENCILMASK,   D3DRS_STENCILWRITEMASK, D3DRS_ALPHATESTENABLE,
    D3DRS_ALPHAFUNC,     D3DRS_ALPHAREF,
};
constexpr int kSavedStateCount = sizeof(kSavedStates) / sizeof(kSavedStates[0]);

struct SavedDeviceState {
  IDirect3DSurface9 *target;
  IDirect3DSurface9 *depth;
  D3DVIEWPORT9 viewport;
  int32_t screenWidth, screenHeight;
  DWORD colorWrite;
  DWORD states[kSavedStateCount];
  bool saved;
};

SavedDeviceState g_saved = {};

}  // namespace

void SaveRenderState() {
  IDirect3DDevice9 *device = GetDirectX()->device;
  // A second save before the restore is ignored; it would overwrite the two surface pointers and
  // lose the references they hold.
  if (device == nullptr || g_saved.saved) return;
  if (device->GetRenderTarget(0, &g_saved.target) != D3D_OK) g_saved.target = nullptr;
  // The call fails when no depth surface is bound; null then records that there is none to put
  // back.
  if (device->GetDepthStencilSurface(&g_saved.depth) != D3D_OK) g_saved.depth = nullptr;
  device->GetViewport(&g_saved.viewport);
  GetScreenSize(&g_saved.screenWidth, &g_saved.screenHeight);
  device->GetRenderState(D3DRS_COLORWRITEENABLE, &g_saved.colorWrite);
  for (int i = 0; i < kSavedStateCount; i++) device->GetRenderState(kSavedStates[i], &g_saved.states[i]);
  g_saved.saved = true;
}

void RestoreRenderState() {
  CDirectX *dx = GetDirectX();
  IDirect3DDevice9 *device = dx->device;
  if (device == nullptr || !g_saved.saved) return;
  if (g_saved.target != nullptr) {
    device->SetRenderTarget(0, g_saved.target);
    g_saved.target->Release();
  }
  // Null is passed on too: it unbinds a depth surface the pass may have left.
  device->SetDepthStencilSurface(g_saved.depth);
  if (g_saved.depth != nullptr) g_saved.depth->Release();
  dx->targetWidth = static_cast<int32_t>(g_saved.viewport.Width);
  dx->targetHeight = static_cast<int32_t>(g_saved.viewport.Height);
  SetScreenSize(g_saved.screenWidth, g_saved.screenHeight);
  device->SetRenderState(D3DRS_COLORWRITEENABLE, g_saved.colorWrite);
  for (int i = 0; i < kSavedStateCount; i++) device->SetRenderState(kSavedStates[i], g_saved.states[i]);
  // Resets the saved flag and drops the released surface pointers.
  g_saved = {};
}

}  // namespace TL2D
