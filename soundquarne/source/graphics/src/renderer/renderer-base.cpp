// What a layer renderer does that does not depend on the player: its
// target, its flags and the states it sets before its layers are drawn.
#include "render/directx.h"
#include "tl2d-log.h"
#include "tl2d-render.h"
#include "tl2d-renderer.h"

namespace TL2D {
namespace {

constexpr uint32_t kBytesPerMegabyte = 1024u * 1024u;

// Nulls the pointer after giving back its reference, so a second call on the same member does
// nothing.
template <typename T>
void ReleaseObject(T **object) {
  if (*object != nullptr) (*object)->Release();
  *object = nullptr;
}

// Returns 0 when no clear flag is set, which BeginRender takes as the sign to skip the clear and
// keep what the target already holds.
DWORD ClearFlagsOf(uint32_t flags) {
  DWORD clear = 0;
  if (flags & kRenderClearColor) clear |= D3DCLEAR_TARGET;
  if (flags & kRenderClearDepth) clear |= D3DCLEAR_ZBUFFER;
  if (flags & kRenderClearStencil) clear |= D3DCLEAR_STENCIL;
  return clear;
}

}  // namespace

RendererBase::~RendererBase() { layers_.clear(); }

// With texture_ null, BeginRender returns at once. The flags, clear colour and test states are
// kept for the next target.
void RendererBase::ReleaseDeviceObjects() {
  ReleaseObject(&depthSurface_);
  ReleaseObject(&surface_);
  ReleaseObject(&texture_);
}

void RendererBase::CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format,
                                      bool depth) {
  IDirect3DDevice9 *device = GetDirectX()->device;
  // The old target goes before the new one is made, so both need not fit in video memory at once.
  // After a failure the renderer therefore has no target at all.
  ReleaseDeviceObjects();
  if (device == nullptr ||
      device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                            &texture_, nullptr) != D3D_OK) {
    texture_ = nullptr;
    // The log shows whole megabytes, rounded down: 300,000,000 free bytes print as 286.
    UINT freeBytes = device != nullptr ? device->GetAvailableTextureMem() : 0;
    OutputErrorLog("CreateRenderTarget()", "レンダーターゲット作成失敗 残り %d MB\n",
                   static_cast<int>(freeBytes / kBytesPerMegabyte));
    return;
  }
  texture_->GetSurfaceLevel(0, &surface_);
  SetFlags(kRenderBindTarget | kRenderClearColor);
  // Depth is optional. If its surface cannot be made, the colour target stays usable and
  // depthSurface_ is null, which BeginRender checks before binding.
  if (depth && device->CreateDepthStencilSurface(width, height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE,
                                                 0, FALSE, &depthSurface_, nullptr) == D3D_OK) {
    SetFlags(kRenderBindDepth | kRenderClearStencil | kRenderStencilTest);
  } else {
    depthSurface_ = nullptr;
  }
  // BeginRender reads the target's size back from this viewport, so it must match the texture.
  viewport_ = {0, 0, width, height, 0.0f, 1.0f};
}

IDirect3DTexture9 *RendererBase::GetTexture() const { return texture_; }

void RendererBase::SetEnabled(int32_t enabled) { enabled_ = enabled; }

int32_t RendererBase::IsEnabled() const { return enabled_; }

// The set is ordered by priority, so a layer is found by walking it and comparing pointers. Only
// the first match goes, and the loop must stop there because erase invalidates the iterator. A
// renderer left without layers switches itself off.
void RendererBase::RemoveLayer(CLayerBase *layer) {
  for (auto entry = layers_.begin(); entry != layers_.end(); ++entry) {
    if (entry->second == layer) {
      layers_.erase(entry);
      break;
    }
  }
  if (layers_.empty()) enabled_ = 0;
}

void RendererBase::ClearLayers() {
  layers_.clear();
  enabled_ = 0;
}

void RendererBase::SetFlags(uint32_t bits) { flags_ |= bits; }

void RendererBase::ClearFlags(uint32_t bits) { flags_ &= ~bits; }

void RendererBase::ResetFlags() { flags_ = 0; }

void RendererBase::SetClearColor(D3DCOLOR color) { clearColor_ = color; }

void RendererBase::SetTestStates(const RendererTestStates &states) { testStates_ = states; }

// Binds, clears and then sets every test state on or off, because device states persist and would
// otherwise leak in from whatever was drawn before.
void RendererBase::BeginRender() {
  if (texture_ == nullptr) return;
  CDirectX *dx = GetDirectX();
  IDirect3DDevice9 *device = dx->device;
  if (flags_ & kRenderBindTarget) {
    // Direct3D 9 resets the viewport to the whole surface here, so none is set by hand. The size
    // stored in the engine's record is the one RenderTexturePath_End later builds its viewport
    // from.
    device->SetRenderTarget(0, surface_);
    dx->targetWidth = static_cast<int32_t>(viewport_.Width);
    dx->targetHeight = static_cast<int32_t>(viewport_.Height);
    SetScreenSize(dx->targetWidth, dx->targetHeight);
  }
  if ((flags_ & kRenderBindDepth) && depthSurface_ != nullptr)
    device->SetDepthStencilSurface(depthSurface_);
  DWORD clear = ClearFlagsOf(flags_);
  // Must follow the binding above, or the previous target would be wiped. Depth clears to 1.0, the
  // far end, and stencil to 0.
  if (clear != 0) device->Clear(0, nullptr, clear, clearColor_, 1.0f, 0);
  // 15 is the four channel bits together, 1 + 2 + 4 + 8 for red, green, blue and alpha.
  device->SetRenderState(D3DRS_COLORWRITEENABLE, (flags_ & kRenderNoColorWrites) ? 0u : 15u);
  if (flags_ & kRenderAlphaTest) {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, testStates_.alphaFunction);
    // Only the low eight bits count: a reference of 0x180 is set as 0x80.
    device->SetRenderState(D3DRS_ALPHAREF, testStates_.alphaReference & 0xFFu);
  } else {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  }
  if (flags_ & kRenderStencilTest) {
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFAIL, testStates_.stencilFail);
    device->SetRenderState(D3DRS_STENCILPASS, testStates_.stencilPass);
    device->SetRenderState(D3DRS_STENCILFUNC, testStates_.stencilFunction);
    device->SetRenderState(D3DRS_STENCILREF, testStates_.stencilReference & 0xFFu);
  } else {
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  }
  // One flag drives both testing and writing, so layers cannot test against depth without also
  // writing it.
  DWORD depthTest = (flags_ & kRenderDepthTest) ? TRUE : FALSE;
  device->SetRenderState(D3DRS_ZENABLE, depthTest);
  device->SetRenderState(D3DRS_ZWRITEENABLE, depthTest);
}

}  // namespace TL2D
