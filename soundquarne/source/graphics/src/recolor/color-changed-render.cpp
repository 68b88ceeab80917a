// Drawing the copies: one screen-space quad per copy, its source on stage
// 0 and the tone map on stage 6, with the engine's target size and shaders
// put back afterwards so the next frame starts as the engine left it.
#include <cstring>

#include "render/directx.h"
#include "texture-game/game-texture.h"
#include "tl2d-color-changed.h"

namespace TL2D {
namespace {

constexpr DWORD kToneMapStage = 6;
// XYZRHW positions are already in target pixels, so the quad bypasses the vertex shader and the
// projection.
constexpr DWORD kScreenQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The member order is fixed by kScreenQuadFvf: 16 bytes of position and rhw, 4 of colour, 8 of
// texture coordinates.
struct ScreenQuadVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(ScreenQuadVertex) == 28, "a screen quad vertex is 28 bytes");

// Clamping matters most for the linearly filtered tone map: with wrapping, an input near 1 would
// blend the last texel of a ramp with its first.
void SetClampedSampler(IDirect3DDevice9 *device, DWORD stage, D3DTEXTUREFILTERTYPE minFilter) {
  device->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  device->SetSamplerState(stage, D3DSAMP_MINFILTER, minFilter);
  device->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

void SetViewportSize(IDirect3DDevice9 *device, int32_t width, int32_t height) {
  D3DVIEWPORT9 viewport = {0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0.0f, 1.0f};
  device->SetViewport(&viewport);
}

}  // namespace

// The lock discards the old contents, so all four rows are written, although BuildToneCurveTable
// fills only three and leaves the last zero. If there is no map or the lock fails, nothing is
// written.
void CColorChangedTextureLoader::UploadToneMap(const ToneCurveTable &table) {
  if (toneMap_ == nullptr) return;
  TextureLock lock = toneMap_->Lock(D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK);
  if (lock.bits == nullptr) return;
  // Copied row by row, because the pitch may be larger than the 1024 bytes that 256 texels take.
  for (int32_t row = 0; row < 4; row++)
    std::memcpy(static_cast<uint8_t *>(lock.bits) + row * lock.pitch, table.texels[row],
                sizeof table.texels[row]);
  toneMap_->Unlock();
}

void CColorChangedTextureLoader::DrawCopy(IDirect3DDevice9 *device, const Copy &copy) {
  IDirect3DSurface9 *target = copy.copy->GetSurface();
  if (target == nullptr) return;
  CDirectX *dx = GetDirectX();
  int32_t width = copy.copy->GetInfo().displayWidth, height = copy.copy->GetInfo().displayHeight;
  // Overwrites the engine's record of the target size for each copy; Render saves it before the
  // loop and puts it back after.
  dx->targetWidth = width, dx->targetHeight = height;
  // The target first: a viewport is checked against the bound target.
  device->SetRenderTarget(0, target);
  SetViewportSize(device, width, height);
  device->SetTexture(0, FindTextureWithReplacement(copy.sourceTextureId));
  device->SetFVF(kScreenQuadFvf);
  // Direct3D 9 has pixel centres at whole coordinates, so the quad is moved by half a pixel. For a
  // width of 256 it runs from -0.5 to 255.5, and pixel 0 samples u = 0.5 / 256, the centre of
  // texel 0.
  float right = static_cast<float>(width) - 0.5f, bottom = static_cast<float>(height) - 0.5f;
  const ScreenQuadVertex quad[4] = {{-0.5f, -0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f},
                                    {right, -0.5f, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 0.0f},
                                    {right, bottom, 0.0f, 1.0f, 0xFFFFFFFFu, 1.0f, 1.0f},
                                    {-0.5f, bottom, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 1.0f}};
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof quad[0]);
  // Drops the reference that came with GetSurface; the device holds its own while the surface is
  // bound.
  target->Release();
}

void CColorChangedTextureLoader::Render(const ToneCurveTable &table) {
  CDirectX *dx = GetDirectX();
  IDirect3DDevice9 *device = dx->device;
  if (device == nullptr) return;
  static const float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f}, kZeros[4] = {};
  device->SetVertexShaderConstantF(4, kOnes, 1);
  device->SetPixelShaderConstantF(0, kZeros, 1);
  SetClampedSampler(device, 0, D3DTEXF_POINT);
  UploadToneMap(table);
  device->SetTexture(kToneMapStage, toneMap_ != nullptr ? toneMap_->GetTexture() : nullptr);
  SetClampedSampler(device, kToneMapStage, D3DTEXF_LINEAR);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetRenderState(D3DRS_STENCILENABLE, 0);
  device->SetPixelShader(toneShader_);

  int32_t savedWidth = dx->targetWidth, savedHeight = dx->targetHeight;
  IDirect3DSurface9 *savedTarget = nullptr;
  // GetRenderTarget adds a reference, which is released below once the target is bound again.
  device->GetRenderTarget(0, &savedTarget);
  for (const Copy &copy : copies_) DrawCopy(device, copy);
  device->SetRenderTarget(0, savedTarget);
  if (savedTarget != nullptr) savedTarget->Release();
  dx->targetWidth = savedWidth, dx->targetHeight = savedHeight;
  // Must follow both lines above: binding a target resets the viewport to that target's full size,
  // and SetViewport reads the size just restored.
  SetViewport(dx);
  // Also puts back the vertex format, which DrawCopy changed to the screen quad's.
  SetBaseShaders(dx);
}

}  // namespace TL2D
