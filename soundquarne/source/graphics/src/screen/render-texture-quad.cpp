// The quad path of render textures: pretransformed corners drawn with the
// fixed stages, so neither the engine's projection nor its pixel shader
// takes part; End puts the engine's shaders back for the rest of the frame.
#include <cmath>

#include "render/directx.h"
#include "tl2d-device-utils.h"
#include "tl2d-render-texture.h"

namespace TL2D {
namespace {

constexpr D3DCOLOR kOpaqueWhite = 0xFFFFFFFFu;
// XYZRHW marks positions as final screen pixels, so the vertex transform is skipped.
constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The field order is fixed by kQuadFvf: position with rhw (16 bytes), colour (4), then texture
// coordinates (8), 28 in all.
struct QuadPathVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
static_assert(sizeof(QuadPathVertex) == 28, "a quad path vertex is 28 bytes");

// A mode that matches none of the tests gets ordinary alpha blending. Multiply keeps only the
// destination scaled by the source colour, so 0.5 drawn over 0.8 gives 0.4. Add still weights the
// source by its alpha.
void SetQuadBlend(IDirect3DDevice9 *device, int32_t blend) {
  D3DBLEND source = D3DBLEND_SRCALPHA, destination = D3DBLEND_INVSRCALPHA;
  if (blend == kQuadBlendAdd) destination = D3DBLEND_ONE;
  if (blend == kQuadBlendMultiply) source = D3DBLEND_ZERO, destination = D3DBLEND_SRCCOLOR;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend == kQuadBlendOpaque ? FALSE : TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, source);
  device->SetRenderState(D3DRS_DESTBLEND, destination);
}

// Sets the blend operation as well, which SetQuadBlend leaves alone.
void SetDefaultBlend(IDirect3DDevice9 *device) {
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

}  // namespace

void RenderTextureQuad_SetDefaults(RenderTextureQuad *quad) {
  *quad = RenderTextureQuad{};
  // RenderTexturePath_Draw multiplies the size by these, so a scale of zero would collapse the
  // quad to a point.
  quad->scaleX = quad->scaleY = 1.0f;
  quad->blend = kQuadBlendAlpha;
  quad->linearFilter = 1;
  RenderTextureQuad_Set(quad, 0.0f, 0.0f, 0.0f, 0.0f);
}

// x and y are the quad's centre, not a corner. The corners run top left, top right, bottom left,
// bottom right, the same order as the offsets in RenderTexturePath_Draw. Their colours return to
// white, so a tint has to be set after this call.
void RenderTextureQuad_Set(RenderTextureQuad *quad, float x, float y, float width, float height) {
  quad->x = x, quad->y = y, quad->width = width, quad->height = height;
  const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; i++) quad->corners[i] = {uv[i][0], uv[i][1], kOpaqueWhite};
}

// Call once before a run of quads. Each pixel becomes the texture times the corner colour, in
// alpha as well as in colour, so a white corner leaves the picture unchanged.
void RenderTexturePath_Begin(IDirect3DDevice9 *device) {
  device->SetVertexShader(nullptr);
  device->SetPixelShader(nullptr);
  device->SetFVF(kQuadFvf);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  // A negative scale mirrors the quad and reverses its winding, and culling would then drop it.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

void RenderTexturePath_Draw(IDirect3DDevice9 *device, const RenderTextureQuad *quad) {
  IDirect3DTexture9 *texture =
      quad->owner != nullptr ? RenderTexture_Texture(quad->owner) : nullptr;
  device->SetTexture(0, texture);
  // Only magnification is chosen per quad; RenderTexturePath_Begin fixes the other filters.
  device->SetSamplerState(0, D3DSAMP_MAGFILTER,
                          quad->linearFilter ? D3DTEXF_LINEAR : D3DTEXF_POINT);
  SetQuadBlend(device, quad->blend);
  float halfWidth = 0.5f * quad->width * quad->scaleX;
  float halfHeight = 0.5f * quad->height * quad->scaleY;
  const float offsets[4][2] = {{-halfWidth, -halfHeight},
                               {halfWidth, -halfHeight},
                               {-halfWidth, halfHeight},
                               {halfWidth, halfHeight}};
  // The pivot is an offset from the centre, so a zero pivot turns the quad about its own middle.
  float pivotX = quad->x + quad->pivotX, pivotY = quad->y + quad->pivotY;
  float c = std::cos(quad->rotation), s = std::sin(quad->rotation);
  QuadPathVertex strip[4];
  for (int i = 0; i < 4; i++) {
    // For a 1080 x 1920 quad at (960, 540) turned by a quarter, the top left corner has dx = -540
    // and dy = -960. With c = 0 and s = 1 it lands at x = 960 + 960 - 0.5 = 1919.5 and y = 540 -
    // 540 - 0.5 = -0.5, the screen's top right.
    float dx = quad->x + offsets[i][0] - pivotX, dy = quad->y + offsets[i][1] - pivotY;
    // Pretransformed corners sit half a pixel up and left of the centres.
    float x = pivotX + dx * c - dy * s - 0.5f, y = pivotY + dx * s + dy * c - 0.5f;
    strip[i] = {x, y, 0.0f, 1.0f, quad->corners[i].color, quad->corners[i].u, quad->corners[i].v};
  }
  // Four strip vertices make two triangles. The data is read from this array during the call, and
  // stream 0 is unbound afterwards, so later drawing from a vertex buffer must set its stream
  // again.
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof strip[0]);
}

// On the engine's device the screen is the engine's target size (1080 x
// 1920 on the cabinet).
void RenderTexturePath_End(IDirect3DDevice9 *device) {
  CDirectX *dx = GetDirectX();
  bool engineDevice = dx->device == device;
  D3DVIEWPORT9 viewport = {0,
                           0,
                           static_cast<DWORD>(engineDevice ? dx->targetWidth : kFullScreenWidth),
                           static_cast<DWORD>(engineDevice ? dx->targetHeight : kFullScreenHeight),
                           0.0f,
                           1.0f};
  device->SetViewport(&viewport);
  SetDefaultBlend(device);
  // Another device keeps the null shaders set by RenderTexturePath_Begin, as the engine's shaders
  // belong to the engine's device alone.
  if (engineDevice) SetBaseShaders(dx);
}

}  // namespace TL2D
