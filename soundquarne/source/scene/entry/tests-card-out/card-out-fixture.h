// What the card out's and the name entry's tests share: the 2D engine on
// the recording device with the content's package table, the packages of
// the card out's, the caution's, the map select's, the entry's, the
// windows', the menu frame's and the shutter's manifests, the shared menu
// frame's package loaded as the boot loads it, the sounds recorded, and a
// caller that calls the scene under test.
#ifndef CARD_OUT_TESTS_CARD_OUT_FIXTURE_H
#define CARD_OUT_TESTS_CARD_OUT_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app-sequence.h"
#include "component/component-fixture.h"
#include "layoutgen.h"
#include "support/entry-fixture.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "volume/recording-sound.h"

namespace card_out_test {

constexpr int32_t kMenuFramePackage = 8;
const char *const kManifests[] = {"card-out.xml",  "game-over.xml", "caution.xml",    "map-select.xml",
                                  "card-entry.xml", "windows.xml",   "menu-frame.xml", "shutter.xml"};

using entry_test::ContentTable;

constexpr int32_t kCallerId = 1;
constexpr intptr_t kNoReturn = -12345;

// What the caller calls, with which start data, and what came back.
struct CallPlan {
  int32_t target = 0;
  intptr_t startData = 0;
  intptr_t returned = kNoReturn;
};
inline CallPlan &Plan() {
  static CallPlan plan;
  return plan;
}

// Calls the plan's target once and keeps what it returned.
class Caller : public CSequence {
 public:
  void OnMove(bool returned, intptr_t data) override {
    if (returned) Plan().returned = data;
    if (!called_) called_ = CallProcess(Plan().target, Plan().startData, false, false);
  }

 private:
  bool called_ = false;
};

inline CProcess *MakeCaller() { return new Caller; }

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
