// The system print over the 2D engine on the graphics layer's headless GL
// executor, with the game's fonts: what a case prints is on the screen
// after Render.
#ifndef UI_TESTS_GL_PRINT_GL_FIXTURE_H
#define UI_TESTS_GL_PRINT_GL_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "d3d9lite/host_device.h"
#include "font/font-data-fixture.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "ui-font-system.h"

namespace ui_test {

// What Render clears the screen to.
constexpr uint32_t kPrintGlBackground = 0xFF000000u;

class PrintGlFixture : public FontDataTest {
 protected:
  PrintGlFixture(UINT width, UINT height) : width_(width), height_(height) {}
  void SetUp() override {
    FontDataTest::SetUp();
    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    config.back_buffer_width = width_;
    config.back_buffer_height = height_;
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
  // The frame's words, top row first; the printed lines are spent.
  std::vector<uint32_t> Render() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kPrintGlBackground, 1.0f, 0);
    TL2D::RenderAll();
    std::vector<uint32_t> frame;
    EXPECT_EQ(d3d9lite::ReadBackBuffer(device_, &frame), D3D_OK);
    TL2D::BitmapFont::ResetDisplayBuffer();
    return frame;
  }

  const UINT width_, height_;
  IDirect3DDevice9 *device_ = nullptr;
};

}  // namespace ui_test

#endif
