/*
 * Exercises the processor allocator on its own, without booting the thread family. Each test
 * builds an allocator from a 64-bit mask, moves use counts with pick, take and release, and then
 * compares the picks or reads the fields directly. The members form a ring through next and prev,
 * and its order must run from the least used at head to the most used.
 */
#include <gtest/gtest.h>

#include <vector>

#include "thread/thread-cpu-allocator.h"

namespace {

std::vector<int32_t> Picks(cpu_allocator *a, int n) {
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(cpu_allocator_pick(a));
  return out;
}

// Walks the circular list from head and checks the order of counts.
void ExpectSorted(const cpu_allocator &a, size_t members) {
  if (a.head < 0) {
    EXPECT_EQ(members, 0u);
    return;
  }
  // The count also bounds the walk: a ring that never returns to head stops at 65 steps and fails
  // the comparison below instead of hanging.
  size_t n = 0;
  int32_t cpu = a.head;
  do {
    int32_t next = a.next[cpu];
    EXPECT_EQ(a.prev[next], cpu);
    // The last member links back to head, where the count may drop, so that one step is not
    // compared.
    if (next != a.head) {
      EXPECT_LE(a.use_count[cpu], a.use_count[next]) << "cpu " << cpu << " before " << next;
    }
    cpu = next;
    ++n;
  } while (cpu != a.head && n <= 64);
  EXPECT_EQ(n, members);
}

TEST(CpuAllocator, HandsOutTheMaskInTurn) {
  struct Case {
    uint64_t mask;
    std::vector<int32_t> picks;
  } const cases[] = {
      {0x5, {0, 2, 0, 2, 0}},
      {0xf, {0, 1, 2, 3, 0, 1}},
      {0x1, {0, 0, 0}},
      {0x8000000000000001ull, {0, 63, 0, 63}},
      {0x0, {-1, -1}},
  };
  for (const Case &c : cases) {
    cpu_allocator a;
    cpu_allocator_init(&a, c.mask);
    EXPECT_EQ(Picks(&a, (int)c.picks.size()), c.picks) << std::hex << c.mask;
  }
}

TEST(CpuAllocator, ReleasedProcessorIsPickedFirstAmongEquals) {
  cpu_allocator a;
  cpu_allocator_init(&a, 0xf);
  // The two releases then leave counts 1, 0, 0, 1, and two picks bring them level again, so the
  // third pick is decided by list order alone.
  Picks(&a, 4);  // every processor counts 1
  cpu_allocator_release(&a, 2);
  cpu_allocator_release(&a, 1);
  EXPECT_EQ(cpu_allocator_pick(&a), 1);  // released last, first of count 0
  EXPECT_EQ(cpu_allocator_pick(&a), 2);
  EXPECT_EQ(cpu_allocator_pick(&a), 0);  // all count 2 now: oldest first
  ExpectSorted(a, 4);
}

TEST(CpuAllocator, TakeOfTheLeastUsedKeepsItFirst) {
  cpu_allocator a;
  cpu_allocator_init(&a, 0x3);
  for (int i = 0; i < 5; ++i) cpu_allocator_take(&a, 1);
  cpu_allocator_take(&a, 0);  // 0 -> 1, 1 has 5: 0 stays the least used
  EXPECT_EQ(a.head, 0);
  ExpectSorted(a, 2);
  EXPECT_EQ(cpu_allocator_pick(&a), 0);
}

TEST(CpuAllocator, IgnoresProcessorsOutsideTheSet) {
  cpu_allocator a;
  cpu_allocator_init(&a, 0x5);
  for (int32_t cpu : {-1, 1, 3, 64, 200}) {
    cpu_allocator_take(&a, cpu);
    cpu_allocator_release(&a, cpu);
  }
  cpu_allocator_release(&a, 0);  // already at 0: stays 0
  EXPECT_EQ(a.use_count[0], 0);
  EXPECT_EQ(a.use_count[1], 0);
  ExpectSorted(a, 2);
  // Starting again at 0 shows that the ignored calls moved nothing in the list.
  EXPECT_EQ(Picks(&a, 2), (std::vector<int32_t>{0, 2}));
}

TEST(CpuAllocator, StaysSortedUnderMixedMoves) {
  cpu_allocator a;
  cpu_allocator_init(&a, 0xff);
  uint32_t seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    // The fixed seed repeats the same moves on every run; bits 16 and up choose the processor, bit
    // 8 the direction.
    seed = seed * 1103515245u + 12345u;
    int32_t cpu = (int32_t)((seed >> 16) % 8);
    if ((seed >> 8) & 1) {
      cpu_allocator_take(&a, cpu);
    } else {
      cpu_allocator_release(&a, cpu);
    }
    int32_t head = a.head;
    for (int32_t c = 0; c < 8; ++c) EXPECT_LE(a.use_count[head], a.use_count[c]);
  }
  ExpectSorted(a, 8);
}

}  // namespace
