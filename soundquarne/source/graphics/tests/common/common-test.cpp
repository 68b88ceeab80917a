/*
 * Pins the limits of the small shared checks, where priorities run from 0 to 200 inclusive and an
 * index must be below its count, and the packing of two numbers and a flag into one word.
 */
#include <gtest/gtest.h>

#include "tl2d-common.h"

namespace {

TEST(CommonChecks, PriorityIndexAndFailure) {
  EXPECT_TRUE(TL2D::IsValidPriority(0));
  EXPECT_TRUE(TL2D::IsValidPriority(200));
  EXPECT_FALSE(TL2D::IsValidPriority(-1));
  EXPECT_FALSE(TL2D::IsValidPriority(201));
  EXPECT_TRUE(TL2D::IsValidIndex(0, 1));
  EXPECT_FALSE(TL2D::IsValidIndex(1, 1));
  EXPECT_FALSE(TL2D::IsValidIndex(-1, 4));
  EXPECT_TRUE(TL2D::IsFailure(-1));
  EXPECT_FALSE(TL2D::IsFailure(0));
  volatile int32_t counter = 41;
  EXPECT_EQ(TL2D::AtomicIncrement(&counter), 42);
}

// A value to store and what each field should return after clamping. Negatives become 0 and large
// values stop at the field's limit, so 200 gives 127, 15 and 200.
struct PackedCase {
  int32_t value;
  int32_t small127;
  int32_t small15;
  int32_t large;
};

TEST(CommonChecks, PackedWordFieldsKeepTheirNeighbours) {
  const PackedCase cases[] = {
      {0, 0, 0, 0},
      {9, 9, 9, 9},
      {200, 127, 15, 200},
      {-3, 0, 0, 0},
      {0x1FFFFF, 127, 15, 0x1FFFFF},
      {0x8000000, 127, 15, 0x1FFFFF},
  };
  for (const PackedCase &c : cases) {
    // The flag and 77 go in first, so that the writes of the small field can be seen to leave them
    // alone. The large field is rewritten last, over a small field that must then hold.
    uint32_t word = TL2D::PackedWord::SetFlag(0);
    word = TL2D::PackedWord::SetLarge(word, 77);
    word = TL2D::PackedWord::SetSmallClamped127(word, c.value);
    EXPECT_EQ(TL2D::PackedWord::GetSmall(word), c.small127) << c.value;
    EXPECT_EQ(TL2D::PackedWord::GetLarge(word), 77);
    EXPECT_TRUE(TL2D::PackedWord::GetFlag(word));
    word = TL2D::PackedWord::SetSmallClamped15(word, c.value);
    EXPECT_EQ(TL2D::PackedWord::GetSmall(word), c.small15) << c.value;
    word = TL2D::PackedWord::SetLarge(word, c.value);
    EXPECT_EQ(TL2D::PackedWord::GetLarge(word), c.large) << c.value;
    EXPECT_EQ(TL2D::PackedWord::GetSmall(word), c.small15);
  }
}

}  // namespace
