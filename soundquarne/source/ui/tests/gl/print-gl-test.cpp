// The system print on the headless GL executor: what a line of each kind
// puts on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "font/font-data-fixture.h"
#include "read_target.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "ui-font-system.h"
#include "ui-print.h"

namespace {

constexpr UINT kPrintWidth = 256, kPrintHeight = 64;
constexpr uint32_t kPrintBackground = 0xFF000000u;

class PrintGlTest : public ui_test::FontDataTest {
 protected:
  void SetUp() override {
    FontDataTest::SetUp();
    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    config.back_buffer_width = kPrintWidth;
    config.back_buffer_height = kPrintHeight;
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device_), D3D_OK);
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device_), 1);
    InitFontSystem();
  }
  void TearDown() override {
    TermFontSystem();
    TL2D::BitmapFont::Release();
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    TL2D::SetTextureDevice(nullptr);
    if (device_ != nullptr) {
      EXPECT_EQ(device_->Release(), 0u);
    }
    FontDataTest::TearDown();
  }
  std::vector<uint32_t> Render() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kPrintBackground, 1.0f, 0);
    TL2D::RenderAll();
    std::vector<uint32_t> frame = ReadBackBuffer(device_);
    TL2D::BitmapFont::ResetDisplayBuffer();
    return frame;
  }
  // Pixels with the channel strong and the other two weak.
  static int CountOnly(const std::vector<uint32_t> &frame, int shift) {
    int n = 0;
    for (uint32_t pixel : frame) {
      bool only = true;
      for (int s = 0; s < 24; s += 8) {
        int value = static_cast<int>(pixel >> s & 0xFF);
        only &= s == shift ? value > 160 : value < 60;
      }
      n += only;
    }
    return n;
  }

  IDirect3DDevice9 *device_ = nullptr;
};

TEST_F(PrintGlTest, AMissingBitmapShowsItsNameInRed) {
  PrintTextFont(8, 8, {1, 1, 1, 1}, kPrintSpriteFont, "%s", "nobitmap");
  std::vector<uint32_t> frame = Render();
  EXPECT_GT(CountOnly(frame, 16), 40);  // red
  PrintTextFont(8, 8, {0, 1, 0, 1}, 0, "%s", "green");
  frame = Render();
  EXPECT_EQ(CountOnly(frame, 16), 0);
  EXPECT_GT(CountOnly(frame, 8), 40);
}

}  // namespace
