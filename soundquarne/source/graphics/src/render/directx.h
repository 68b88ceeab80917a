// The engine's one device context: the device, the shaders, the white
// texture, the projection, the blend kind, the colour filters and the
// vertex buffer every converted draw goes through.
#ifndef TL2D_DIRECTX_H
#define TL2D_DIRECTX_H

#include <cstdint>

#include "d3d9lite/d3d9.h"
#include "shader/shaders.h"
#include "tl2d-effect.h"

namespace TL2D {

constexpr int32_t kVertexBufferSize = 4096;
// The blend kind that multiplies, drawn over the white texture on stage 1.
constexpr int32_t kBlendMultiply = 3;
constexpr DWORD kPrimitiveFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 0x142
constexpr DWORD kScreenLineFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;           // 0x44
constexpr DWORD kMaskQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;                // 0x42

struct DeviceVertex {
  float x, y, z;
  uint32_t color;  // ARGB
  float u, v;
};
static_assert(sizeof(DeviceVertex) == 24, "a device vertex is 24 bytes");

// Vertex layout flags of a draw.
enum {
  kVertexXY = 0x1,
  kVertexXYZ = 0x2,
  kVertexColor = 0x4,
  kVertexUV = 0x8,
  kVertexSkip2 = 0x10
};

// Colour filter bits.
enum {
  kFilterMatrix = 0x1,
  kFilterBrightness = 0x2,
  kFilterShift = 0x4,
  kFilterMasterCurve = 0x8,
  kFilterRedCurve = 0x10,
  kFilterGreenCurve = 0x20,
  kFilterBlueCurve = 0x40,
  kFilterAlphaCurve = 0x80,
  kFilterCurves = 0xF8
};

enum { kCurveMaster, kCurveRed, kCurveGreen, kCurveBlue, kCurveAlpha, kCurveCount };

// The drawn layer's effect block, as draw_primitive receives it.
typedef EffectBlock ShaderRecord;

struct CDirectX {
  DeviceVertex vertices[kVertexBufferSize];
  IDirect3DDevice9 *device;
  int32_t targetWidth, targetHeight;
  VertexShader2D vertexShader;
  PixelShaderSet pixelShaders;
  IDirect3DTexture9 *white;
  float projection[16];  // transposed: vertex constants c0..c3
  int32_t blendKind;
  int32_t filterEnabled;
  int32_t filterDirty;
  uint8_t curves[kCurveCount][256];
  float colorShift[4];
  float colorMatrix[5][4];  // rows: input red, green, blue, alpha, constant
  float brightness, contrast;
  bool maskActive;
  int32_t maskValues[2];
};

CDirectX *GetDirectX();

// Builds the shaders and the white texture; what fails stays absent.
void InitDirectX(CDirectX *dx, IDirect3DDevice9 *device, int32_t targetWidth,
                 int32_t targetHeight);
void ReleaseDirectX(CDirectX *dx);

void SetViewport(CDirectX *dx);
void SetScissor(CDirectX *dx, int32_t x, int32_t y, int32_t width, int32_t height);
void ResetScissor(CDirectX *dx);
void SetDefaultProjection(CDirectX *dx);
// Null: the default projection.
void SetProjection(CDirectX *dx, const float *matrix);
void UploadProjection(CDirectX *dx);
void SetDefaultRenderStates(CDirectX *dx);
void SetBlendKind(CDirectX *dx, int32_t kind);
void SetBaseShaders(CDirectX *dx);
void SetColorConstants(CDirectX *dx, const float *multiply, const float *add);

void SetFilter(CDirectX *dx, int32_t kind, bool enable, const void *data);
void ResetFilters(CDirectX *dx);
void ApplyFilters(CDirectX *dx);

void BindTexture(CDirectX *dx, int32_t textureId, const ShaderRecord *shader);
// Converts and draws `count` vertices of the player's layout, in pieces
// that fit the vertex buffer.
void DrawPrimitive(CDirectX *dx, const float *values, int32_t count, int32_t flags, int32_t type);
// Device vertices drawn as they are, counted in the statistics.
void DrawVertices(CDirectX *dx, D3DPRIMITIVETYPE type, UINT primitives, const void *vertices,
                  UINT stride);

void SetMask(CDirectX *dx, int32_t operation, int32_t level, int32_t x, int32_t y, int32_t width,
             int32_t height);

}  // namespace TL2D

#endif
