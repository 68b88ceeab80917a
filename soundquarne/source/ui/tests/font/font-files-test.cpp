/*
 * Puts the listed font files through InstallFontFile and the font system's start and stop, judging
 * the result by lines in the core's log and by whether a font can then be created by name.
 * FontFilesTest cases run on the tree shared by the whole process and must leave its files alone.
 * Each case calls TermFontSystem, so the faces it installed do not reach the next one.
 */
#include <gtest/gtest.h>

#include "font/font-data-fixture.h"
#include "ui-font-system.h"
#include "ui-font.h"

namespace {

using FontFilesTest = ui_test::FontDataTest;

// Cases that remove or spoil a file, on a tree of their own.
class ChangedFontFilesTest : public ui_test::FontDataTest {
 protected:
  // SetUp reads the flag to choose the tree, and gtest runs SetUp after the constructor, so it has
  // to be set here.
  ChangedFontFilesTest() { ownsTree_ = true; }
};

TEST_F(FontFilesTest, InstallingAgainReplacesTheNineFiles) {
  ASSERT_TRUE(InstallFontFile());
  ASSERT_TRUE(InstallFontFile());
  // One pass logs 0005 twice and the collection once, so two passes give 4 and 2.
  EXPECT_EQ(CountLogged("/data/graphics/font/0005 nr_fonts=1 added."), 4);
  EXPECT_EQ(CountLogged("/data/graphics/font/dfgb_y9.ttc nr_fonts=2 added."), 2);
  HFONT font = CreateFontA(20, 0, 1, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "Commador Extended Normal");
  EXPECT_NE(font, nullptr);
  DeleteObject(font);
  TermFontSystem();
  // With the faces gone there is no default to fall back on either.
  EXPECT_EQ(CreateFontA(20, 0, 1, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS,
                        CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "DejaVu Sans"),
            nullptr);
}

TEST_F(ChangedFontFilesTest, AMissingFileStopsTheInstallationAfterTheFilesBeforeIt) {
  RemoveDataFile("0005");  // index 3
  EXPECT_FALSE(InstallFontFile());
  // Indices 0 to 2 succeeded, one line each.
  EXPECT_EQ(CountLogged("nr_fonts="), 3);
  EXPECT_EQ(CountLogged("/data/graphics/font/0004 nr_fonts=1 added."), 1);
  HFONT digital = CreateFontA(20, 0, 1, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS,
                              CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 0, "DSEG7 Classic");
  EXPECT_NE(digital, nullptr);
  DeleteObject(digital);
  TermFontSystem();
}

TEST_F(ChangedFontFilesTest, RefusedBytesAreLoggedByIndex) {
  std::ofstream(root_ + "/graphics/font/0003", std::ios::trunc) << "no font";
  EXPECT_FALSE(InstallFontFile());
  EXPECT_EQ(CountLogged("FONT[1]の登録失敗"), 1);
  TermFontSystem();
}

TEST_F(FontFilesTest, TheFontSystemStartsOnce) {
  InitFontSystem();
  InitFontSystem();
  EXPECT_EQ(CountLogged("/data/graphics/font/0000 nr_fonts=1 added."), 1);
  TermFontSystem();
  InitFontSystem();
  // Only a start after a stop installs again.
  EXPECT_EQ(CountLogged("/data/graphics/font/0000 nr_fonts=1 added."), 2);
  TermFontSystem();
}

}  // namespace
