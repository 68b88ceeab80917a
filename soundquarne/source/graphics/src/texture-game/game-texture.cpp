// A render target is cleared with the device's own targets put aside, so
// that a texture made between two draws of a frame changes nothing the
// frame has bound. The clear touches colour only: no depth is bound.
#include "texture-game/game-texture.h"

#include <cstring>

#include "render/directx.h"

namespace TL2D {
namespace {

// Creates device textures with defined contents and offers the level 0 helpers that both wrappers
// build on. CreateGameDeviceTexture allocates in the default pool, then zeroes a dynamic texture
// through a lock or clears a render target through the device. LockLevel0 and GetLevel0Surface
// turn a null texture or a refused call into an empty result that callers can test. A successful
// lock needs UnlockRect on level 0, and a returned surface needs Release.
void ZeroLevel0(IDirect3DTexture9 *texture, UINT height) {
  TextureLock lock = LockLevel0(texture, D3DLOCK_DISCARD);
  if (lock.bits == nullptr) return;
  // The pitch may exceed the bytes of one row's pixels, so padding is cleared too: 64 rows of
  // pitch 1024 are 65536 bytes.
  std::memset(lock.bits, 0, static_cast<size_t>(height) * static_cast<size_t>(lock.pitch));
  texture->UnlockRect(0);
}

void ClearRenderTarget(IDirect3DDevice9 *device, IDirect3DTexture9 *texture) {
  IDirect3DSurface9 *savedTarget = nullptr, *savedDepth = nullptr;
  // Both getters add a reference, which the releases at the end give back. With no depth surface
  // bound, savedDepth stays null, and setting null restores that state.
  device->GetRenderTarget(0, &savedTarget);
  device->GetDepthStencilSurface(&savedDepth);
  IDirect3DSurface9 *level0 = GetLevel0Surface(texture);
  if (level0 != nullptr && device->SetRenderTarget(0, level0) == D3D_OK) {
    // Unbound before the clear, since a depth surface smaller than the new target would not be a
    // valid pair with it.
    device->SetDepthStencilSurface(nullptr);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 0.0f, 0);
  }
  device->SetRenderTarget(0, savedTarget);
  device->SetDepthStencilSurface(savedDepth);
  if (level0 != nullptr) level0->Release();
  if (savedTarget != nullptr) savedTarget->Release();
  if (savedDepth != nullptr) savedDepth->Release();
}

}  // namespace

IDirect3DTexture9 *CreateGameDeviceTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                           D3DFORMAT format) {
  IDirect3DDevice9 *device = GetTextureDevice();
  IDirect3DTexture9 *texture = nullptr;
  if (device == nullptr || device->CreateTexture(width, height, levels, usage, format,
                                                 D3DPOOL_DEFAULT, &texture, nullptr) != D3D_OK) {
    if (texture != nullptr) texture->Release();
    return nullptr;
  }
  // The discarding lock in ZeroLevel0 is allowed only on dynamic textures, hence the usage test.
  if ((usage & D3DUSAGE_DYNAMIC) != 0) ZeroLevel0(texture, height);
  if ((usage & D3DUSAGE_RENDERTARGET) != 0) ClearRenderTarget(device, texture);
  return texture;
}

int32_t RegisterGameTextureOrWhite(IDirect3DTexture9 *texture) {
  return RegisterGameTexture(texture != nullptr ? texture : GetDirectX()->white);
}

TextureRegion WholeTextureRegion(int32_t id) {
  return MakeTextureRegion(id, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

TextureLock LockLevel0(IDirect3DTexture9 *texture, DWORD flags) {
  D3DLOCKED_RECT locked;
  if (texture == nullptr || texture->LockRect(0, &locked, nullptr, flags) != D3D_OK)
    return TextureLock{};
  return TextureLock{locked.Pitch, locked.pBits};
}

IDirect3DSurface9 *GetLevel0Surface(IDirect3DTexture9 *texture) {
  IDirect3DSurface9 *surface = nullptr;
  if (texture == nullptr || texture->GetSurfaceLevel(0, &surface) != D3D_OK) return nullptr;
  return surface;
}

}  // namespace TL2D
