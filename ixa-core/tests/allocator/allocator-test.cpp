#include <gtest/gtest.h>

#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "ixa-allocator.h"
#include "ixa-test-host.h"
#include "kzm-printf.h"

using AllocatorTest = IxaPlayerTest;

TEST_F(AllocatorTest, CreateRoundsSizeAndAlignment) {
  struct Case {
    uint32_t size, alignment;
    uint16_t want_size, want_alignment;
  } cases[] = {{24, 16, 32, 16}, {24, 12, 32, 16}, {3, 0, 8, 8}, {40, 8, 40, 8}, {100, 64, 128, 64}};
  for (const Case &c : cases) {
    ixa_allocator a;
    ASSERT_EQ(ixa_allocator_create(&a, c.size, 0, c.alignment, nullptr), 0);
    EXPECT_EQ(a.element_size, c.want_size) << c.size << "/" << c.alignment;
    EXPECT_EQ(a.alignment, c.want_alignment);
    EXPECT_EQ(a.per_block, 32);
    EXPECT_STREQ(a.name, "unknown");
    void *p = ixa_allocator_alloc(&a);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.want_alignment, 0u);
    ixa_allocator_free(&a, p);
    ixa_allocator_destroy(&a);
  }
}

TEST_F(AllocatorTest, ElementsAreZeroedAndReused) {
  ixa_allocator a;
  ASSERT_EQ(ixa_allocator_create(&a, 16, 4, 16, "t"), 0);
  auto *p = static_cast<uint8_t *>(ixa_allocator_alloc(&a));
  memset(p, 0xAB, 16);
  EXPECT_TRUE(ixa_allocator_free(&a, p));
  auto *q = static_cast<uint8_t *>(ixa_allocator_alloc(&a));
  EXPECT_EQ(p, q);
  for (int i = 0; i < 16; i++) EXPECT_EQ(q[i], 0) << i;
  ixa_allocator_free(&a, q);
  ixa_allocator_destroy(&a);
}

#if defined(__SANITIZE_ADDRESS__)
// A stale pointer into a pool is caught where it is used, not later as a
// broken free list; freeing an element twice is caught at the second free.
TEST_F(AllocatorTest, FreeElementsArePoisonedUnderTheSanitizer) {
  ixa_allocator a;
  ASSERT_EQ(ixa_allocator_create(&a, 16, 4, 16, "t"), 0);
  auto *p = static_cast<uint8_t *>(ixa_allocator_alloc(&a));
  EXPECT_EQ(__asan_region_is_poisoned(p, 16), nullptr);
  EXPECT_NE(__asan_address_is_poisoned(p + 16), 0) << "the next element is still free";
  EXPECT_TRUE(ixa_allocator_free(&a, p));
  EXPECT_NE(__asan_address_is_poisoned(p), 0);
  EXPECT_NE(__asan_address_is_poisoned(p + 8), 0);
  EXPECT_DEATH(ixa_allocator_free(&a, p), "use-after-poison");
  EXPECT_EQ(ixa_allocator_alloc(&a), p);
  EXPECT_EQ(__asan_region_is_poisoned(p, 16), nullptr);
  ixa_allocator_free(&a, p);
  ixa_allocator_destroy(&a);
}
#endif

// Fills `blocks` blocks of an allocator with 4 elements per block.
static std::vector<void *> fill(ixa_allocator *a, int blocks) {
  std::vector<void *> out;
  for (int i = 0; i < blocks * 4; i++) out.push_back(ixa_allocator_alloc(a));
  return out;
}

TEST_F(AllocatorTest, TrimAfter1024FreesKeepsFirstEmptyBlock) {
  ixa_allocator a;
  ASSERT_EQ(ixa_allocator_create(&a, 8, 4, 8, "t"), 0);
  std::vector<void *> kept = fill(&a, 1);
  // Churn in a fourth block so that the free counter reaches 1024.
  std::vector<void *> more = fill(&a, 3);
  ASSERT_EQ(a.block_count, 4);
  for (void *p : more) ixa_allocator_free(&a, p);  // blocks 1..3 now empty (12 frees)
  for (int i = 0; i < 1024 - 12 - 1; i++) ixa_allocator_free(&a, ixa_allocator_alloc(&a));
  EXPECT_NE(a.blocks[3].data, nullptr);
  ixa_allocator_free(&a, ixa_allocator_alloc(&a));  // the 1024th free trims
  EXPECT_EQ(a.free_counter, 0);
  EXPECT_EQ(a.block_count, 4);
  int built = 0;
  for (int i = 0; i < 4; i++) built += a.blocks[i].data != nullptr;
  EXPECT_EQ(built, 2);  // the used block 0 and the first empty one
  // A full allocator rebuilds an emptied descriptor before it adds one.
  std::vector<void *> again = fill(&a, 2);
  EXPECT_EQ(a.block_count, 4);
  for (void *p : again) ixa_allocator_free(&a, p);
  for (void *p : kept) ixa_allocator_free(&a, p);
  ixa_allocator_destroy(&a);
}

TEST_F(AllocatorTest, CompactionKeepsDescriptorZeroAndShrinksToLastUsed) {
  ixa_allocator a;
  ASSERT_EQ(ixa_allocator_create(&a, 8, 4, 8, "t"), 0);
  std::vector<void *> all = fill(&a, 40);
  ASSERT_EQ(a.block_count, 40);
  ASSERT_EQ(a.capacity, 64);
  // Leave only one element in block 20 and nothing in block 0.
  for (size_t i = 0; i < all.size(); i++)
    if (i != 20 * 4) ixa_allocator_free(&a, all[i]);
  ixa_allocator_compact(&a);
  EXPECT_EQ(a.block_count, 21);
  EXPECT_EQ(a.capacity, 32);
  EXPECT_NE(a.blocks[0].data, nullptr);
  EXPECT_EQ(a.blocks[1].data, nullptr);
  EXPECT_EQ(a.blocks[20].used, 1);
  ixa_allocator_free(&a, all[20 * 4]);
  ixa_allocator_compact(&a);
  EXPECT_EQ(a.block_count, 1);
  ixa_allocator_destroy(&a);
}

// Every held element is found in the block its index names.
static void expect_found(const ixa_allocator *a, const std::vector<void *> &held) {
  for (void *p : held) {
    int32_t index = ixa_allocator_index_of(a, p);
    ASSERT_GE(index, 0) << p;
    const ixa_allocator_block &b = a->blocks[index / a->per_block];
    EXPECT_EQ(b.data + (index % a->per_block) * a->element_size, p) << index;
  }
}

// Whether a block still built holds p, asked of every descriptor.
static bool built_holds(const ixa_allocator *a, const void *p) {
  for (uint16_t i = 0; i < a->block_count; i++) {
    const ixa_allocator_block &b = a->blocks[i];
    if (b.data && p >= b.data && p < b.data + b.data_bytes) return true;
  }
  return false;
}

// A pool finds an element's block by the blocks' addresses: the index
// follows blocks released by trims and compaction and blocks built again
// on their descriptors, in whatever order the host's addresses come.
TEST_F(AllocatorTest, ElementsAreFoundThroughTrimsRebuildsAndCompaction) {
  ixa_allocator a;
  ASSERT_EQ(ixa_allocator_create(&a, 8, 4, 8, "t"), 0);
  std::vector<void *> held = fill(&a, 400);
  expect_found(&a, held);
  // Every fourth of a scattered order stays; the frees trim twice.
  std::vector<void *> kept;
  for (size_t i = 0; i < held.size(); i++) {
    void *p = held[i * 677 % held.size()];
    if (i % 4 == 0) kept.push_back(p);
    else EXPECT_TRUE(ixa_allocator_free(&a, p));
  }
  for (void *p : held) EXPECT_EQ(ixa_allocator_owns(&a, p), built_holds(&a, p)) << p;
  std::vector<void *> more = fill(&a, 250);
  EXPECT_EQ(a.block_count, 400) << "released descriptors are built again first";
  kept.insert(kept.end(), more.begin(), more.end());
  expect_found(&a, kept);
  for (size_t i = 0; i < kept.size(); i += 2) EXPECT_TRUE(ixa_allocator_free(&a, kept[i]));
  std::vector<void *> left;
  for (size_t i = 1; i < kept.size(); i += 2) left.push_back(kept[i]);
  ixa_allocator_compact(&a);
  expect_found(&a, left);
  int local = 0;
  EXPECT_FALSE(ixa_allocator_owns(&a, &local));
  for (void *p : left) EXPECT_TRUE(ixa_allocator_free(&a, p));
  ixa_allocator_destroy(&a);
}

TEST_F(AllocatorTest, ForeignPointerIsReportedAsBadPointer) {
  ixa_allocator a, b;
  ASSERT_EQ(ixa_allocator_create(&a, 8, 4, 8, "first"), 0);
  ASSERT_EQ(ixa_allocator_create(&b, 8, 4, 8, "second"), 0);
  void *p = ixa_allocator_alloc(&b);
  host.clear();
  EXPECT_FALSE(ixa_allocator_free(&a, p));
  ASSERT_EQ(host.at(1).size(), 1u);
  EXPECT_EQ(host.at(1)[0].module, "ixa-allocator");
  EXPECT_EQ(host.at(1)[0].text.rfind("first: bad pointer 0x", 0), 0u) << host.at(1)[0].text;
  EXPECT_TRUE(ixa_allocator_free(&b, p));
  ixa_allocator_destroy(&a);
  ixa_allocator_destroy(&b);
}

TEST_F(AllocatorTest, DestroyWarnsAboutUsedMemoryAndFreesIt) {
  ixa_allocator a;
  ASSERT_EQ(ixa_allocator_create(&a, 8, 4, 8, "leaky"), 0);
  ixa_allocator_alloc(&a);
  ixa_allocator_destroy(&a);
  EXPECT_TRUE(host.logged(2, "leaky: found used memory"));
}

TEST_F(AllocatorTest, FailedHostBlockLeavesAllocatorUsable) {
  ixa_allocator a;
  ASSERT_EQ(ixa_allocator_create(&a, 8, 4, 8, "t"), 0);
  std::vector<void *> first = fill(&a, 1);
  host.fail_next_malloc = true;
  EXPECT_EQ(ixa_allocator_alloc(&a), nullptr);
  void *p = ixa_allocator_alloc(&a);
  EXPECT_NE(p, nullptr);
  ixa_allocator_free(&a, p);
  for (void *q : first) ixa_allocator_free(&a, q);
  ixa_allocator_destroy(&a);
}

// The pool counts its blocks in 16 bits: once every descriptor holds a
// block, the next allocation fails, and the pool stays whole and usable.
// (It once wrapped the count and wrote past its descriptors.)
TEST_F(AllocatorTest, APoolWithEveryBlockTakenRefusesTheNextAndStaysUsable) {
  ixa_allocator a;
  ASSERT_EQ(ixa_allocator_create(&a, 8, 1, 8, "t"), 0);
  std::vector<void *> held;
  for (void *p; (p = ixa_allocator_alloc(&a)) != nullptr;) held.push_back(p);
  EXPECT_EQ(held.size(), a.capacity);
  EXPECT_GT(held.size(), 65000u);
  ASSERT_TRUE(ixa_allocator_free(&a, held.back()));
  EXPECT_EQ(ixa_allocator_alloc(&a), held.back());
  // Destroying a pool frees the elements it still holds.
  ixa_allocator_destroy(&a);
}

TEST_F(AllocatorTest, DumpListsUsedElementsWithoutOwnerWhenUntagged) {
  void *p = ixa_allocator_alloc(&ixa_allocators[IXA_POOL_C8]);
  host.clear();
  ixa_allocator_dump(&ixa_allocators[IXA_POOL_C8]);
  char line[64];
  std_snprintf(line, sizeof line, "     %p used", p);
  bool found = false;
  for (const auto &r : host.at(3)) found |= r.text == line;
  EXPECT_TRUE(found) << line;
  ixa_allocator_free(&ixa_allocators[IXA_POOL_C8], p);
}
