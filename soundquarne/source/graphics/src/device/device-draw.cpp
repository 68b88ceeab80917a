// Single screen-space quads drawn straight from user memory, and the
// render-state presets direct drawing starts from.
#include "render/directx.h"
#include "tl2d-device-utils.h"

namespace TL2D {
namespace {

struct TexturedScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
struct ColoredScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
};

constexpr DWORD kTexturedScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kColoredScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr D3DCOLOR kOpaqueWhiteColor = 0xFFFFFFFFu;

void SetFullScreenScissor(IDirect3DDevice9 *device) {
  RECT whole = {0, 0, kFullScreenWidth, kFullScreenHeight};
  device->SetScissorRect(&whole);
}

void SetDepth(IDirect3DDevice9 *device, DWORD on) {
  device->SetRenderState(D3DRS_ZENABLE, on);
  device->SetRenderState(D3DRS_ZWRITEENABLE, on);
}

}  // namespace

void DrawTexturedQuad(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, float x, float y,
                      float width, float height, float tu0, float tv0, float tu1, float tv1) {
  float left = x - 0.5f, top = y - 0.5f, right = x + width - 0.5f, bottom = y + height - 0.5f;
  const TexturedScreenVertex quad[4] = {
      {left, top, 0.0f, 1.0f, kOpaqueWhiteColor, tu0, tv0},
      {right, top, 0.0f, 1.0f, kOpaqueWhiteColor, tu1, tv0},
      {left, bottom, 0.0f, 1.0f, kOpaqueWhiteColor, tu0, tv1},
      {right, bottom, 0.0f, 1.0f, kOpaqueWhiteColor, tu1, tv1},
  };
  device->SetFVF(kTexturedScreenFvf);
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0]));
}

void DrawFilledRect(float x, float y, float width, float height, D3DCOLOR color, float z) {
  IDirect3DDevice9 *device = GetDirectX()->device;
  if (device == nullptr) return;
  const ColoredScreenVertex quad[4] = {
      {x, y, z, 1.0f, color},
      {x + width, y, z, 1.0f, color},
      {x, y + height, z, 1.0f, color},
      {x + width, y + height, z, 1.0f, color},
  };
  device->SetFVF(kColoredScreenFvf);
  SetDepth(device, FALSE);
  SetFullScreenScissor(device);
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0]));
}

void EnableDepth(void *, void *, void *, void *) {
  if (IDirect3DDevice9 *device = GetDirectX()->device) SetDepth(device, TRUE);
}

void DisableDepth(void *, void *, void *, void *) {
  if (IDirect3DDevice9 *device = GetDirectX()->device) SetDepth(device, FALSE);
}

void ResetScissorAndBlend(IDirect3DDevice9 *device) {
  SetFullScreenScissor(device);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void Begin3DStates(IDirect3DDevice9 *device) {
  D3DMATERIAL9 material = {};
  material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
  device->SetMaterial(&material);
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  SetDepth(device, TRUE);
  SetFullScreenScissor(device);
}

}  // namespace TL2D
