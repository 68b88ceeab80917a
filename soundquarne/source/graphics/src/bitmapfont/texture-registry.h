// The two texture id registries of the engine's texture helpers: 1024
// device textures each, under ids base..base + 1023, with the time of
// each texture's last use. An addition takes the first empty slot from a
// rotating cursor, so a freed id is not handed out again at once.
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

  // base + slot, or -1 when every slot is used (or the texture is null).
  int32_t Add(IDirect3DTexture9 *texture);
  // False when the id was outside or empty.
  bool Remove(int32_t id);
  // Renews the use time; null for an id outside or empty.
  IDirect3DTexture9 *Get(int32_t id);
  // The last use in milliseconds; 0 for an id outside or empty.
  uint64_t GetTime(int32_t id);
  IDirect3DTexture9 *GetByIndex(int32_t index);

 private:
  std::mutex mutex_;
  const int32_t base_;
  int32_t cursor_ = 0;
  IDirect3DTexture9 *textures_[kTextureRegistrySize] = {};
  uint64_t times_[kTextureRegistrySize] = {};
};

// Base 2048, the game's own textures, and base 1024, those the engine
// makes for the utility library's packages.
TextureRegistry &GameTextureRegistry();
TextureRegistry &PackageTextureRegistry();

}  // namespace TL2D

#endif
