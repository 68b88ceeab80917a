// Uploads are deferred to a texture's first lookup for drawing, so a
// package's images reach the device together and from the drawing thread.
#include "texture/texture-uploads.h"

#include <map>
#include <mutex>
#include <vector>

#include "texture/texture-format.h"

namespace TL2D {
namespace {

std::mutex g_uploadsMutex;
std::map<IDirect3DTexture9 *, PendingUpload> g_uploads;
StagingSet *g_stagingsInUse = nullptr;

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

bool LockStaging(IDirect3DTexture9 *staging, PendingUpload *out) {
  D3DLOCKED_RECT locked;
  if (staging->LockRect(0, &locked, nullptr, 0) != D3D_OK) return false;
  *out = {staging, locked.Pitch, static_cast<uint8_t *>(locked.pBits)};
  return true;
}

bool SameShape(IDirect3DTexture9 *staging, const D3DSURFACE_DESC &desc) {
  D3DSURFACE_DESC own;
  return staging->GetLevelDesc(0, &own) == D3D_OK && own.Width == desc.Width && own.Height == desc.Height &&
         own.Format == desc.Format;
}

}  // namespace

struct StagingSet {
  std::vector<PendingUpload> ready;  // locked, not taken yet
};

namespace {

// Call under the lock.
bool TakeStaging(const D3DSURFACE_DESC &desc, PendingUpload *out) {
  if (g_stagingsInUse == nullptr) return false;
  std::vector<PendingUpload> &ready = g_stagingsInUse->ready;
  for (auto at = ready.begin(); at != ready.end(); ++at) {
    if (!SameShape(at->staging, desc)) continue;
    *out = *at;
    ready.erase(at);
    return true;
  }
  return false;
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
  if (LocksInPlace(desc) || !TakeStaging(desc, out)) {
    IDirect3DTexture9 *staging = MakeStaging(device, texture, desc);
    if (staging == nullptr) return false;
    if (!LockStaging(staging, out)) {
      staging->Release();
      return false;
    }
  }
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

StagingSet *MakeStagings(IDirect3DDevice9 *device, const ixau_ngp_prepared *prepared) {
  if (device == nullptr || prepared == nullptr) return nullptr;
  StagingSet *set = new StagingSet;
  int32_t format, width, height;
  for (int32_t i = 0; ixau_ngp_prepared_texture(prepared, i, &format, &width, &height); i++) {
    TextureFormatLayout layout;
    IDirect3DTexture9 *staging = nullptr;
    if (!GetTextureFormatLayout(format, &layout) || width <= 0 || height <= 0 ||
        device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0, layout.deviceFormat,
                              D3DPOOL_SYSTEMMEM, &staging, nullptr) != D3D_OK)
      continue;
    PendingUpload upload;
    if (LockStaging(staging, &upload))
      set->ready.push_back(upload);
    else
      staging->Release();
  }
  return set;
}

void UseStagings(StagingSet *set) {
  std::lock_guard<std::mutex> lock(g_uploadsMutex);
  g_stagingsInUse = set;
}

void FreeStagings(StagingSet *set) {
  if (set == nullptr) return;
  for (const PendingUpload &upload : set->ready) {
    upload.staging->UnlockRect(0);
    upload.staging->Release();
  }
  delete set;
}

}  // namespace TL2D
