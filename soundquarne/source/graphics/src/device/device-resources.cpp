// Making the usual textures and surfaces. The cleared kinds start as
// transparent black, so nothing of an earlier owner of the memory shows.
#include "kzm-fs.h"
#include "kzm-vfs.h"
#include "tl2d-device-utils.h"

namespace TL2D {
namespace {

// The object is taken by reference: the call that fills it is the other
// argument, and arguments may be evaluated in either order.
template <typename T>
T *Made(HRESULT result, T *const &object) {
  if (result == D3D_OK) return object;
  if (object != nullptr) object->Release();
  return nullptr;
}

}  // namespace

IDirect3DDevice9 *GetResourceDevice(IDirect3DResource9 *resource) {
  IDirect3DDevice9 *device = nullptr;
  return resource != nullptr ? Made(resource->GetDevice(&device), device) : nullptr;
}

IDirect3DSurface9 *GetTopSurface(IDirect3DTexture9 *texture) {
  IDirect3DSurface9 *surface = nullptr;
  return texture != nullptr ? Made(texture->GetSurfaceLevel(0, &surface), surface) : nullptr;
}

IDirect3DTexture9 *CreateDynamicTexture(IDirect3DDevice9 *device, UINT width, UINT height,
                                        D3DFORMAT format) {
  IDirect3DTexture9 *texture = nullptr;
  return Made(device->CreateTexture(width, height, 1, D3DUSAGE_DYNAMIC, format, D3DPOOL_DEFAULT,
                                    &texture, nullptr),
              texture);
}

IDirect3DSurface9 *CreateClearedRenderSurface(IDirect3DDevice9 *device, UINT width, UINT height) {
  IDirect3DSurface9 *surface = nullptr;
  HRESULT result = device->CreateRenderTarget(width, height, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE,
                                              0, TRUE, &surface, nullptr);
  if (result == D3D_OK) result = device->ColorFill(surface, nullptr, 0);
  return Made(result, surface);
}

IDirect3DTexture9 *CreateClearedRenderTexture(IDirect3DDevice9 *device, UINT width, UINT height,
                                              D3DFORMAT format) {
  IDirect3DTexture9 *texture = nullptr;
  HRESULT result = device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format,
                                         D3DPOOL_DEFAULT, &texture, nullptr);
  IDirect3DSurface9 *surface = result == D3D_OK ? GetTopSurface(texture) : nullptr;
  if (result == D3D_OK) result = surface != nullptr ? device->ColorFill(surface, nullptr, 0) : E_FAIL;
  if (surface != nullptr) surface->Release();
  return Made(result, texture);
}

IDirect3DTexture9 *CreatePlainTexture(IDirect3DDevice9 *device, UINT width, UINT height,
                                      D3DFORMAT format) {
  IDirect3DTexture9 *texture = nullptr;
  return Made(
      device->CreateTexture(width, height, 1, 0, format, D3DPOOL_DEFAULT, &texture, nullptr),
      texture);
}

void GetTextureDesc(IDirect3DTexture9 *const *holder, D3DSURFACE_DESC *desc) {
  *desc = {};
  if (holder != nullptr && *holder != nullptr && (*holder)->GetLevelDesc(0, desc) != D3D_OK)
    *desc = {};
}

int32_t OpenForWrite(const char *name) { return kzm_fs_open(name, KZM_O_WRONLY, 0644); }

}  // namespace TL2D
