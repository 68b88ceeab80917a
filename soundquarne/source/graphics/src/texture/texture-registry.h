// A registry of 1024 device textures under ids base..base + 1023. A
// registration takes the first empty entry from a rotating start.
#ifndef TL2D_TEXTURE_REGISTRY_H
#define TL2D_TEXTURE_REGISTRY_H

#include <cstdint>
#include <mutex>

#include "tl2d-texture.h"

namespace TL2D {

class TextureRegistry {
 public:
  explicit TextureRegistry(int32_t base) : base_(base) {}
  TextureRegistry(const TextureRegistry &) = delete;
  TextureRegistry &operator=(const TextureRegistry &) = delete;

  // base + index, or -1 when every entry is used (or the texture is null).
  int32_t Register(IDirect3DTexture9 *texture);
  // Stamps the use time; null for an id outside or empty.
  IDirect3DTexture9 *LookUp(int32_t id);
  bool Unregister(int32_t id);
  IDirect3DTexture9 *GetByIndex(int32_t index);

 private:
  struct Entry {
    IDirect3DTexture9 *texture;
    uint64_t lastUseMsec;
  };
  std::mutex mutex_;
  const int32_t base_;
  int32_t start_ = 0;
  Entry entries_[kTextureRegistrySize] = {};
};

// Registry A, the game's textures, and B, the utility library's.
TextureRegistry &GameTextureRegistry();
TextureRegistry &PackageTextureRegistry();

}  // namespace TL2D

#endif
