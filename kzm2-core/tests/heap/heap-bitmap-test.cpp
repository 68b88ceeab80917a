// Bitmap allocator: unit sizes, run limits, chunk choice, reallocation and
// the area's limits.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "heap/heap-fixture.h"
#include "kzm-heap.h"

namespace {

// Drives the bitmap allocator through its C interface: part of a page-aligned arena becomes an
// allocator, and runs of equal units are then taken, freed and resized in it. Alloc needs the
// allocator that Create, or the test itself, has put into the fixture. Lengths are passed in units
// while pointers differ in bytes, so the tests multiply by the unit size to find a place inside a
// run. The last test replays a fixed random sequence against its own list of live runs.
class BitmapTest : public ::testing::Test {
 protected:
  void Create(uint32_t unit_size, uint32_t align, size_t size) {
    kzm_heap_bitmap_settings settings = {unit_size, align};
    bitmap_ = kzm_heap_bitmap_create(&settings, arena_.data(), size);
    ASSERT_NE(bitmap_, nullptr);
  }
  char *Alloc(uint32_t units) { return static_cast<char *>(kzm_heap_bitmap_alloc(bitmap_, units)); }

  HeapArena arena_{256 << 10};
  kzm_heap_bitmap *bitmap_ = nullptr;
};

TEST_F(BitmapTest, UnitIsThePowerOfTwoAboveSizeAndAlignment) {
  // The unit is the smallest power of two that reaches both numbers: 24 with alignment 8 gives 32,
  // 1 with alignment 64 gives 64, and 16 with 16 stays 16. Zero for both gives units of one byte.
  struct Case {
    uint32_t size, align, unit;
  } cases[] = {{24, 8, 32}, {0, 0, 1}, {1, 64, 64}, {33, 0, 64}, {16, 16, 16}};
  for (const Case &c : cases) {
    Create(c.size, c.align, 64 << 10);
    char *a = Alloc(1);
    char *b = Alloc(1);
    ASSERT_TRUE(a && b);
    // Two single units taken from a fresh area lie side by side, so their distance is the unit
    // size itself.
    EXPECT_EQ(b - a, (ptrdiff_t)c.unit) << c.size << "/" << c.align;
    EXPECT_EQ((uintptr_t)a % c.unit, 0u);
    EXPECT_TRUE(arena_.contains(a));
    EXPECT_EQ(kzm_heap_bitmap_destroy(bitmap_), arena_.data());
  }
}

TEST_F(BitmapTest, RunLengthsAreClampedToOneAndSixtyFour) {
  Create(32, 0, 64 << 10);
  char *zero = Alloc(0);
  char *next = Alloc(1);
  EXPECT_EQ(next, zero + 32) << "0 counts as 1";
  char *big = Alloc(100);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(kzm_heap_bitmap_realloc(bitmap_, big, 64), big) << "it already holds 64 units";
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, big + 63 * 32), 0) << "not the start of a run";
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, big), 1);
}

TEST_F(BitmapTest, FreeAcceptsOnlyTheStartOfAUsedRun) {
  Create(16, 0, 64 << 10);
  char *a = Alloc(3);
  char outside[16];
  // The free call answers 1 for success and 0 for refusal; a null pointer counts as success.
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, nullptr), 1);
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, outside), 0);
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, a + 16), 0);
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, a + 1), 0);
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, a), 1);
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, a), 0);
}

TEST_F(BitmapTest, FullChunkMovesOnToTheLongestFreeRun) {
  Create(8, 0, 3 * 64 * 8 + 320 + 3 * 24);
  std::vector<char *> units;
  while (char *p = Alloc(1)) units.push_back(p);
  // The indexes below rely on this exact count: 192 units are three chunks of 64, so units[64] to
  // units[127] are the middle one.
  ASSERT_EQ(units.size(), 192u);
  // Five units free low down, twenty in the middle chunk.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(kzm_heap_bitmap_free(bitmap_, units[i]), 1);
  for (int i = 64 + 10; i < 64 + 30; ++i) ASSERT_EQ(kzm_heap_bitmap_free(bitmap_, units[i]), 1);
  // The run of twenty at index 74 wins over the lower run of five at index 0. Taking one unit
  // leaves nineteen from index 75, which the next request uses up, and then five is the longest
  // run left.
  EXPECT_EQ(Alloc(1), units[64 + 10]);
  EXPECT_EQ(Alloc(19), units[64 + 11]);
  EXPECT_EQ(Alloc(6), nullptr) << "no run of six anywhere";
  EXPECT_EQ(Alloc(5), units[0]);
}

TEST_F(BitmapTest, ReallocationGrowsShrinksAndRestoresOnFailure) {
  Create(8, 0, 64 << 10);
  char *a = Alloc(4);
  // The text has 31 characters and its terminating zero, which fills the four units of 8 bytes
  // exactly.
  std::memcpy(a, "0123456789abcdefghijklmnopqrstu", 32);
  char *b = Alloc(2);
  char *grown = static_cast<char *>(kzm_heap_bitmap_realloc(bitmap_, a, 10));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(std::memcmp(grown, "0123456789abcdefghijklmnopqrstu", 32), 0);
  EXPECT_NE(grown, a) << "b is in the way";
  char *c = Alloc(1);
  EXPECT_TRUE(c < grown || c >= grown + 80) << "the bump run skips the moved block";
  EXPECT_TRUE(c < b || c >= b + 16);
  EXPECT_EQ(kzm_heap_bitmap_realloc(bitmap_, grown, 3), grown);
  // The run now covers units 0 to 2, so unit 3 is the first one given back and no longer belongs
  // to it.
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, grown + 3 * 8), 0) << "end moved in";
  char *fresh = static_cast<char *>(kzm_heap_bitmap_realloc(bitmap_, nullptr, 2));
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(kzm_heap_bitmap_realloc(bitmap_, grown + 8, 5), nullptr) << "not a run";
}

TEST_F(BitmapTest, GrowingInTheCurrentChunkDoesNotOverlapTheNextAllocation) {
  Create(8, 0, 64 << 10);
  char *a = Alloc(5);
  char *grown = static_cast<char *>(kzm_heap_bitmap_realloc(bitmap_, a, 10));
  ASSERT_EQ(grown, a) << "the chunk's longest free run starts at a again";
  char *b = Alloc(1);
  // The grown run covers 80 bytes. A block at a + 40, just behind the old five units, would lie
  // inside it.
  EXPECT_TRUE(b >= a + 10 * 8 || b < a) << "b overlaps the grown run";
}

TEST_F(BitmapTest, FailedGrowthKeepsTheRun) {
  Create(8, 0, 2 * 64 * 8 + 320 + 2 * 24);
  char *a = Alloc(10);
  std::vector<char *> fill;
  while (char *p = Alloc(64)) fill.push_back(p);
  while (char *p = Alloc(1)) fill.push_back(p);
  std::memset(a, 'z', 80);
  // Every other unit is taken, so ten more cannot be found. The run must come out of the failed
  // call with its length, its contents and its start unchanged.
  EXPECT_EQ(kzm_heap_bitmap_realloc(bitmap_, a, 20), nullptr);
  EXPECT_EQ(a[79], 'z');
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, a + 9 * 8), 0);
  EXPECT_EQ(kzm_heap_bitmap_free(bitmap_, a), 1);
  // Ten units in a row are free only where the run was, so getting the same address back shows
  // that all ten were released.
  EXPECT_EQ(Alloc(10), a);
}

TEST_F(BitmapTest, SmallAreasAreRefused) {
  kzm_heap_bitmap_settings settings = {8, 0};
  EXPECT_EQ(kzm_heap_bitmap_create(&settings, arena_.data(), 320), nullptr);
  EXPECT_EQ(kzm_heap_bitmap_create(&settings, arena_.data(), 330), nullptr) << "no unit fits";
  EXPECT_EQ(kzm_heap_bitmap_create(&settings, arena_.data() + 1, 328), nullptr);
  EXPECT_EQ(kzm_heap_bitmap_create(nullptr, arena_.data(), 4096), nullptr);
  bitmap_ = kzm_heap_bitmap_create(&settings, arena_.data(), 400);
  ASSERT_NE(bitmap_, nullptr);
  int count = 0;
  while (char *p = Alloc(1)) {
    EXPECT_TRUE(arena_.contains(p));
    EXPECT_TRUE(arena_.contains(p + 7));
    // The arena is far larger than the 400 bytes handed over, so contains() alone would not notice
    // a unit beyond the area's end.
    EXPECT_LE(p + 8, arena_.data() + 400);
    ++count;
  }
  EXPECT_EQ(count, 7);
}

TEST_F(BitmapTest, RandomWorkMatchesAShadowModel) {
  Create(16, 0, 200 << 10);
  struct Live {
    char *p;
    uint32_t units;
    char fill;
  };
  std::vector<Live> live;
  uint32_t seed = 7;
  // The seed is fixed, so each run repeats the same steps. The low bits of such a generator repeat
  // after short periods, which is why the lowest eight are dropped.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  auto intact = [](const Live &l) {
    for (uint32_t k = 0; k < l.units * 16; ++k)
      if (l.p[k] != l.fill) return false;
    return true;
  };
  for (int step = 0; step < 5000; ++step) {
    // Of the ten values, 0 to 4 allocate, 5 to 7 free and 8 or 9 reallocate. An empty list forces
    // an allocation.
    uint32_t pick = next() % 10;
    uint32_t units = 1 + next() % 64;
    if (pick < 5 || live.empty()) {
      char *p = Alloc(units);
      if (!p) continue;
      ASSERT_TRUE(arena_.contains(p + units * 16 - 1));
      // The fill byte is odd and so never zero; steps 4 and 5 both give 5.
      live.push_back({p, units, (char)(step | 1)});
      std::memset(p, live.back().fill, units * 16);
    } else {
      size_t i = next() % live.size();
      ASSERT_TRUE(intact(live[i])) << step;
      if (pick < 8) {
        ASSERT_EQ(kzm_heap_bitmap_free(bitmap_, live[i].p), 1);
        // The last entry takes the place of the removed one, since the order of the list does not
        // matter.
        live[i] = live.back();
        live.pop_back();
      } else {
        char *p = static_cast<char *>(kzm_heap_bitmap_realloc(bitmap_, live[i].p, units));
        // After a failed reallocation the entry stays as it was, so later steps still check the
        // old run and free it.
        if (!p) continue;
        uint32_t keep = units < live[i].units ? units : live[i].units;
        for (uint32_t k = 0; k < keep * 16; ++k) ASSERT_EQ(p[k], live[i].fill) << step;
        live[i] = {p, units, (char)(step | 1)};
        std::memset(p, live[i].fill, units * 16);
      }
    }
  }
  for (const Live &l : live) {
    ASSERT_TRUE(intact(l));
    ASSERT_EQ(kzm_heap_bitmap_free(bitmap_, l.p), 1);
  }
}

}  // namespace
