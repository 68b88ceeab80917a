// Render-target records. A begun record holds a reference to the target
// it replaced (and to the depth surface, when there was one) until End
// puts them back; every reference taken is released.
#include <atomic>
#include <cstring>

#include "render/directx.h"
#include "target/target-format.h"
#include "tl2d-memory.h"
#include "tl2d-render-target.h"

namespace TL2D {

// Redirects drawing into a texture and back again. RenderTargetCreate or RenderTargetWrap attaches
// a state block to the target, RenderTargetBegin binds the texture's surface as render target 0,
// and RenderTargetEnd binds the former one again; RenderTargetRelease ends, frees and empties the
// record. savedTarget doubles as the begun flag. Nested records must end in reverse order, since
// each puts back the target it found.
struct RenderTargetState {
  int32_t kind;
  int32_t userValue;
  IDirect3DDevice9 *device;
  IDirect3DSurface9 *surface;
  D3DVIEWPORT9 savedViewport;
  IDirect3DSurface9 *savedTarget;  // non-null while begun
  IDirect3DSurface9 *savedDepth;
  RECT savedScissor;
  int32_t savedTargetSize[2];
};

namespace {

// Decides at release whether the texture is ours to free: a wrapped texture gets no AddRef here
// and no Release.
enum { kTextureCreatedHere = 1, kTextureOfTheCaller = 3 };

std::atomic<int32_t> g_liveRecords{0};
// Counts only textures from RenderTargetCreate, while g_liveRecords counts RenderTarget objects,
// even empty ones.
std::atomic<int32_t> g_targetTextures{0};

RenderTargetState *NewState(int32_t userValue) {
  void *block = Allocate(sizeof(RenderTargetState));
  if (block == nullptr) return nullptr;
  std::memset(block, 0, sizeof(RenderTargetState));
  RenderTargetState *state = static_cast<RenderTargetState *>(block);
  state->device = GetDirectX()->device;
  state->userValue = userValue;
  return state;
}

void TextureSize(IDirect3DTexture9 *texture, UINT *width, UINT *height) {
  D3DSURFACE_DESC desc = {};
  texture->GetLevelDesc(0, &desc);
  *width = desc.Width;
  *height = desc.Height;
}

}  // namespace

RenderTarget::RenderTarget() { g_liveRecords++; }

RenderTarget::~RenderTarget() {
  RenderTargetRelease(this);
  g_liveRecords--;
}

int32_t GetLiveRenderTargetCount() { return g_liveRecords.load(); }
int32_t GetRenderTargetTextureCount() { return g_targetTextures.load(); }

bool RenderTargetCreate(RenderTarget *target, uint32_t width, uint32_t height, int32_t format,
                        int32_t userValue) {
  // The old content goes first, so a failed create leaves the target empty rather than with its
  // former texture.
  RenderTargetRelease(target);
  D3DFORMAT deviceFormat = RenderTargetFormat(format);
  RenderTargetState *state = deviceFormat != D3DFMT_UNKNOWN ? NewState(userValue) : nullptr;
  if (state == nullptr || state->device == nullptr) {
    Free(state);
    return false;
  }
  IDirect3DTexture9 *texture = nullptr;
  // Direct3D 9 takes render targets only in D3DPOOL_DEFAULT. The surface is fetched last, so a
  // failure leaves at most the texture to release.
  if (state->device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, deviceFormat,
                                   D3DPOOL_DEFAULT, &texture, nullptr) != D3D_OK ||
      texture->GetSurfaceLevel(0, &state->surface) != D3D_OK) {
    if (texture != nullptr) texture->Release();
    Free(state);
    return false;
  }
  state->kind = kTextureCreatedHere;
  target->texture = texture;
  target->state = state;
  g_targetTextures++;
  return true;
}

bool RenderTargetWrap(RenderTarget *target, IDirect3DTexture9 *texture, int32_t userValue) {
  // A null texture is refused before the release, so the current record survives; the later
  // failures leave it empty.
  if (texture == nullptr) return false;
  RenderTargetRelease(target);
  RenderTargetState *state = NewState(userValue);
  if (state == nullptr) return false;
  if (texture->GetSurfaceLevel(0, &state->surface) != D3D_OK) {
    Free(state);
    return false;
  }
  state->kind = kTextureOfTheCaller;
  target->texture = texture;
  target->state = state;
  return true;
}

// A record released while begun puts the saved target back first.
void RenderTargetRelease(RenderTarget *target) {
  RenderTargetState *state = target->state;
  if (state == nullptr) return;
  RenderTargetEnd(target);
  if (state->surface != nullptr) state->surface->Release();
  if (state->kind == kTextureCreatedHere) {
    target->texture->Release();
    g_targetTextures--;
  }
  Free(state);
  target->state = nullptr;
  target->texture = nullptr;
}

bool RenderTargetIsBegun(const RenderTarget *target) {
  return target->state != nullptr && target->state->savedTarget != nullptr;
}

void RenderTargetBegin(RenderTarget *target) {
  RenderTargetState *state = target->state;
  if (target->texture == nullptr || state == nullptr || RenderTargetIsBegun(target)) return;
  IDirect3DDevice9 *device = state->device;
  CDirectX *dx = GetDirectX();
  device->GetViewport(&state->savedViewport);
  // Without the old target there is nothing to go back to, so the record stays not begun and the
  // device keeps its target.
  if (device->GetRenderTarget(0, &state->savedTarget) != D3D_OK) {
    state->savedTarget = nullptr;
    return;
  }
  if (device->GetDepthStencilSurface(&state->savedDepth) != D3D_OK) state->savedDepth = nullptr;
  device->GetScissorRect(&state->savedScissor);
  device->SetRenderTarget(0, state->surface);
  // The old depth surface may be smaller than this target, which Direct3D 9 does not allow, so
  // drawing goes on without depth.
  device->SetDepthStencilSurface(nullptr);
  UINT width, height;
  TextureSize(target->texture, &width, &height);
  D3DVIEWPORT9 viewport = {0, 0, width, height, 0.0f, 1.0f};
  device->SetViewport(&viewport);
  // The engine's own size follows the bound target and must change before SetDefaultProjection
  // runs. With a 512 x 256 texture begun on a 1280 x 720 target, 1280 and 720 are kept here and
  // 512 and 256 take their place.
  state->savedTargetSize[0] = dx->targetWidth;
  state->savedTargetSize[1] = dx->targetHeight;
  dx->targetWidth = static_cast<int32_t>(width);
  dx->targetHeight = static_cast<int32_t>(height);
  ResetScissor(dx);
  SetDefaultProjection(dx);
}

void RenderTargetEnd(RenderTarget *target) {
  if (!RenderTargetIsBegun(target)) return;
  RenderTargetState *state = target->state;
  IDirect3DDevice9 *device = state->device;
  CDirectX *dx = GetDirectX();
  device->SetRenderTarget(0, state->savedTarget);
  // Binding render target 0 resets the viewport to the whole surface, so the saved one goes in
  // after it.
  device->SetViewport(&state->savedViewport);
  state->savedTarget->Release();
  state->savedTarget = nullptr;
  device->SetDepthStencilSurface(state->savedDepth);
  if (state->savedDepth != nullptr) state->savedDepth->Release();
  state->savedDepth = nullptr;
  device->SetScissorRect(&state->savedScissor);
  dx->targetWidth = state->savedTargetSize[0];
  dx->targetHeight = state->savedTargetSize[1];
  SetDefaultProjection(dx);
}

}  // namespace TL2D
