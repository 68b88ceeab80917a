// The engine's one vertex shader and its set of pixel shaders, built once
// at start-up; drawing only selects them and sets their constants.
#ifndef TL2D_SHADERS_H
#define TL2D_SHADERS_H

#include <cstdint>

#include "d3d9lite/d3d9.h"
#include "d3d9lite/d3dx9.h"

namespace TL2D {

enum BaseShader { kBaseShaderBasic, kBaseShaderColorAdjust, kBaseShaderTwoTexture, kBaseShaderHsv };

enum {
  kShaderIndexBase = 0,
  kShaderIndexGray = 1,
  kShaderIndexSepia = 2,
  kShaderIndexRasterScroll = 3,
  kShaderIndexAlphaBlur = 4,
  kShaderIndexHsv = 5,
  kShaderIndexCount = 6,
  // The draw's own callback sets the device state.
  kShaderIndexNone = 0x10000
};

constexpr DWORD kCurveSampler = 7;

struct PixelShaderSet {
  IDirect3DDevice9 *device;
  IDirect3DPixelShader9 *basic;
  IDirect3DPixelShader9 *colorAdjust;
  IDirect3DPixelShader9 *twoTexture;
  IDirect3DPixelShader9 *hsv;
  // By index 0..5: the current base shader, then gray, sepia, raster
  // scroll, alpha blur and HSV (not referenced).
  IDirect3DPixelShader9 *byIndex[kShaderIndexCount];
  ID3DXConstantTable *hsvConstants;
  ID3DXConstantTable *rasterScrollConstants;
  int32_t currentIndex;
  IDirect3DTexture9 *curve;  // 256 x 1 tone curves on sampler 7
};

// Builds in order and stops at the first failure (false); the shaders not
// reached stay absent, and selecting one sets no pixel shader.
bool CreatePixelShaderSet(PixelShaderSet *set, IDirect3DDevice9 *device);
void ReleasePixelShaderSet(PixelShaderSet *set);

void SelectBaseShader(PixelShaderSet *set, BaseShader base);
// 0..5 or kShaderIndexNone; any other index is logged and ignored.
void SelectShaderByIndex(PixelShaderSet *set, int32_t index);

// Pixel constants: c0 add colour (null: zeros), c1 colour shift (each null
// 0), c2 brightness and contrast in percent, c4..c7 colour matrix (null:
// identity).
void SetAddColor(PixelShaderSet *set, const float *rgba);
void SetColorShift(PixelShaderSet *set, const float *r, const float *g, const float *b,
                   const float *a);
void SetBrightnessContrast(PixelShaderSet *set, float brightness, float contrast);
void SetColorMatrix(PixelShaderSet *set, const float *matrix16);
void SetRasterScroll(PixelShaderSet *set, float period, float amplitude, float offset);

// The shared vertex shader: position x the projection in c0..c3, colour x
// the multiply colour in c4.
struct VertexShader2D {
  IDirect3DDevice9 *device;
  IDirect3DVertexShader9 *shader;
};

bool CreateVertexShader2D(VertexShader2D *holder, IDirect3DDevice9 *device);
void ReleaseVertexShader2D(VertexShader2D *holder);
void BindVertexShader2D(const VertexShader2D *holder);
void SetMultiplyColor(const VertexShader2D *holder, const float *rgba);

}  // namespace TL2D

#endif
