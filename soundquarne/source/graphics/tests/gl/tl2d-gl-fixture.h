// The engine started on a headless GL device, square or of the screen's
// size, drawing every frame or the frames asked for; nothing of the
// graphics layer outlives a test.
#ifndef TL2D_TESTS_GL_FIXTURE_H
#define TL2D_TESTS_GL_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "d3d9lite/host_device.h"
#include "gl/frame-reads.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"

namespace tl2d_test {

class GlEngineTest : public ::testing::Test {
 protected:
  explicit GlEngineTest(UINT screenSize) : GlEngineTest(screenSize, screenSize) {}
  GlEngineTest(UINT width, UINT height) : screenSize(width), screenHeight(height) {}

  void SetUp() override {
    liveBefore_ = d3d9lite::LiveObjectCount();
    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    config.back_buffer_width = screenSize;
    config.back_buffer_height = screenHeight;
    // Only the refusals and warnings: a line composed for every call costs
    // more than the call.
    config.trace_calls = false;
    config.drawing = drawing;
    config.trace = [this](const std::string &line) {
      lastLine_ = line;
      ExpectNothingLeftOut(line);
    };
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK) << lastLine_;
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device), 1);
  }
  void TearDown() override {
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    if (device != nullptr) {
      EXPECT_EQ(device->Release(), 0u);
    }
    EXPECT_EQ(d3d9lite::LiveObjectCount(), liveBefore_);
  }

  const UINT screenSize;  // the width
  const UINT screenHeight;
  IDirect3DDevice9 *device = nullptr;
  // Set before SetUp by a test that asks for the frames it reads.
  d3d9lite::FrameDrawing drawing = d3d9lite::FrameDrawing::Every;

 private:
  long liveBefore_ = 0;
  std::string lastLine_;
};

}  // namespace tl2d_test

#endif
