// The holder stars' markup, the name formatter and the monitor gauge
// clips; ranking over the high scores needs no store for a code that
// holds nothing.
#include <gtest/gtest.h>

#include <string>

#include "ui-holder-stars.h"

namespace {

TEST(HolderStars, MarkupByRankAndCodesThatHoldNothing) {
  EXPECT_STREQ(HolderStars(0), "");
  EXPECT_STREQ(HolderStars(3), "[f:0][c:FF7F27]\x81\x9a\x81\x9a\x81\x9a[/c][/f]");  // "★★★"
  EXPECT_STREQ(HolderStars(5), "[f:0][c:FFFF55]**[/c][/f]");
  EXPECT_STREQ(HolderStars(7), "[f:0][c:7F00FF]*[/c][/f]");
  EXPECT_STREQ(HolderStars(10), "");
  EXPECT_STREQ(HolderStars(-1), "");
  EXPECT_EQ(HolderRank(nullptr), 0);
  EXPECT_EQ(HolderRank(""), 0);
  EXPECT_EQ(HolderRank("NOCARD"), 0);
}

TEST(HolderStars, FormatWithStarsTwiceAndOnce) {
  EXPECT_EQ(std::string(FormatWithStars("[sz:16]", "SHOP%d", 1, true)),
            "[sz:16]SHOP%d[f:0][c:FF7F27]\x81\x9a[/c][/f] SHOP%d[f:0][c:FF7F27]\x81\x9a[/c][/f] ");
  EXPECT_EQ(std::string(FormatWithStars("", "SHOP", 0, false)), "SHOP");
}

TEST(HolderStars, GaugeClipNames) {
  const struct {
    int32_t kind;
    const char *clip;
  } kCases[] = {{0, "moni_gauge_yoko"},          {1, "moni_skill_gauge_yoko"},
                {2, "moni_excessive_gauge_yoko"}, {3, "moni_blastive_gauge_yoko"},
                {12, "moni_blastive_gauge_yoko"}, {13, "moni_gauge_yoko"}};
  for (const auto &c : kCases) EXPECT_STREQ(GaugeClipName(c.kind), c.clip) << c.kind;
}

}  // namespace
