// A self-contained screen sprite: its states, its corners and one strip,
// drawn on the engine's device without the engine's shaders.
#include <cmath>

#include "render/directx.h"
#include "tl2d-device-utils.h"

namespace TL2D {
namespace {

// The device reads these as raw bytes, so the member order must follow the vertex format set in
// Draw: position with rhw, diffuse colour, then one texture coordinate pair.
struct TexturedCorner {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
// Seven members of 4 bytes. Padding or an added member would shift what the device reads for each
// vertex.
static_assert(sizeof(TexturedCorner) == 28, "a textured screen vertex is 28 bytes");
// The same layout without texture coordinates, for the format used when there is no texture.
struct ColoredCorner {
  float x, y, z, rhw;
  D3DCOLOR color;
};

constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;

void SetStages(IDirect3DDevice9 *device, bool textured, int32_t alphaMode) {
  if (!textured) {
    // Without a texture both channels take argument 2 alone. It is not set on this path;
    // Direct3D's default for it, the current colour, is the diffuse colour at stage 0.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    return;
  }
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  // In mode 0 the alpha comes from the texture alone, so SetAlpha does not show on a textured
  // sprite. Any other mode multiplies the two.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, alphaMode == 0 ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

// Alpha blending is the starting point and holds for any unlisted value. Add keeps the full
// destination and adds source times alpha; multiply scales the destination by the source colour
// and ignores the source alpha.
void SetBlend(IDirect3DDevice9 *device, int32_t blend) {
  D3DBLEND source = D3DBLEND_SRCALPHA, destination = D3DBLEND_INVSRCALPHA;
  if (blend == CScreenSprite::kBlendAdd) destination = D3DBLEND_ONE;
  if (blend == CScreenSprite::kBlendMultiply) source = D3DBLEND_ZERO, destination = D3DBLEND_SRCCOLOR;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, source);
  device->SetRenderState(D3DRS_DESTBLEND, destination);
}

void SetSampler(IDirect3DDevice9 *device, int32_t addressMode, bool linear) {
  bool clampU = addressMode == CScreenSprite::kClampU || addressMode == CScreenSprite::kClampBoth;
  bool clampV = addressMode == CScreenSprite::kClampV || addressMode == CScreenSprite::kClampBoth;
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, clampU ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, clampV ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP);
  D3DTEXTUREFILTERTYPE filter = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
}

}  // namespace

CScreenSprite::CScreenSprite()
    : x(30), y(30), width(64), height(64), scaleX(1), scaleY(1), rotation(0), pivotX(50),
      pivotY(50),
      corners{{0, 0, kWhite}, {192, 0, kWhite}, {0, 144, kWhite}, {192, 144, kWhite}},
      z(0), scissor{0, 0, 0, 0, 0}, texture(nullptr), addressMode(kWrapBoth),
      pixelCoordinates(0), alphaMode(1), blend(kBlendAlpha), linearFilter(1) {}

// Scale, rotation, pivot, scissor, texture and the mode fields keep their earlier values, so a
// reused sprite must have those set separately.
void CScreenSprite::Setup(float newX, float newY, float newWidth, float newHeight, float tu0,
                          float tv0, float tu1, float tv1) {
  x = newX, y = newY, width = newWidth, height = newHeight;
  SetUV(tu0, tv0, tu1, tv1);
  SetColor(kWhite);
  z = 0;
}

// Corners run top left, top right, bottom left, bottom right. Draw builds its positions in the
// same order, and the triangle strip depends on it.
void CScreenSprite::SetUV(float tu0, float tv0, float tu1, float tv1) {
  corners[0].u = tu0, corners[0].v = tv0;
  corners[1].u = tu1, corners[1].v = tv0;
  corners[2].u = tu0, corners[2].v = tv1;
  corners[3].u = tu1, corners[3].v = tv1;
}

void CScreenSprite::SetColor(D3DCOLOR color) {
  for (Corner &corner : corners) corner.color = color;
}

void CScreenSprite::SetAlpha(uint8_t alpha) {
  // The alpha is the top byte of a D3DCOLOR: 0x80 on white gives 0x80FFFFFF.
  for (Corner &corner : corners) corner.color = (corner.color & 0x00FFFFFFu) | uint32_t{alpha} << 24;
}

// The texture, stage, blend, sampler, scissor and vertex format settings stay on the device
// afterwards; a later draw must set what it needs itself.
void CScreenSprite::Draw() const {
  IDirect3DDevice9 *device = GetDirectX()->device;
  if (device == nullptr) return;
  device->SetTexture(0, texture);
  SetStages(device, texture != nullptr, alphaMode);
  SetBlend(device, blend);
  SetSampler(device, addressMode, linearFilter != 0);
  if (scissor.enabled) {
    // A RECT holds edges, so the size is added to the origin: x 10 with width 100 gives a right
    // edge of 110.
    RECT rect = {scissor.x, scissor.y, scissor.x + scissor.width, scissor.y + scissor.height};
    device->SetScissorRect(&rect);
  }
  // The pivot is in unscaled sprite units and is scaled with the sprite, so the pivot point stays
  // on (x, y) at any scale. With x 30, pivot 50 and width 64, scale 1 spans -20 to 44 and scale 2
  // spans -70 to 58.
  float left = x - scaleX * pivotX, top = y - scaleY * pivotY;
  float right = left + scaleX * width, bottom = top + scaleY * height;
  float positions[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  if (rotation != 0.0f) {
    // The turn is about (x, y) cut to whole pixels, in radians. Screen y grows downwards, so a
    // positive angle turns clockwise.
    float centerX = std::trunc(x), centerY = std::trunc(y);
    float c = std::cos(rotation), s = std::sin(rotation);
    for (auto &p : positions) {
      float dx = p[0] - centerX, dy = p[1] - centerY;
      p[0] = centerX + dx * c - dy * s;
      p[1] = centerY + dx * s + dy * c;
    }
  }
  float depth = static_cast<float>(z);
  if (texture == nullptr) {
    ColoredCorner strip[4];
    for (int i = 0; i < 4; i++)
      strip[i] = {positions[i][0], positions[i][1], depth, 1.0f, corners[i].color};
    // XYZRHW positions are already in screen pixels, so no transform is applied to them.
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    // Four strip corners make two triangles. The call copies the vertices before it returns, so a
    // local array is enough.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(strip[0]));
    return;
  }
  D3DSURFACE_DESC desc = {};
  texture->GetLevelDesc(0, &desc);
  // With pixelCoordinates 1 the corners hold texels, scaled here to the 0 to 1 range: u 192 on a
  // texture 256 wide becomes 0.75. The description starts zeroed, and a zero size keeps the factor
  // at 1 instead of dividing by zero.
  float uScale = pixelCoordinates == 1 && desc.Width > 0 ? 1.0f / static_cast<float>(desc.Width) : 1.0f;
  float vScale = pixelCoordinates == 1 && desc.Height > 0 ? 1.0f / static_cast<float>(desc.Height) : 1.0f;
  TexturedCorner strip[4];
  for (int i = 0; i < 4; i++)
    strip[i] = {positions[i][0], positions[i][1], depth, 1.0f, corners[i].color,
                corners[i].u * uScale, corners[i].v * vScale};
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(strip[0]));
}

}  // namespace TL2D
