// Rendering a picture over one image of a loaded package.
#include <cstring>
#include <new>

#include "app-debug-trace.h"
#include "d3d9lite/d3dx9.h"
#include "render/directx.h"
#include "tl2d-engine.h"
#include "tl2d-image-overwrite.h"
#include "tl2d-sprite.h"
#include "tl2d-surface-pixel.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

constexpr int32_t kTargetFormatArgb = 21;
constexpr int32_t kSpriteLayerPriority = 99;

enum OverwriteStatus {
  kOverwriteDone = 0,
  kNoTargetTexture = 1,
  kNoCaptureSurface = 2,
  kNoImageTexture = 3,
  kNoStaging = 4,
  kNoStagingLevel = 5,
  kCopyFailed = 6,
  kStagingNotLocked = 7,
  kReadBackFailed = 8
};

template <typename T>
void ReleaseObject(T **object) {
  if (*object != nullptr) (*object)->Release();
  *object = nullptr;
}

void DropTarget(ImageOverwrite *overwrite) {
  delete overwrite->renderTarget;  // releases what it holds, ending it first
  overwrite->renderTarget = nullptr;
}

void DrawSpriteIntoTarget(ImageOverwrite *overwrite, const char *spriteName) {
  CSprite *sprite = CreateSprite(GetSpritePools(), spriteName, 0);
  if (sprite == nullptr) return;
  sprite->SetSubPriority(overwrite->renderGroup);
  sprite->SetPosition(1, 1);
  sprite->SetPriority(kSpriteLayerPriority);
  RenderTargetBegin(overwrite->renderTarget);
  GetDirectX()->device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0);
  DrawGroup(kOverwriteRenderGroup);
  RenderTargetEnd(overwrite->renderTarget);
  sprite->Destroy();
}

// The one-pixel frame around the picture takes the picture's edge pixels,
// corners included. This is done in the system-memory copy: the package
// texture lives in the default pool, which cannot be locked.
int32_t RepeatEdges(IDirect3DSurface9 *staging, int32_t width, int32_t height) {
  cSurfacePixcel pixels(staging);
  if (!pixels.IsLocked()) return kStagingNotLocked;
  for (int32_t x = 1; x <= width; x++) {
    pixels.SetPixel(x, 0, pixels.GetPixel(x, 1));
    pixels.SetPixel(x, height + 1, pixels.GetPixel(x, height));
  }
  for (int32_t y = 0; y <= height + 1; y++) {
    pixels.SetPixel(0, y, pixels.GetPixel(1, y));
    pixels.SetPixel(width + 1, y, pixels.GetPixel(width, y));
  }
  return kOverwriteDone;
}

struct CommitObjects {
  IDirect3DSurface9 *capture = nullptr;
  IDirect3DSurface9 *imageLevel = nullptr;
  IDirect3DTexture9 *staging = nullptr;
  IDirect3DSurface9 *stagingLevel = nullptr;

  ~CommitObjects() {
    ReleaseObject(&stagingLevel);
    ReleaseObject(&staging);
    ReleaseObject(&imageLevel);
    ReleaseObject(&capture);
  }
};

int32_t CopyIntoImage(const ImageOverwrite *overwrite) {
  const ixau_image_info &info = overwrite->imageInfo;
  IDirect3DTexture9 *targetTexture = overwrite->renderTarget->texture;
  if (targetTexture == nullptr) return kNoTargetTexture;
  CommitObjects objects;
  if (targetTexture->GetSurfaceLevel(0, &objects.capture) != D3D_OK) return kNoCaptureSurface;
  IDirect3DTexture9 *imageTexture = FindTextureById(static_cast<int32_t>(info.handle));
  if (imageTexture == nullptr || imageTexture->GetSurfaceLevel(0, &objects.imageLevel) != D3D_OK)
    return kNoImageTexture;
  UINT width = static_cast<UINT>(info.width) + 2, height = static_cast<UINT>(info.height) + 2;
  IDirect3DDevice9 *device = GetDirectX()->device;
  if (device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &objects.staging,
                            nullptr) != D3D_OK)
    return kNoStaging;
  if (objects.staging->GetSurfaceLevel(0, &objects.stagingLevel) != D3D_OK) return kNoStagingLevel;
  if (device->GetRenderTargetData(objects.capture, objects.stagingLevel) != D3D_OK) return kReadBackFailed;
  int32_t status = RepeatEdges(objects.stagingLevel, info.width, info.height);
  if (status != kOverwriteDone) return status;
  LONG left = static_cast<LONG>(static_cast<float>(info.texture_width) * info.u_left);
  LONG top = static_cast<LONG>(static_cast<float>(info.texture_height) * info.v_top);
  LONG right = static_cast<LONG>(static_cast<float>(info.texture_width) * info.u_right);
  LONG bottom = static_cast<LONG>(static_cast<float>(info.texture_height) * info.v_bottom);
  const RECT destination = {left - 1, top - 1, right + 1, bottom + 1};
  const RECT source = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
  if (D3DXLoadSurfaceFromSurface(objects.imageLevel, nullptr, &destination, objects.stagingLevel, nullptr,
                                 &source, D3DX_FILTER_NONE, 0) != D3D_OK)
    return kCopyFailed;
  return kOverwriteDone;
}

}  // namespace

void InitImageOverwrite(ImageOverwrite *overwrite) {
  overwrite->renderTarget = nullptr;
  std::memset(&overwrite->imageInfo, 0, sizeof(overwrite->imageInfo));
  overwrite->renderGroup = kOverwriteRenderGroup;
}

bool RenderImageOverwrite(ImageOverwrite *overwrite, const char *imageName, const char *spriteName) {
  if (imageName == nullptr || ixau_image_get(&overwrite->imageInfo, imageName) != 0 ||
      overwrite->imageInfo.handle == 0)
    return false;
  DropTarget(overwrite);
  overwrite->renderTarget = new (std::nothrow) RenderTarget;
  if (overwrite->renderTarget == nullptr) return false;
  uint32_t width = static_cast<uint32_t>(overwrite->imageInfo.width) + 2;
  uint32_t height = static_cast<uint32_t>(overwrite->imageInfo.height) + 2;
  if (!RenderTargetCreate(overwrite->renderTarget, width, height, kTargetFormatArgb, 0)) {
    DropTarget(overwrite);
    return false;
  }
  if (spriteName != nullptr) DrawSpriteIntoTarget(overwrite, spriteName);
  RenderTargetBegin(overwrite->renderTarget);
  return true;
}

bool CommitImageOverwrite(ImageOverwrite *overwrite) {
  if (overwrite->renderTarget == nullptr) return false;
  int32_t status = CopyIntoImage(overwrite);
  RenderTargetEnd(overwrite->renderTarget);
  DropTarget(overwrite);
  const char *name = overwrite->imageInfo.name != nullptr ? overwrite->imageInfo.name : "";
  if (status != kOverwriteDone) DebugTrace("ctr%d%s", status, name);
  return status == kOverwriteDone;
}

void ReleaseImageOverwrite(ImageOverwrite *overwrite) { DropTarget(overwrite); }

}  // namespace TL2D
