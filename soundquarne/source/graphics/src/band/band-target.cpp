// The band target: its texture and surfaces, and the two level hooks that
// call Begin before the band's highest priority and End after its lowest
// (the hooks walk the levels from 200 down to 0).
#include "tl2d-band-target.h"
#include "tl2d-device-utils.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

// Owns an off-screen texture and routes a range of draw priorities into it. The constructor
// registers two level hooks with the object's address, and these call Begin and End as the levels
// are walked downwards. Create makes the surfaces and turns the band on; without a texture, Begin
// and End do nothing and answer false.
constexpr int32_t kBandDrawGroup = 0;

}  // namespace

CPriorityRangeRenderTarget::CPriorityRangeRenderTarget() {
  AddBeforeLevelHook(kBandDrawGroup, this, &CPriorityRangeRenderTarget::BeforeLevel);
  AddAfterLevelHook(kBandDrawGroup, this, &CPriorityRangeRenderTarget::AfterLevel);
}

// The hooks are removed with the same group, user and function they were added with; one left
// behind would be called with a dead object.
CPriorityRangeRenderTarget::~CPriorityRangeRenderTarget() {
  ReleaseTexture();
  RemoveBeforeLevelHook(kBandDrawGroup, this, &CPriorityRangeRenderTarget::BeforeLevel);
  RemoveAfterLevelHook(kBandDrawGroup, this, &CPriorityRangeRenderTarget::AfterLevel);
  ReleaseComPointer(&savedTarget_);
  ReleaseComPointer(&savedDepth_);
}

void CPriorityRangeRenderTarget::BeforeLevel(void *user, int32_t level, const RenderHookEntry *) {
  auto *target = static_cast<CPriorityRangeRenderTarget *>(user);
  // The range excludes rangeEnd_: for 50 to 60, Begin runs before level 59 and End after level 50,
  // so levels 59 to 50 land in the texture.
  if (target->enabled_ && level == target->rangeEnd_ - 1) target->Begin();
}

void CPriorityRangeRenderTarget::AfterLevel(void *user, int32_t level, const RenderHookEntry *) {
  auto *target = static_cast<CPriorityRangeRenderTarget *>(user);
  if (target->enabled_ && level == target->rangeFirst_) target->End();
}

// Replaces any earlier texture. A failure at any step releases what was made and leaves the old
// range, size and clear values, but no texture.
bool CPriorityRangeRenderTarget::Create(int32_t width, int32_t height, int32_t rangeFirst,
                                        int32_t rangeEnd, bool mipmapped, bool withDepth,
                                        D3DCOLOR clearColor, float clearDepth,
                                        int32_t clearStencil) {
  ReleaseTexture();
  IDirect3DDevice9 *device = GetTextureDevice();
  DWORD usage = D3DUSAGE_RENDERTARGET | (mipmapped ? D3DUSAGE_AUTOGENMIPMAP : 0);
  // Level count 0 asks for the full mip chain, 1 for a single level.
  if (device == nullptr || width <= 0 || height <= 0 ||
      device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), mipmapped ? 0 : 1,
                            usage, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture_,
                            nullptr) != D3D_OK) {
    texture_ = nullptr;
    ReleaseTexture();
    return false;
  }
  if (texture_->GetSurfaceLevel(0, &surface_) != D3D_OK) {
    surface_ = nullptr;
    ReleaseTexture();
    return false;
  }
  if (withDepth && device->CreateDepthStencilSurface(
                       static_cast<UINT>(width), static_cast<UINT>(height), D3DFMT_D24S8,
                       D3DMULTISAMPLE_NONE, 0, FALSE, &depth_, nullptr) != D3D_OK) {
    // Nulled first so that ReleaseTexture does not release a pointer the failed call may have
    // left.
    depth_ = nullptr;
    ReleaseTexture();
    return false;
  }
  rangeFirst_ = rangeFirst, rangeEnd_ = rangeEnd;
  width_ = width, height_ = height;
  clearColor_ = clearColor, clearDepth_ = clearDepth, clearStencil_ = clearStencil;
  mipmapped_ = mipmapped;
  // Turns the band on even if the caller had switched it off before.
  enabled_ = true;
  return true;
}

bool CPriorityRangeRenderTarget::CreateMipmapped(int32_t width, int32_t height, int32_t rangeFirst,
                                                 int32_t rangeEnd, bool withDepth,
                                                 D3DCOLOR clearColor) {
  return Create(width, height, rangeFirst, rangeEnd, true, withDepth, clearColor, 1.0f, 0);
}

bool CPriorityRangeRenderTarget::CreateMipmappedNoDepth(int32_t width, int32_t height,
                                                        int32_t rangeFirst, int32_t rangeEnd,
                                                        D3DCOLOR clearColor) {
  return CreateMipmapped(width, height, rangeFirst, rangeEnd, false, clearColor);
}

// The texture lives in the default pool, so it must be released before a device reset. The hooks
// stay registered, and Create can be called again.
void CPriorityRangeRenderTarget::Release() { ReleaseTexture(); }

void CPriorityRangeRenderTarget::ReleaseTexture() {
  ReleaseComPointer(&surface_);
  ReleaseComPointer(&depth_);
  ReleaseComPointer(&texture_);
}

// Returns a reference, so callers switch the band by assignment. Change it outside the level walk:
// switched off between the two hooks, the band would skip End and leave its texture bound.
bool &CPriorityRangeRenderTarget::Enabled() { return enabled_; }

}  // namespace TL2D
