// Arbitrary bytes through the image loader, under each set of load
// parameters the game uses. Refusals are fine; crashes, leaks and
// textures larger than the loader's limit are not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "d3d9lite/d3dx9.h"
#include "d3d9lite/host_device.h"

namespace {

struct LoadForm {
  UINT width, height, levels;
  DWORD usage;
  D3DFORMAT format;
  D3DPOOL pool;
  DWORD filter, mip_filter;
};

// Rows fill LoadForm by position, so their values must follow its field order. One input runs
// through them all, varying size rounding, mip count, format, pool and filter.
const LoadForm kForms[] = {
    {D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT},
    {D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT},
    {D3DX_DEFAULT, D3DX_DEFAULT, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_BOX | D3DX_FILTER_DITHER_DIFFUSION,
     D3DX_DEFAULT},
    {D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_DEFAULT},
    {D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_DEFAULT},
};

// Built on the first call and then shared by every later input, so whatever a run leaves allocated
// carries over into the next.
IDirect3DDevice9 *Device() {
  static IDirect3DDevice9 *device = [] {
    d3d9lite::DeviceConfig config;
    // The ull suffix makes the shift 64-bit; 4 << 30 would overflow a 32-bit int.
    config.texture_budget = 4ull << 30;
    IDirect3DDevice9 *made = nullptr;
    if (FAILED(d3d9lite::CreateDevice(config, &made))) abort();
    return made;
  }();
  return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  for (const LoadForm &form : kForms) {
    IDirect3DTexture9 *texture = nullptr;
    D3DXIMAGE_INFO info{};
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(Device(), data, (UINT)size, form.width, form.height, form.levels,
                                                     form.usage, form.format, form.pool, form.filter, form.mip_filter,
                                                     0, &info, nullptr, &texture);
    if (FAILED(hr)) {
      // The pointer starts null for each form, so a non-null one here means a failed load still
      // handed out a texture.
      if (texture) abort();
      continue;
    }
    // A side of exactly 8192 passes, 8193 aborts.
    if (info.Width > 8192 || info.Height > 8192) abort();
    // Gives back the reference the loader returned, or textures would pile up in the shared
    // device.
    texture->Release();
  }
  return 0;
}
