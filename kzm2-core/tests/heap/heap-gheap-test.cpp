// Heap interface: hook chains, the standard nodes, size-class heaps over
// caller memory and the global heap.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "heap/heap-fixture.h"
#include "kzm-boot.h"
#include "kzm-heap.h"
#include "kzm-thread.h"
#include "heap/heap.h"
#include "sysdep/sysdep.h"
#include "thread/thread-fixture.h"
#include "heap/heap-boot.h"

namespace {

// Tests the heap from its hook chain up to the global heap. Size-class heaps are built over caller
// memory, first without a thread system and then with one, where blocks freed by a thread wait in
// its bins; the global heap is booted over an arena and reached without a heap pointer. The tests
// watch addresses, granted sizes, error codes, statistics and log lines. One random workload is
// shared by the plain and the threaded heaps. Caches have to be flushed before the largest free
// run can be compared with that of an empty heap.
long ResidentKiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// ---- hook chains ----

struct named_node {
  // The hook has to stay the first member: record_and_pass turns a hook pointer straight into a
  // pointer to the whole node.
  kzm_heap_hook hook;
  const char *name;
};

// Notes its own name and then hands the request on; without the pass call the nodes behind it
// would never run.
void record_and_pass(kzm_heap_hook *node, void *request) {
  static_cast<std::vector<std::string> *>(request)->push_back(
      reinterpret_cast<named_node *>(node)->name);
  kzm_heap_hook_pass(node, request);
}

// Does not pass the request on, and so ends the walk.
void end_of_chain(kzm_heap_hook *, void *request) {
  static_cast<std::vector<std::string> *>(request)->push_back("sentinel");
}

TEST(HeapHookChain, RunsByDescendingPriorityNewestFirstAndSkipsDisabled) {
  // The sentinel starts out linked to itself. It is both the place where nodes are linked in and
  // the one a walk starts from, and its own function runs last.
  kzm_heap_hook sentinel{&sentinel, end_of_chain, nullptr, 0, 1};
  named_node nodes[] = {{{nullptr, record_and_pass, nullptr, 100, 1}, "100"},
                        {{nullptr, record_and_pass, nullptr, 300, 1}, "300-old"},
                        {{nullptr, record_and_pass, nullptr, 200, 1}, "200"},
                        {{nullptr, record_and_pass, nullptr, 300, 1}, "300-new"},
                        {{nullptr, record_and_pass, nullptr, 150, 0}, "150-off"}};
  for (named_node &n : nodes) kzm_heap_hook_link(&sentinel, &n.hook);
  std::vector<std::string> order;
  kzm_heap_hook_pass(&sentinel, &order);
  EXPECT_EQ(order, (std::vector<std::string>{"300-new", "300-old", "200", "100", "sentinel"}));
  // A disabled node keeps its place in the chain, so switching it on needs no second linking: 150
  // runs between 200 and 100.
  nodes[4].hook.enabled = 1;
  order.clear();
  kzm_heap_hook_pass(&sentinel, &order);
  EXPECT_EQ(order,
            (std::vector<std::string>{"300-new", "300-old", "200", "150-off", "100", "sentinel"}));
}

// ---- size-class heaps over caller memory ----

kzm_heap_stat stat_of(kzm_gheap *heap) {
  kzm_heap_stat stat;
  // The record is filled with a pattern first, so a field that the call leaves unwritten does not
  // pass for a zero.
  std::memset(&stat, 0x5a, sizeof stat);
  EXPECT_EQ(kzm_gheap_ctl(heap, KZM_HEAP_CTL_GET_STAT, &stat), 0);
  return stat;
}

// Bounded random work against a shadow model: every live block keeps its
// own byte pattern and none overlaps another; once all is freed and
// flushed the heap is as empty as it began.
void random_work_matches_a_shadow_model(kzm_gheap *heap, const HeapArena &arena) {
  kzm_heap_stat empty = stat_of(heap);
  struct Live {
    unsigned char *p;
    uint32_t size;
    unsigned char fill;
  };
  std::vector<Live> live;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  auto check = [](const Live &b) {
    for (uint32_t i = 0; i < b.size; ++i)
      if (b.p[i] != b.fill) return false;
    return true;
  };
  for (int step = 0; step < 6000; ++step) {
    uint32_t pick = next() % 100;
    // One request in four may reach 19999 bytes and so need whole pages; the others stay under 300
    // bytes and use the small classes.
    uint32_t size = next() % 4 == 0 ? next() % 20000 : next() % 300;
    uint32_t align = next() % 4 == 0 ? 16 : 0;
    if (pick < 45 || live.empty()) {
      auto *p = static_cast<unsigned char *>(kzm_gheap_alloc(heap, nullptr, size, align));
      if (!p) continue;
      ASSERT_TRUE(arena.contains(p));
      // The granted size may exceed the request but never fall short of it, and a request for zero
      // bytes still owns at least one.
      ASSERT_GE((uint32_t)kzm_gheap_ctl(heap, KZM_HEAP_CTL_GET_SIZE, p), size ? size : 1);
      ASSERT_EQ((uintptr_t)p % (align ? align : 1), 0u);
      Live b{p, size, (unsigned char)(step | 1)};
      std::memset(p, b.fill, size);
      live.push_back(b);
    } else if (pick < 80) {
      size_t i = next() % live.size();
      ASSERT_TRUE(check(live[i])) << step;
      ASSERT_EQ(kzm_gheap_free(heap, live[i].p), 0);
      live[i] = live.back();
      live.pop_back();
    } else {
      size_t i = next() % live.size();
      ASSERT_TRUE(check(live[i])) << step;
      // The new alignment is drawn independently of the old one, so a block may have to move even
      // when its size would fit.
      auto *p = static_cast<unsigned char *>(kzm_gheap_alloc(heap, live[i].p, size, align));
      // A failed reallocation leaves the old block valid, and its entry is kept for later checks.
      if (!p) continue;
      uint32_t keep = size < live[i].size ? size : live[i].size;
      for (uint32_t k = 0; k < keep; ++k) ASSERT_EQ(p[k], live[i].fill) << step;
      live[i] = {p, size, (unsigned char)(step | 1)};
      std::memset(p, live[i].fill, size);
    }
  }
  for (const Live &b : live) {
    ASSERT_TRUE(check(b));
    ASSERT_EQ(kzm_gheap_free(heap, b.p), 0);
  }
  // Freed blocks may still sit in caches, where they keep their pages from merging. Without the
  // flush the largest free run could be smaller than at the start.
  EXPECT_EQ(kzm_gheap_ctl(heap, KZM_HEAP_CTL_FLUSH), 0);
  kzm_heap_stat end = stat_of(heap);
  EXPECT_EQ(end.free, empty.free);
  EXPECT_EQ(end.largest_free, empty.largest_free);
}

class GheapTest : public ::testing::Test {
 protected:
  // A step of its own instead of SetUp, because each test chooses its configuration and area size
  // first.
  void Create(const kzm_heap_config &config, size_t size = 1 << 20) {
    arena_ = std::make_unique<HeapArena>(size);
    heap_ = kzm_gheap_create(&config, arena_->data(), arena_->size());
    ASSERT_NE(heap_, nullptr);
  }
  void TearDown() override {
    // The heap lives inside the arena, so it is destroyed here, before the fixture's members go.
    if (heap_) kzm_gheap_destroy(heap_);
  }
  uint32_t SizeOf(void *block) {
    return (uint32_t)kzm_gheap_ctl(heap_, KZM_HEAP_CTL_GET_SIZE, block);
  }
  kzm_heap_stat Stat() { return stat_of(heap_); }

  std::unique_ptr<HeapArena> arena_;
  kzm_gheap *heap_ = nullptr;
};

TEST_F(GheapTest, GrantsSizeClassesAndAlignments) {
  Create(heap_settings());
  // Small sizes round up to the unit of their class: 5 gives 8, 121 gives 128, and 100 aligned to
  // 16 gives 112. Above 3968 whole pages are granted, so 10000 takes three, 12288 bytes. An
  // alignment of 256 costs 300 bytes a full page.
  struct Case {
    uint32_t size, align, granted;
  } cases[] = {
      {0, 0, 4},       {4, 0, 4},        {5, 0, 8},         {120, 0, 120},  {121, 0, 128},
      {3968, 0, 3968}, {3969, 0, 4096},  {10000, 0, 12288}, {100, 16, 112}, {1, 16, 16},
      {17, 16, 32},    {3968, 16, 3968}, {4000, 16, 4096},  {24, 8, 24},    {300, 256, 4096},
  };
  for (const Case &c : cases) {
    void *p = kzm_gheap_alloc(heap_, nullptr, c.size, c.align);
    ASSERT_NE(p, nullptr) << c.size;
    EXPECT_TRUE(arena_->contains(p));
    EXPECT_EQ(SizeOf(p), c.granted) << c.size << "/" << c.align;
    EXPECT_EQ((uintptr_t)p % (c.align ? c.align : 1), 0u) << c.size << "/" << c.align;
    // Writes the whole granted size, not just the requested one, while the blocks taken before it
    // stay in use.
    std::memset(p, 0xee, c.granted);
  }
  // Rounding this size up to a page would wrap around in 32 bits; it has to fail and not turn into
  // a tiny block.
  EXPECT_EQ(kzm_gheap_alloc(heap_, nullptr, 0xffffffff, 0), nullptr);
  EXPECT_EQ(kzm_gheap_alloc(heap_, nullptr, 10, 8192), nullptr) << "pages promise only 4096";
}

TEST_F(GheapTest, FreshBlocksAreZeroedAndReallocationKeepsContents) {
  kzm_heap_config config = heap_settings();
  config.alloc_clean = 1;
  Create(config);
  for (int round = 0; round < 2; ++round) {
    auto *p = static_cast<unsigned char *>(kzm_gheap_alloc(heap_, nullptr, 100, 0));
    ASSERT_NE(p, nullptr);
    // 100 bytes are granted as 104, and the zero-fill covers the added four as well. The second
    // round matters most, since the first one left 0xab behind.
    for (int i = 0; i < 104; ++i) ASSERT_EQ(p[i], 0) << i;
    std::memset(p, 0xab, 104);
    EXPECT_EQ(kzm_gheap_free(heap_, p), 0);
    // Asking to stop the zero-filling is ignored.
    EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_ALLOC_CLEAN, 0), 0);
  }
  auto *p = static_cast<unsigned char *>(kzm_gheap_alloc(heap_, nullptr, 60, 0));
  for (int i = 0; i < 60; ++i) p[i] = (unsigned char)i;
  // 60 and 61 both round up to 64, so nothing has to move.
  EXPECT_EQ(kzm_gheap_alloc(heap_, p, 61, 0), p) << "same rounded size keeps the block";
  auto *q = static_cast<unsigned char *>(kzm_gheap_alloc(heap_, p, 5000, 0));
  ASSERT_NE(q, nullptr);
  EXPECT_NE(q, p);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(q[i], i);
  // Shrinks from pages back to a small class, which takes a move; just the first ten bytes have to
  // survive.
  auto *r = static_cast<unsigned char *>(kzm_gheap_alloc(heap_, q, 10, 16));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ((uintptr_t)r % 16, 0u);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(r[i], i);
  EXPECT_EQ(kzm_gheap_free(heap_, q), heap_error(KZM_HEAP_UNALLOCATE)) << "moved away";
}

// Small blocks are cleared in overlapping stores: each size clears its whole
// granted size and nothing of the block that follows it.
TEST_F(GheapTest, ZeroFillCoversTheGrantedSizeAndNoMore) {
  kzm_heap_config config = heap_settings();
  config.alloc_clean = 1;
  Create(config);
  struct Form {
    uint32_t size, align;
  } forms[] = {{1, 0},  {3, 1},  {7, 1},  {8, 0},  {13, 1},  {16, 0},  {20, 4},
               {24, 0}, {40, 0}, {44, 4}, {60, 4}, {64, 0},  {72, 0},  {88, 0},
               {100, 0}, {120, 0}, {128, 0}, {200, 0}};
  for (const Form &f : forms) {
    auto *a = static_cast<unsigned char *>(kzm_gheap_alloc(heap_, nullptr, f.size, f.align));
    auto *b = static_cast<unsigned char *>(kzm_gheap_alloc(heap_, nullptr, f.size, f.align));
    ASSERT_TRUE(a && b) << f.size;
    uint32_t granted = SizeOf(a);
    // The check on b means something only if it starts right where a ends, so this is asserted
    // before anything is written.
    ASSERT_EQ(b, a + granted) << f.size << "/" << f.align << ": the next block follows";
    std::memset(a, 0xab, granted);
    std::memset(b, 0xcd, granted);
    EXPECT_EQ(kzm_gheap_free(heap_, a), 0);
    // Getting the same address again is required: only then do the bytes just filled with 0xab
    // show what the zero-fill clears.
    ASSERT_EQ(kzm_gheap_alloc(heap_, nullptr, f.size, f.align), a) << f.size;
    for (uint32_t i = 0; i < granted; ++i) ASSERT_EQ(a[i], 0) << f.size << " byte " << i;
    // A store that ran past the granted size would have cleared the first bytes of b.
    for (uint32_t i = 0; i < granted; ++i) ASSERT_EQ(b[i], 0xcd) << f.size << " byte " << i;
    EXPECT_EQ(kzm_gheap_free(heap_, a), 0);
    EXPECT_EQ(kzm_gheap_free(heap_, b), 0);
  }
}

TEST_F(GheapTest, AlignedReallocationMovesAnUnalignedBlock) {
  Create(heap_settings());
  // Eight bytes in front push the next block off a 16-byte boundary, which the assertion below
  // confirms.
  void *spacer = kzm_gheap_alloc(heap_, nullptr, 8, 0);
  auto *p = static_cast<char *>(kzm_gheap_alloc(heap_, nullptr, 16, 0));
  ASSERT_NE(spacer, nullptr);
  ASSERT_EQ((uintptr_t)p % 16, 8u) << "layout assumption: second 8-byte unit pair";
  std::memcpy(p, "0123456789abcde", 16);
  // The size is unchanged, so the alignment alone forces the move. All 16 bytes count, as the last
  // one is the zero that ends the string.
  auto *q = static_cast<char *>(kzm_gheap_alloc(heap_, p, 16, 16));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ((uintptr_t)q % 16, 0u);
  EXPECT_STREQ(q, "0123456789abcde");
}

TEST_F(GheapTest, FreeRefusesWhatIsNotABlock) {
  Create(heap_settings());
  auto *small = static_cast<char *>(kzm_gheap_alloc(heap_, nullptr, 40, 0));
  auto *page = static_cast<char *>(kzm_gheap_alloc(heap_, nullptr, 3 * 4096, 0));
  char outside[16];
  EXPECT_EQ(kzm_gheap_free(heap_, nullptr), 0);
  EXPECT_EQ(kzm_gheap_free(heap_, outside), heap_error(KZM_HEAP_INVALID));
  // Offset 8 is a proper unit boundary within the 40 bytes, so it is refused as not allocated;
  // offset 3 is no boundary and is refused as unaligned. The page block shows the same pair with
  // 4096 and 16.
  EXPECT_EQ(kzm_gheap_free(heap_, small + 8), heap_error(KZM_HEAP_UNALLOCATE)) << "inside";
  EXPECT_EQ(kzm_gheap_free(heap_, small + 3), heap_error(KZM_HEAP_UNALIGNED));
  EXPECT_EQ(kzm_gheap_free(heap_, page + 16), heap_error(KZM_HEAP_UNALIGNED));
  EXPECT_EQ(kzm_gheap_free(heap_, page + 4096), heap_error(KZM_HEAP_UNALLOCATE));
  // The size query answers 0 for an address that is not the start of a block, so it can be asked
  // about any pointer.
  EXPECT_EQ(SizeOf(small + 8), 0u);
  EXPECT_EQ(SizeOf(outside), 0u);
  EXPECT_EQ(kzm_gheap_free(heap_, small), 0);
  EXPECT_EQ(kzm_gheap_free(heap_, small), heap_error(KZM_HEAP_UNALLOCATE)) << "double free";
  EXPECT_EQ(kzm_gheap_free(heap_, page), 0);
  EXPECT_EQ(kzm_gheap_free(heap_, page), heap_error(KZM_HEAP_UNALLOCATE)) << "double free";
  // Reallocating an unknown pointer fails; it is not treated as a fresh request.
  EXPECT_EQ(kzm_gheap_alloc(heap_, outside, 10, 0), nullptr) << "foreign reallocation";
}

TEST(GheapCreate, RefusesAreasTooSmall) {
  HeapArena arena(64 << 10);
  kzm_heap_config config = heap_settings();
  EXPECT_EQ(kzm_gheap_create(&config, arena.data(), 64), nullptr);
  // A single page is still too little: the heap's own data has to fit in the area as well.
  EXPECT_EQ(kzm_gheap_create(&config, arena.data(), 4096), nullptr);
  EXPECT_EQ(kzm_gheap_create(&config, nullptr, arena.size()), nullptr);
  EXPECT_NE(kzm_gheap_create(&config, arena.data(), arena.size()), nullptr);
}

// Garbage in every third page at a place of its own and in the last byte
// of the last page: the whole-page blocks of the manager made over it read
// zero past what a free run keeps at its start (its links and its count).
TEST(MemoryManagerCreate, ClearsEveryPageThatHoldsSomething) {
  constexpr size_t kPages = 16, kRunHeader = 2 * sizeof(void *) + sizeof(uint32_t);
  HeapArena arena((kPages + 1) * MM_PAGE_SIZE);
  // The arena's memory comes with undefined contents; zeroing it makes the bytes planted below the
  // only ones that are not zero.
  std::memset(arena.data(), 0, arena.size());
  // The places differ from page to page, so a check of one fixed offset would miss some. With
  // 8-byte pointers the header is 20 bytes, and page 15 gets its byte at 20 + 15 * 251 = 3785.
  for (size_t page = 0; page < kPages; page += 3)
    arena.data()[(page + 1) * MM_PAGE_SIZE + kRunHeader + page * 251] = 0x5a;
  arena.data()[arena.size() - 1] = 0x5a;
  mm_manager *mm = memory_manager_create(arena.data(), arena.size());
  ASSERT_NE(mm, nullptr);
  mm_cache cache;
  memory_manager_cache_init(&cache);
  const mm_caller caller = {0, &cache, 0};
  int blocks = 0;
  for (;;) {
    // The size goes in as the request and is read again afterwards as the length to check.
    uint32_t size = MM_PAGE_SIZE;
    const char *block = static_cast<const char *>(memory_manager_alloc(mm, &caller, &size));
    if (!block) break;
    ++blocks;
    for (uint32_t at = kRunHeader; at < size; ++at) ASSERT_EQ(block[at], 0) << "block " << blocks << " byte " << at;
  }
  // The clearing loop proves little if few blocks come out, so at least 14 of the 17 pages must
  // have been handed out.
  EXPECT_GE(blocks, static_cast<int>(kPages) - 2);
}

// A manager over a fresh mapping leaves its pages to the kernel's zero
// page until they are handed out: the heap is not resident at its making.
TEST(MemoryManagerCreate, LeavesTheUntouchedPagesOfAFreshMappingUnbacked) {
  constexpr size_t kSize = 64u << 20;
  void *area = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(area, MAP_FAILED);
  // Taken after the mapping, so the difference covers just the making of the manager.
  const long before = ResidentKiB();
  ASSERT_NE(memory_manager_create(area, kSize), nullptr);
  // The limit is 8192 KiB, an eighth of the 64 MiB mapped. Writing to every page would go far
  // beyond it.
  EXPECT_LT(ResidentKiB() - before, 8 << 10) << "KiB made resident by the manager's making";
  munmap(area, kSize);
}

struct fallback_counter {
  std::atomic<int> allocs{0};
  std::atomic<int> frees{0};
  void *last_freed = nullptr;
  alignas(16) char block[64];
};

void *counting_alloc(void *user, uint32_t size) {
  auto *c = static_cast<fallback_counter *>(user);
  // Refused requests are counted too, so the number tells how often the heap turned to the
  // fallback.
  c->allocs++;
  // Each request of up to 64 bytes gets the same block, which lets tests recognise it by its
  // address.
  return size <= sizeof c->block ? c->block : nullptr;
}

void counting_free(void *user, void *block) {
  auto *c = static_cast<fallback_counter *>(user);
  c->frees++;
  c->last_freed = block;
}

TEST_F(GheapTest, FallbackServesExhaustionAndTakesForeignBlocks) {
  fallback_counter counter;
  kzm_heap_fallback fallback = {counting_alloc, counting_free, &counter};
  kzm_heap_config config = heap_settings();
  config.alloc_clean = 1;
  config.fallback = &fallback;
  Create(config, 64 << 10);
  std::vector<void *> blocks;
  // A page is too large for the fallback's block, so the loop ends with null at the first request
  // the heap cannot serve. That is the one fallback call counted below.
  while (void *p = kzm_gheap_alloc(heap_, nullptr, 4096, 0)) {
    if (p == counter.block) break;
    blocks.push_back(p);
  }
  EXPECT_GT(blocks.size(), 0u);
  EXPECT_EQ(counter.allocs, 1);
  // Dirtied beforehand, so that the zero at byte 39, the last of the 40 requested, must come from
  // the heap's zero-fill.
  std::memset(counter.block, 0x77, sizeof counter.block);
  EXPECT_EQ(kzm_gheap_alloc(heap_, nullptr, 40, 0), counter.block) << "small classes are full too";
  EXPECT_EQ(counter.block[39], 0) << "fallback block zero-filled for its size";
  // The heap still reports the block as not its own, although it has passed it to the fallback's
  // free function.
  EXPECT_EQ(kzm_gheap_free(heap_, counter.block), heap_error(KZM_HEAP_INVALID));
  EXPECT_EQ(counter.frees, 1);
  EXPECT_EQ(counter.last_freed, counter.block);
  for (void *p : blocks) EXPECT_EQ(kzm_gheap_free(heap_, p), 0);
  EXPECT_NE(kzm_gheap_alloc(heap_, nullptr, 4096, 0), nullptr);
}

TEST_F(GheapTest, StatisticsCountAndTrackTheLowestLargest) {
  Create(heap_settings());
  kzm_heap_stat before = Stat();
  EXPECT_GT(before.total, 0u);
  EXPECT_EQ(before.total % 4096, 0u);
  EXPECT_EQ(before.free, before.total);
  EXPECT_EQ(before.largest_free, before.total);
  EXPECT_EQ(before.min_largest, before.largest_free);
  EXPECT_EQ(before.nr_alloc, 0u);

  void *big = kzm_gheap_alloc(heap_, nullptr, 5 * 4096, 0);
  void *small = kzm_gheap_alloc(heap_, nullptr, 10, 0);
  // Counts as an allocation and a free at once: with the two calls before it that makes three
  // allocations and one free.
  small = kzm_gheap_alloc(heap_, small, 300, 0);
  kzm_heap_stat during = Stat();
  EXPECT_EQ(during.nr_alloc, 3u);
  EXPECT_EQ(during.nr_free, 1u) << "a reallocation frees too";
  EXPECT_EQ(during.max_request, 5u * 4096);
  // The reallocated 300 bytes take three units of 128, which is 384, and the old small block is
  // free again.
  EXPECT_EQ(during.free, before.free - 5 * 4096 - 384) << "pages and the 128-byte units in use";
  EXPECT_LT(during.largest_free, before.largest_free);
  EXPECT_EQ(during.min_largest, during.largest_free);

  EXPECT_EQ(kzm_gheap_free(heap_, big), 0);
  EXPECT_EQ(kzm_gheap_free(heap_, big), heap_error(KZM_HEAP_UNALLOCATE));
  kzm_heap_stat after = Stat();
  EXPECT_EQ(after.nr_free, 2u) << "refused frees are not counted";
  EXPECT_GT(after.largest_free, during.largest_free);
  // The lowest value is kept although more is free now; only a reset brings it up to the current
  // largest run.
  EXPECT_EQ(after.min_largest, during.largest_free) << "lowest since the last reset";

  EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_RESET_STAT), 0);
  kzm_heap_stat reset = Stat();
  // The counters restart at zero even though the small block is still in use.
  EXPECT_EQ(reset.nr_alloc, 0u);
  EXPECT_EQ(reset.max_request, 0u);
  EXPECT_EQ(reset.min_largest, reset.largest_free);

  EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_STOP_STAT), 0);
  kzm_gheap_alloc(heap_, nullptr, 10, 0);
  // With the statistics stopped, the amounts of memory are still reported, but the counters and
  // the lowest largest run read as zero.
  kzm_heap_stat stopped = Stat();
  EXPECT_EQ(stopped.total, before.total);
  EXPECT_GT(stopped.free, 0u);
  EXPECT_GT(stopped.largest_free, 0u);
  EXPECT_EQ(stopped.min_largest, 0u);
  EXPECT_EQ(stopped.nr_alloc, 0u);
  EXPECT_EQ(stopped.nr_free, 0u);
  EXPECT_EQ(stopped.max_request, 0u);
}

TEST_F(GheapTest, UnknownCommandsPassAndReturnZero) {
  Create(heap_settings());
  EXPECT_EQ(kzm_gheap_ctl(heap_, 77), 0);
  // A null record is accepted and leaves nothing written.
  EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_GET_STAT, nullptr), 0);
}

TEST_F(GheapTest, FlushGivesEmptyGroupsBackAndPagesCoalesce) {
  Create(heap_settings());
  kzm_heap_stat empty = Stat();
  std::vector<void *> blocks;
  for (uint32_t i = 0; i < 600; ++i)
    blocks.push_back(kzm_gheap_alloc(heap_, nullptr, 1 + (i * 37) % 2000, (i % 3) ? 0 : 16));
  // Freeing every other block first leaves gaps all over; the second pass has to close them for
  // the groups to become empty.
  for (size_t i = 0; i < blocks.size(); i += 2) EXPECT_EQ(kzm_gheap_free(heap_, blocks[i]), 0);
  for (size_t i = 1; i < blocks.size(); i += 2) EXPECT_EQ(kzm_gheap_free(heap_, blocks[i]), 0);
  EXPECT_LT(Stat().largest_free, empty.largest_free) << "empty groups stay in the cache";
  EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_FLUSH), 0);
  kzm_heap_stat flushed = Stat();
  EXPECT_EQ(flushed.free, empty.free);
  EXPECT_EQ(flushed.largest_free, empty.total) << "every page merged back into one run";
}

TEST_F(GheapTest, DumpWritesPagesGroupsAndTotals) {
  Create(heap_settings());
  // Opened after the heap is made, so only lines from here on are recorded.
  HeapLog log;
  void *pages = kzm_gheap_alloc(heap_, nullptr, 2 * 4096, 0);
  void *unit128 = kzm_gheap_alloc(heap_, nullptr, 200, 0);
  void *unit8 = kzm_gheap_alloc(heap_, nullptr, 8, 0);
  void *unit4 = kzm_gheap_alloc(heap_, nullptr, 4, 0);
  ASSERT_TRUE(pages && unit128 && unit8 && unit4);
  EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_DUMP), 0);
  EXPECT_TRUE(log.has(std::string(77, '=')));
  EXPECT_TRUE(log.has("[USED] 00002000 /       8192"));
  EXPECT_TRUE(log.has("[FREE] "));
  // The row has 31 places, one for each 128-byte unit. The 200-byte block takes units 0 and 1; the
  // group of 8-byte units begins at unit 2 and the group of 4-byte units at unit 5, which are the
  // numbers behind the @ in the next two lines.
  EXPECT_TRUE(log.has("[ 128][   0] []<=><>------------------------"));
  EXPECT_TRUE(log.has(" +-[ 8]@[ 2] O------------------------------"));
  EXPECT_TRUE(log.has(" +-[ 4]@[ 5] O------------------------------"));
  EXPECT_TRUE(log.has("total bytes : "));
  EXPECT_TRUE(log.has("meta bytes  : "));
}

TEST_F(GheapTest, TraceAndDebugNodesLogAndCanBeSwitched) {
  kzm_heap_config config = heap_settings();
  config.verbose = 1;
  config.debug = 1;
  Create(config);
  HeapLog log;
  void *p = kzm_gheap_alloc_debug(heap_, nullptr, 10, 0, "here.cpp", 12, "why");
  // Two nodes report the same call: this line is the trace, and the next one adds the file, line
  // and note given by the caller.
  EXPECT_TRUE(log.has("alloc(10)=("));
  EXPECT_TRUE(log.has(": malloc(10): here.cpp:12: why"));
  void *q = kzm_gheap_alloc(heap_, p, 20, 0);
  // 20 bytes are granted as 24, and the trace prints the granted size.
  EXPECT_TRUE(log.has(",24)"));
  EXPECT_EQ(log.count("realloc("), 1u) << "the plain call has no debug line";
  EXPECT_EQ(kzm_gheap_free_debug(heap_, q, "there.cpp", 7, "done"), 0);
  EXPECT_TRUE(log.has(": free: there.cpp:7: done"));
  // The trace of a free ends with its result in hexadecimal, zero for success.
  EXPECT_TRUE(log.has("=00000000"));
  log.clear();
  EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_VERBOSE, 0), 0);
  EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_DEBUG, 0), 0);
  // Uses the debug calls on purpose: even with a place and a note supplied, nothing may be written
  // once both nodes are off.
  kzm_gheap_free_debug(heap_, kzm_gheap_alloc_debug(heap_, nullptr, 10, 0, "a", 1, "b"), "a", 2,
                       "b");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GheapTest, ClearOnFreeWipesTheWholeBlock) {
  kzm_heap_config config = heap_settings();
  config.free_clean = 1;
  Create(config);
  auto *p = static_cast<unsigned char *>(kzm_gheap_alloc(heap_, nullptr, 100, 0));
  std::memset(p, 0xcd, 104);
  EXPECT_EQ(kzm_gheap_free(heap_, p), 0);
  // The whole granted 104 bytes are cleared, not just the 100 requested. The memory belongs to the
  // test's arena, so it can still be read after the free.
  for (int i = 0; i < 104; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_FREE_CLEAN, 0), 0);
  p = static_cast<unsigned char *>(kzm_gheap_alloc(heap_, nullptr, 100, 0));
  std::memset(p, 0xcd, 104);
  EXPECT_EQ(kzm_gheap_free(heap_, p), 0);
  // With the clearing switched off the old contents stay, which also shows that the zeros above
  // came from that node.
  EXPECT_EQ(p[50], 0xcd);
}

TEST_F(GheapTest, ExclusiveModeSerialisesWithNestedLocking) {
  kzm_heap_config config = heap_settings();
  config.force_exclusive = 1;
  config.free_clean = 1;
  Create(config);
  // The clear-on-free node asks its heap for the size under the held lock.
  void *p = kzm_gheap_alloc(heap_, nullptr, 64, 0);
  // If the lock could not be taken again by the thread that holds it, this call would never
  // return.
  EXPECT_EQ(kzm_gheap_free(heap_, p), 0);
}

// The fallback runs inside the base step: another thread finds the heap's
// mutex taken there, in an allocation and in a free alike.
struct lock_probe {
  kzm_gheap *heap = nullptr;
  int held = 0;
  alignas(16) char block[64];
};

void probe_lock(lock_probe *probe) {
  // The attempt is made from another thread because the holder of a recursive mutex could lock it
  // again and would learn nothing. The join comes at once, so the counter is never touched by two
  // threads together.
  std::thread([probe] {
    pthread_mutex_t *mutex = &probe->heap->lock.mutex;
    if (pthread_mutex_trylock(mutex) == 0) pthread_mutex_unlock(mutex);
    else probe->held++;
  }).join();
}

// Ignores the size and always returns its block, so even an impossible request succeeds through
// it.
void *probing_alloc(void *user, uint32_t) {
  auto *probe = static_cast<lock_probe *>(user);
  probe_lock(probe);
  return probe->block;
}

void probing_free(void *user, void *) { probe_lock(static_cast<lock_probe *>(user)); }

TEST_F(GheapTest, ExclusiveModeHoldsTheMutexAroundTheBase) {
  lock_probe probe;
  kzm_heap_fallback fallback = {probing_alloc, probing_free, &probe};
  kzm_heap_config config = heap_settings();
  config.force_exclusive = 1;
  config.fallback = &fallback;
  Create(config);
  // The heap pointer exists only after the creation, and it must be set before a request can reach
  // the fallback, which reads the mutex through it.
  probe.heap = heap_;
  // Rounded up to a page, 0xfffff001 becomes 0x100000000, which no longer fits in 32 bits, so the
  // request has to end at the fallback.
  EXPECT_EQ(kzm_gheap_alloc(heap_, nullptr, 0xfffff001, 0), probe.block) << "beyond any page run";
  EXPECT_EQ(kzm_gheap_free(heap_, probe.block), heap_error(KZM_HEAP_INVALID));
  // One for the allocation and one for the free.
  EXPECT_EQ(probe.held, 2);
}

// Without a thread layer every caller shares slot 0, whose bins stay unused.
TEST_F(GheapTest, RandomWorkMatchesAShadowModel) {
  // 4 MiB leave room for the random blocks of up to 19999 bytes.
  Create(heap_settings(), 4 << 20);
  random_work_matches_a_shadow_model(heap_, *arena_);
}

// ---- threads and heap slots ----

class GheapThreadTest : public ThreadBootTest {
 protected:
  void SetUp() override {
    ThreadBootTest::SetUp();
    // The thread system has to be up before a heap is used, so that the test's own thread has a
    // slot.
    Boot();
    config_ = heap_settings();
    // As the boot does: a cache for every slot the thread layer hands out.
    config_.nr_slot_base = ThreadBootTest::config_.nr_thread;
  }
  // Kept apart from SetUp so that a test can still change the configuration.
  void MakeHeap() {
    heap_ = kzm_gheap_create(&config_, arena_.data(), arena_.size());
    ASSERT_NE(heap_, nullptr);
  }
  void TearDown() override {
    // Undoes the setup in reverse: the heap goes first, while the thread system is still running.
    if (heap_) kzm_gheap_destroy(heap_);
    ThreadBootTest::TearDown();
  }
  HeapArena arena_{4 << 20};
  // Hides the base fixture's member of the same name, which is why the setup names the base class
  // to read the thread count.
  kzm_heap_config config_;
  kzm_gheap *heap_ = nullptr;
};

// A registered thread keeps the blocks it frees in its bins.
TEST_F(GheapThreadTest, RandomWorkThroughTheBinsMatchesAShadowModel) {
  MakeHeap();
  random_work_matches_a_shadow_model(heap_, arena_);
}

// A binned block is free to every question and the next request of its
// form gets it back; the bins give their blocks back to a flush.
TEST_F(GheapThreadTest, BinnedBlocksCountAsFreeAndComeBackFirst) {
  MakeHeap();
  kzm_heap_stat empty = stat_of(heap_);
  struct Form {
    uint32_t size, align;
  } forms[] = {{8, 0}, {24, 0}, {120, 0}, {300, 0}, {1024, 0}, {3968, 0}, {24, 8}};
  std::vector<void *> blocks;
  for (const Form &f : forms) blocks.push_back(kzm_gheap_alloc(heap_, nullptr, f.size, f.align));
  for (void *p : blocks) ASSERT_NE(p, nullptr);
  // A page block's free makes the statistics walk the pages afresh.
  void *pages = kzm_gheap_alloc(heap_, nullptr, 2 * 4096, 0);
  for (void *p : blocks) EXPECT_EQ(kzm_gheap_free(heap_, p), 0);
  EXPECT_EQ(kzm_gheap_free(heap_, pages), 0);
  EXPECT_EQ(stat_of(heap_).free, empty.free) << "binned units are free units";
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_GET_SIZE, blocks[i]), 0) << forms[i].size;
    // A block waiting in a bin is recognised as free, so freeing it twice is refused.
    EXPECT_EQ(kzm_gheap_free(heap_, blocks[i]), heap_error(KZM_HEAP_UNALLOCATE)) << forms[i].size;
  }
  // Asks in the reverse of the order of freeing. The two 24-byte forms get their own blocks back
  // even if they share a list that returns the last block first.
  for (size_t i = blocks.size(); i-- > 0;)
    EXPECT_EQ(kzm_gheap_alloc(heap_, nullptr, forms[i].size, forms[i].align), blocks[i])
        << forms[i].size;
  for (void *p : blocks) EXPECT_EQ(kzm_gheap_free(heap_, p), 0);
  EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_FLUSH), 0);
  // The blocks were freed into the bins once more, so this holds only if the flush emptied them
  // and closed their groups.
  EXPECT_EQ(stat_of(heap_).largest_free, empty.largest_free) << "every page merged back";
}

// A bin links its blocks through their first bytes: none is binned while
// frees must leave blocks cleared.
TEST_F(GheapThreadTest, ClearOnFreeKeepsEveryFreedBlockCleared) {
  config_.free_clean = 1;
  MakeHeap();
  // Two blocks are needed: a link from the second freed block to the first would leave bytes that
  // are not zero.
  unsigned char *blocks[2];
  for (unsigned char *&p : blocks) {
    p = static_cast<unsigned char *>(kzm_gheap_alloc(heap_, nullptr, 100, 0));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xcd, 104);
  }
  for (unsigned char *p : blocks) EXPECT_EQ(kzm_gheap_free(heap_, p), 0);
  for (unsigned char *p : blocks)
    for (int i = 0; i < 104; ++i) ASSERT_EQ(p[i], 0) << i;
}

// When the pages run out, the blocks waiting in the bins are what a
// reclaim has to give back first.
TEST_F(GheapThreadTest, ExhaustionTakesBackTheBinnedBlocks) {
  MakeHeap();
  kzm_heap_stat empty = stat_of(heap_);
  std::vector<void *> blocks;  // 8 units of 128 bytes, three to a page group
  while (void *p = kzm_gheap_alloc(heap_, nullptr, 1024, 0)) blocks.push_back(p);
  ASSERT_GT(blocks.size(), 8u);
  for (void *p : blocks) EXPECT_EQ(kzm_gheap_free(heap_, p), 0);
  // Asks for everything at once without a flush before it. It can succeed only if the allocation
  // itself empties the bins and merges every page.
  EXPECT_NE(kzm_gheap_alloc(heap_, nullptr, empty.total, 0), nullptr) << "all pages in one block";
}

struct cross_free {
  kzm_gheap *heap;
  void *block;
  void *own;
  int32_t status;
};

intptr_t free_elsewhere(void *arg) {
  auto *w = static_cast<cross_free *>(arg);
  w->status = kzm_gheap_free(w->heap, w->block);
  // Allocates right after the free, at the moment when a unit put into the wrong cache would be
  // handed out again.
  w->own = kzm_gheap_alloc(w->heap, nullptr, 24, 0);
  return 0;
}

TEST_F(GheapThreadTest, UnitsFreedByAnotherThreadReturnToTheOwner) {
  MakeHeap();
  void *first = kzm_gheap_alloc(heap_, nullptr, 24, 0);
  void *second = kzm_gheap_alloc(heap_, nullptr, 24, 0);
  ASSERT_TRUE(first && second);
  // The status starts at 1, so a 0 afterwards must have been written by the thread.
  cross_free work{heap_, first, nullptr, 1};
  int32_t tid = kzm_thread_create(free_elsewhere, &work, 0x10000, 2);
  ASSERT_GT(tid, 0);
  // The results are read only after the join, so the structure needs no lock.
  ASSERT_EQ(kzm_thread_join(tid, nullptr), 0);
  EXPECT_EQ(work.status, 0);
  ASSERT_NE(work.own, nullptr);
  EXPECT_NE(work.own, first) << "the freed unit is not in the other thread's cache";
  // Masking off the low 12 bits compares the pages: the other thread works from a page of its own.
  EXPECT_NE((uintptr_t)work.own & ~uintptr_t{4095}, (uintptr_t)first & ~uintptr_t{4095});
  EXPECT_EQ(kzm_gheap_alloc(heap_, nullptr, 24, 0), first) << "the owner's group has it again";
}

TEST_F(GheapThreadTest, ThreadsWithoutASlotGetOnlyTheFallback) {
  fallback_counter counter;
  kzm_heap_fallback fallback = {counting_alloc, counting_free, &counter};
  void *mine = nullptr;
  {
    MakeHeap();
    mine = kzm_gheap_alloc(heap_, nullptr, 16, 0);
    // Starts as some address that is not null, so that null afterwards is the answer of the
    // allocation.
    void *got = &got;
    int32_t status = 0;
    // A plain std::thread is not made by the thread layer and so has no slot, unlike the threads
    // created through kzm_thread_create.
    std::thread([&] {
      got = kzm_gheap_alloc(heap_, nullptr, 16, 0);
      status = kzm_gheap_free(heap_, mine);
    }).join();
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(status, heap_error(KZM_HEAP_OTHER));
    EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_GET_SIZE, mine), 16)
        << "the refused free released nothing";
    // The second half builds another heap over the same arena, so the first must be gone by then.
    kzm_gheap_destroy(heap_);
  }
  config_.fallback = &fallback;
  MakeHeap();
  void *got = nullptr;
  int32_t status = 0;
  std::thread([&] {
    got = kzm_gheap_alloc(heap_, nullptr, 16, 0);
    // The free is refused before the fallback is asked, although the block came from there; its
    // free counter stays at zero.
    status = kzm_gheap_free(heap_, got);
  }).join();
  EXPECT_EQ(got, counter.block);
  EXPECT_EQ(status, heap_error(KZM_HEAP_OTHER));
  EXPECT_EQ(counter.frees, 0);
  kzm_heap_stat stat;
  kzm_gheap_ctl(heap_, KZM_HEAP_CTL_GET_STAT, &stat);
  EXPECT_EQ(stat.nr_alloc, 1u) << "a caller without a slot is counted too";
  EXPECT_EQ(stat.nr_free, 0u) << "its refused free is not";
}

struct worker {
  kzm_gheap *heap;
  uint32_t seed;
  std::atomic<int> *failures;
  uint32_t allocs;
  uint32_t frees;
};

intptr_t churn(void *arg) {
  auto *w = static_cast<worker *>(arg);
  std::vector<std::pair<unsigned char *, uint32_t>> live;
  uint32_t seed = w->seed;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  for (int step = 0; step < 3000; ++step) {
    // At most 64 blocks are live. Below that, two steps in three allocate on average.
    if (live.size() < 64 && next() % 3) {
      // One request in eight needs whole pages, from 4096 to 13095 bytes; the rest stay below 500.
      uint32_t size = next() % 8 == 0 ? 4096 + next() % 9000 : next() % 500;
      auto *p = static_cast<unsigned char *>(
          kzm_gheap_alloc(w->heap, nullptr, size, next() % 2 ? 16 : 0));
      if (!p) continue;
      ++w->allocs;
      // The fill is the low byte of the worker's seed and differs between workers. If two threads
      // ever shared memory, the check before a free would find a foreign byte.
      std::memset(p, (int)(w->seed & 0xff), size);
      live.emplace_back(p, size);
    } else if (!live.empty()) {
      size_t i = next() % live.size();
      for (uint32_t k = 0; k < live[i].second; ++k)
        if (live[i].first[k] != (unsigned char)(w->seed & 0xff)) ++*w->failures;
      if (kzm_gheap_free(w->heap, live[i].first) != 0) ++*w->failures;
      ++w->frees;
      live[i] = live.back();
      live.pop_back();
    }
  }
  for (auto &b : live) {
    if (kzm_gheap_free(w->heap, b.first) != 0) ++*w->failures;
    ++w->frees;
  }
  // Each worker empties its own caches before it ends.
  kzm_gheap_ctl(w->heap, KZM_HEAP_CTL_FLUSH);
  return 0;
}

TEST_F(GheapThreadTest, SeveralThreadsShareTheHeapThroughTheirCaches) {
  MakeHeap();
  kzm_heap_stat empty;
  kzm_gheap_ctl(heap_, KZM_HEAP_CTL_GET_STAT, &empty);
  std::atomic<int> failures{0};
  worker workers[4];
  int32_t tids[4];
  for (uint32_t i = 0; i < 4; ++i) {
    // The seeds end in the worker's index: worker 2 gets 0x3002 and so fills its blocks with 2.
    workers[i] = {heap_, 0x1000u * (i + 1) + i, &failures, 0, 0};
    tids[i] = kzm_thread_create(churn, &workers[i], 0x40000, 2);
    ASSERT_GT(tids[i], 0);
  }
  for (int32_t tid : tids) ASSERT_EQ(kzm_thread_join(tid, nullptr), 0);
  EXPECT_EQ(failures.load(), 0);
  kzm_heap_stat end;
  // All workers have joined, so nothing changes the counts while they are added up and compared.
  kzm_gheap_ctl(heap_, KZM_HEAP_CTL_GET_STAT, &end);
  EXPECT_EQ(end.free, empty.free);
  EXPECT_EQ(end.nr_alloc, end.nr_free);
  uint32_t allocs = 0, frees = 0;
  for (const worker &w : workers) {
    EXPECT_GT(w.allocs, 0u) << "every thread has a cache of its own";
    allocs += w.allocs;
    frees += w.frees;
  }
  EXPECT_EQ(end.nr_alloc, allocs) << "every thread's count, each once";
  EXPECT_EQ(end.nr_free, frees);

  EXPECT_EQ(kzm_gheap_ctl(heap_, KZM_HEAP_CTL_RESET_STAT), 0);
  void *p = kzm_gheap_alloc(heap_, nullptr, 40, 0);
  kzm_heap_stat reset;
  kzm_gheap_ctl(heap_, KZM_HEAP_CTL_GET_STAT, &reset);
  // The workers have ended by now, yet what they counted must be cleared as well, leaving only the
  // one allocation above.
  EXPECT_EQ(reset.nr_alloc, 1u) << "the threads' counts are gone with the reset";
  EXPECT_EQ(reset.nr_free, 0u);
  EXPECT_EQ(reset.max_request, 40u);
  EXPECT_EQ(kzm_gheap_free(heap_, p), 0);
}

// ---- the global heap ----

void to_stderr(const void *data, uint32_t size, void *) { std::fwrite(data, 1, size, stderr); }

class GlobalHeapTest : public ::testing::Test {
 protected:
  // Runs after every test, including those that shut down themselves or whose boot was refused, so
  // a shutdown without a heap has to do nothing.
  void TearDown() override { kzm_heap_shutdown(); }
  int32_t Boot(const kzm_heap_config &config) {
    return kzm_heap_boot(&config, arena_.data(), (uint32_t)arena_.size());
  }
  HeapArena arena_{1 << 20};
};

TEST_F(GlobalHeapTest, ServesZeroedBlocksFromTheBootBlock) {
  EXPECT_EQ(kzm_heap_alloc(nullptr, 16, 0), nullptr) << "no heap before the boot";
  EXPECT_EQ(kzm_heap_free(arena_.data()), heap_error(KZM_HEAP_INVALID));
  kzm_heap_config config = heap_settings();
  config.alloc_clean = 1;
  ASSERT_EQ(Boot(config), 0);
  auto *empty = static_cast<unsigned char *>(kzm_heap_alloc(nullptr, 0, 0));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(kzm_heap_ctl(KZM_HEAP_CTL_GET_SIZE, empty), 4);
  // The sizes reach from nothing over small classes to 70000 bytes, which is more than 17 pages.
  for (uint32_t size : {0u, 7u, 100u, 3000u, 70000u}) {
    for (uint32_t align : {0u, 16u}) {
      auto *p = static_cast<unsigned char *>(kzm_heap_alloc(nullptr, size, align));
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(arena_.contains(p));
      EXPECT_TRUE(arena_.contains(p + (size ? size - 1 : 0)));
      EXPECT_EQ((uintptr_t)p % (align ? align : 1), 0u);
      for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(p[i], 0);
      // Dirtied before the free, so a later round that gets the same memory must find it cleared
      // anew.
      std::memset(p, 0x11, size);
      EXPECT_EQ(kzm_heap_free(p), 0);
    }
  }
  EXPECT_EQ(kzm_heap_free(nullptr), 0);
  char foreign[8];
  EXPECT_EQ(kzm_heap_free(foreign), heap_error(KZM_HEAP_INVALID));
  kzm_heap_shutdown();
  EXPECT_EQ(kzm_heap_alloc(nullptr, 16, 0), nullptr) << "gone after the shutdown";
}

TEST_F(GlobalHeapTest, RefusesAnAreaThatCannotHoldTheHeap) {
  kzm_heap_config config = heap_settings();
  EXPECT_EQ(kzm_heap_boot(&config, arena_.data(), 256), heap_error(KZM_HEAP_TOO_FEW_BLOCK));
  EXPECT_EQ(kzm_heap_boot(&config, arena_.data(), 8192), heap_error(KZM_HEAP_TOO_FEW_BLOCK));
  // A refused boot leaves no global heap behind.
  EXPECT_EQ(kzm_heap_alloc(nullptr, 16, 0), nullptr);
  config.type = 0;
  // The conventional kind reports the same error for an area that is too small.
  EXPECT_EQ(kzm_heap_boot(&config, arena_.data(), 256), heap_error(KZM_HEAP_TOO_FEW_BLOCK));
}

TEST_F(GlobalHeapTest, ForcedExclusiveModeIsLogged) {
  // Has to exist before the boot, because the message is written during it.
  HeapLog log;
  kzm_heap_config config = heap_settings();
  config.force_exclusive = 1;
  ASSERT_EQ(Boot(config), 0);
  EXPECT_TRUE(log.has("kzm-gheap: /config/heap/force_exclusive is TRUE, force EXCLUSIVE mode"));
  void *p = kzm_heap_alloc(nullptr, 32, 0);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(kzm_heap_free(p), 0);
}

TEST_F(GlobalHeapTest, OneProcessorForcesExclusiveMode) {
  cpu_set_t saved, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  CPU_ZERO(&one);
  // Takes the first processor the process is allowed to use; number 0 may not be among them.
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &saved)) {
      CPU_SET(i, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // No thread system is up: the processors counted are the process's now.
  EXPECT_EQ(kzm_sysdep_get_nr_cpu(), 1u);
  HeapLog log;
  int32_t status = Boot(heap_settings());
  // Restored before the status is asserted, so a failed boot does not leave the process tied to
  // one processor.
  sched_setaffinity(0, sizeof saved, &saved);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(
      log.has("kzm-gheap: detect only SINGLE PROCESSOR on Windows XP/7, force EXCLUSIVE mode"));
  void *p = kzm_heap_alloc(nullptr, 32, 0);
  EXPECT_EQ(kzm_heap_free(p), 0);
}

TEST_F(GlobalHeapTest, ConventionalModeServesFromTheBlock) {
  kzm_heap_config config = heap_settings(0);
  config.alloc_clean = 1;
  ASSERT_EQ(Boot(config), 0);
  kzm_heap_stat empty;
  ASSERT_EQ(kzm_heap_ctl(KZM_HEAP_CTL_GET_STAT, &empty), 0);
  EXPECT_GT(empty.total, 0u);
  EXPECT_EQ(empty.free, empty.total);
  auto *p = static_cast<unsigned char *>(kzm_heap_alloc(nullptr, 100, 0));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(arena_.contains(p));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
  std::memset(p, 3, 100);
  auto *q = static_cast<unsigned char *>(kzm_heap_alloc(p, 1000, 0));
  ASSERT_NE(q, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(q[i], 3);
  kzm_heap_stat used;
  kzm_heap_ctl(KZM_HEAP_CTL_GET_STAT, &used);
  // 1000 bytes take 16 blocks of 64, and the old block is free again after the move, so exactly
  // 1024 bytes are in use.
  EXPECT_EQ(used.free, empty.free - 1024);
  EXPECT_EQ(used.nr_alloc, 2u);
  EXPECT_EQ(kzm_heap_ctl(KZM_HEAP_CTL_GET_SIZE, q), 0) << "the conventional base knows no sizes";
  EXPECT_EQ(kzm_heap_free(q), 0);
  kzm_heap_ctl(KZM_HEAP_CTL_GET_STAT, &used);
  EXPECT_EQ(used.free, empty.free);
}

TEST_F(GlobalHeapTest, ConventionalModeStopsOnAForeignBlock) {
  // In this style the child process runs the test again from its start, so it boots a heap of its
  // own before it reaches the deadly call.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EQ(Boot(heap_settings(0)), 0);
  // Aligned to 64 bytes so that the free fails because the address is foreign, not because it is
  // unaligned.
  alignas(64) char foreign[64];
  EXPECT_DEATH(
      {
        log_boot_early(to_stderr, nullptr, LOG_LEVEL_ALL);
        kzm_heap_free(foreign);
      },
      "free: invalid memory");
}

void quiet(const void *, uint32_t, void *) {}

// The boot gives what its tables leave of the host's block to the heap.
TEST(GlobalHeapBoot, AllocationsComeFromTheHostBlock) {
  // The block must outlive the shutdown at the end, since both the boot's tables and the heap lie
  // in it.
  HeapArena block(8 << 20);
  kzm_boot_mini(nullptr, block.data(), (int32_t)block.size(), nullptr, quiet, nullptr);
  std::vector<void *> made;
  for (uint32_t size : {1u, 100u, 4000u, 100000u, 1u << 20}) {
    void *p = kzm_heap_alloc(nullptr, size, 16);
    ASSERT_NE(p, nullptr) << size;
    EXPECT_TRUE(block.contains(p));
    // The last byte is checked as well, so a block that began inside but ran past the end would be
    // noticed.
    EXPECT_TRUE(block.contains(static_cast<char *>(p) + size - 1));
    made.push_back(p);
  }
  kzm_heap_stat stat;
  ASSERT_EQ(kzm_heap_ctl(KZM_HEAP_CTL_GET_STAT, &stat), 0);
  // At least 6 of the 8 MiB must be left to the heap after the boot has taken its share.
  EXPECT_GT(stat.total, 6u << 20) << "the heap has most of the block";
  for (void *p : made) EXPECT_EQ(kzm_heap_free(p), 0);
  kzm_shutdown();
}

}  // namespace
