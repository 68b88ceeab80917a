// A device context on a recording device and the game's render callbacks.
#ifndef TL2D_TESTS_RENDER_FIXTURE_H
#define TL2D_TESTS_RENDER_FIXTURE_H

#include <string>
#include <vector>

#include "ixa-render.h"
#include "render/directx.h"
#include "tl2d-device.h"
#include "tl2d-render.h"

namespace tl2d_test {

class RenderTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    TL2D::SetScreenSize(1080, 1920);
    TL2D::InitDirectX(TL2D::GetDirectX(), device, 1080, 1920);
    lines.clear();
  }
  void TearDown() override {
    TL2D::ReleaseDirectX(TL2D::GetDirectX());
    DeviceTest::TearDown();
  }

  template <typename F>
  F Callback(int32_t slot) {
    return reinterpret_cast<F>(TL2D::GetGameRenderParams()->callbacks[slot - 1]);
  }

  // Lines since the last call, then forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

}  // namespace tl2d_test

#endif
