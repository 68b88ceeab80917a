// What the card out's and the name entry's tests share: the 2D engine on
// the recording device with the content's package table, the packages of
// the card out's, the entry's, the windows', the menu frame's and the
// shutter's manifests, the shared menu frame's package loaded as the boot
// loads it, and the sounds recorded.
#ifndef CARD_OUT_TESTS_CARD_OUT_FIXTURE_H
#define CARD_OUT_TESTS_CARD_OUT_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/component-fixture.h"
#include "layoutgen.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "volume/recording-sound.h"

namespace card_out_test {

constexpr int32_t kMenuFramePackage = 8;
const char *const kManifests[] = {"card-out.xml", "caution.xml", "map-select.xml", "card-entry.xml", "windows.xml", "menu-frame.xml", "shutter.xml"};

inline layoutgen::Table ContentTable() {
  layoutgen::Table table;
  std::string error;
  EXPECT_TRUE(layoutgen::ReadTable(std::string(APP_CONTENT_GRAPHICS) + "/packages.xml", &table, &error)) << error;
  layoutgen::CompleteTable(&table);
  return table;
}

inline void ManifestPackages(std::vector<layoutgen::Package> *out) {
  const layoutgen::Table table = ContentTable();
  for (const char *manifest : kManifests) {
    std::vector<layoutgen::Package> packages;
    std::string error;
    ASSERT_TRUE(layoutgen::ReadManifest(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &packages, &error))
        << error;
    for (layoutgen::Package &package : packages) {
      if (package.id >= 0) package.path = layoutgen::ResolvePath(table, table.rows.at(package.id), "J");
      out->push_back(package);
    }
  }
}

class CardOutTest : public app_component_test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    app_component_test::WriteCachedPackages(root, "card-out", ManifestPackages);
    const std::string xml = layoutgen::TableXml(ContentTable());
    ASSERT_EQ(ParseGraphicPackageTable(xml.data(), xml.size()), 0);
    const int32_t frame[] = {kMenuFramePackage};
    ASSERT_TRUE(GraphicUtility::LoadPackages(frame, 1));
  }
  void TearDown() override {
    ClearGraphicPackageTable();
    ComponentTest::TearDown();
  }

  ui_test::RecordingSound sound_;
};

}  // namespace card_out_test

#endif
