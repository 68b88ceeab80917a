// Texture records that a screen-sized quad draws, the quad path that draws
// them, and an off-screen target of the portrait screen's size drawn back
// onto the screen turned a quarter each way. All of it runs on the thread
// that owns the device.
#ifndef TL2D_RENDER_TEXTURE_H
#define TL2D_RENDER_TEXTURE_H

#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace TL2D {

// A texture with its level-0 size and the size of the picture it holds
// (the screen's for a render target).
struct RenderTexture {
  void *reserved0[2];
  IDirect3DTexture9 *texture;
  void *reserved1;
  int32_t width, height;
  int32_t imageWidth, imageHeight;
};

void RenderTexture_Init(RenderTexture *record);
// Forgets everything without releasing it.
void RenderTexture_Clear(RenderTexture *record);
// A 1080 x 1920 render target; false when it cannot be made.
bool RenderTexture_CreateTarget(RenderTexture *record);
// An image file of the host's file system at its own size.
bool RenderTexture_LoadFile(RenderTexture *record, const char *path);
void RenderTexture_Release(RenderTexture *record);
int32_t RenderTexture_Width(const RenderTexture *record);
int32_t RenderTexture_Height(const RenderTexture *record);
IDirect3DTexture9 *RenderTexture_Texture(const RenderTexture *record);
int32_t RenderTexture_ImageWidth(const RenderTexture *record);
int32_t RenderTexture_ImageHeight(const RenderTexture *record);

// How a quad meets what is drawn already.
enum RenderTextureQuadBlend {
  kQuadBlendOpaque = 0,
  kQuadBlendAdd = 1,
  kQuadBlendMultiply = 2,
  kQuadBlendAlpha = 3
};

// One quad of a render texture: centred on (x, y), width x height pixels
// before its scale, turned by `rotation` radians about the centre moved by
// the pivot. Corners in strip order: top-left, top-right, bottom-left,
// bottom-right; u and v in fractions of the texture.
struct RenderTextureQuad {
  float x, y;
  float width, height;
  float scaleX, scaleY;
  float rotation;
  float pivotX, pivotY;
  int32_t blend;
  int32_t linearFilter;  // linear magnification, else point
  const RenderTexture *owner;
  struct Corner {
    float u, v;
    D3DCOLOR color;
  } corners[4];
};

// No owner, at the origin with no size, alpha blended and filtered.
void RenderTextureQuad_SetDefaults(RenderTextureQuad *quad);
// Position and size, the whole texture, opaque white.
void RenderTextureQuad_Set(RenderTextureQuad *quad, float x, float y, float width, float height);

// Begin puts the device in the states the quads need, End gives the
// engine its screen viewport, blend and shaders back.
void RenderTexturePath_Begin(IDirect3DDevice9 *device);
void RenderTexturePath_Draw(IDirect3DDevice9 *device, const RenderTextureQuad *quad);
void RenderTexturePath_End(IDirect3DDevice9 *device);

// Rotations of the drawn-back quad by index.
constexpr float kOffscreenRotations[2] = {1.5707964f, -1.5707964f};

struct OffscreenTarget {
  RenderTexture texture;
  RenderTextureQuad quad;
  IDirect3DSurface9 *screenTarget, *screenDepth;  // held while the target lives
  IDirect3DSurface9 *surface, *depth;
  IDirect3DDevice9 *device;
  int32_t rotationIndex;
};

// Makes the target, its own depth-stencil surface and the quad that draws
// it over a screen of that size, and keeps the screen's surfaces.
void OffscreenTarget_Create(OffscreenTarget *target, IDirect3DDevice9 *device, int32_t screenWidth,
                            int32_t screenHeight);
// Both bind their pair of surfaces and clear them to opaque black, depth 1
// and stencil 0.
void OffscreenTarget_BeginOffscreen(OffscreenTarget *target);
void OffscreenTarget_BeginScreen(OffscreenTarget *target);
void OffscreenTarget_Draw(OffscreenTarget *target);
void OffscreenTarget_ToggleRotation(OffscreenTarget *target);
void OffscreenTarget_Release(OffscreenTarget *target);
// Whether the boot version names a local bootstrap, whose drawn-back quad
// is filtered linearly; the shell installs the game helpers' query (null:
// a cabinet's boot, never local).
void OffscreenTarget_SetLocalBootstrapQuery(bool (*query)());

}  // namespace TL2D

#endif
