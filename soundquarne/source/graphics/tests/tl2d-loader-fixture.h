// The package fixture with a small package table and the loader thread
// running: ids 0 (stage 0), 5 and 6 (stage 5), 7 (localised), 8 (a file
// that is never written) and 9 (stage 3).
#ifndef TL2D_TESTS_LOADER_FIXTURE_H
#define TL2D_TESTS_LOADER_FIXTURE_H

#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-loader.h"

namespace tl2d_test {

// Gives each test written package files, a parsed table that names them and a running loader, on
// top of the engine that the base fixture starts. Setup goes from files to table to loader, and
// teardown stops the loader before the table and then the engine go.
constexpr char kLoaderTable[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<packages>\n"
    "  <language region=\"J\" suffix=\"jpn\"/>\n"
    "  <language region=\"C\" suffix=\"zhs\"/>\n"
    "  <row id=\"0\" path=\"base.ifs\" stage=\"0\" mode=\"1\"/>\n"
    "  <row id=\"5\" path=\"scene.ifs\" stage=\"5\" mode=\"1\"/>\n"
    "  <row id=\"6\" path=\"other.ifs\" stage=\"5\" mode=\"2\"/>\n"
    "  <row id=\"7\" path=\"title_%s.ifs\" stage=\"5\" mode=\"1\"/>\n"
    "  <row id=\"8\" path=\"missing.ifs\" stage=\"5\" mode=\"1\"/>\n"
    "  <row id=\"9\" path=\"card.ifs\" stage=\"3\" mode=\"1\"/>\n"
    "</packages>\n";

class LoaderTest : public PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    ClearDebugTraces();
    // Row 7's title_%s.ifs is covered by two files, one for each language suffix, jpn and zhs.
    Write({MakeGraphicsPackage("base", "base-bitmap"), MakeGraphicsPackage("scene", "scene-bitmap"),
           MakeGraphicsPackage("other", "other-bitmap"), MakeGraphicsPackage("title_jpn", "title-j"),
           MakeGraphicsPackage("title_zhs", "title-c"), MakeGraphicsPackage("card", "card-bitmap")});
    // The size leaves out the literal's closing NUL, so the parser gets the XML text alone.
    ASSERT_EQ(ParseGraphicPackageTable(kLoaderTable, sizeof kLoaderTable - 1), 0);
    GraphicUtility::InitPackageLoader();
  }
  void TearDown() override {
    GraphicUtility::TermPackageLoader();
    ClearGraphicPackageTable();
    PackageTest::TearDown();
  }

  // Matches within a single trace line; text split over two lines is not found.
  static bool TraceHas(const std::string &text) {
    for (const std::string &line : ReadDebugTrace())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace tl2d_test

#endif
