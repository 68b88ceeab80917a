/*
 * Builds texture regions for game textures, holding UVs as fractions and display sizes in pixels
 * derived from the size of level 0. The pixel variant turns its arguments into fractions and hands
 * them to the other, so both truncate alike. When the size cannot be read, the caller gets a
 * default region.
 */
#include "bitmapfont/texture-registry.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

bool GetGameTextureSize(int32_t id, UINT *width, UINT *height) {
  IDirect3DTexture9 *texture = GameTextureRegistry().Get(id);
  D3DSURFACE_DESC desc;
  if (texture == nullptr || texture->GetLevelDesc(0, &desc) != D3D_OK) return false;
  *width = desc.Width;
  *height = desc.Height;
  return desc.Width != 0 && desc.Height != 0;
}

}  // namespace

TextureRegion MakeTextureRegion(int32_t id, float u0, float v0, float u1, float v1, float du,
                                float dv) {
  TextureRegion region = {};
  UINT width, height;
  if (!GetGameTextureSize(id, &width, &height)) return region;
  region.textureId = id;
  // The small bias keeps float error from dropping a pixel in the truncation: du 0.5 of width 256
  // gives 128.0026, hence 128.
  region.displayWidth = static_cast<int32_t>((du + 0.00001f) * static_cast<float>(width));
  region.displayHeight = static_cast<int32_t>((dv + 0.00001f) * static_cast<float>(height));
  region.u0 = u0, region.u1 = u1, region.v0 = v0, region.v1 = v1;
  return region;
}

TextureRegion MakeTextureRegionInPixels(int32_t id, int32_t width, int32_t height, float a,
                                        float b) {
  UINT textureWidth, textureHeight;
  // The zero test must come first, since width and height are divisors below.
  if (width == 0 || height == 0 || !GetGameTextureSize(id, &textureWidth, &textureHeight))
    return TextureRegion{};
  return MakeTextureRegion(id, 0.0f, 0.0f, static_cast<float>(width) / textureWidth,
                           static_cast<float>(height) / textureHeight, a / width, b / height);
}

}  // namespace TL2D
