// The game's own device textures (render targets, textures the game fills
// itself, textures loaded from image files) in two owning wrappers. Each
// registers its texture in registry A, so that the player and the texture
// primitives draw it by id, and keeps the region record of the whole
// texture. A texture that cannot be made leaves a usable wrapper: it is
// registered as the engine's white texture, draws white and reports a
// 2 x 2 size, while its own accessors answer null or zeros.
//
// `IxaTexture` has one owner, who ends it with `Delete`; `IxaTextureEx` is
// always shared (one allocation with its atomic counts) and ends with its
// last pointer, on whichever thread that is.
#ifndef TL2D_IXA_TEXTURE_H
#define TL2D_IXA_TEXTURE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "tl2d-texture.h"
#include "tl2d-typedef.h"

namespace TL2D {

// A locked level 0; both zero when nothing was locked.
struct TextureLock {
  int32_t pitch;
  void *bits;
};

class IxaTexture {
 public:
  // Takes a reference of the texture (null allowed) and registers it.
  explicit IxaTexture(IDirect3DTexture9 *texture);
  IxaTexture(const IxaTexture &) = delete;
  IxaTexture &operator=(const IxaTexture &) = delete;
  virtual ~IxaTexture();
  // Destroys and frees the object itself.
  virtual void Delete();

  // No reference is taken.
  IDirect3DTexture9 *GetTexture() const { return texture_; }
  int32_t GetTextureId() const { return textureId_; }
  const TextureRegion &GetInfo() const { return info_; }
  TextureRegion CopyInfo() const { return info_; }
  TextureRegion MakeInfoUV(float u0, float v0, float u1, float v1, float du, float dv) const;
  TextureRegion MakeInfoScaled(float du, float dv) const;
  TextureRegion MakeInfoPixels(int32_t width, int32_t height, float a, float b) const;
  // The whole texture shown a x b.
  TextureRegion MakeInfoSized(float a, float b) const;
  // Level 0 with one reference, or null.
  IDirect3DSurface9 *GetSurface() const;
  TextureLock Lock(DWORD flags);
  void Unlock();

 private:
  IDirect3DTexture9 *texture_ = nullptr;
  int32_t textureId_ = 0;
  TextureRegion info_ = {};
};

struct IxaTextureDeleter {
  void operator()(IxaTexture *texture) const {
    if (texture != nullptr) texture->Delete();
  }
};
using IxaTexturePtr = std::unique_ptr<IxaTexture, IxaTextureDeleter>;

// One level in the default pool; dynamic textures start zeroed and render
// targets transparent black, leaving the device's targets as they were.
IxaTexturePtr CreateIxaTexture(UINT width, UINT height, DWORD usage, D3DFORMAT format);
// A new wrapper around an existing texture, stored into the owner's field
// (whose earlier wrapper is deleted).
IxaTexturePtr &WrapIxaTexture(IxaTexturePtr &field, IDirect3DTexture9 *texture);

class IxaTextureEx : private TYPEDEF::IUncopyable {
 public:
  // With `mipmaps` the full chain, generated automatically.
  IxaTextureEx(UINT width, UINT height, DWORD usage, D3DFORMAT format, bool mipmaps);
  explicit IxaTextureEx(IDirect3DTexture9 *texture);
  virtual ~IxaTextureEx();

  // A new reference, or null.
  IDirect3DTexture9 *GetTexture() const;
  int32_t GetTextureId() const { return textureId_; }
  const TextureRegion &GetInfo() const { return info_; }
  TextureRegion CopyInfo() const { return info_; }
  TextureRegion MakeInfoUV(float u0, float v0, float u1, float v1, float du, float dv) const;
  TextureRegion MakeInfoScaled(float du, float dv) const;
  TextureRegion MakeInfoPixels(int32_t width, int32_t height, float a, float b) const;
  TextureRegion MakeInfoSized(float a, float b) const;
  IDirect3DSurface9 *GetSurface() const;
  // Level 0 with D3DLOCK_DISCARD.
  TextureLock Lock();
  void Unlock();
  // All zero without a texture.
  D3DSURFACE_DESC GetLevelDesc() const;

 private:
  IDirect3DTexture9 *texture_ = nullptr;
  int32_t textureId_ = 0;
  TextureRegion info_ = {};
};

using IxaTextureExPtr = std::shared_ptr<IxaTextureEx>;

IxaTextureExPtr MakeSharedIxaTextureEx(IDirect3DTexture9 *texture);
IxaTextureExPtr MakeSharedIxaTextureEx(UINT width, UINT height, DWORD usage, D3DFORMAT format,
                                       bool mipmaps);
// 300 x 300 A8R8G8B8 render target without mipmaps.
IxaTextureExPtr MakeSharedRenderTexture300();

// Texture files through the platform file system. The loaders answer null
// (or empty) for a file that cannot be read or decoded and log nothing:
// their callers do.
struct FileBytes {
  int32_t status;  // 0, or the open's, status's or read's failure
  std::vector<uint8_t> bytes;
};
FileBytes ReadWholeFile(const char *path);
// Level 0 as large as the image, without rounding to powers of two.
IDirect3DTexture9 *CreateTextureFromMemory(const void *bytes, uint32_t size);
IDirect3DTexture9 *LoadTextureFile(const char *path);
// The shared wrapper holds the only reference.
IxaTextureExPtr LoadSharedTextureFile(const char *path);
int64_t GetFileSize(const char *path);
int64_t GetFileSize(int32_t fd);

}  // namespace TL2D

#endif
