// Switching the device into the band's texture and back. The band's draws
// see a whole target of the texture's size; afterwards the engine works on
// the restored target's size again.
#include "render/directx.h"
#include "tl2d-band-target.h"
#include "tl2d-device-utils.h"

namespace TL2D {
namespace {

// Redirects drawing into the band's texture and later restores the previous target and depth
// surface. Begin keeps references to both, and End binds them again and drops the references, so
// the two calls must pair. Each switch also resets viewport, scissor and projection, because they
// depend on the size of the bound target.
void UseTargetSize(CDirectX *dx, int32_t width, int32_t height) {
  dx->targetWidth = width, dx->targetHeight = height;
  SetViewport(dx);
  SetScissor(dx, 0, 0, width, height);
  SetDefaultProjection(dx);
}

}  // namespace

bool CPriorityRangeRenderTarget::Begin() {
  CDirectX *dx = GetDirectX();
  IDirect3DDevice9 *device = dx->device;
  if (texture_ == nullptr || device == nullptr) return false;
  // Drops references left by a Begin that had no End, which the getters below would otherwise
  // overwrite and leak.
  ReleaseComPointer(&savedTarget_);
  ReleaseComPointer(&savedDepth_);
  device->GetRenderTarget(0, &savedTarget_);
  device->GetDepthStencilSurface(&savedDepth_);
  device->SetRenderTarget(0, surface_);
  // A null depth_ unbinds the previous depth surface, whose size need not suit this texture.
  device->SetDepthStencilSurface(depth_);
  UseTargetSize(dx, width_, height_);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  // Direct3D refuses to clear depth or stencil when no depth surface is bound, hence the two
  // forms. Clear is also limited to the viewport, so the size is set first.
  HRESULT cleared =
      depth_ != nullptr
          ? device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                          clearColor_, clearDepth_, static_cast<DWORD>(clearStencil_))
          : device->Clear(0, nullptr, D3DCLEAR_TARGET, clearColor_, 1.0f, 0);
  // False here can mean a failed clear with the target already switched, so End is still needed.
  return cleared == D3D_OK;
}

bool CPriorityRangeRenderTarget::End() {
  CDirectX *dx = GetDirectX();
  IDirect3DDevice9 *device = dx->device;
  if (texture_ == nullptr || device == nullptr) return false;
  // The band drew level 0 only; the smaller levels are made anew from it.
  if (mipmapped_) {
    texture_->AddDirtyRect(nullptr);
    texture_->GenerateMipSubLevels();
  }
  device->SetRenderTarget(0, savedTarget_);
  HRESULT depthBound = device->SetDepthStencilSurface(savedDepth_);
  D3DSURFACE_DESC desc = {};
  if (savedTarget_ != nullptr && savedTarget_->GetDesc(&desc) == D3D_OK)
    UseTargetSize(dx, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height));
  ReleaseComPointer(&savedTarget_);
  ReleaseComPointer(&savedDepth_);
  return depthBound == D3D_OK;
}

}  // namespace TL2D
