// Uploads are deferred to a texture's first lookup for drawing, so a
// package's images reach the device together and from the drawing thread.
#include "texture/texture-uploads.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "texture/texture-format.h"

namespace TL2D {
namespace {

// Guards both g_uploads and g_stagingsInUse. GetPendingUpload holds it from the search to the
// insertion, so two threads cannot both lock level 0 for the same texture.
std::mutex g_uploadsMutex;
// Each entry owns one reference to its staging, whose level 0 stays locked until
// FinishPendingUpload removes the entry.
std::map<IDirect3DTexture9 *, PendingUpload> g_uploads;
// Borrowed, not owned. FreeStagings does not reset it, so UseStagings must be given null or
// another set before this one is freed.
StagingSet *g_stagingsInUse = nullptr;

// Managed and dynamic textures can be locked directly; the others are filled through a system
// memory copy and UpdateTexture.
bool LocksInPlace(const D3DSURFACE_DESC &desc) {
  return desc.Pool == D3DPOOL_MANAGED || (desc.Usage & D3DUSAGE_DYNAMIC) != 0;
}

IDirect3DTexture9 *MakeStaging(IDirect3DDevice9 *device, IDirect3DTexture9 *texture,
                               const D3DSURFACE_DESC &desc) {
  if (LocksInPlace(desc)) {
    // The extra reference makes this case own one just as a newly created staging does, so the
    // final Release balances in both.
    texture->AddRef();
    return texture;
  }
  IDirect3DTexture9 *staging = nullptr;
  if (device->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM,
                            &staging, nullptr) != D3D_OK)
    return nullptr;
  return staging;
}

// On success level 0 stays locked and the caller's reference passes into *out; on failure the
// caller still has to release the staging.
bool LockStaging(IDirect3DTexture9 *staging, PendingUpload *out) {
  D3DLOCKED_RECT locked;
  if (staging->LockRect(0, &locked, nullptr, 0) != D3D_OK) return false;
  *out = {staging, locked.Pitch, static_cast<uint8_t *>(locked.pBits), {}};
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

// Call under the lock. A staging that holds rows goes only to the write
// of one of them: another texture would show them.
bool TakeStaging(const D3DSURFACE_DESC &desc, const void *pixels, PendingUpload *out) {
  if (g_stagingsInUse == nullptr) return false;
  std::vector<PendingUpload> &ready = g_stagingsInUse->ready;
  // A staging that already holds these rows is preferred; only if there is none does the second
  // search accept an empty one of the same shape.
  auto taken = std::find_if(ready.begin(), ready.end(), [&](const PendingUpload &staging) {
    return HoldsRows(staging, pixels) && SameShape(staging.staging, desc);
  });
  if (taken == ready.end())
    taken = std::find_if(ready.begin(), ready.end(), [&](const PendingUpload &staging) {
      return staging.written.empty() && SameShape(staging.staging, desc);
    });
  if (taken == ready.end()) return false;
  *out = std::move(*taken);
  // Removing the entry hands its lock and reference to the caller; left in the set, it would be
  // unlocked and released again by FreeStagings.
  ready.erase(taken);
  return true;
}

// The prepared images' rows into the stagings of their textures (by the
// prepared textures' order; -1: none made).
void WriteStagings(StagingSet *set, const std::vector<int32_t> &stagingOf, const ixau_ngp_prepared *prepared) {
  int32_t texture, area[4];
  const void *rows;
  for (int32_t i = 0; ixau_ngp_prepared_image(prepared, i, &texture, area, &rows); i++) {
    int32_t format, width, height;
    TextureFormatLayout layout;
    // An image is skipped when its texture index is out of range or its staging could not be made.
    // Its rows are then not listed as written, so HoldsRows will not claim them.
    if (texture < 0 || static_cast<size_t>(texture) >= stagingOf.size() || stagingOf[texture] < 0 ||
        !ixau_ngp_prepared_texture(prepared, texture, &format, &width, &height) ||
        !GetTextureFormatLayout(format, &layout))
      continue;
    PendingUpload &staging = set->ready[static_cast<size_t>(stagingOf[texture])];
    const ImageRect rect = {area[0], area[1], area[2], area[3]};
    if (!FitsTexture(staging.staging, layout, rect)) continue;
    CopyRows(format, layout, rect, static_cast<const uint8_t *>(rows), staging);
    // The address of the rows serves as their identity. HoldsRows compares pointers, not contents,
    // so a match needs the later write to pass the same address.
    staging.written.push_back(rows);
  }
}

}  // namespace

bool HoldsRows(const PendingUpload &upload, const void *pixels) {
  return std::find(upload.written.begin(), upload.written.end(), pixels) != upload.written.end();
}

bool FitsTexture(IDirect3DTexture9 *texture, const TextureFormatLayout &layout, const ImageRect &rect) {
  D3DSURFACE_DESC desc;
  if (texture->GetLevelDesc(0, &desc) != D3D_OK || desc.Format != layout.deviceFormat) return false;
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0) return false;
  // Added in 64 bits so that x 2147483647 with width 1 gives 2147483648 and is rejected instead of
  // overflowing.
  if (rect.x + static_cast<int64_t>(rect.width) > desc.Width) return false;
  if (rect.y + static_cast<int64_t>(rect.height) > desc.Height) return false;
  if (!layout.blocks) return true;
  // Whole blocks make the divisions by 4 in CopyRows exact: x 4 with width 8 passes, width 6 does
  // not.
  return rect.x % 4 == 0 && rect.y % 4 == 0 && rect.width % 4 == 0 && rect.height % 4 == 0;
}

void CopyRows(int32_t format, const TextureFormatLayout &layout, ImageRect rect, const uint8_t *pixels,
              const PendingUpload &upload) {
  // From here on the rectangle counts blocks: {8, 4, 16, 8} becomes {2, 1, 4, 2}. In DXT1 a source
  // row is then 4 * 8 = 32 bytes, and the first target row starts one pitch plus 16 bytes into the
  // level.
  if (layout.blocks) rect = {rect.x / 4, rect.y / 4, rect.width / 4, rect.height / 4};
  // Source rows are packed without padding, while target rows follow the pitch the device
  // reported.
  size_t sourcePitch = static_cast<size_t>(rect.width) * layout.sourceBytes;
  for (int32_t i = 0; i < rect.height; i++) {
    uint8_t *row = upload.pixels + static_cast<size_t>(rect.y + i) * upload.pitch +
                   static_cast<size_t>(rect.x) * layout.deviceBytes;
    ConvertTextureRow(format, pixels + i * sourcePitch, row, rect.width);
  }
}

bool GetPendingUpload(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, const void *pixels,
                      PendingUpload *out) {
  std::lock_guard<std::mutex> lock(g_uploadsMutex);
  auto found = g_uploads.find(texture);
  // Once an upload is pending, later writes share it whatever their pixels; the argument matters
  // only when a staging is chosen.
  if (found != g_uploads.end()) {
    *out = found->second;
    return true;
  }
  D3DSURFACE_DESC desc;
  if (texture->GetLevelDesc(0, &desc) != D3D_OK) return false;
  // Textures that lock in place never draw from the set. The rest make their own staging only when
  // the set has no match.
  if (LocksInPlace(desc) || !TakeStaging(desc, pixels, out)) {
    IDirect3DTexture9 *staging = MakeStaging(device, texture, desc);
    if (staging == nullptr) return false;
    if (!LockStaging(staging, out)) {
      staging->Release();
      return false;
    }
  }
  // Recorded only after the lock succeeded, so every entry found later can be unlocked. The key
  // itself holds no reference to the texture.
  g_uploads[texture] = *out;
  return true;
}

void FinishPendingUpload(IDirect3DDevice9 *device, IDirect3DTexture9 *texture) {
  PendingUpload upload;
  {
    // The entry is taken out under the lock and the device calls run after it is dropped. Only one
    // caller can get the entry, so it is unlocked and released once.
    std::lock_guard<std::mutex> lock(g_uploadsMutex);
    auto found = g_uploads.find(texture);
    if (found == g_uploads.end()) return;
    upload = found->second;
    g_uploads.erase(found);
  }
  upload.staging->UnlockRect(0);
  // The unlock above has to come first, as UpdateTexture needs an unlocked source. When the
  // texture was locked in place, that unlock already completes the upload.
  if (upload.staging != texture && device != nullptr) device->UpdateTexture(upload.staging, texture);
  upload.staging->Release();
}

StagingSet *MakeStagings(IDirect3DDevice9 *device, const ixau_ngp_prepared *prepared) {
  if (device == nullptr || prepared == nullptr) return nullptr;
  StagingSet *set = new StagingSet;
  std::vector<int32_t> stagingOf;
  int32_t format, width, height;
  for (int32_t i = 0; ixau_ngp_prepared_texture(prepared, i, &format, &width, &height); i++) {
    // Pushed before anything can fail, so the vector's indices stay equal to the prepared texture
    // indices even after a continue.
    stagingOf.push_back(-1);
    TextureFormatLayout layout;
    IDirect3DTexture9 *staging = nullptr;
    if (!GetTextureFormatLayout(format, &layout) || width <= 0 || height <= 0 ||
        device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, 0, layout.deviceFormat,
                              D3DPOOL_SYSTEMMEM, &staging, nullptr) != D3D_OK)
      continue;
    PendingUpload upload;
    if (!LockStaging(staging, &upload)) {
      staging->Release();
      continue;
    }
    stagingOf.back() = static_cast<int32_t>(set->ready.size());
    set->ready.push_back(upload);
  }
  // Needs no lock, since the set is not visible to other threads until UseStagings publishes it.
  WriteStagings(set, stagingOf, prepared);
  // Returned even when no staging could be made, so a non-null result always has to go to
  // FreeStagings.
  return set;
}

void UseStagings(StagingSet *set) {
  std::lock_guard<std::mutex> lock(g_uploadsMutex);
  g_stagingsInUse = set;
}

void FreeStagings(StagingSet *set) {
  if (set == nullptr) return;
  // What remains here was never taken, so it is still locked and owns its reference; any rows in
  // it are dropped.
  for (const PendingUpload &upload : set->ready) {
    upload.staging->UnlockRect(0);
    upload.staging->Release();
  }
  delete set;
}

}  // namespace TL2D
