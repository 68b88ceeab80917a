// Document heap: node slots from the top, data blocks from the bottom.
#include <map>
#include <random>

#include "property/property-fixture.h"

namespace {

property_error_context test_ctx() { return {"test", 0, {}}; }

// Reads the 32-bit word directly before the payload, where a block keeps its size. Bit 0 of that
// word marks a free block, so comparing it with a plain size also shows that the block is in use.
uint32_t header_of(void *payload) { return static_cast<uint32_t *>(payload)[-1]; }

// A slot carries its own number as one of its links, and the document's mode decides how that link
// is read.
uint32_t number_of(PropDoc &doc, property_node node) {
  return node_link(doc.mode(), node, PROPERTY_LINK_INDEX);
}

// The word struct is needed on each use here, because a function of the same name hides the type.
struct property_heap_stat stat_of(PropDoc &doc) {
  struct property_heap_stat stat;
  property_heap_stat(&doc.prop->heap, &stat);
  return stat;
}

TEST(PropertyHeap, CreateAlignsTheBufferAndNeedsRoomForTheAnchor) {
  alignas(8) static uint8_t memory[2048];
  // The buffer starts 3 bytes past an 8-byte boundary, so the document begins at memory + 8 and 5
  // bytes are skipped. The unshifted address is kept and handed back by property_get_buffer.
  property prop = property_create(kAllFlags, memory + 3, 1000);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(reinterpret_cast<uint8_t *>(prop), memory + 8);
  EXPECT_EQ(property_get_buffer(prop), memory + 3);
  EXPECT_EQ(prop->skipped, 5);

  EXPECT_EQ(property_create(kAllFlags, nullptr, 1000), nullptr);
  // The least size is 576 plus one 48-byte slot for the anchor, 624 in all, so 623 is still
  // refused.
  EXPECT_EQ(property_create(kAllFlags, memory, 576), nullptr);
  EXPECT_EQ(property_create(kAllFlags, memory, 577), nullptr);
  EXPECT_EQ(property_create(kAllFlags, memory, 623), nullptr);
  // Skipped bytes count against the given size: 5 + 624 leaves just enough after alignment, 5 +
  // 623 is one byte short.
  EXPECT_NE(property_create(kAllFlags, memory + 3, 5 + 624), nullptr);
  EXPECT_EQ(property_create(kAllFlags, memory + 3, 5 + 623), nullptr);

  // 624 aligned bytes: a document that can hold no node.
  property empty = property_create(kAllFlags, memory, 624);
  // Creation succeeds here because the anchor fits, but it takes up the whole area. The free size
  // is 0 and the first node request already fails.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(property_query_freesize(empty, nullptr), 0);
  EXPECT_EQ(property_node_create(empty, nullptr, PROP_TYPE_VOID, "a"), nullptr);
  EXPECT_EQ(property_get_error(empty), prop_code(KZM_PROP_MEM_NODE));
}

TEST(PropertyHeap, FreesizeOfANewDocumentIsTheAreaLessTheAnchor) {
  for (uint32_t size : {700u, 701u, 707u, 4096u, 65541u}) {
    PropDoc doc(kAllFlags, size);
    // The area is cut down to a multiple of 8. For 707 that is 131, cut to 128, less 48 for the
    // anchor, which leaves 80.
    uint32_t area = (size - 576) & ~7u;
    EXPECT_EQ(doc.freesize(), area - 48) << size;
  }
}

TEST(PropertyHeap, SlotsAreNumberedFromTheAnchorDownUntilTheDataSide) {
  // Room for six slots: the anchor takes one, so five nodes can be handed out before the gap is
  // used up.
  PropDoc doc(kAllFlags, 576 + 48 * 6);
  property_error_context ctx = test_ctx();
  std::vector<property_node> nodes;
  // The loop ends on the null that reports exhaustion, and that last call also leaves its code in
  // ctx for the check below.
  while (property_node node = property_heap_alloc_node(&ctx, &doc.prop->heap))
    nodes.push_back(node);
  ASSERT_EQ(nodes.size(), 5u);
  for (uint32_t i = 0; i < nodes.size(); ++i) {
    // The anchor itself is number 0, so the first slot handed out is number 1.
    EXPECT_EQ(number_of(doc, nodes[i]), i + 1);
    EXPECT_EQ(node_type(nodes[i]), (uint32_t)PROP_TYPE_VOID);
    EXPECT_EQ(node_anchor(doc.mode(), nodes[i]), doc.anchor());
  }
  EXPECT_EQ(ctx.code, prop_code(KZM_PROP_MEM_NODE));
  // Both sides have met, so even the smallest data request must fail now.
  EXPECT_EQ(doc.prop->heap.node_bottom, doc.prop->heap.data_top);
  EXPECT_EQ(property_heap_alloc(&doc.prop->heap, 4), nullptr);
}

TEST(PropertyHeap, ReturnedSlotsFormRunsAndGoBackToTheGap) {
  PropDoc doc(kAllFlags);
  property_heap *heap = &doc.prop->heap;
  property_error_context ctx = test_ctx();
  std::vector<property_node> n(1);  // n[k] has number k
  for (int k = 1; k <= 8; ++k) n.push_back(property_heap_alloc_node(&ctx, heap));
  // Taken with all eight slots in use, so the later gap values count just the slots that came
  // back.
  uint32_t gap = stat_of(doc).gap;

  // The lowest slot goes straight back to the gap.
  property_heap_free_node(heap, n[8]);
  EXPECT_EQ(stat_of(doc).gap, gap + 48);
  EXPECT_EQ(stat_of(doc).free_node_runs, 0u);

  // Slots 2, 3, 4 form one run recorded at 4; returning 5 extends it to 4.
  property_heap_free_node(heap, n[2]);
  property_heap_free_node(heap, n[3]);
  property_heap_free_node(heap, n[4]);
  EXPECT_EQ(stat_of(doc).free_node_runs, 1u);
  // In a free run the size field of the recorded slot holds the number of slots in the run, here
  // 2, 3 and 4.
  EXPECT_EQ(node_size(n[4]), 3u);
  property_heap_free_node(heap, n[5]);
  EXPECT_EQ(node_size(n[5]), 4u);
  EXPECT_EQ(stat_of(doc).free_node_bytes, 4u * 48);

  // Taking from the run uses its highest slot first.
  property_node again = property_heap_alloc_node(&ctx, heap);
  // The run 2 to 5 gives up slot 2, the one nearest the anchor. The record stays at slot 5 and its
  // count drops to 3, so no links have to move.
  EXPECT_EQ(again, n[2]);
  EXPECT_EQ(number_of(doc, again), 2u);
  EXPECT_EQ(node_size(n[5]), 3u);

  // Returning 7, the lowest, merges the runs above it back into the gap.
  property_heap_free_node(heap, n[6]);
  // While 7 was in use, slot 6 could not reach the gap. Returning 7 makes the whole stretch border
  // on it, so no run remains.
  property_heap_free_node(heap, n[7]);
  struct property_heap_stat stat = stat_of(doc);
  EXPECT_EQ(stat.free_node_runs, 0u);
  EXPECT_EQ(stat.gap, gap + 48 * 6);  // slots 3 to 8; 2 is in use again
  // Slots 1 and 2 are still in use, which puts the lower edge of the node side two slots below the
  // anchor.
  EXPECT_EQ(heap->node_bottom, heap->anchor - 2 * 48);
}

TEST(PropertyHeap, DataBlocksRoundUpSplitAndMerge) {
  PropDoc doc(kAllFlags);
  property_heap *heap = &doc.prop->heap;
  uint32_t top = heap->data_top;

  // Five bytes round up to 8, and the 4-byte header brings the block to 12. Freeing it while it is
  // the topmost block lowers data_top again instead of making a free block.
  void *five = property_heap_alloc(heap, 5);
  EXPECT_EQ(header_of(five), 8u);
  EXPECT_EQ(heap->data_top, top + 12);
  property_heap_free(heap, five);
  EXPECT_EQ(heap->data_top, top);

  // A free block of 24 serves 12 and leaves a free block of 8 behind it.
  void *a = property_heap_alloc(heap, 24);
  // Without a used block above it, the freed block would fall back into the gap and there would be
  // nothing to split.
  void *guard = property_heap_alloc(heap, 8);
  property_heap_free(heap, a);
  void *b = property_heap_alloc(heap, 12);
  EXPECT_EQ(b, a);
  EXPECT_EQ(header_of(b), 12u);
  // Offset of the header that follows the 12 payload bytes of b. Of the 24 bytes, 12 are used and
  // 4 become the new header, so 8 remain, stored with the free bit set.
  uint32_t rest = static_cast<uint8_t *>(b) - reinterpret_cast<uint8_t *>(heap) + 12;
  EXPECT_EQ(*reinterpret_cast<uint32_t *>(reinterpret_cast<uint8_t *>(heap) + rest), 8u | 1u);
  property_heap_free(heap, b);

  (void)guard;
}

TEST(PropertyHeap, AFreeBlockServesWholeWhenTheRemainderWouldBeBelow12) {
  PropDoc doc(kAllFlags);
  property_heap *heap = &doc.prop->heap;
  void *x = property_heap_alloc(heap, 20);
  void *guard = property_heap_alloc(heap, 8);
  property_heap_free(heap, x);
  // Cutting 12 from 20 would leave 8 bytes, too few for a 4-byte header and the least payload of
  // 8. The block is handed over at its full 20 and the free list ends up empty.
  EXPECT_EQ(property_heap_alloc(heap, 12), x);
  EXPECT_EQ(header_of(x), 20u);
  EXPECT_EQ(heap->free_head, (uint32_t)PROPERTY_HEAP_NONE);
  (void)guard;
}

TEST(PropertyHeap, ReallocGrowsInPlaceAtTheTopAndAbsorbsAFreeNeighbour) {
  PropDoc doc(kAllFlags);
  property_heap *heap = &doc.prop->heap;
  void *last = property_heap_alloc(heap, 8);
  std::memcpy(last, "12345678", 8);
  // The block is the topmost one, so it can grow into the gap without moving.
  void *grown = property_heap_realloc(heap, last, 100, 1);
  EXPECT_EQ(grown, last);
  EXPECT_EQ(header_of(grown), 100u);
  EXPECT_EQ(std::memcmp(grown, "12345678", 8), 0);

  void *next = property_heap_alloc(heap, 40);
  void *guard = property_heap_alloc(heap, 8);
  property_heap_free(heap, next);
  void *absorbed = property_heap_realloc(heap, grown, 136, 1);
  EXPECT_EQ(absorbed, grown);
  EXPECT_EQ(header_of(absorbed), 144u);  // 100 + 4 + 40; a remainder of 8 is not split off
  EXPECT_EQ(std::memcmp(absorbed, "12345678", 8), 0);

  // No room next to it: the block moves and keeps its contents.
  void *moved = property_heap_realloc(heap, absorbed, 400, 1);
  EXPECT_NE(moved, absorbed);
  EXPECT_EQ(std::memcmp(moved, "12345678", 8), 0);
  (void)guard;
}

// Random use of both sides; contents, tiling and the free list must agree.
void check_heap(property_heap *heap) {
  uint8_t *base = reinterpret_cast<uint8_t *>(heap);
  // Maps the offset of each block header to its free bit, as found by walking the blocks in
  // address order.
  std::map<uint32_t, bool> blocks;
  for (uint32_t b = heap->data_start; b < heap->data_top;) {
    uint32_t h = *reinterpret_cast<uint32_t *>(base + b);
    blocks[b] = h & 1;
    ASSERT_GE(h & ~3u, 8u);
    // The next header follows the payload at once, so one wrong size would throw the walk off and
    // show up in a later check.
    b += 4 + (h & ~3u);
    ASSERT_LE(b, heap->data_top);
  }
  size_t listed = 0;
  uint32_t prev = PROPERTY_HEAP_NONE;
  // Inside a free block, the word at offset 4 links back and the word at offset 8 links forward,
  // which is why a payload is at least 8 bytes. Checking the back link at each step also stops the
  // walk if the list loops.
  for (uint32_t b = heap->free_head; b != PROPERTY_HEAP_NONE;
       b = *reinterpret_cast<uint32_t *>(base + b + 8)) {
    ASSERT_TRUE(blocks.count(b) && blocks[b]) << b;
    ASSERT_EQ(*reinterpret_cast<uint32_t *>(base + b + 4), prev);
    prev = b;
    ++listed;
  }
  EXPECT_EQ(prev, heap->free_tail);
  size_t free_blocks = 0;
  for (auto &entry : blocks) free_blocks += entry.second;
  // Each listed block was found free by the walk, so equal counts mean that no free block is
  // missing from the list.
  EXPECT_EQ(listed, free_blocks);
  EXPECT_LE(heap->data_top, heap->node_bottom);
  // Free runs: listed records of free slots, all inside the node side.
  property_node anchor = property_heap_anchor(heap);
  uint32_t prev_run = 0;
  // The anchor keeps the number of the first run in the same place where a run keeps the number of
  // the next. Zero ends the list, as it is the anchor's own number.
  for (uint32_t r = *reinterpret_cast<uint32_t *>(anchor->name.bytes + 8); r;) {
    property_node run = node_at(anchor, r);
    ASSERT_GE(reinterpret_cast<uint8_t *>(run), base + heap->node_bottom) << r;
    ASSERT_EQ(run->type, PROPERTY_FREE_SLOT) << r;
    ASSERT_EQ(*reinterpret_cast<uint32_t *>(run->name.bytes), r);
    ASSERT_EQ(*reinterpret_cast<uint32_t *>(run->name.bytes + 4), prev_run);
    uint32_t count = node_size(run);
    ASSERT_GE(count, 1u);
    // A run recorded at r covers r down to r - count + 1, so a count above r would take in the
    // anchor.
    ASSERT_LE(count, r);
    for (uint32_t k = 0; k < count; ++k)
      ASSERT_EQ(node_at(anchor, r - k)->type, PROPERTY_FREE_SLOT);
    prev_run = r;
    r = *reinterpret_cast<uint32_t *>(run->name.bytes + 8);
  }
}

TEST(PropertyHeap, RandomUseKeepsContentsAndStructure) {
  for (uint32_t flags : {kAllFlags, kAllFlags | PROP_FLAG_MODE_EXTEND}) {
    PropDoc doc(flags, 16 * 1024);
    property_heap *heap = &doc.prop->heap;
    uint32_t initial = doc.freesize();
    // The fixed seed repeats the same steps on each run, so a failing step number can be
    // reproduced.
    std::mt19937 rng(11);
    // What the test expects of a live block: its address, the size asked for and the byte it was
    // filled with.
    struct Block {
      uint8_t *p;
      uint32_t size;
      uint8_t fill;
    };
    std::vector<Block> blocks;
    std::vector<property_node> nodes;
    property_error_context ctx = test_ctx();
    for (int step = 0; step < 4000; ++step) {
      // With no node to return, a 1 falls through to a data allocation. With no block, 4 and 5 do
      // nothing.
      uint32_t what = rng() % 6;
      if (what == 0) {
        property_node node = property_heap_alloc_node(&ctx, heap);
        if (node) nodes.push_back(node);
      } else if (what == 1 && !nodes.empty()) {
        size_t i = rng() % nodes.size();
        property_heap_free_node(heap, nodes[i]);
        nodes.erase(nodes.begin() + i);
      } else if (what <= 3) {
        uint32_t size = 5 + rng() % 200;
        uint8_t *p = static_cast<uint8_t *>(property_heap_alloc(heap, size));
        if (p) {
          uint8_t fill = (uint8_t)rng();
          std::memset(p, fill, size);
          blocks.push_back({p, size, fill});
        }
      } else if (what == 4 && !blocks.empty()) {
        size_t i = rng() % blocks.size();
        property_heap_free(heap, blocks[i].p);
        blocks.erase(blocks.begin() + i);
      } else if (!blocks.empty()) {
        Block &b = blocks[rng() % blocks.size()];
        uint32_t size = 5 + rng() % 300;
        uint8_t *p = static_cast<uint8_t *>(property_heap_realloc(heap, b.p, size, 1));
        // A null result leaves the entry as it was, so the later checks still expect the old block
        // with its old contents.
        if (p) {
          // The common part must survive the move. This has to be checked before the refill and
          // before b.size changes.
          for (uint32_t k = 0; k < std::min(size, b.size); ++k) ASSERT_EQ(p[k], b.fill);
          std::memset(p, b.fill, size);
          b.p = p;
          b.size = size;
        }
      }
      // The full check costs too much for each step, so it runs on every sixteenth.
      if (step % 16) continue;
      for (const Block &b : blocks)
        for (uint32_t k = 0; k < b.size; ++k) ASSERT_EQ(b.p[k], b.fill) << step;
      for (size_t i = 0; i < nodes.size(); ++i) {
        ASSERT_NE(nodes[i]->type, PROPERTY_FREE_SLOT) << step << " " << i << " of " << nodes.size();
        ASSERT_GE(reinterpret_cast<uint8_t *>(nodes[i]),
                  reinterpret_cast<uint8_t *>(heap) + heap->node_bottom);
      }
      check_heap(heap);
      // A failed ASSERT inside check_heap leaves that function alone, so the loop has to ask for
      // it here.
      ASSERT_FALSE(::testing::Test::HasFatalFailure()) << step;
    }
    for (const Block &b : blocks) property_heap_free(heap, b.p);
    for (property_node node : nodes) property_heap_free_node(heap, node);
    check_heap(heap);
    // Free blocks below others are not merged backward, but every byte is
    // free again: the gap plus the free runs.
    struct property_heap_stat stat = stat_of(doc);
    // Holds just when headers and rounding of the freed blocks are counted as free bytes too.
    EXPECT_EQ(stat.gap + stat.free_data_bytes + stat.free_node_bytes, initial);
  }
}

TEST(PropertyHeap, CompactDocumentsStopAtNode65535) {
  // Room for the anchor and 65539 nodes, so the compact document stops at its number limit and not
  // for lack of space.
  const uint32_t size = 576 + 48 * 65540;
  PropDoc compact(kAllFlags, size);
  PropDoc extended(kAllFlags | PROP_FLAG_MODE_EXTEND, size);
  property_error_context ctx = test_ctx();
  for (uint32_t k = 1; k <= 65535; ++k) {
    ASSERT_NE(property_heap_alloc_node(&ctx, &compact.prop->heap), nullptr);
    ASSERT_NE(property_heap_alloc_node(&ctx, &extended.prop->heap), nullptr);
  }
  // The refused call must not have moved the edge of the node side.
  uint32_t bottom = compact.prop->heap.node_bottom;
  EXPECT_EQ(property_heap_alloc_node(&ctx, &compact.prop->heap), nullptr);
  EXPECT_EQ(ctx.code, prop_code(KZM_PROP_NODE_OVER_65535));
  EXPECT_EQ(compact.prop->heap.node_bottom, bottom);

  property_node big = property_heap_alloc_node(&ctx, &extended.prop->heap);
  ASSERT_NE(big, nullptr);
  // 65536 no longer fits in 16 bits, yet the extended document still finds the number and the way
  // back to the anchor.
  EXPECT_EQ(number_of(extended, big), 65536u);
  EXPECT_EQ(node_anchor(extended.mode(), big), extended.anchor());
}

TEST(PropertyHeap, SizeFormulas) {
  EXPECT_EQ(property_size_compact(0, 0), 632u);
  EXPECT_EQ(property_size_compact(1, 0), 688u);
  // The sum is 750, which is cut to the multiple of 8 below it, 744. In the extended case after
  // it, 702 becomes 696.
  EXPECT_EQ(property_size_compact(2, 5), (104u + 8 + 638) & ~7u);
  EXPECT_EQ(property_size_extended(1, 0, 8), (56u + 8 + 638) & ~7u);
}

}  // namespace
