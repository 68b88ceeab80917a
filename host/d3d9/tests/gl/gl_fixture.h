// A headless GL device per case and a way to read any target's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "d3d9lite/host_device.h"

class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d3d9lite::LiveObjectCount(), 0);
    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    config.back_buffer_width = width;
    config.back_buffer_height = height;
    config.trace = [this](const std::string &line) { lines.push_back(line); };
    HRESULT hr = d3d9lite::CreateDevice(config, &device);
    ASSERT_EQ(hr, D3D_OK) << (lines.empty() ? std::string() : lines.back());
  }
  void TearDown() override {
    if (device) {
      EXPECT_EQ(device->Release(), 0u);
    }
    EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
  }

  // Top-down BGRA words of a 32-bit target, through GetRenderTargetData.
  std::vector<uint32_t> Pixels(IDirect3DSurface9 *target) {
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    IDirect3DSurface9 *copy = nullptr;
    EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                  nullptr),
              D3D_OK);
    std::vector<uint32_t> out;
    if (!copy) return out;
    EXPECT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < desc.Height; y++) {
      const auto *row = (const uint32_t *)((const uint8_t *)locked.pBits + (size_t)y * locked.Pitch);
      out.insert(out.end(), row, row + desc.Width);
    }
    copy->UnlockRect();
    copy->Release();
    return out;
  }

  std::vector<uint32_t> BackBufferPixels() {
    IDirect3DSurface9 *back = nullptr;
    EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    std::vector<uint32_t> out = Pixels(back);
    back->Release();
    return out;
  }

  UINT width = 64, height = 96;
  IDirect3DDevice9 *device = nullptr;
  std::vector<std::string> lines;
};
