// Uploads are deferred to a texture's first lookup for drawing, so a
// package's images reach the device together and from the drawing thread.
#include "texture/texture-uploads.h"

#include <map>
#include <mutex>

namespace TL2D {
namespace {

std::mutex g_uploadsMutex;
std::map<IDirect3DTexture9 *, PendingUpload> g_uploads;

bool LocksInPlace(const D3DSURFACE_DESC &desc) {
  return desc.Pool == D3DPOOL_MANAGED || (desc.Usage & D3DUSAGE_DYNAMIC) != 0;
}

IDirect3DTexture9 *MakeStaging(IDirect3DDevice9 *device, IDirect3DTexture9 *texture,
                               const D3DSURFACE_DESC &desc) {
  if (LocksInPlace(desc)) {
    texture->AddRef();
    return texture;
  }
  IDirect3DTexture9 *staging = nullptr;
  if (device->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM,
                            &staging, nullptr) != D3D_OK)
    return nullptr;
  return staging;
}

}  // namespace

bool GetPendingUpload(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, PendingUpload *out) {
  std::lock_guard<std::mutex> lock(g_uploadsMutex);
  auto found = g_uploads.find(texture);
  if (found != g_uploads.end()) {
    *out = found->second;
    return true;
  }
  D3DSURFACE_DESC desc;
  if (texture->GetLevelDesc(0, &desc) != D3D_OK) return false;
  IDirect3DTexture9 *staging = MakeStaging(device, texture, desc);
  if (staging == nullptr) return false;
  D3DLOCKED_RECT locked;
  if (staging->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
    staging->Release();
    return false;
  }
  *out = {staging, locked.Pitch, static_cast<uint8_t *>(locked.pBits)};
  g_uploads[texture] = *out;
  return true;
}

void FinishPendingUpload(IDirect3DDevice9 *device, IDirect3DTexture9 *texture) {
  PendingUpload upload;
  {
    std::lock_guard<std::mutex> lock(g_uploadsMutex);
    auto found = g_uploads.find(texture);
    if (found == g_uploads.end()) return;
    upload = found->second;
    g_uploads.erase(found);
  }
  upload.staging->UnlockRect(0);
  if (upload.staging != texture && device != nullptr) device->UpdateTexture(upload.staging, texture);
  upload.staging->Release();
}

}  // namespace TL2D
