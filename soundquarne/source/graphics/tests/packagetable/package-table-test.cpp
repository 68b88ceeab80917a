// The graphics package table: the content work's completed table as the
// generator writes it, and documents the reader must refuse whole.
#include <gtest/gtest.h>

#include <string>

#include "layoutgen.h"
#include "tl2d-package-table.h"

namespace {

// The parsed table is shared by free functions and outlives a test, so TearDown empties it for the
// next one.
class PackageTableTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearGraphicPackageTable(); }
  static int32_t Parse(const std::string &text) { return ParseGraphicPackageTable(text.data(), text.size()); }
};

// Round trip: the content table is completed, written as XML and parsed again, then each id's path
// and stage are compared with the generator's own rows.
TEST_F(PackageTableTest, CompletedContentTableAnswersEveryId) {
  layoutgen::Table table;
  std::string error;
  ASSERT_TRUE(layoutgen::ReadTable(TL2D_CONTENT_GRAPHICS "/packages.xml", &table, &error)) << error;
  layoutgen::CompleteTable(&table);
  ASSERT_EQ(Parse(layoutgen::TableXml(table)), 0);
  for (int32_t id = 0; id < kGraphicPackageCount; id++) {
    EXPECT_NE(GetGraphicPackagePath(id).text[0], '\0') << id;
    // The path without a region argument must be the one the generator resolves for "J".
    EXPECT_EQ(GetGraphicPackagePath(id).text, layoutgen::ResolvePath(table, table.rows[id], "J")) << id;
    EXPECT_EQ(GetGraphicPackageStage(id), table.rows[id].stage) << id;
  }
  GraphicPackagePath chinese = {};
  // Region index 4 has to select the suffix that the generator files under "C".
  ASSERT_TRUE(FormatGraphicPackagePath(27, 4, &chinese));
  EXPECT_EQ(std::string(chinese.text), layoutgen::ResolvePath(table, table.rows[27], "C"));
  // Ids on either side of the table get an empty path and default values, not an error.
  for (int32_t id : {-1, 269}) {
    EXPECT_STREQ(GetGraphicPackagePath(id).text, "") << id;
    EXPECT_EQ(GetGraphicPackageStage(id), kUnknownPackageStage) << id;
    EXPECT_EQ(GetGraphicPackageTextureMode(id), kDefaultTextureMode) << id;
    EXPECT_EQ(FindLoadedGraphicPackage(id), nullptr) << id;
  }
}

// Each refused row follows a good row for id 3. If the reader kept what it had read before the
// error, path 3 would still be "a.ifs"; it must be empty instead.
TEST_F(PackageTableTest, BadDocumentsLeaveTheTableEmpty) {
  const std::string good = "<row id=\"3\" path=\"a.ifs\" stage=\"0\" mode=\"2\"/>";
  // The empty row is the control that must parse. The others break one rule each, such as a
  // repeated id, a value out of range, a %d or a second %s in the path, a missing path, or a
  // language entry with a bad region or suffix.
  const struct {
    const char *row;
    int32_t rc;
  } cases[] = {
      {"", 0},
      {"<row id=\"3\" path=\"b.ifs\" stage=\"5\" mode=\"1\"/>", -5},  // id given twice
      {"<row id=\"269\" path=\"b.ifs\" stage=\"5\" mode=\"1\"/>", -5},
      {"<row id=\"4\" path=\"b.ifs\" stage=\"17\" mode=\"1\"/>", -5},
      {"<row id=\"4\" path=\"b.ifs\" stage=\"5\" mode=\"4\"/>", -5},
      {"<row id=\"4\" path=\"b_%d.ifs\" stage=\"5\" mode=\"1\"/>", -5},
      {"<row id=\"4\" path=\"%s_%s.ifs\" stage=\"5\" mode=\"1\"/>", -5},
      {"<row id=\"4\" stage=\"5\" mode=\"1\"/>", -5},
      {"<language region=\"JK\" suffix=\"jpn\"/>", -5},
      {"<language region=\"C\" suffix=\"../x\"/>", -5},
  };
  for (const auto &c : cases) {
    std::string text = "<packages><language region=\"J\" suffix=\"jpn\"/>" + good + c.row + "</packages>";
    EXPECT_EQ(Parse(text), c.rc) << c.row;
    EXPECT_STREQ(GetGraphicPackagePath(3).text, c.rc == 0 ? "a.ifs" : "") << c.row;
  }
  // The good row asked for mode 2, but the last case was refused, so the default answers.
  EXPECT_EQ(GetGraphicPackageTextureMode(3), kDefaultTextureMode);
  // A wrong root and text that is no XML share -2; a file that cannot be opened gives -1.
  EXPECT_EQ(Parse("<other/>"), -2);
  EXPECT_EQ(Parse("not a document"), -2);
  EXPECT_EQ(LoadGraphicPackageTable("/no/such/table.xml"), -1);
}

}  // namespace
