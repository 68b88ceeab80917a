/*
 * Keeps raw texture pointers in a fixed array and finds an entry by subtracting the registry's
 * base from the id. The range check needs no lock because base_ is const, but entries and start_
 * are touched only under the mutex. References are neither added nor released here, so a texture's
 * lifetime stays with the callers. The free functions at the end forward to the game registry.
 */
#include "texture/texture-registry.h"

#include "kzm-time.h"

namespace TL2D {

int32_t TextureRegistry::Register(IDirect3DTexture9 *texture) {
  if (texture == nullptr) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  for (int32_t n = 0; n < kTextureRegistrySize; n++) {
    // Wraps round the end: from start_ 1022 the search tries 1022, 1023, then 0. Starting after
    // the last registration delays reuse of a freed id.
    int32_t index = (start_ + n) % kTextureRegistrySize;
    if (entries_[index].texture != nullptr) continue;
    entries_[index] = {texture, kzm_time_get_msec()};
    start_ = (index + 1) % kTextureRegistrySize;
    return base_ + index;
  }
  return -1;
}

IDirect3DTexture9 *TextureRegistry::LookUp(int32_t id) {
  int32_t index = id - base_;
  if (index < 0 || index >= kTextureRegistrySize) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  Entry &entry = entries_[index];
  // An empty entry gets no stamp, and GetByIndex never stamps, so walking the entries does not
  // count as use.
  if (entry.texture != nullptr) entry.lastUseMsec = kzm_time_get_msec();
  return entry.texture;
}

bool TextureRegistry::Unregister(int32_t id) {
  int32_t index = id - base_;
  if (index < 0 || index >= kTextureRegistrySize) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // Read before the entry is cleared; a second call for the same id returns false.
  bool used = entries_[index].texture != nullptr;
  entries_[index] = {};
  return used;
}

IDirect3DTexture9 *TextureRegistry::GetByIndex(int32_t index) {
  if (index < 0 || index >= kTextureRegistrySize) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_[index].texture;
}

TextureRegistry &GameTextureRegistry() {
  static TextureRegistry registry(kGameTextureIdBase);
  return registry;
}

TextureRegistry &PackageTextureRegistry() {
  static TextureRegistry registry(kPackageTextureIdBase);
  return registry;
}

int32_t RegisterGameTexture(IDirect3DTexture9 *texture) {
  return GameTextureRegistry().Register(texture);
}
IDirect3DTexture9 *LookUpGameTexture(int32_t id) { return GameTextureRegistry().LookUp(id); }
bool UnregisterGameTexture(int32_t id) { return GameTextureRegistry().Unregister(id); }
IDirect3DTexture9 *GetGameTextureByIndex(int32_t index) {
  return GameTextureRegistry().GetByIndex(index);
}

}  // namespace TL2D
