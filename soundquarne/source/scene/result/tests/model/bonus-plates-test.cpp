// The bonus plates: captions, units, amounts, the box and the slide-in.
#include <gtest/gtest.h>

#include <cstring>

#include "result-bonus-plates.h"

namespace {

// Builds bonus lists by hand and checks what the plate code makes of them. The list is zeroed
// first, and count grows with each copied entry. From there a list goes to the plate builder and
// to the totals, while digits, box choice, scroll range and slide pose are checked from bare
// numbers and share no state.
BonusList ListOf(std::initializer_list<BonusEntry> entries) {
  BonusList list;
  std::memset(&list, 0, sizeof list);
  for (const BonusEntry &e : entries) list.entries[list.count++] = e;
  return list;
}

TEST(ResultBonusPlates, CaptionsUnitsAndTotals) {
  BonusList list = ListOf({{3, 1, 20, "TRACK"},
                           {3, 1, 5, "TRACK"},     // a follow-up line
                           {4, 0, 0, "NOTE"},      // caption only: no plate
                           {4, 2, 7, "NOTE"},      // follows the caption-only entry
                           {5, 1, 12345, "BIG"}});
  BonusPlate plates[kBonusListEntries];
  ASSERT_EQ(BuildBonusPlates(list, plates), 4);
  EXPECT_STREQ(plates[0].caption, "TRACK");
  EXPECT_STREQ(plates[1].caption, "");
  EXPECT_STREQ(plates[2].caption, "");
  EXPECT_EQ(plates[2].unit, 2);
  // The plate cuts 12345 to 9999, while the totals below add the uncut amount, so the two may
  // differ.
  EXPECT_EQ(plates[3].amount, 9999);
  BonusTotals totals = SumBonusTotals(list);
  EXPECT_EQ(totals.blocks, 20 + 5 + 12345);
  EXPECT_EQ(totals.packets, 7);
}

TEST(ResultBonusPlates, AmountDigitsHideLeadingZeros) {
  const struct {
    int32_t amount;
    int32_t digits[4];
  } kCases[] = {{0, {-1, -1, -1, 0}}, {7, {-1, -1, -1, 7}}, {305, {-1, 3, 0, 5}}, {12345, {9, 9, 9, 9}}};
  for (const auto &c : kCases) {
    int32_t digits[4];
    BonusAmountDigits(c.amount, digits);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(digits[i], c.digits[i]) << c.amount << " " << i;
  }
}

TEST(ResultBonusPlates, SevenPlatesIn150PixelsUseTheScrollBox) {
  const BonusBox box = {100, 200, 300, 150}, scroll = {100, 180, 300, 160};
  EXPECT_EQ(ChooseBonusBox(6, box, scroll).height, 150);  // 144 fits
  EXPECT_EQ(ChooseBonusBox(7, box, scroll).height, 160);
  // Seven plates of 24 pixels need 168; the scroll box shows 160, which leaves 8 to scroll.
  EXPECT_EQ(MaxBonusScroll(7, scroll), 8);
  EXPECT_EQ(MaxBonusScroll(7, BonusBox{0, 0, 0, 168}), 0);
}

TEST(ResultBonusPlates, SlideInComesToRest) {
  const BonusBox box = {100, 200, 300, 150};
  BonusPlatePose start = BonusSlidePose(0, 0, box, 0);
  EXPECT_EQ(start.x, 100 + 660);
  EXPECT_EQ(start.opacity, 0);
  BonusPlatePose rest = BonusSlidePose(1, 200, box, 10.0f);
  EXPECT_EQ(rest.x, 100);
  // Plate 1 stands 24 below the box top, and a scroll of 10 lifts it to 214.
  EXPECT_EQ(rest.y, 200 + 24 - 10);
  EXPECT_EQ(rest.opacity, 100);
}

}  // namespace
