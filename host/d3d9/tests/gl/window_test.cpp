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

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KZM_LEAK_CHECKED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KZM_LEAK_CHECKED 1
#endif
#ifdef KZM_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// While SDL probes for a display it loads and unloads the display
// libraries, which keep a few blocks they never free; their allocations are
// left out of the leak check so the check still covers everything else.
struct DisplayProbeLeaksIgnored {
#ifdef KZM_LEAK_CHECKED
  DisplayProbeLeaksIgnored() { __lsan_disable(); }
  ~DisplayProbeLeaksIgnored() { __lsan_enable(); }
#else
  DisplayProbeLeaksIgnored() {}
#endif
};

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

// Sets or unsets an environment value for the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char *name, const char *value) : name_(name) {
    const char *old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char *name_;
  bool had_ = false;
  std::string old_;
};

// No display: the window falls back to offscreen with one warning, unless
// the offscreen driver was asked for by name.
TEST(WindowDevice, NoDisplayGivesOneWarningUnlessOffscreenWasAskedFor) {
  ScopedEnv x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
  struct Row {
    const char *video_driver;
    int warnings;
  } rows[] = {{nullptr, 1}, {"offscreen", 0}};
  for (const Row &r : rows) {
    ScopedEnv driver("SDL_VIDEODRIVER", r.video_driver);
    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    config.provider = d3d9lite::WindowProvider::Sdl;
    config.back_buffer_width = 90;
    config.back_buffer_height = 160;
    std::vector<std::string> lines;
    config.trace = [&lines](const std::string &line) { lines.push_back(line); };
    IDirect3DDevice9 *device = nullptr;
    {
      DisplayProbeLeaksIgnored probing;
      ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK) << (lines.empty() ? "" : lines.back());
    }
    for (int frame = 0; frame < 3; frame++) EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(device->Release(), 0u);
    int warnings = 0;
    for (const std::string &line : lines)
      warnings += line.find("no display found") != std::string::npos &&
                  line.find("--headless (or SDL_VIDEODRIVER=offscreen)") != std::string::npos;
    EXPECT_EQ(warnings, r.warnings) << (r.video_driver ? r.video_driver : "driver unset");
  }
}

}  // namespace
