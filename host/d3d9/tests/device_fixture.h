// A fresh device per case, its trace lines, and the promise that nothing
// of the layer outlives the case.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "d3d9lite/host_device.h"

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d3d9lite::LiveObjectCount(), 0);
    d3d9lite::DeviceConfig config;
    config.texture_budget = budget;
    config.trace = [this](const std::string &line) { lines.push_back(line); };
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK);
  }
  void TearDown() override {
    if (device) {
      EXPECT_EQ(device->Release(), 0u);
    }
    EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
  }

  IDirect3DTexture9 *MakeTexture(UINT w, UINT h, DWORD usage, D3DFORMAT format, D3DPOOL pool, UINT levels = 1) {
    IDirect3DTexture9 *texture = nullptr;
    EXPECT_EQ(device->CreateTexture(w, h, levels, usage, format, pool, &texture, nullptr), D3D_OK);
    return texture;
  }

  // Lines since the last call, then forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }

  uint64_t budget = 64ull << 20;
  IDirect3DDevice9 *device = nullptr;
  std::vector<std::string> lines;
};

struct Vertex28 {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
