// A jacket image file as a texture of the application's device: X8R8G8B8
// (jackets have no alpha), one level of the image's own size, default
// pool.
#include "d3d9lite/d3dx9.h"
#include "gamehelper-jacket.h"

JacketHandle LoadTextureFile(const char *path) {
  TL2D::FileBytes file = TL2D::ReadWholeFile(path);
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  IDirect3DTexture9 *texture = nullptr;
  if (file.status >= 0 && !file.bytes.empty() && device != nullptr &&
      D3DXCreateTextureFromFileInMemoryEx(device, file.bytes.data(),
                                          static_cast<UINT>(file.bytes.size()),
                                          D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                          D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3DX_DEFAULT,
                                          D3DX_DEFAULT, 0, nullptr, nullptr, &texture) != D3D_OK)
    texture = nullptr;
  JacketHandle handle = TL2D::MakeSharedIxaTextureEx(texture);
  if (texture != nullptr) texture->Release();
  return handle;
}
