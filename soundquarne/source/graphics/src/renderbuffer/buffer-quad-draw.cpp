// Drawing the quad list after its priority: larger keys first, equal keys
// in the order added, all quads one strip of six vertices each whose
// duplicated first and last corners join neighbours by degenerate
// triangles. The quads are gone afterwards; the owner adds them anew.
#include <algorithm>

#include "d3d9lite/d3dx9.h"
#include "render/directx.h"
#include "tl2d-render-buffer.h"

namespace TL2D {

void CBufferedLayerQuadList::DrawAtLevel(void *user, int32_t level, const RenderHookEntry *) {
  auto *list = static_cast<CBufferedLayerQuadList *>(user);
  if (list->enabled_ != 0 && level == list->priority_) list->Draw();
}

void CBufferedLayerQuadList::BuildVertices() {
  std::stable_sort(quads_.begin(), quads_.end(),
                   [](const BufferedQuad &a, const BufferedQuad &b) { return a.key > b.key; });
  vertices_.clear();
  for (const BufferedQuad &quad : quads_) {
    const float uv[4][2] = {
        {quad.tu0, quad.tv0}, {quad.tu1, quad.tv0}, {quad.tu0, quad.tv1}, {quad.tu1, quad.tv1}};
    Vertex corners[4];
    for (int i = 0; i < 4; i++)
      corners[i] = {quad.corners[i][0], quad.corners[i][1], quad.corners[i][2],
                    quad.color,         uv[i][0],           uv[i][1]};
    vertices_.insert(vertices_.end(),
                     {corners[0], corners[0], corners[1], corners[2], corners[3], corners[3]});
  }
}

void CBufferedLayerQuadList::UploadListProjection() {
  CDirectX *dx = GetDirectX();
  if (hasMatrix_) {
    SetProjection(dx, &matrix_.m[0][0]);
  } else if (!offsetEnabled_) {
    SetDefaultProjection(dx);
  } else {
    D3DXMATRIX ortho, moved, projection;
    D3DXMatrixOrthoOffCenterRH(&ortho, 0.0f, static_cast<float>(dx->targetWidth),
                               static_cast<float>(dx->targetHeight), 0.0f, -1.0f, 1.0f);
    D3DXMatrixTranslation(&moved, offsetX_, offsetY_, 0.0f);
    D3DXMatrixMultiply(&projection, &moved, &ortho);
    SetProjection(dx, &projection.m[0][0]);
  }
  UploadProjection(dx);
}

void CBufferedLayerQuadList::Draw() {
  CDirectX *dx = GetDirectX();
  IDirect3DDevice9 *device = dx->device;
  if (quads_.empty() || device == nullptr) return;
  BuildVertices();
  const int32_t savedBlend = dx->blendKind;
  SetDefaultRenderStates(dx);
  SetBlendKind(dx, 0);
  UploadListProjection();
  SetBaseShaders(dx);
  SetColorConstants(dx, nullptr, nullptr);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, scissorEnabled_ ? TRUE : FALSE);
  if (scissorEnabled_) {
    const RECT scissor = {scissorX_, scissorY_, scissorX_ + scissorWidth_,
                          scissorY_ + scissorHeight_};
    device->SetScissorRect(&scissor);
  }
  device->SetTexture(0, buffer_ != nullptr ? buffer_->GetTexture() : nullptr);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  DrawVertices(dx, D3DPT_TRIANGLESTRIP, static_cast<UINT>(6 * quads_.size() - 4), &vertices_[1],
               sizeof(Vertex));
  quads_.clear();
  vertices_.clear();
  SetBlendKind(dx, savedBlend);
  SetDefaultProjection(dx);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
}

}  // namespace TL2D
