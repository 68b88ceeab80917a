// Textures by integer id. Registry A (ids 2048..3071) holds the game's own
// textures, registry B (1024..2047) those made for the utility library's
// packages through its texture callbacks. Pixels the library sets reach a
// texture when the texture is first looked up for drawing.
#ifndef TL2D_TEXTURE_H
#define TL2D_TEXTURE_H

#include <cstdint>

#include "d3d9lite/d3d9.h"
#include "ixa-utils.h"

namespace TL2D {

constexpr int32_t kGameTextureIdBase = 2048;
constexpr int32_t kPackageTextureIdBase = 1024;
constexpr int32_t kTextureRegistrySize = 1024;

// Usage and pool of created textures: 1 usage none, default pool (the
// engine's mode after start-up); 2 dynamic; 3 render target; others
// usage none in the managed pool.
enum TextureCreationMode {
  kTextureModeManaged = 0,
  kTextureModeDefault = 1,
  kTextureModeDynamic = 2,
  kTextureModeRenderTarget = 3
};

// The device textures are made on, and the creation mode; set by the
// engine's start-up (null device: every creation fails).
void SetTextureDevice(IDirect3DDevice9 *device);
// The device the game's own textures are made on.
IDirect3DDevice9 *GetTextureDevice();
void SetTextureCreationMode(int32_t mode);
int32_t GetTextureCreationMode();

// The table handed to the utility library.
const ixau_texture_callbacks *GetTextureCallbacks();

// Finds an id in registry A, then B, and finishes its pending upload;
// null with a log line for an unknown id.
IDirect3DTexture9 *FindTextureById(int32_t id);
// The found texture's replacement when one is set, else the texture.
IDirect3DTexture9 *FindTextureWithReplacement(int32_t id);
// Sets (non-null) or clears the texture drawn instead of the id's; the
// previous replacement, whose reference passes to the caller.
IDirect3DTexture9 *SetTextureReplacement(int32_t id, IDirect3DTexture9 *replacement);

// Registry A: the game's own textures. The registry keeps no reference.
int32_t RegisterGameTexture(IDirect3DTexture9 *texture);
IDirect3DTexture9 *LookUpGameTexture(int32_t id);
bool UnregisterGameTexture(int32_t id);
IDirect3DTexture9 *GetGameTextureByIndex(int32_t index);

// The part of a texture a picture shows.
struct TextureRegion {
  int32_t textureId;
  int32_t displayWidth;   // (du + 0.00001) x texture width
  int32_t displayHeight;  // (dv + 0.00001) x texture height
  float u0, u1, v0, v1;
  uint8_t reserved[12];  // zero
};
static_assert(sizeof(TextureRegion) == 40, "a texture region record is 40 bytes");

// Registry A ids only; an unknown id or a texture of no size gives zeros.
TextureRegion MakeTextureRegion(int32_t id, float u0, float v0, float u1, float v1, float du,
                                float dv);
// u0 = v0 = 0, u1 = v1 = the pixel size over the texture size, du = a /
// width, dv = b / height.
TextureRegion MakeTextureRegionInPixels(int32_t id, int32_t width, int32_t height, float a,
                                        float b);

}  // namespace TL2D

#endif
