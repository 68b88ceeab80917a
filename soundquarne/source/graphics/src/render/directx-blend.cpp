// Blend kinds of the player's set_blend_func.
#include "render/directx.h"
#include "tl2d-log.h"

namespace TL2D {
namespace {

struct BlendKind {
  int32_t kind;
  D3DBLENDOP operation;
  D3DBLEND source;
  D3DBLEND destination;
};

// The result is source times its factor, combined by the operation with target times its factor.
// For a source of 0.5 on a target of 0.6, kind 13 gives 0.6 * 0.5 + 0.5 * 0.6 = 0.6 and kind 75
// gives 0.5 * 0.4 + 0.6 * 0.5 = 0.5. MIN and MAX ignore the factors.
const BlendKind kBlendKinds[] = {
    {0, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {3, D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
    {5, D3DBLENDOP_MAX, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {6, D3DBLENDOP_MIN, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {8, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {9, D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {70, D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {13, D3DBLENDOP_ADD, D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR},
    {75, D3DBLENDOP_ADD, D3DBLEND_INVDESTCOLOR, D3DBLEND_INVSRCCOLOR},
};

const BlendKind *FindBlendKind(int32_t kind) {
  for (const BlendKind &entry : kBlendKinds)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

}  // namespace

void SetBlendKind(CDirectX *dx, int32_t kind) {
  IDirect3DDevice9 *device = dx->device;
  // Alpha is the same for every kind: the target keeps the larger of its own and the source's
  // alpha. This needs the separate alpha blending that SetDefaultRenderStates turns on.
  device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
  device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
  // Kept because ApplyFilters reads it later to choose between the basic and the two-texture
  // shader.
  dx->blendKind = kind;
  const BlendKind *entry = FindBlendKind(kind);
  // An unknown kind leaves the colour blend of the previous kind in force.
  if (entry == nullptr) {
    OutputErrorLog("ixautils", "CDirectX::SetRenderState サポートされていないレンダーステートです blned = %d",
                   kind);
    return;
  }
  device->SetRenderState(D3DRS_BLENDOP, entry->operation);
  device->SetRenderState(D3DRS_SRCBLEND, entry->source);
  device->SetRenderState(D3DRS_DESTBLEND, entry->destination);
  if (kind == kBlendMultiply) {
    // Transparent parts blend towards white, so they leave the target as it is.
    device->SetTexture(1, dx->white);
    SelectBaseShader(&dx->pixelShaders, kBaseShaderTwoTexture);
  } else {
    // Takes away the white texture that an earlier multiply kind may have left on stage 1.
    device->SetTexture(1, nullptr);
  }
}

}  // namespace TL2D
