// The game's fonts installed and the 2D engine started on a recording
// device, whose draw lines a test reads after rendering a frame.
#ifndef UI_TESTS_FONTSET_FIXTURE_H
#define UI_TESTS_FONTSET_FIXTURE_H

#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "font/font-data-fixture.h"
#include "suite/once-per-suite.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "ui-font-system.h"
#include "ui-fontset.h"

namespace ui_test {

constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kClear[4] = {0, 0, 0, 0};

// Queues a text of a set at (10, 10), to be drawn with the next frame.
inline void Queue(FontSetHandle *set, const char *text, int32_t priority = 100,
                  const float *add = kClear) {
  DrawFontSetText(set, 10, 10, priority, text, nullptr, 1, 1, kWhite, add, 0, kAnchorStart,
                  kAnchorStart);
}

class FontSetTest : public FontDataTest {
 protected:
  void SetUp() override {
    FontDataTest::SetUp();
    ASSERT_TRUE(InstallFontFile());
    d3d9lite::DeviceConfig config;
    config.texture_budget = 256ull << 20;
    config.trace = [this](const std::string &line) { lines_.push_back(line); };
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device_), D3D_OK);
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device_), 1);
    lines_.clear();
  }
  void TearDown() override {
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    TL2D::SetTextureDevice(nullptr);
    if (device_ != nullptr) {
      EXPECT_EQ(device_->Release(), 0u);
    }
    TermFontSystem();
    FontDataTest::TearDown();
  }

  // Renders a frame: its glyph draws ("DrawPrimitiveUP TRIANGLESTRIP n
  // vertices ..." with a 24-byte stride) in order.
  std::vector<std::string> DrawFrame() {
    lines_.clear();
    TL2D::RenderAll();
    return TakeGlyphDraws();
  }
  std::vector<std::string> TakeGlyphDraws() {
    std::vector<std::string> draws;
    for (const std::string &line : lines_)
      if (line.rfind("DrawPrimitiveUP ", 0) == 0 && line.find("stride 24") != std::string::npos)
        draws.push_back(line.substr(0, line.find(" vertices")));
    return draws;
  }

  IDirect3DDevice9 *device_ = nullptr;
  std::vector<std::string> lines_;
};

// FontSetTest as the system a suite shares.
class FontSetSystem : public FontSetTest {
 public:
  using FontSetTest::CountLogged;
  using FontSetTest::DrawFrame;
  using FontSetTest::lines_;
  void ForgetLogged() { core_.reset_logged(); }
};

// A case on the fonts and engine started once for its suite; the log
// starts empty for each case.
template <class System = FontSetSystem>
class SharedFontSetCase : public OncePerSuite<System> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OncePerSuite<System>::SetUp());
    OncePerSuite<System>::Shared().ForgetLogged();
  }
  static std::vector<std::string> DrawFrame() { return OncePerSuite<System>::Shared().DrawFrame(); }
  static int CountLogged(const std::string &text) {
    return OncePerSuite<System>::Shared().CountLogged(text);
  }
  // The device's trace lines since the last frame or clearing.
  static std::vector<std::string> &Lines() { return OncePerSuite<System>::Shared().lines_; }
};

using SharedFontSetTest = SharedFontSetCase<>;

}  // namespace ui_test

#endif
