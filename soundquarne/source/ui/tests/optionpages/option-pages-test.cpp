/*
 * Checks which option pages a mode offers and in what order, and that looking a page up by number
 * gives null outside 0 to 9.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui-option-pages.h"

namespace {

TEST(OptionPages, ModesOfferTheirPagesWithoutPageSeven) {
  struct ModeCase {
    int32_t mode;
    std::vector<int32_t> offered;
  };
  const ModeCase cases[] = {
      {0, {0, 1, 2, 3, 4, 5, 6}},    {1, {1, 2, 3, 4, 5, 6}}, {2, {0, 8, 1, 2, 3, 4, 5, 6}},
      {3, {8, 1, 2, 3, 4, 5, 6}},    {4, {1, 4, 5, 6}},       {5, {9, 1, 2, 3, 4, 5, 6}},
      {6, {}},                       {-1, {}},
  };
  for (const ModeCase &c : cases) {
    // Vectors compare in order, so page 8 must come second in mode 2, not merely be present.
    EXPECT_EQ(OptionPageLists::OfferedPages(c.mode), c.offered) << c.mode;
    const std::vector<int32_t> &listed = OptionPageLists::ForMode(c.mode);
    // A used mode lists one closing entry beyond its offered pages: mode 0 offers 7 and lists 8.
    // Unknown modes list nothing at all.
    EXPECT_EQ(listed.size(), c.offered.empty() ? 0u : c.offered.size() + 1) << c.mode;
    if (!listed.empty()) {
      EXPECT_EQ(listed.back(), kOptionPageNeverOffered);
    }
  }
}

TEST(OptionPages, PagesNameTheirIconsAndPanels) {
  EXPECT_STREQ(GetOptionPageInfo(0)->iconMovie, "5_option_icon01");
  EXPECT_STREQ(GetOptionPageInfo(3)->iconMovie, "5_option_icon05");
  EXPECT_STREQ(GetOptionPageInfo(7)->pageName, "option_ap_kyokusu");
  // This is the text "NULL", not a null pointer, so page 9 still has a record.
  EXPECT_STREQ(GetOptionPageInfo(9)->pageName, "NULL");
  EXPECT_EQ(GetOptionPageInfo(10), nullptr);
  EXPECT_EQ(GetOptionPageInfo(-1), nullptr);
}

}  // namespace
