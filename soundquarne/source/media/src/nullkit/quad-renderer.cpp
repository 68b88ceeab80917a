// A model unit is half the client width before the matrix; the quad's
// corners are its texture's half sides in those units.
#include "nullkit/quad-renderer.h"

#include <algorithm>

#include "nullkit/application.h"

namespace nullkit {

namespace {

// Places one textured quad on the CPU and draws it with Direct3D 9 as a strip of pretransformed
// vertices. Draw takes the texture bound to slot 0, sizes and shifts the corners in model units,
// runs them through Transform and carries the opacity in the vertex colour. The slots are plain
// pointers on which no reference is taken here, so a texture has to be unbound before it is
// destroyed. The vertex fields must stay in the order that kQuadFvf declares.
struct QuadVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Takes z as 0 and w as 1 and never divides by w, so only affine matrices come out right. Pixel y
// grows downwards, hence the flip: a result of (0, 0) lands mid-client, (-1, 1) at the top left.
void Transform(const float m[16], float x, float y, float *px, float *py) {
  float ndc_x = m[0] * x + m[4] * y + m[12];
  float ndc_y = m[1] * x + m[5] * y + m[13];
  *px = (ndc_x + 1.0f) * 0.5f * kClientWidth;
  *py = (1.0f - ndc_y) * 0.5f * kClientHeight;
}

}  // namespace

void MatrixIdentity(float m[16]) {
  std::fill(m, m + 16, 0.0f);
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// For column vectors the product applies b first, then a. Summing into a local array lets `out` be
// the same array as a or b.
void MatrixMultiply(const float a[16], const float b[16], float out[16]) {
  float r[16];
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      r[column * 4 + row] = sum;
    }
  std::copy(r, r + 16, out);
}

void QuadRenderer::BindTexture(size_t slot, IDirect3DTexture9 *texture) {
  if (slots_.size() <= slot) slots_.resize(slot + 1, nullptr);
  slots_[slot] = texture;
}

IDirect3DTexture9 *QuadRenderer::GetTexture(size_t slot) const {
  return slot < slots_.size() ? slots_[slot] : nullptr;
}

void QuadRenderer::Draw(IDirect3DDevice9 *device, const QuadDraw &draw) const {
  IDirect3DTexture9 *texture = GetTexture(0);
  if (device == nullptr || texture == nullptr) return;
  float half_u = static_cast<float>(draw.width) / kClientWidth;
  float half_v = static_cast<float>(draw.height) / kClientWidth;
  float opacity = std::clamp(draw.opacity, 0.0f, 1.0f);
  // Adding a half rounds to nearest: 0.5 gives 128, and 1.0 gives 255.5, cut to 255.
  DWORD alpha = static_cast<DWORD>(opacity * 255.0f + 0.5f);
  // Premultiplied texels already contain their alpha, so fading must scale colour as well;
  // straight ones keep full colour.
  DWORD grey = premultiplied_ ? alpha : 255u;
  D3DCOLOR color = D3DCOLOR_ARGB(alpha, grey, grey, grey);
  QuadVertex quad[4];
  // Top left, bottom left, top right, bottom right: counter-clockwise on
  // the screen, as the pass culls clockwise faces.
  const float corners[4][4] = {{-1, 1, 0, 0}, {-1, -1, 0, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    float px = 0, py = 0;
    Transform(draw.mvp, draw.shift_u + corners[i][0] * half_u, draw.shift_v + corners[i][1] * half_v, &px, &py);
    // Direct3D 9 puts pixel centres on whole coordinates, so the half-pixel shift lines texels up
    // with pixels.
    quad[i] = {px - 0.5f, py - 0.5f, 0.0f, 1.0f, color, corners[i][2], corners[i][3]};
  }
  device->SetTexture(0, texture);
  device->SetFVF(kQuadFvf);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));
  device->SetTexture(0, nullptr);
}

}  // namespace nullkit
