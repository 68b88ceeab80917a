/*
 * Draws rectangles given in pixels as pre-transformed, textured triangles through the
 * fixed-function pipeline. ClipQuad trims a quad beforehand, and DrawQuads turns the whole list
 * into one draw call. With `save`, a state block taken before the first state change is applied
 * after the draw; without it, the caller is left with the quads' states.
 */
#include "d3dx/draw2d.h"

namespace d3d9lite {

namespace {

// Members must stay in the order kFvf implies: position, diffuse colour, texture coordinates.
// sizeof(Vertex) is also the stride of the draw.
struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};

constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

void SetQuadStates(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, bool blend) {
  device->SetVertexShader(nullptr);
  device->SetPixelShader(nullptr);
  device->SetFVF(kFvf);
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  // The blend factors below are set either way; they have no effect while blending is off.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend ? TRUE : FALSE);
  device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // Ends the chain after stage 0, in case the application left stage 1 active.
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

}  // namespace

// Example: x 10, width 20, u 0 to 1, cut to 15..25. Each pixel is worth 0.05, so u0 becomes 0.25,
// u1 0.75, and the width 10.
bool ClipQuad(Quad &q, const RECT &rect) {
  float left = (float)rect.left, top = (float)rect.top, right = (float)rect.right, bottom = (float)rect.bottom;
  float x1 = q.x + q.width, y1 = q.y + q.height;
  // Merely touching an edge counts as outside, so a quad that passes overlaps the rectangle.
  if (q.x >= right || q.y >= bottom || x1 <= left || y1 <= top) return false;
  // Taken before any edge moves, since all four cuts need the original scale. Width and height
  // must not be zero here.
  float du = (q.u1 - q.u0) / q.width, dv = (q.v1 - q.v0) / q.height;
  if (q.x < left) {
    q.u0 += (left - q.x) * du;
    q.x = left;
  }
  if (q.y < top) {
    q.v0 += (top - q.y) * dv;
    q.y = top;
  }
  if (x1 > right) {
    q.u1 -= (x1 - right) * du;
    x1 = right;
  }
  if (y1 > bottom) {
    q.v1 -= (y1 - bottom) * dv;
    y1 = bottom;
  }
  q.width = x1 - q.x;
  q.height = y1 - q.y;
  return true;
}

HRESULT DrawQuads(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, const std::vector<Quad> &quads, bool blend,
                  bool save) {
  if (quads.empty()) return D3D_OK;
  IDirect3DStateBlock9 *saved = nullptr;
  if (save) {
    HRESULT hr = device->CreateStateBlock(D3DSBT_ALL, &saved);
    // No state has changed yet, so there is nothing to put back.
    if (FAILED(hr)) return hr;
  }
  SetQuadStates(device, texture, blend);
  std::vector<Vertex> vertices;
  vertices.reserve(quads.size() * 6);
  for (const Quad &q : quads) {
    // Direct3D 9 puts pixel centres on whole coordinates. A quad at x 10 of width 8 thus spans 9.5
    // to 17.5 and covers pixels 10 to 17, one texel each.
    float l = q.x - 0.5f, t = q.y - 0.5f, r = q.x + q.width - 0.5f, b = q.y + q.height - 0.5f;
    Vertex tl{l, t, 0, 1, q.color, q.u0, q.v0}, tr{r, t, 0, 1, q.color, q.u1, q.v0};
    Vertex bl{l, b, 0, 1, q.color, q.u0, q.v1}, br{r, b, 0, 1, q.color, q.u1, q.v1};
    vertices.insert(vertices.end(), {tl, tr, bl, bl, tr, br});
  }
  HRESULT hr =
      device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, (UINT)quads.size() * 2, vertices.data(), sizeof(Vertex));
  // Runs even if the draw failed; `hr` keeps the draw's result. The release drops the only
  // reference, and with it the block's holds.
  if (saved) {
    saved->Apply();
    saved->Release();
  }
  return hr;
}

}  // namespace d3d9lite
