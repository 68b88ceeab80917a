// Top-down words of a 32-bit target, through GetRenderTargetData.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "d3d9lite/host_device.h"

// Copies a render target into a system-memory surface, locks that and appends its rows without
// padding, so pixel (x, y) is word y * Width + x. If the surface cannot be created the result is
// empty. The second function gets the back buffer's words from the host library instead.
inline std::vector<uint32_t> ReadTarget(IDirect3DDevice9 *device, IDirect3DSurface9 *target) {
  D3DSURFACE_DESC desc{};
  target->GetDesc(&desc);
  IDirect3DSurface9 *copy = nullptr;
  // GetRenderTargetData needs a destination of the target's own size and format.
  EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                nullptr),
            D3D_OK);
  std::vector<uint32_t> out;
  if (!copy) return out;
  EXPECT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  for (UINT y = 0; y < desc.Height; y++) {
    // Pitch counts bytes and may exceed Width * 4, so the step is taken before the cast to words.
    const auto *row = (const uint32_t *)((const uint8_t *)locked.pBits + (size_t)y * locked.Pitch);
    out.insert(out.end(), row, row + desc.Width);
  }
  copy->UnlockRect();
  copy->Release();
  return out;
}

inline std::vector<uint32_t> ReadBackBuffer(IDirect3DDevice9 *device) {
  std::vector<uint32_t> out;
  EXPECT_EQ(d3d9lite::ReadBackBuffer(device, &out), D3D_OK);
  return out;
}
