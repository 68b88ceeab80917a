// A window device presents frames and renders what the headless one does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "d3d9lite/host_device.h"
#include "golden.h"
#include "read_target.h"

namespace {

struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR color;
};

// Renders a small scene, presents it `frames` times and reads the back buffer.
std::vector<uint32_t> Render(d3d9lite::WindowProvider provider, int frames, float scale = 1.0f) {
  d3d9lite::DeviceConfig config;
  config.executor = d3d9lite::ExecutorKind::Gl;
  config.provider = provider;
  config.render_scale = scale;
  config.back_buffer_width = 90;
  config.back_buffer_height = 160;
  std::string last;
  config.trace = [&last](const std::string &line) { last = line; };
  IDirect3DDevice9 *device = nullptr;
  HRESULT hr = d3d9lite::CreateDevice(config, &device);
  EXPECT_EQ(hr, D3D_OK) << last;
  std::vector<uint32_t> pixels;
  if (!device) return pixels;
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  for (int frame = 0; frame < frames; frame++) {
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1, 0), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    Vertex triangle[3] = {{10, 10, 0, 1, 0xFFFF0000}, {80, 40, 0, 1, 0xFF00FF00}, {30, 150, 0, 1, 0xFF0000FF}};
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  pixels = ReadBackBuffer(device);
  EXPECT_EQ(device->Release(), 0u);
  return pixels;
}

// At whole and half render scale.
TEST(WindowDevice, PresentsFramesAndMatchesTheHeadlessPicture) {
  for (float scale : {1.0f, 0.5f}) {
    std::vector<uint32_t> headless = Render(d3d9lite::WindowProvider::Surfaceless, 1, scale);
    std::vector<uint32_t> window = Render(d3d9lite::WindowProvider::Sdl, 120, scale);
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(WithinClass(window, headless, kClass2D)) << "scale " << scale;
    EXPECT_EQ(d3d9lite::LiveObjectCount(), 0);
  }
}

}  // namespace
