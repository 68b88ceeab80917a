// Memory lists and string lists in caller memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kzm-std.h"

namespace {

// Gives the address as an integer, since the alignment check below needs a remainder.
uintptr_t addr(const void *p) { return reinterpret_cast<uintptr_t>(p); }

TEST(StdMemlistTest, InitClampsTheExponentAndRefusesBadMemory) {
  alignas(16) uint8_t memory[256];
  EXPECT_EQ(std_memlist_init(nullptr, 256, 3), nullptr);
  EXPECT_EQ(std_memlist_init(memory, 0, 3), nullptr);
  EXPECT_EQ(std_memlist_init(memory, 8, 3), nullptr);
  // The mask is 2^exponent - 1 after clamping: -1 and 1 act as 3 and give 7, 2 is accepted and
  // gives 3, 40 acts as 16 and gives 0xffff.
  struct {
    int32_t exponent;
    uint32_t mask;
  } const cases[] = {{-1, 7}, {1, 7}, {2, 3}, {3, 7}, {6, 63}, {16, 0xffff}, {40, 0xffff}};
  for (const auto &c : cases) {
    std_memlist *list = std_memlist_init(memory, 256, c.exponent);
    ASSERT_EQ(list, reinterpret_cast<std_memlist *>(memory));
    EXPECT_EQ(list->align_mask, c.mask) << c.exponent;
    // The list's own fields take the first 16 bytes, so 256 bytes leave 240 for data, and the 8
    // bytes tried above are too few.
    EXPECT_EQ(list->capacity, 240u);
    EXPECT_EQ(list->low, 0u);
    EXPECT_EQ(list->high, 240u);
  }
}

TEST(StdMemlistTest, BlocksComeFromBothEndsUntilTheyMeet) {
  alignas(16) uint8_t memory[16 + 64];
  std_memlist *list = std_memlist_init(memory, sizeof memory, 3);
  // The offsets low and high count from this address, not from the start of the memory.
  uint8_t *data = memory + 16;
  EXPECT_EQ(std_memlist_alloc(list, 0, 0, 1), nullptr);
  EXPECT_EQ(std_memlist_alloc(list, -4, 0, 1), nullptr);

  void *b1 = std_memlist_alloc(list, 3, 0, 1);
  EXPECT_EQ(b1, data);
  void *b2 = std_memlist_alloc(list, 8, 1, 1);  // rounded up past the 3 bytes
  EXPECT_EQ(b2, data + 8);
  EXPECT_EQ(addr(b2) % 8, 0u);
  EXPECT_EQ(list->low, 16u);

  // Top blocks are placed by subtraction: 64 - 5 = 59 without alignment, then 59 - 4 = 55, which
  // the mask rounds down to 48.
  void *t1 = std_memlist_alloc(list, 5, 0, 0);
  EXPECT_EQ(t1, data + 59);
  void *t2 = std_memlist_alloc(list, 4, 1, 0);  // rounded down below t1
  EXPECT_EQ(t2, data + 48);
  EXPECT_EQ(list->high, 48u);

  // Between low 16 and high 48 lie 32 free bytes. A refused request for 33 must leave both offsets
  // alone, or the exact fit of 32 that follows would fail.
  EXPECT_EQ(std_memlist_alloc(list, 33, 0, 1), nullptr);
  EXPECT_EQ(std_memlist_alloc(list, 33, 0, 0), nullptr);
  EXPECT_EQ(std_memlist_alloc(list, 32, 0, 0), data + 16);
  EXPECT_EQ(std_memlist_alloc(list, 1, 0, 1), nullptr);
  EXPECT_EQ(std_memlist_alloc(list, 1, 0, 0), nullptr);
}

TEST(StdMemlistTest, StrdupCopiesToTheTopUntilFull) {
  alignas(16) uint8_t memory[16 + 12];
  std_memlist *list = std_memlist_init(memory, sizeof memory, 3);
  char *a = std_memlist_strdup(list, "hello");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a, "hello");
  // Six bytes with the terminator, taken from the top of 12, start at offset 6.
  EXPECT_EQ(a, reinterpret_cast<char *>(memory) + 16 + 6);
  char *b = std_memlist_strdup(list, "world");
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b, "world");
  // Even an empty text needs a byte for its terminator, and the two copies have used all 12.
  EXPECT_EQ(std_memlist_strdup(list, ""), nullptr);
  EXPECT_STREQ(a, "hello");
  EXPECT_EQ(std_memlist_strdup(list, nullptr), nullptr);
}

TEST(StdStrlistTest, AddStoresTextsUntilThePointerArrayWouldMeetThem) {
  alignas(16) uint8_t memory[64];
  EXPECT_EQ(std_strlist_init(nullptr, 64), nullptr);
  EXPECT_EQ(std_strlist_init(memory, 0), nullptr);
  std_strlist *list = std_strlist_init(memory, sizeof memory);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->capacity, 48u);
  EXPECT_EQ(list->top, 48u);
  EXPECT_EQ(list->texts[0], nullptr);

  // 48 bytes: entry k needs 8 * k + 16 bytes of array below its text.
  EXPECT_EQ(std_strlist_add(list, "abcdefghi"), 0);  // top 38
  EXPECT_EQ(std_strlist_add(list, "abc"), 1);        // top 34
  EXPECT_EQ(std_strlist_add(list, "x"), 2);          // top 32, array 32
  // The terminator alone would bring top to 31, below the 40 bytes that entry 3 needs for four
  // pointers and the closing null. The refused add leaves count, top and that null as they were.
  EXPECT_EQ(std_strlist_add(list, ""), -1);
  EXPECT_EQ(list->count, 3u);
  EXPECT_EQ(list->top, 32u);
  const char *expected[] = {"abcdefghi", "abc", "x"};
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(list->texts[i], expected[i]);
  EXPECT_EQ(list->texts[3], nullptr);
  EXPECT_EQ(std_strlist_add(list, nullptr), -1);
  EXPECT_EQ(std_strlist_add(nullptr, "a"), -1);
}

}  // namespace
