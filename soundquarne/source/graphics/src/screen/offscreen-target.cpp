// The off-screen target: the frame is drawn into a portrait render target
// with its own depth-stencil surface, then drawn back onto the screen as
// one quad turned a quarter, so a monitor mounted either way shows it
// upright.
#include "tl2d-device-utils.h"
#include "tl2d-render-texture.h"

namespace TL2D {
namespace {

constexpr D3DCOLOR kOpaqueBlack = 0xFF000000u;

bool (*g_local_bootstrap)();

// Counts as not local while no query has been set.
bool IsLocalBootstrap() { return g_local_bootstrap && g_local_bootstrap(); }

// Binding comes first because Clear works on the surfaces bound at that moment.
void BindAndClear(IDirect3DDevice9 *device, IDirect3DSurface9 *target, IDirect3DSurface9 *depth) {
  device->SetRenderTarget(0, target);
  device->SetDepthStencilSurface(depth);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kOpaqueBlack,
                1.0f, 0);
}

// Width and height are swapped on purpose, since the quad is turned a quarter about its centre. On
// a 1920 x 1080 screen it is 1080 wide and 1920 high at (960, 540), and covers the screen exactly
// once turned. The defaults go in first because they overwrite the whole quad.
void SetUpQuad(OffscreenTarget *target, int32_t screenWidth, int32_t screenHeight) {
  RenderTextureQuad *quad = &target->quad;
  RenderTextureQuad_SetDefaults(quad);
  RenderTextureQuad_Set(quad, 0.5f * static_cast<float>(screenWidth),
                        0.5f * static_cast<float>(screenHeight), static_cast<float>(screenHeight),
                        static_cast<float>(screenWidth));
  quad->scaleX = quad->scaleY = 1.0f;
  quad->blend = kQuadBlendAlpha;
  quad->rotation = kOffscreenRotations[target->rotationIndex];
  quad->linearFilter = IsLocalBootstrap() ? 1 : 0;
  // The quad points into the target itself, so an OffscreenTarget must stay at the same address
  // after it is created; a copy would still draw the first one's texture.
  quad->owner = &target->texture;
}

}  // namespace

// Set this before OffscreenTarget_Create, which asks the query once to choose the quad's filter.
void OffscreenTarget_SetLocalBootstrapQuery(bool (*query)()) { g_local_bootstrap = query; }

void OffscreenTarget_Create(OffscreenTarget *target, IDirect3DDevice9 *device, int32_t screenWidth,
                            int32_t screenHeight) {
  *target = OffscreenTarget{};
  target->device = device;
  RenderTexture_Clear(&target->texture);
  RenderTexture_CreateTarget(&target->texture);
  target->surface = GetTopSurface(target->texture.texture);
  if (device->CreateDepthStencilSurface(kFullScreenWidth, kFullScreenHeight, D3DFMT_D24S8,
                                        D3DMULTISAMPLE_NONE, 0, TRUE, &target->depth,
                                        nullptr) != D3D_OK)
    target->depth = nullptr;
  SetUpQuad(target, screenWidth, screenHeight);
  // Remembers whatever is bound now as the screen, so creation has to happen while the screen's
  // own surfaces are bound. Both calls add a reference, which OffscreenTarget_Release gives back.
  device->GetRenderTarget(0, &target->screenTarget);
  device->GetDepthStencilSurface(&target->screenDepth);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ZENABLE, TRUE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
}

// Starts the frame: scene drawing goes between this and OffscreenTarget_BeginScreen.
void OffscreenTarget_BeginOffscreen(OffscreenTarget *target) {
  BindAndClear(target->device, target->surface, target->depth);
}

void OffscreenTarget_BeginScreen(OffscreenTarget *target) {
  BindAndClear(target->device, target->screenTarget, target->screenDepth);
}

// Call after OffscreenTarget_BeginScreen, because a texture cannot be sampled while it is also the
// bound render target.
void OffscreenTarget_Draw(OffscreenTarget *target) {
  RenderTexturePath_Begin(target->device);
  RenderTexturePath_Draw(target->device, &target->quad);
  RenderTexturePath_End(target->device);
}

// The quad keeps its own copy of the angle, so changing the index alone would not turn the
// picture.
void OffscreenTarget_ToggleRotation(OffscreenTarget *target) {
  target->rotationIndex = target->rotationIndex == 0 ? 1 : 0;
  target->quad.rotation = kOffscreenRotations[target->rotationIndex];
}

// Also needed before a device reset, which Direct3D 9 refuses while default-pool surfaces are
// still held.
void OffscreenTarget_Release(OffscreenTarget *target) {
  ReleaseComPointer(&target->screenTarget);
  ReleaseComPointer(&target->screenDepth);
  ReleaseComPointer(&target->surface);
  ReleaseComPointer(&target->depth);
  RenderTexture_Release(&target->texture);
}

}  // namespace TL2D
