// A recording device for one test, made the engine's texture device, with
// its trace lines; nothing of the host layer outlives the test.
#ifndef TL2D_TESTS_DEVICE_H
#define TL2D_TESTS_DEVICE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "tl2d-texture.h"

namespace tl2d_test {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    liveBefore = d3d9lite::LiveObjectCount();
    d3d9lite::DeviceConfig config;
    config.texture_budget = textureBudget;
    config.trace = [this](const std::string &line) { lines.push_back(line); };
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK);
    TL2D::SetTextureDevice(device);
  }
  void TearDown() override {
    TL2D::SetTextureDevice(nullptr);
    TL2D::SetTextureCreationMode(TL2D::kTextureModeDefault);
    if (device != nullptr) {
      EXPECT_EQ(device->Release(), 0u);
    }
    EXPECT_EQ(d3d9lite::LiveObjectCount(), liveBefore);
  }

  // Trace lines since the last call that contain text.
  int TakeCount(const std::string &text) {
    int n = 0;
    for (const std::string &line : lines)
      if (line.find(text) != std::string::npos) ++n;
    lines.clear();
    return n;
  }

  // The default pool's budget; a test that needs more sets it before SetUp.
  uint64_t textureBudget = 64ull << 20;
  long liveBefore = 0;
  IDirect3DDevice9 *device = nullptr;
  std::vector<std::string> lines;
};

}  // namespace tl2d_test

#endif
