// Conventional heap: first fit over 64-byte blocks, coalescing, statistics,
// the checks of free and reallocation, and the leak report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "heap/heap-fixture.h"
#include "kzm-heap.h"
#include "heap/heap.h"

namespace {

// Tests the conventional heap, which keeps its state and its blocks in the arena it is created
// over. The fixture creates it with 64-byte blocks and installs a log function that collects
// messages in this list; the list is global because that function is handed no context of its own.
// Tests then compare return codes, returned addresses, the statistics and the collected messages.
// The list is emptied before each fixture test, and again within a test where an older message
// could satisfy a later search.
std::vector<std::string> g_messages;

void capture_message(uint32_t level, const char *module, const char *fmt, va_list ap) {
  char text[256];
  std::vsnprintf(text, sizeof text, fmt, ap);
  // A message is kept as level, module and text, for example "1:heap: free: unaligned memory(...".
  // Searches that begin with a digit therefore check the level too.
  g_messages.push_back(std::to_string(level) + ":" + module + ": " + text);
}

// Finds the text anywhere in any one message; it does not match across two messages.
bool said(const std::string &text) {
  return std::any_of(g_messages.begin(), g_messages.end(),
                     [&](const std::string &m) { return m.find(text) != std::string::npos; });
}

class ConventionalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_messages.clear();
    // The return value is the number of blocks when positive, and an error code otherwise. The log
    // function can only be installed after this, because the control call works on the created
    // heap.
    blocks_ = kzm_heap_conventional_create(heap(), (uint32_t)arena_.size(), 64);
    ASSERT_GT(blocks_, 0);
    ASSERT_EQ(kzm_heap_conventional_ctl(heap(), KZM_HEAP_CONV_CTL_SET_LOG, capture_message), 0);
  }
  void *heap() { return arena_.data(); }
  kzm_heap_conventional_stat Stat() {
    kzm_heap_conventional_stat stat;
    EXPECT_EQ(kzm_heap_conventional_ctl(heap(), KZM_HEAP_CONV_CTL_GET_STAT, &stat), 0);
    return stat;
  }
  // The last argument chooses the end of the heap that is searched first: the head by default, the
  // tail when false.
  char *Alloc(int32_t size, bool from_head = true) {
    return static_cast<char *>(kzm_heap_conventional_alloc(heap(), size, from_head));
  }

  HeapArena arena_{64 << 10};
  int32_t blocks_ = 0;
};

TEST(ConventionalCreate, RefusesBadSettings) {
  HeapArena arena(4096);
  struct Case {
    uint32_t size, block;
    int32_t expected;
  } cases[] = {
      {4096, 48, heap_error(KZM_HEAP_NOT_POWER2)},
      {4096, 0, heap_error(KZM_HEAP_NOT_POWER2)},
      {8, 64, heap_error(KZM_HEAP_TOO_FEW_BLOCK)},
      // Only checked against the address range, never written.
      {0x7fffffff, 1, heap_error(KZM_HEAP_TOO_LARGE_BLOCK)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(kzm_heap_conventional_create(arena.data(), c.size, c.block), c.expected) << c.block;
}

TEST_F(ConventionalTest, StartsAsOneFreeRunOfWholeBlocks) {
  kzm_heap_conventional_stat stat = Stat();
  EXPECT_EQ(stat.total, (uint32_t)blocks_ * 64);
  // Each block needs at least 8 bytes besides its 64 of data. In an arena of 65536 bytes that
  // allows at most 910 blocks, as 910 times 72 is 65520.
  EXPECT_LE(stat.total + (uint32_t)blocks_ * 8, arena_.size());
  EXPECT_EQ(stat.nr_free_run, 1u);
  EXPECT_EQ(stat.free, stat.total);
  EXPECT_EQ(stat.largest_free, stat.total);
  EXPECT_EQ(stat.min_largest, stat.total);
  EXPECT_EQ(stat.nr_alloc, 0u);
}

TEST_F(ConventionalTest, RoundsToBlocksAndFillsFromEitherEnd) {
  uint32_t total = Stat().total;
  char *head = Alloc(1);
  EXPECT_EQ(Stat().free, total - 64);
  // One byte more than a block takes two blocks, so free drops by 128.
  char *head2 = Alloc(65);
  EXPECT_EQ(Stat().free, total - 64 - 128);
  EXPECT_EQ(head2, head + 64);
  char *tail = Alloc(64, false);
  // A request for zero bytes still takes a whole block, directly below the first one from the
  // tail.
  char *tail2 = Alloc(0, false);
  EXPECT_EQ(tail2, tail - 64);
  EXPECT_EQ(tail + 64, head + total) << "the first tail block ends the data";
  EXPECT_EQ((uintptr_t)head % 64, 0u);
  EXPECT_EQ(Alloc(-1), nullptr);
  kzm_heap_conventional_stat stat = Stat();
  // The refused negative request is not counted.
  EXPECT_EQ(stat.nr_alloc, 4u);
  // The largest request is recorded as asked for, 65, not as the 128 bytes it took.
  EXPECT_EQ(stat.max_alloc, 65u);
  // The four allocations hold 1, 2, 1 and 1 blocks, which makes five.
  EXPECT_EQ(stat.max_used, 5u * 64);
  EXPECT_EQ(stat.nr_free_run, 1u);
}

TEST_F(ConventionalTest, ThreeAdjacentRunsFreedInAnyOrderBecomeOne) {
  int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (auto &order : orders) {
    char *runs[3] = {Alloc(64), Alloc(200), Alloc(64)};
    // Without this block the third run would touch the free rest of the heap, and the merge of the
    // three could not be told from a merge with the rest.
    char *guard = Alloc(64);
    for (int i : order) ASSERT_EQ(kzm_heap_conventional_free(heap(), runs[i]), 0);
    kzm_heap_conventional_stat stat = Stat();
    EXPECT_EQ(stat.nr_free_run, 2u) << "the three runs and the rest, split by the guard";
    ASSERT_EQ(kzm_heap_conventional_free(heap(), guard), 0);
    stat = Stat();
    EXPECT_EQ(stat.nr_free_run, 1u);
    EXPECT_EQ(stat.free, stat.total);
    EXPECT_EQ(stat.largest_free, stat.total);
    EXPECT_EQ(Alloc(64), runs[0]) << "the merged run starts at the lowest block";
    // Each order has to start from an empty heap, or runs[0] would move from one round to the
    // next.
    kzm_heap_conventional_free(heap(), runs[0]);
  }
}

TEST_F(ConventionalTest, FreeChecksTheBlock) {
  char *p = Alloc(128);
  char *q = Alloc(64);
  // Aligned like a block, so that the address range and not the alignment decides the result.
  alignas(64) char outside[64];
  EXPECT_EQ(kzm_heap_conventional_free(heap(), nullptr), 0);
  EXPECT_EQ(kzm_heap_conventional_free(heap(), p + 1), heap_error(KZM_HEAP_UNALIGNED));
  EXPECT_TRUE(said("1:heap: free: unaligned memory("));
  EXPECT_EQ(kzm_heap_conventional_free(heap(), outside), heap_error(KZM_HEAP_INVALID));
  EXPECT_TRUE(said("free: invalid memory("));
  EXPECT_EQ(kzm_heap_conventional_free(heap(), p + 64), heap_error(KZM_HEAP_UNALLOCATE))
      << "inside a run";
  EXPECT_EQ(kzm_heap_conventional_free(heap(), p), 0);
  EXPECT_EQ(kzm_heap_conventional_free(heap(), p), heap_error(KZM_HEAP_UNALLOCATE));
  EXPECT_TRUE(said("free: unallocated memory("));
  EXPECT_EQ(kzm_heap_conventional_realloc(heap(), p, 10, 1), nullptr);
  EXPECT_TRUE(said("reallocate: unallocated memory("));
  // Only the one successful free of p counts; the null pointer and the refused calls leave the
  // counter alone.
  EXPECT_EQ(Stat().nr_free, 1u);
  EXPECT_EQ(kzm_heap_conventional_free(heap(), q), 0);
}

TEST_F(ConventionalTest, ReallocationKeepsContentsWhereverItGoes) {
  char *a = Alloc(64);
  std::memset(a, 'a', 64);
  // 300 bytes round up to five blocks, 320 bytes, the amount filled and compared further down.
  char *grown = static_cast<char *>(kzm_heap_conventional_realloc(heap(), a, 300, 1));
  EXPECT_EQ(grown, a) << "the free run after it is enough";
  for (int i = 0; i < 64; ++i) ASSERT_EQ(grown[i], 'a');
  char *b = Alloc(64);
  std::memset(grown, 'g', 320);
  char *moved = static_cast<char *>(kzm_heap_conventional_realloc(heap(), grown, 1000, 1));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, grown) << "b blocks the growth in place";
  for (int i = 0; i < 320; ++i) ASSERT_EQ(moved[i], 'g');
  // A shrinking reallocation may move the block as well. The five blocks at a became free when the
  // data moved behind b, and the search from the head meets them first.
  char *shrunk = static_cast<char *>(kzm_heap_conventional_realloc(heap(), moved, 10, 1));
  EXPECT_EQ(shrunk, a) << "from the head the first fitting run is the old place";
  for (int i = 0; i < 10; ++i) ASSERT_EQ(shrunk[i], 'g');
  // A negative size is refused without releasing the block, which is freed as usual below.
  EXPECT_EQ(kzm_heap_conventional_realloc(heap(), shrunk, -5, 1), nullptr);
  char *fresh = static_cast<char *>(kzm_heap_conventional_realloc(heap(), nullptr, 10, 0));
  ASSERT_NE(fresh, nullptr);
  kzm_heap_conventional_free(heap(), fresh);
  kzm_heap_conventional_free(heap(), shrunk);
  kzm_heap_conventional_free(heap(), b);
  kzm_heap_conventional_stat stat = Stat();
  EXPECT_EQ(stat.free, stat.total);
  EXPECT_EQ(stat.nr_free_run, 1u);
  EXPECT_EQ(stat.nr_alloc, 6u) << "three allocations and three reallocations";
  EXPECT_EQ(stat.nr_free, 6u);
}

TEST_F(ConventionalTest, ReallocationFailureKeepsTheBlock) {
  char *a = Alloc(64);
  std::memset(a, 'k', 64);
  // One byte more than the whole data area can never fit, so this fails whatever is free.
  EXPECT_EQ(kzm_heap_conventional_realloc(heap(), a, (int32_t)Stat().total + 1, 1), nullptr);
  EXPECT_EQ(a[63], 'k');
  EXPECT_EQ(kzm_heap_conventional_free(heap(), a), 0);
}

TEST_F(ConventionalTest, ControlCommands) {
  char *p = Alloc(500);
  kzm_heap_conventional_free(heap(), p);
  // Reading the statistics into a null pointer resets the recorded extremes instead. With
  // everything free, the lowest largest run becomes the total again.
  EXPECT_EQ(kzm_heap_conventional_ctl(heap(), KZM_HEAP_CONV_CTL_GET_STAT, nullptr), 0);
  kzm_heap_conventional_stat stat = Stat();
  EXPECT_EQ(stat.min_largest, stat.total);
  EXPECT_EQ(stat.max_alloc, 0u);
  EXPECT_EQ(stat.max_used, 0u);
  EXPECT_EQ(stat.nr_alloc, 1u) << "the counters stay";
  kzm_heap_log_func sink = nullptr;
  EXPECT_EQ(kzm_heap_conventional_ctl(heap(), KZM_HEAP_CONV_CTL_GET_LOG, &sink), 0);
  EXPECT_EQ(sink, capture_message);
  // An unknown command returns 0 like a successful one; only the warning in the log shows it.
  EXPECT_EQ(kzm_heap_conventional_ctl(heap(), 5), 0);
  EXPECT_TRUE(said("2:heap: invalid command 5"));
  Alloc(64, false);
  g_messages.clear();
  EXPECT_EQ(kzm_heap_conventional_ctl(heap(), KZM_HEAP_CONV_CTL_DUMP), 0);
  ASSERT_EQ(g_messages.size(), 4u);
  EXPECT_TRUE(said("3:heap: head="));
  EXPECT_TRUE(said(", sz_block=000040, nr_block="));
  // The maxima are 40 in hexadecimal, 64 bytes, because the reset above forgot the 500-byte
  // request. The counters still include it.
  EXPECT_TRUE(said("nr_alloc=2, nr_free=1, max_alloc=00000040, max_used=00000040"));
  EXPECT_TRUE(said("stat=FREE, addr="));
  EXPECT_TRUE(said("stat=USED, addr="));
}

TEST_F(ConventionalTest, DestroyReportsLeaks) {
  // The check leaves the heap usable: the test goes on allocating from it afterwards.
  EXPECT_EQ(kzm_heap_conventional_destroy(heap(), 1), 0);
  char *p = Alloc(100);
  Alloc(64);
  kzm_heap_conventional_free(heap(), p);
  EXPECT_EQ(kzm_heap_conventional_destroy(heap(), 1), heap_error(KZM_HEAP_FOUND_LEAK));
  EXPECT_TRUE(said("2:heap: shutdown: used memory: addr="));
  // The 100-byte block was freed, so only the 64-byte one is left; the size is printed in decimal
  // and then in hexadecimal.
  EXPECT_TRUE(said("2:heap: shutdown: nr_leak=1, sz_leak=64(40)"));
  EXPECT_TRUE(said("1:heap: shutdown: found memory leak"));
  // The earlier report would otherwise still be found, and the check that the final line is absent
  // would fail.
  g_messages.clear();
  // A zero flag leaves out the closing error line, but the result still tells of the leak.
  EXPECT_EQ(kzm_heap_conventional_destroy(heap(), 0), heap_error(KZM_HEAP_FOUND_LEAK));
  EXPECT_FALSE(said("found memory leak"));
}

// A broken free list makes the insertion fail; the freed run stays in use
// instead of vanishing, so the leak report still finds it and a free after
// the repair gets it back.
TEST_F(ConventionalTest, RunThatCannotBeReinsertedIsNotLost) {
  char *a = Alloc(64);
  char *b = Alloc(64);
  Alloc(64);
  uint32_t rest = 3;  // the free run after the three blocks
  kzm_heap_conventional_stat before = Stat();
  // Three single blocks occupy indexes 0 to 2, so the free rest starts at 3. With bit 10 set in
  // this word, putting a run back fails; clearing the bit below makes the same free succeed.
  uint32_t *word = heap_conventional_entry(heap(), rest);
  *word |= 1u << 10;
  EXPECT_EQ(kzm_heap_conventional_free(heap(), b), heap_error(KZM_HEAP_INSERT_USED));
  EXPECT_TRUE(said("1:heap: heapblock_insert: used: "));
  kzm_heap_conventional_stat after = Stat();
  EXPECT_EQ(after.free, before.free);
  EXPECT_EQ(after.nr_free, before.nr_free);
  g_messages.clear();
  EXPECT_EQ(kzm_heap_conventional_destroy(heap(), 0), heap_error(KZM_HEAP_FOUND_LEAK));
  char line[80];
  // The address is printed through the same %p conversion, so the text does not depend on how the
  // library writes pointers.
  std::snprintf(line, sizeof line, "shutdown: used memory: addr=%p, size=00000040", (void *)b);
  EXPECT_TRUE(said(line)) << "b is still accounted for";
  *word &= ~(1u << 10);
  EXPECT_EQ(kzm_heap_conventional_free(heap(), b), 0);
  EXPECT_EQ(kzm_heap_conventional_free(heap(), a), 0);
  // Two blocks in a row are needed, and the third allocation still holds the next one, so this
  // fits at a only if a and b were joined.
  EXPECT_EQ(Alloc(128), a) << "both runs merged and serve again";
}

TEST_F(ConventionalTest, RandomWorkMatchesAShadowModel) {
  struct Live {
    char *p;
    int32_t size;
    char fill;
  };
  std::vector<Live> live;
  uint32_t seed = 99;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (int step = 0; step < 4000; ++step) {
    uint32_t pick = next() % 10;
    // Sizes run from 0 to 1499 bytes, so a block covers from one to 24 blocks of 64 bytes; at zero
    // there is nothing to fill or compare.
    int32_t size = (int32_t)(next() % 1500);
    bool from_head = next() % 2;
    if (pick < 5 || live.empty()) {
      char *p = Alloc(size, from_head);
      if (!p) continue;
      live.push_back({p, size, (char)(step | 1)});
      std::memset(p, live.back().fill, (size_t)size);
    } else {
      size_t i = next() % live.size();
      for (int32_t k = 0; k < live[i].size; ++k) ASSERT_EQ(live[i].p[k], live[i].fill) << step;
      if (pick < 8) {
        ASSERT_EQ(kzm_heap_conventional_free(heap(), live[i].p), 0);
        live[i] = live.back();
        live.pop_back();
      } else {
        char *p =
            static_cast<char *>(kzm_heap_conventional_realloc(heap(), live[i].p, size, from_head));
        // Running out of room is a normal outcome here; the old block stays in the list with its
        // old size and fill.
        if (!p) continue;
        int32_t keep = std::min(size, live[i].size);
        for (int32_t k = 0; k < keep; ++k) ASSERT_EQ(p[k], live[i].fill) << step;
        live[i] = {p, size, (char)(step | 1)};
        std::memset(p, live[i].fill, (size_t)size);
      }
    }
  }
  for (const Live &l : live) ASSERT_EQ(kzm_heap_conventional_free(heap(), l.p), 0);
  kzm_heap_conventional_stat stat = Stat();
  EXPECT_EQ(stat.free, stat.total);
  EXPECT_EQ(stat.nr_free_run, 1u);
  EXPECT_EQ(stat.nr_alloc, stat.nr_free);
  EXPECT_EQ(kzm_heap_conventional_destroy(heap(), 1), 0);
  // Any message at all fails the test, even one that came with a successful return code.
  EXPECT_TRUE(g_messages.empty());
}

}  // namespace
