// The engine on a recording device with the widget layouts'
// packages (widget-layouts.h) written at test time and loaded by id.
#ifndef UI_TESTS_WIDGET_FIXTURE_H
#define UI_TESTS_WIDGET_FIXTURE_H

#include <vector>

#include "kzm-test-core.h"
#include "tl2d-engine.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-table.h"
#include "tl2d-sprite.h"
#include "widget/widget-layouts.h"

namespace ui_test {

class WidgetTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    Write({WidgetPackage(), MenuPackage(), ConnectPackage()});
    ASSERT_EQ(ParseGraphicPackageTable(kWidgetPackageTable, sizeof kWidgetPackageTable - 1), 0);
    ASSERT_NE(Load("widgets.ifs", 5), nullptr);
    ASSERT_NE(Load("menu.ifs", 5), nullptr);
    ASSERT_NE(Load("connect.ifs", 5), nullptr);
  }
  void TearDown() override {
    for (TL2D::CLayer *layer : made_) layer->Destroy();
    ClearGraphicPackageTable();
    PackageTest::TearDown();
  }

  // A stopped layer of a movie, shown or hidden; the fixture destroys it.
  TL2D::CLayer *MakeLayer(const char *movie, bool visible, int32_t package = kWidgetPackage) {
    TL2D::CLayer *layer = nullptr;
    EXPECT_TRUE(GraphicUtility::CreateLayerByPackageId(&layer, package, movie, 10,
                                                       GraphicUtility::kLayerStoppedFlag, visible));
    if (layer != nullptr) made_.push_back(layer);
    return layer;
  }
  // The period step of one frame: layers advance, frame pools rewind.
  static void Frame(int count = 1) {
    for (int i = 0; i < count; i++) TL2D::Period(1.0f / 60.0f);
  }
  static int32_t ClipsInUse() { return TL2D::GetClipPoolCount(TL2D::GetClipPool()); }
  static TL2D::CMovieClip *Clip(TL2D::CLayerBase *layer, const char *path) {
    return TL2D::CreateMovieClip(layer, path);
  }

 private:
  std::vector<TL2D::CLayer *> made_;

 protected:
  // Booted before the engine starts, shut down after it stops.
  kzm_test::booted_core core{128u << 20};
};

}  // namespace ui_test

#endif
