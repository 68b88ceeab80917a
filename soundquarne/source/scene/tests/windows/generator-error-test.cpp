// The generator error window over the content's packages on the 2D
// engine's recording device: a call brings the window and the dimming
// background in and, once both loop, it holds; the next takes both out
// and, once both ended, it resets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app-layer-component.h"
#include "scene-generator-error.h"
#include "support/entry-fixture.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"

namespace {

class GeneratorErrorTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    app_component_test::WriteCachedPackages(root, "generator-error", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"menu-frame.xml"}, out);
      // The window's package is named by its path alone.
      std::string error;
      ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/generator-error.xml", out, &error))
          << error;
    });
    const int32_t frame[] = {8};
    ASSERT_TRUE(GraphicUtility::LoadPackages(frame, 1));
  }
  // Frames until the window waits no more; 0 when it keeps waiting.
  int RunWhileBusy(CGeneratorError_OLD *window, int limit = 200) {
    for (int frame = 1; frame <= limit; ++frame) {
      window->Update();
      window->Draw();
      Frame();
      if (window->IsIdle()) return frame;
    }
    return 0;
  }
};

TEST_F(GeneratorErrorTest, ComesInIsHeldAndGoesOutThenResets) {
  CGeneratorError_OLD window;
  window.Restart();
  ASSERT_NE(window.GetLayerComponent("base"), nullptr);
  ASSERT_NE(window.GetLayerComponent("mask"), nullptr);
  ASSERT_NE(window.GetFontComponent("text"), nullptr);
  EXPECT_FALSE(window.IsIdle()) << "waiting for the loops";
  // The loops reached, the window steps on to its hold by itself.
  EXPECT_GT(RunWhileBusy(&window), 0);
  EXPECT_EQ(window.GetStep(), 2) << "held";
  EXPECT_NE(window.GetLayerComponent("base"), nullptr);
  window.Setup();
  EXPECT_FALSE(window.IsIdle()) << "going out";
  EXPECT_GT(RunWhileBusy(&window), 0);
  EXPECT_EQ(window.GetLayerComponent("base"), nullptr) << "reset after the ends";
  EXPECT_EQ(window.GetStep(), -1);
}

}  // namespace
