// The mask: the band's texture drawn back through triangles whose texture
// coordinates address the same screen position inside the band, with
// normal colour blending that keeps the larger alpha.
#include "render/directx.h"
#include "tl2d-band-target.h"

namespace TL2D {
namespace {

// Composites a band over the target that was bound before it, but only inside triangles the caller
// has listed. The base class redirects the band's draws into the texture; End restores the old
// target and then draws the triangles with that texture. The triangles stay from frame to frame
// until ClearTriangles.
constexpr D3DCOLOR kMaskWhite = 0xFFFFFFFFu;

// With a band alpha of 0.25 over a target alpha of 0.75, the colour is a quarter band and three
// quarters target, and the alpha stays 0.75.
void SetMaskBlend(IDirect3DDevice9 *device) {
  device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
  device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

}  // namespace

void CPriorityRangeMask::Release() { CPriorityRangeRenderTarget::Release(); }

bool CPriorityRangeMask::Begin() { return CPriorityRangeRenderTarget::Begin(); }

bool CPriorityRangeMask::End() {
  // The base End comes first: the texture must be off the render target before it is sampled, and
  // the projection must fit the restored target.
  if (!CPriorityRangeRenderTarget::End()) return false;
  if (triangles_.empty()) return true;
  CDirectX *dx = GetDirectX();
  IDirect3DDevice9 *device = dx->device;
  SetDefaultRenderStates(dx);
  dx->blendKind = 0;
  SetMaskBlend(device);
  device->SetTexture(1, nullptr);
  SetBaseShaders(dx);
  SetColorConstants(dx, nullptr, nullptr);
  UploadProjection(dx);
  device->SetTexture(0, texture_);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
  DrawVertices(dx, D3DPT_TRIANGLELIST, static_cast<UINT>(triangles_.size() / 3), triangles_.data(),
               sizeof(Vertex));
  return true;
}

bool CPriorityRangeMask::CreateMask(int32_t width, int32_t height, int32_t rangeFirst,
                                    int32_t rangeEnd) {
  // The clear colour 0 is transparent, so places the band did not draw leave the target's colour
  // unchanged.
  return CreateMipmappedNoDepth(width, height, rangeFirst, rangeEnd, 0);
}

void CPriorityRangeMask::ClearTriangles() { triangles_.clear(); }

// Texture coordinates are fixed here from the current size, so add points after CreateMask and
// again after a change of size. At width 1280, x = 640.5 gives u = 0.5.
void CPriorityRangeMask::AddPoint(float x, float y) {
  float w = texture_ != nullptr ? static_cast<float>(width_) : 1.0f;
  float h = texture_ != nullptr ? static_cast<float>(height_) : 1.0f;
  triangles_.push_back({x, y, 0.0f, kMaskWhite, (x - 0.5f) / w, (y - 0.5f) / h});
}

void CPriorityRangeMask::AddTriangle(float x0, float y0, float x1, float y1, float x2, float y2) {
  AddPoint(x0, y0);
  AddPoint(x1, y1);
  AddPoint(x2, y2);
}

}  // namespace TL2D
