// Texture records: one texture, its level-0 size and its picture's size.
#include "d3d9lite/d3dx9.h"
#include "tl2d-device-utils.h"
#include "tl2d-render-texture.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

// Leaves the texture pointer alone, because TakeLevelSize calls this while the record holds a live
// texture.
void ClearSizes(RenderTexture *record) {
  record->reserved0[0] = record->reserved0[1] = nullptr;
  record->reserved1 = nullptr;
  record->width = record->height = 0;
  record->imageWidth = record->imageHeight = 0;
}

// Asks the texture for its size instead of trusting the size requested, which the loader may have
// rounded. On failure the texture stays in the record until RenderTexture_Release.
bool TakeLevelSize(RenderTexture *record) {
  D3DSURFACE_DESC desc;
  if (record->texture->GetLevelDesc(0, &desc) != D3D_OK) return false;
  // This zeroes the picture's size too, so callers fill that in only after TakeLevelSize returns.
  ClearSizes(record);
  record->width = static_cast<int32_t>(desc.Width);
  record->height = static_cast<int32_t>(desc.Height);
  return true;
}

}  // namespace

void RenderTexture_Init(RenderTexture *record) { RenderTexture_Clear(record); }

// Forgets the texture without releasing it, so use it only on a record that holds none, such as
// fresh memory. RenderTexture_Release is the one for a filled record.
void RenderTexture_Clear(RenderTexture *record) {
  record->texture = nullptr;
  ClearSizes(record);
}

// A texture made earlier is given back first, so a record filled twice
// holds one texture.
bool RenderTexture_CreateTarget(RenderTexture *record) {
  RenderTexture_Release(record);
  IDirect3DDevice9 *device = GetTextureDevice();
  if (device == nullptr ||
      device->CreateTexture(kFullScreenWidth, kFullScreenHeight, 1, D3DUSAGE_RENDERTARGET,
                            D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &record->texture,
                            nullptr) != D3D_OK) {
    record->texture = nullptr;
    return false;
  }
  if (!TakeLevelSize(record)) return false;
  record->imageWidth = kFullScreenWidth;
  record->imageHeight = kFullScreenHeight;
  return true;
}

// The level size and the picture size can differ here. D3DX_DEFAULT rounds each side up to a power
// of two and D3DX_FILTER_NONE keeps the picture unscaled, so a 600 x 400 file gives a 1024 x 512
// texture with a 600 x 400 picture in its top left.
bool RenderTexture_LoadFile(RenderTexture *record, const char *path) {
  RenderTexture_Release(record);
  IDirect3DDevice9 *device = GetTextureDevice();
  D3DXIMAGE_INFO info = {};
  if (device == nullptr || path == nullptr ||
      D3DXCreateTextureFromFileExA(device, path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                   D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT,
                                   0, &info, nullptr, &record->texture) != D3D_OK) {
    record->texture = nullptr;
    return false;
  }
  if (!TakeLevelSize(record)) return false;
  record->imageWidth = static_cast<int32_t>(info.Width);
  record->imageHeight = static_cast<int32_t>(info.Height);
  return true;
}

// The sizes go to zero with the texture, so the size getters report 0 afterwards.
void RenderTexture_Release(RenderTexture *record) {
  ReleaseComPointer(&record->texture);
  ClearSizes(record);
}

int32_t RenderTexture_Width(const RenderTexture *record) { return record->width; }
int32_t RenderTexture_Height(const RenderTexture *record) { return record->height; }
IDirect3DTexture9 *RenderTexture_Texture(const RenderTexture *record) { return record->texture; }
// Divide this by RenderTexture_Width for the right edge of the picture in texture coordinates: 600
// / 1024 is about 0.586.
int32_t RenderTexture_ImageWidth(const RenderTexture *record) { return record->imageWidth; }
int32_t RenderTexture_ImageHeight(const RenderTexture *record) { return record->imageHeight; }

}  // namespace TL2D
