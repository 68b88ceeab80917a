// Textures from image files of the platform file system. A file is read
// whole into memory and decoded there, so the loader threads hold the
// file open only for one read.
#include <limits>

#include "d3d9lite/d3dx9.h"
#include "kzm-vfs.h"
#include "tl2d-common.h"
#include "tl2d-ixa-texture.h"

namespace TL2D {
namespace {

// A file whose size cannot be known or does not fit one read.
constexpr int32_t kFileSizeUnknown = -1;

}  // namespace

FileBytes ReadWholeFile(const char *path) {
  FileBytes file = {0, {}};
  int32_t fd = OpenFileForRead(path);
  if (fd <= 0) {
    file.status = fd;
    return file;
  }
  int64_t size = GetFileSizeOfDescriptor(fd);
  if (size < 0 || size > std::numeric_limits<int32_t>::max()) {
    kzm_fs_close(fd);
    file.status = kFileSizeUnknown;
    return file;
  }
  file.bytes.resize(static_cast<size_t>(size));
  int32_t read = size > 0 ? kzm_fs_read(fd, file.bytes.data(), static_cast<uint32_t>(size)) : 0;
  kzm_fs_close(fd);
  if (read < 0) {
    file.status = read;
    file.bytes.clear();
  } else {
    file.bytes.resize(static_cast<size_t>(read));
  }
  return file;
}

IDirect3DTexture9 *CreateTextureFromMemory(const void *bytes, uint32_t size) {
  IDirect3DDevice9 *device = GetTextureDevice();
  if (bytes == nullptr || size == 0 || device == nullptr) return nullptr;
  device->AddRef();
  IDirect3DTexture9 *texture = nullptr;
  if (D3DXCreateTextureFromFileInMemoryEx(
          device, bytes, size, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8,
          D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture) != D3D_OK)
    texture = nullptr;
  device->Release();
  return texture;
}

IDirect3DTexture9 *LoadTextureFile(const char *path) {
  FileBytes file = ReadWholeFile(path);
  if (file.status < 0) return nullptr;
  return CreateTextureFromMemory(file.bytes.data(), static_cast<uint32_t>(file.bytes.size()));
}

IxaTextureExPtr LoadSharedTextureFile(const char *path) {
  IDirect3DTexture9 *texture = LoadTextureFile(path);
  if (texture == nullptr) return IxaTextureExPtr();
  IxaTextureExPtr shared = MakeSharedIxaTextureEx(texture);
  texture->Release();
  return shared;
}

int64_t GetFileSize(const char *path) {
  kzm_stat status;
  if (kzm_fs_lstat(path, &status) != 1) return -1;
  return static_cast<int64_t>(status.st_size);
}

int64_t GetFileSize(int32_t fd) { return GetFileSizeOfDescriptor(fd); }

}  // namespace TL2D
