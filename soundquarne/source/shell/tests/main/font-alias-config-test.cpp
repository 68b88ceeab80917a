// The game configuration's font alias rows.
#include <gtest/gtest.h>

#include <fstream>

#include "app-game-config.h"
#include "support/platform-fixture.h"

namespace {

// The middle row has a name but no family; complete rows on both sides show that reading goes on
// past it.
const char kAliasConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <mirt_soft_version><major __type="s32">1</major><minor __type="s32">0</minor></mirt_soft_version>
  <font_aliases>
    <alias><name __type="str">Digital</name><family __type="str">DejaVu Sans</family></alias>
    <alias><name __type="str">Half a row</name></alias>
    <alias><name __type="str">DFMincho-UB</name><family __type="str">VL PGothic</family></alias>
  </font_aliases>
</config>
)";

class FontAliasConfigTest : public app_test::PlatformTest {};

TEST_F(FontAliasConfigTest, RowsWithNameAndFamilyAreKept) {
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream("game.xml") << kAliasConfig;
  GameConfig config;
  ASSERT_TRUE(ReadGameConfig("game.xml", &config));
  // Fatal on mismatch, because the lines below index both rows.
  ASSERT_EQ(config.font_aliases.size(), 2u);
  EXPECT_EQ(config.font_aliases[0].name, "Digital");
  EXPECT_EQ(config.font_aliases[0].family, "DejaVu Sans");
  // The file's third row lands at index 1: kept rows close up in file order.
  EXPECT_EQ(config.font_aliases[1].name, "DFMincho-UB");
  EXPECT_TRUE(WaitLogged("font_aliases: a row without name or family")) << Logged();
}

}  // namespace
