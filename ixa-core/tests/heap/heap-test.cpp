/*
 * Exercises the allocator on top of a test host that counts its blocks and keeps the log. Sizes up
 * to 256 bytes come from six size classes, larger ones from the host through a table of callbacks,
 * and ixa_free and ixa_realloc need just the pointer to tell the two apart. The memory tracker
 * records the host blocks, so its tests allocate 1000 bytes or more. Callbacks and tracker are
 * shared state: a test that replaces or switches them on restores them before it ends.
 */
#include <gtest/gtest.h>

#include "ixa-allocator.h"
#include "ixa-heap.h"
#include "ixa-mem-dbg.h"
#include "ixa-sys.h"
#include "ixa-test-host.h"

using HeapTest = IxaPlayerTest;

// The sizes sit on both sides of each class limit: 8 still belongs to class 0 and 9 to class 1. -1
// stands for no class, at 0 as well as at 257.
TEST_F(HeapTest, SizeClassTable) {
  struct Case {
    int32_t size, cls;
  } cases[] = {{1, 0}, {8, 0}, {9, 1}, {16, 1}, {17, 2}, {32, 2}, {33, 3},
               {64, 3}, {65, 4}, {128, 4}, {129, 5}, {256, 5}, {257, -1}, {0, -1}};
  for (const Case &c : cases) {
    EXPECT_EQ(ixa_size_class(c.size), c.cls) << c.size;
    void *p = ixa_alloc(c.size);
    if (c.size == 0) {
      EXPECT_EQ(p, nullptr);
      // There is no block whose class could be asked for.
      continue;
    }
    EXPECT_EQ(ixa_size_class_of(p), c.cls) << c.size;
    ixa_free(p);
  }
}

TEST_F(HeapTest, NonPositiveSizesGiveNullWithoutReport) {
  host.clear();
  EXPECT_EQ(ixa_alloc(0), nullptr);
  EXPECT_EQ(ixa_alloc(-1), nullptr);
  EXPECT_EQ(ixa_realloc(nullptr, 0), nullptr);
  // A size of zero or less is an ordinary answer of null, not an out-of-memory report.
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(HeapTest, LargeBlocksComeFromTheHost) {
  size_t before = host.host_allocations();
  void *p = ixa_alloc(257);
  EXPECT_EQ(host.host_allocations(), before + 1);
  EXPECT_EQ(ixa_size_class_of(p), -1);
  ixa_free(p);
}

TEST_F(HeapTest, ReallocMovesBetweenClassesKeepingContents) {
  auto *p = static_cast<uint8_t *>(ixa_alloc(24));
  ASSERT_EQ(ixa_size_class_of(p), IXA_POOL_C32);
  // A request of 24 bytes gets a block of class 32, and the whole 32 bytes may be used.
  for (int i = 0; i < 32; i++) p[i] = (uint8_t)(i + 1);

  // 30 still fits the class, so the block stays where it is.
  EXPECT_EQ(ixa_realloc(p, 30), p);

  auto *q = static_cast<uint8_t *>(ixa_realloc(p, 40));
  ASSERT_NE(q, p);
  EXPECT_EQ(ixa_size_class_of(q), IXA_POOL_C64);
  for (int i = 0; i < 32; i++) EXPECT_EQ(q[i], i + 1);
  // Beyond the 32 bytes copied from the old block the larger one reads as zero.
  for (int i = 32; i < 64; i++) EXPECT_EQ(q[i], 0);

  auto *r = static_cast<uint8_t *>(ixa_realloc(q, 300));
  EXPECT_EQ(ixa_size_class_of(r), -1);
  for (int i = 0; i < 32; i++) EXPECT_EQ(r[i], i + 1);

  // A host block never moves back into a size class.
  auto *s = static_cast<uint8_t *>(ixa_realloc(r, 16));
  EXPECT_EQ(ixa_size_class_of(s), -1);
  EXPECT_EQ(s[0], 1);
  // Size 0 releases the block, so no ixa_free follows.
  EXPECT_EQ(ixa_realloc(s, 0), nullptr);
}

TEST_F(HeapTest, ShrinkingCopiesTheSmallerClass) {
  auto *p = static_cast<uint8_t *>(ixa_alloc(200));
  // 200 bytes lie in the class of 256. Shrinking to 5 gives a block of 8, and copying more than
  // those 8 bytes would run into its neighbours.
  memset(p, 7, 256);
  auto *q = static_cast<uint8_t *>(ixa_realloc(p, 5));
  EXPECT_EQ(ixa_size_class_of(q), IXA_POOL_C8);
  for (int i = 0; i < 8; i++) EXPECT_EQ(q[i], 7);
  ixa_free(q);
}

TEST_F(HeapTest, MissingCallbacksAreReplacedWithWarnings) {
  ixa_render_params p = host.params();
  p.free_cb = nullptr;
  ixa_heap_set_callbacks(&p);
  EXPECT_TRUE(host.logged(2, "ixa_render_params.free_cb is NULL"));
  size_t live = host.live_blocks();
  // Large enough to come from the host, where live_blocks() counts it.
  void *block = ixa_alloc(1000);
  ixa_free(block);  // into a function that does nothing
  EXPECT_EQ(host.live_blocks(), live + 1);
  p = host.params();
  // The real free function has to be back before the block can be given up; the free above left it
  // alive.
  ixa_heap_set_callbacks(&p);
  ixa_free(block);
}

TEST_F(HeapTest, WithoutCallbacksRawAllocationFails) {
  ixa_heap_set_callbacks(nullptr);
  EXPECT_EQ(ixa_heap_alloc_raw(16), nullptr);
  // Puts the host's callbacks back for whatever allocates after this test.
  ixa_render_params p = host.params();
  ixa_heap_set_callbacks(&p);
}

TEST_F(HeapTest, TrackerRecordsHostBlocksAndForgetsFailedReallocs) {
  ixa_memory_debug_set(true);
  void *p = ixa_alloc(1000);
  const ixa_memory_record *records;
  int32_t n = ixa_memory_debug_records(&records);
  int found = 0;
  // Counts matches instead of stopping at the first, so a block recorded twice fails as well.
  for (int32_t i = 0; i < n; i++) found += records[i].block == p && records[i].size == 1000;
  EXPECT_EQ(found, 1);
  p = ixa_realloc(p, 2000);
  n = ixa_memory_debug_records(&records);
  found = 0;
  for (int32_t i = 0; i < n; i++) found += records[i].block == p && records[i].size == 2000;
  EXPECT_EQ(found, 1);
  // A failed reallocation forgets the old block (the host still has it).
  host.fail_next_realloc = true;
  // Called through the live table, the way the heap itself reaches the host, so that the tracker
  // sees the failure.
  EXPECT_EQ(ixa_heap_live.realloc_cb(ixa_heap_live.user, p, 4000), nullptr);
  n = ixa_memory_debug_records(&records);
  for (int32_t i = 0; i < n; i++) EXPECT_NE(records[i].block, p);
  ixa_free(p);
  ixa_memory_debug_set(false);
}

TEST_F(HeapTest, ContextDescriptionMarksCutNames) {
  ixa_memory_debug_set(true);
  ixa_memory_context c;
  ixa_memory_context_make(&c, 0x30001, "abcdefghijklmnopqrstuvwxyz", 0x10002, "layer");
  int32_t index = ixa_memory_debug_add_context(&c);
  ASSERT_GT(index, 0);
  EXPECT_EQ(ixa_memory_debug_find_context(0x30001, 0x10002), index);
  // Index 0 is the context without ids, which is why the added one must be above 0; -1 means not
  // found.
  EXPECT_EQ(ixa_memory_debug_find_context(0, 0), 0);
  EXPECT_EQ(ixa_memory_debug_find_context(1, 1), -1);
  char text[128];
  ixa_memory_debug_describe(text, sizeof text, index);
  // Cut names end in three dots that count towards the room: the stream name keeps 21 letters, 24
  // characters in all, and the layer name one letter, 4 in all.
  EXPECT_STREQ(text, "in stream=0x30001(abcdefghijklmnopqrstu...) layer=0x10002(l...)");
  ixa_memory_debug_set(false);
}

TEST_F(HeapTest, TrackerCompactionPacksAndSortsRecordsAndDropsUnusedContexts) {
  ixa_memory_debug_set(true);
  ixa_context_owner owner = {0x30001, "menu", 0x10002, "top", 0};
  // Blocks allocated while an owner is current are recorded under its stream and layer. It is
  // reset before anything else is allocated.
  ixa_sys_make_current(&owner);
  void *a = ixa_alloc(1000), *b = ixa_alloc(1000), *c = ixa_alloc(1000);
  ixa_sys_make_current(nullptr);
  ixa_memory_context unused;
  ixa_memory_context_make(&unused, 0x30009, "gone", 0, nullptr);
  int32_t gone = ixa_memory_debug_add_context(&unused);
  // Leaves a hole between the records of a and c for the compaction to close.
  ixa_free(b);
  ixa_memory_debug_compact();
  const ixa_memory_record *records;
  int32_t n = ixa_memory_debug_records(&records);
  int32_t used = 0;
  while (used < n && records[used].block) used++;
  for (int32_t i = used; i < n; i++) EXPECT_EQ(records[i].block, nullptr);
  for (int32_t i = 1; i < used; i++) EXPECT_LT(records[i - 1].block, records[i].block);
  EXPECT_EQ(ixa_memory_debug_find_context(0x30009, 0), -1) << gone;
  // Looked up afresh, since compaction may renumber contexts; this one survives because a and c
  // still refer to it.
  int32_t menu = ixa_memory_debug_find_context(0x30001, 0x10002);
  EXPECT_GT(menu, 0);

  host.clear();
  ixa_memory_debug_rename_stream(0x30001, "title");
  ixa_memory_debug_analyze();
  EXPECT_TRUE(host.logged(3, "ixa_memory_debug heap analyze"));
  // 0x3e8 is 1000, the size of a block. The new stream name shows although the block was allocated
  // under the old one.
  EXPECT_TRUE(host.logged(3, "size=0x000003e8 in stream=0x30001(title) layer=0x10002(top)"));
  ixa_free(a);
  ixa_free(c);
  ixa_memory_debug_set(false);
}
