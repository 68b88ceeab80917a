// Saving and restoring the device's targets around direct drawing, and
// copies between surfaces.
#include "tl2d-device-utils.h"

namespace TL2D {
namespace {

UINT Smaller(UINT a, UINT b) { return a < b ? a : b; }

}  // namespace

void SaveTargets(IDirect3DDevice9 *device, SavedTargets *saved) {
  if (device->GetRenderTarget(0, &saved->target) != D3D_OK) saved->target = nullptr;
  if (device->GetDepthStencilSurface(&saved->depth) != D3D_OK) saved->depth = nullptr;
}

void BeginStateScopeKeep(SavedTargets *saved, IDirect3DDevice9 *device) {
  SaveTargets(device, saved);
  if (device->CreateStateBlock(D3DSBT_ALL, &saved->states) != D3D_OK) saved->states = nullptr;
}

void BeginStateScope(SavedTargets *saved, IDirect3DDevice9 *device, IDirect3DSurface9 *target,
                     IDirect3DSurface9 *depth) {
  BeginStateScopeKeep(saved, device);
  device->SetRenderTarget(0, target);
  device->SetDepthStencilSurface(depth);
}

// The state block is applied after the targets, since binding a target
// resets the viewport and scissor the block holds.
void EndStateScope(SavedTargets *saved) {
  IDirect3DDevice9 *device = nullptr;
  if (saved->target != nullptr) saved->target->GetDevice(&device);
  if (device != nullptr) {
    device->SetRenderTarget(0, saved->target);
    device->SetDepthStencilSurface(saved->depth);
    device->Release();
  }
  if (saved->states != nullptr) saved->states->Apply();
  ReleaseComPointer(&saved->states);
  ReleaseComPointer(&saved->target);
  ReleaseComPointer(&saved->depth);
}

HRESULT CopySurfaceClipped(IDirect3DSurface9 *source, IDirect3DSurface9 *destination,
                           D3DTEXTUREFILTERTYPE filter) {
  if (source == nullptr || destination == nullptr) return E_POINTER;
  D3DSURFACE_DESC from = {}, to = {};
  source->GetDesc(&from);
  destination->GetDesc(&to);
  RECT common = {0, 0, static_cast<LONG>(Smaller(from.Width, to.Width)),
                 static_cast<LONG>(Smaller(from.Height, to.Height))};
  IDirect3DDevice9 *device = nullptr;
  if (source->GetDevice(&device) != D3D_OK) return D3DERR_INVALIDCALL;
  HRESULT result = device->StretchRect(source, &common, destination, &common, filter);
  device->Release();
  return result;
}

HRESULT CopySurface(IDirect3DSurface9 *source, IDirect3DSurface9 *destination,
                    D3DTEXTUREFILTERTYPE filter) {
  if (source == nullptr || destination == nullptr) return E_POINTER;
  IDirect3DDevice9 *device = nullptr;
  if (source->GetDevice(&device) != D3D_OK) return D3DERR_INVALIDCALL;
  HRESULT result = device->StretchRect(source, nullptr, destination, nullptr, filter);
  device->Release();
  return result;
}

}  // namespace TL2D
