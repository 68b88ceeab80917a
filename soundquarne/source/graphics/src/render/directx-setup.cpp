// Making the device context and resetting its state at frame boundaries.
#include <cstring>

#include "d3d9lite/d3dx9.h"
#include "render/directx.h"

namespace TL2D {
namespace {

CDirectX g_directX = {};

// 2 x 2 opaque white, filled through a system-memory copy.
IDirect3DTexture9 *CreateWhiteTexture(IDirect3DDevice9 *device) {
  // A default-pool texture without dynamic usage cannot be locked, so the pixels are written to
  // the staging texture and copied over by the device.
  IDirect3DTexture9 *white = nullptr, *staging = nullptr;
  if (device->CreateTexture(2, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &white, nullptr) != D3D_OK)
    return nullptr;
  if (device->CreateTexture(2, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &staging, nullptr) !=
      D3D_OK) {
    white->Release();
    return nullptr;
  }
  D3DLOCKED_RECT locked;
  bool filled = staging->LockRect(0, &locked, nullptr, 0) == D3D_OK;
  if (filled) {
    // Each row is two texels of four bytes, written separately because the pitch may be larger
    // than 8.
    for (int row = 0; row < 2; row++)
      std::memset(static_cast<uint8_t *>(locked.pBits) + row * locked.Pitch, 0xFF, 8);
    staging->UnlockRect(0);
    filled = device->UpdateTexture(staging, white) == D3D_OK;
  }
  // Released whether or not the copy worked. On success the caller owns the one reference to the
  // white texture, which ReleaseDirectX drops.
  staging->Release();
  if (!filled) {
    white->Release();
    return nullptr;
  }
  return white;
}

// Stage 0 multiplies the texture by the vertex colour, for both colour and alpha; disabling stage
// 1 ends the chain there.
void SetStage0Modulate(IDirect3DDevice9 *device) {
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

}  // namespace

CDirectX *GetDirectX() { return &g_directX; }

void InitDirectX(CDirectX *dx, IDirect3DDevice9 *device, int32_t targetWidth,
                 int32_t targetHeight) {
  // Clears the pointers without releasing what they refer to, so a context already in use has to
  // go through ReleaseDirectX first.
  std::memset(static_cast<void *>(dx), 0, sizeof(*dx));
  dx->device = device;
  dx->targetWidth = targetWidth;
  dx->targetHeight = targetHeight;
  CreateVertexShader2D(&dx->vertexShader, device);
  CreatePixelShaderSet(&dx->pixelShaders, device);
  dx->white = CreateWhiteTexture(device);
  // Needs the target size stored above.
  SetDefaultProjection(dx);
  // After the memset no filter counts as changed; this marks them all, so the first use of the
  // colour-adjust shader uploads every value.
  ResetFilters(dx);
}

// The device is borrowed: InitDirectX adds no reference and none is released here, so it must
// outlive the context. Clearing the pointer makes a second call return at once.
void ReleaseDirectX(CDirectX *dx) {
  if (dx->device == nullptr) return;
  ReleaseVertexShader2D(&dx->vertexShader);
  ReleasePixelShaderSet(&dx->pixelShaders);
  if (dx->white != nullptr) dx->white->Release();
  dx->white = nullptr;
  dx->device = nullptr;
}

void SetViewport(CDirectX *dx) {
  D3DVIEWPORT9 viewport = {0, 0, static_cast<DWORD>(dx->targetWidth),
                           static_cast<DWORD>(dx->targetHeight), 0.0f, 1.0f};
  dx->device->SetViewport(&viewport);
}

// The right and bottom edges are exclusive: x = 10 with width 20 covers pixels 10 to 29.
void SetScissor(CDirectX *dx, int32_t x, int32_t y, int32_t width, int32_t height) {
  RECT rect = {x, y, x + width, y + height};
  dx->device->SetScissorRect(&rect);
}

// The scissor test stays enabled, so having no scissor means a rectangle as large as the target.
void ResetScissor(CDirectX *dx) { SetScissor(dx, 0, 0, dx->targetWidth, dx->targetHeight); }

void SetDefaultProjection(CDirectX *dx) {
  D3DXMATRIX ortho, transposed;
  // Bottom is the height and top is 0, so y grows downwards. On a 640 x 480 target (0, 0) maps to
  // (-1, 1) and (640, 480) to (1, -1).
  D3DXMatrixOrthoOffCenterRH(&ortho, 0.0f, static_cast<float>(dx->targetWidth),
                             static_cast<float>(dx->targetHeight), 0.0f, -1.0f, 1.0f);
  // Transposed so that each of the four shader registers holds one column of the matrix.
  D3DXMatrixTranspose(&transposed, &ortho);
  std::memcpy(dx->projection, transposed.m, sizeof(dx->projection));
}

void SetProjection(CDirectX *dx, const float *matrix) {
  if (matrix == nullptr) {
    SetDefaultProjection(dx);
    return;
  }
  // Stores the transpose, the same layout as the default projection: element 12 of the input, an x
  // offset, goes to projection[3].
  for (int row = 0; row < 4; row++)
    for (int column = 0; column < 4; column++)
      dx->projection[column * 4 + row] = matrix[row * 4 + column];
}

void UploadProjection(CDirectX *dx) { dx->device->SetVertexShaderConstantF(0, dx->projection, 4); }

void SetDefaultRenderStates(CDirectX *dx) {
  IDirect3DDevice9 *device = dx->device;
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  device->SetRenderState(D3DRS_FOGENABLE, FALSE);
  device->SetRenderState(D3DRS_ANTIALIASEDLINEENABLE, FALSE);
  device->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
  // Lets alpha use its own operation and factors; without it the MAX set below would be ignored
  // and alpha would blend like colour.
  device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
  // The same colour blend as kind 0 of SetBlendKind.
  device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
  device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
  // Full masks let the stencil test compare and write all eight bits of the mask depth.
  device->SetRenderState(D3DRS_STENCILMASK, 255);
  device->SetRenderState(D3DRS_STENCILWRITEMASK, 255);
  device->SetRenderState(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
  device->SetRenderState(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
  SetStage0Modulate(device);
  device->SetTexture(1, nullptr);
}

// Needed after any pass that binds its own format or shaders, as the recolouring does, since
// DrawPrimitive sets neither.
void SetBaseShaders(CDirectX *dx) {
  dx->device->SetFVF(kPrimitiveFvf);
  BindVertexShader2D(&dx->vertexShader);
  SelectBaseShader(&dx->pixelShaders, kBaseShaderBasic);
}

void SetColorConstants(CDirectX *dx, const float *multiply, const float *add) {
  static const float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Multiplying by ones leaves colours unchanged, so null means no tint. The add colour is handed
  // on as given, null included.
  SetMultiplyColor(&dx->vertexShader, multiply != nullptr ? multiply : kOnes);
  SetAddColor(&dx->pixelShaders, add);
}

}  // namespace TL2D
