/*
 * Hands out integer ids for device textures and resolves them again. Add stores the pointer in a
 * slot, Get finds it and renews its time, and Remove empties the slot, with the slot arrays
 * guarded by the registry's mutex. The registry neither AddRefs nor Releases, so the owner must
 * keep a texture alive while its id is registered.
 */
#include "bitmapfont/texture-registry.h"

#include "kzm-time.h"

namespace TL2D {

int32_t TextureRegistry::Add(IDirect3DTexture9 *texture) {
  if (texture == nullptr) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  for (int32_t n = 0; n < kTextureRegistrySize; n++) {
    // With 1024 slots and cursor_ at 1023, n = 0 tries slot 1023 and n = 1 wraps to slot 0.
    int32_t slot = (cursor_ + n) % kTextureRegistrySize;
    if (textures_[slot] != nullptr) continue;
    textures_[slot] = texture;
    times_[slot] = kzm_time_get_msec();
    cursor_ = (slot + 1) % kTextureRegistrySize;
    return base_ + slot;
  }
  return -1;
}

bool TextureRegistry::Remove(int32_t id) {
  int32_t slot = id - base_;
  if (slot < 0 || slot >= kTextureRegistrySize) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  bool used = textures_[slot] != nullptr;
  textures_[slot] = nullptr;
  times_[slot] = 0;
  return used;
}

IDirect3DTexture9 *TextureRegistry::Get(int32_t id) {
  int32_t slot = id - base_;
  if (slot < 0 || slot >= kTextureRegistrySize) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  if (textures_[slot] != nullptr) times_[slot] = kzm_time_get_msec();
  return textures_[slot];
}

uint64_t TextureRegistry::GetTime(int32_t id) {
  int32_t slot = id - base_;
  if (slot < 0 || slot >= kTextureRegistrySize) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  return times_[slot];
}

IDirect3DTexture9 *TextureRegistry::GetByIndex(int32_t index) {
  if (index < 0 || index >= kTextureRegistrySize) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  // Takes a slot number, not an id, and leaves the use time alone, so scanning the slots does not
  // make old textures look recently used.
  return textures_[index];
}

TextureRegistry &GameTextureRegistry() {
  static TextureRegistry registry(kGameTextureIdBase);
  return registry;
}

TextureRegistry &PackageTextureRegistry() {
  static TextureRegistry registry(kPackageTextureIdBase);
  return registry;
}

int32_t RegisterGameTexture(IDirect3DTexture9 *texture) { return GameTextureRegistry().Add(texture); }
IDirect3DTexture9 *LookUpGameTexture(int32_t id) { return GameTextureRegistry().Get(id); }
bool UnregisterGameTexture(int32_t id) { return GameTextureRegistry().Remove(id); }
IDirect3DTexture9 *GetGameTextureByIndex(int32_t index) {
  return GameTextureRegistry().GetByIndex(index);
}

}  // namespace TL2D
