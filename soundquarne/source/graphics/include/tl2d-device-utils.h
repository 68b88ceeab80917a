// Small helpers for talking to the device directly: saving and restoring
// targets, copying surfaces, making the usual textures and surfaces,
// compiling shaders from text, single screen quads, a self-contained
// screen sprite, state presets and a debug font. Main thread only; none
// keeps state but the screen sprite.
#ifndef TL2D_DEVICE_UTILS_H
#define TL2D_DEVICE_UTILS_H

#include <cstdint>

#include "d3d9lite/d3d9.h"
#include "d3d9lite/d3dx9.h"

namespace TL2D {

// The whole screen the presets' scissor rectangles cover.
constexpr int32_t kFullScreenWidth = 1080;
constexpr int32_t kFullScreenHeight = 1920;

// Render target 0, the depth-stencil surface and, inside a scope, a block
// of every state; each held by one reference.
struct SavedTargets {
  IDirect3DStateBlock9 *states;
  IDirect3DSurface9 *target;
  IDirect3DSurface9 *depth;
};

void SaveTargets(IDirect3DDevice9 *device, SavedTargets *saved);
// Saves, then binds the new target and depth surface (null: none).
void BeginStateScope(SavedTargets *saved, IDirect3DDevice9 *device, IDirect3DSurface9 *target,
                     IDirect3DSurface9 *depth);
void BeginStateScopeKeep(SavedTargets *saved, IDirect3DDevice9 *device);
// Binds the saved surfaces again, applies the states and releases all three.
void EndStateScope(SavedTargets *saved);

// The common top-left rectangle, unscaled; E_POINTER for a null surface.
HRESULT CopySurfaceClipped(IDirect3DSurface9 *source, IDirect3DSurface9 *destination,
                           D3DTEXTUREFILTERTYPE filter);
HRESULT CopySurface(IDirect3DSurface9 *source, IDirect3DSurface9 *destination,
                    D3DTEXTUREFILTERTYPE filter);

// Each answers the new object with one reference, or null.
IDirect3DDevice9 *GetResourceDevice(IDirect3DResource9 *resource);
IDirect3DSurface9 *GetTopSurface(IDirect3DTexture9 *texture);
IDirect3DTexture9 *CreateDynamicTexture(IDirect3DDevice9 *device, UINT width, UINT height,
                                        D3DFORMAT format);
IDirect3DSurface9 *CreateClearedRenderSurface(IDirect3DDevice9 *device, UINT width, UINT height);
IDirect3DTexture9 *CreateClearedRenderTexture(IDirect3DDevice9 *device, UINT width, UINT height,
                                              D3DFORMAT format);
IDirect3DTexture9 *CreatePlainTexture(IDirect3DDevice9 *device, UINT width, UINT height,
                                      D3DFORMAT format);
// Level 0 of the held texture, or zeros.
void GetTextureDesc(IDirect3DTexture9 *const *holder, D3DSURFACE_DESC *desc);

template <typename T>
void ReleaseComPointer(T **holder) {
  if (*holder != nullptr) (*holder)->Release();
  *holder = nullptr;
}

// HLSL with entry "main"; null when it does not compile.
IDirect3DPixelShader9 *CompilePixelShader(IDirect3DDevice9 *device, const char *source);
IDirect3DVertexShader9 *CompileVertexShader(IDirect3DDevice9 *device, const char *source);

void DrawTexturedQuad(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, float x, float y,
                      float width, float height, float tu0, float tv0, float tu1, float tv1);
// On the engine's device, untextured and alpha blended.
void DrawFilledRect(float x, float y, float width, float height, D3DCOLOR color, float z);

// Usable as draw callbacks: the arguments are not used.
void EnableDepth(void *, void *, void *, void *);
void DisableDepth(void *, void *, void *, void *);
void ResetScissorAndBlend(IDirect3DDevice9 *device);
void Begin3DStates(IDirect3DDevice9 *device);

bool CreateDebugFont(IDirect3DDevice9 *device, const char *face, int32_t height, ID3DXFont **font);
void DrawDebugText(ID3DXFont *font, int32_t x, int32_t y, D3DCOLOR color, const char *text);
void DrawDebugTextf(ID3DXFont *font, int32_t x, int32_t y, D3DCOLOR color, const char *format, ...)
    __attribute__((format(printf, 5, 6)));

// Through the platform file system, for writing; the descriptor.
int32_t OpenForWrite(const char *name);

// One textured or coloured quad in screen pixels, scaled and rotated about
// its pivot, drawn on the engine's device.
class CScreenSprite {
 public:
  enum Address { kWrapBoth = 0, kClampU = 1, kClampV = 2, kClampBoth = 3 };
  enum Blend { kBlendAlpha = 0, kBlendAdd = 1, kBlendMultiply = 2 };

  struct Corner {
    float u, v;
    D3DCOLOR color;
  };

  CScreenSprite();
  void Setup(float x, float y, float width, float height, float tu0, float tv0, float tu1,
             float tv1);
  void SetUV(float tu0, float tv0, float tu1, float tv1);
  void SetColor(D3DCOLOR color);
  void SetAlpha(uint8_t alpha);
  void Draw() const;

  float x, y, width, height;
  float scaleX, scaleY;
  float rotation;  // radians about (x, y)
  float pivotX, pivotY;
  Corner corners[4];  // top-left, top-right, bottom-left, bottom-right
  uint32_t z;
  struct {
    int16_t enabled, x, y, width, height;
  } scissor;
  IDirect3DTexture9 *texture;
  int32_t addressMode;
  int32_t pixelCoordinates;  // 1: corner u, v in texels
  int32_t alphaMode;         // 0 texture alpha, 1 texture x vertex alpha
  int32_t blend;
  int32_t linearFilter;
};

}  // namespace TL2D

#endif
