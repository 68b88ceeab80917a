#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "boot/desc-fixture.h"
#include "kzm-array.h"
#include "kzm-heap.h"
#include "thread/thread-fixture.h"
#include "heap/heap-boot.h"

namespace {

uint32_t stride_of(uint32_t size, uint32_t alignment) {
  return (size + 8 + alignment - 1) & ~(alignment - 1);
}

// Exactly the memory a pool needs, from the heap so overruns are caught.
struct PoolMemory {
  PoolMemory(uint32_t size, uint32_t count, uint32_t alignment)
      : bytes(32 + (alignment - 8) + count * stride_of(size, alignment)),
        block(static_cast<char *>(std::malloc(bytes))) {}
  ~PoolMemory() { std::free(block); }
  size_t bytes;
  char *block;
};

class ArrayTest : public ::testing::Test {
 protected:
  uint32_t make_pool(uint32_t size, uint32_t count, uint32_t alignment = 8) {
    memory_.emplace_back(std::make_unique<PoolMemory>(size, count, alignment));
    return array_create(memory_.back()->block, size, count, alignment);
  }
  int32_t slot(uint32_t pool, void *element) {
    int32_t index = -9;
    array_ctl(pool, ARRAY_CTL_INDEX_OF, &index, element);
    return index;
  }
  std::vector<void *> walk(uint32_t pool, int32_t first, int32_t then) {
    std::vector<void *> seen;
    void *e = nullptr;
    for (array_ctl(pool, first, &e); e; array_ctl(pool, then, &e)) seen.push_back(e);
    return seen;
  }

  LogCapture log_;
  DescTable table_{32};
  std::vector<std::unique_ptr<PoolMemory>> memory_;
};

TEST_F(ArrayTest, CreateRefusesBadArguments) {
  alignas(16) char buffer[256];
  struct Case {
    void *memory;
    uint32_t size, count, alignment;
    const char *line;
  } cases[] = {
      {buffer, 0, 0, 8, "W:array: create: sz_element==0"},
      {buffer, 4, 0, 8, "W:array: create: nr_element==0"},
      {nullptr, 4, 2, 8, nullptr},  // bad p; the pointer's text is the logger's
      {buffer + 12, 4, 2, 4, nullptr},
      {buffer, 4, 2, 12, "W:array: create: bad alignment 12"},
      {buffer, 4, 2, 4, "W:array: create: bad alignment 4"},
      {buffer, 4, 2, 0, "W:array: create: bad alignment 0"},
  };
  for (const Case &c : cases) {
    log_.clear();
    EXPECT_EQ(array_create(c.memory, c.size, c.count, c.alignment), 0u);
    ASSERT_EQ(log_.lines().size(), 1u);
    if (c.line)
      EXPECT_EQ(log_.lines()[0], c.line);
    else
      EXPECT_EQ(log_.lines()[0].rfind("W:array: create: bad p ", 0), 0u) << log_.lines()[0];
  }
}

TEST_F(ArrayTest, ElementsAreAlignedAndInsideTheMemory) {
  for (uint32_t alignment : {8u, 16u, 64u}) {
    for (uint32_t size : {1u, 8u, 13u, 100u}) {
      const uint32_t count = 5;
      uint32_t pool = make_pool(size, count, alignment);
      ASSERT_NE(pool, 0u);
      const PoolMemory &m = *memory_.back();
      std::vector<char *> elements;
      while (void *e = array_alloc(pool)) elements.push_back(static_cast<char *>(e));
      ASSERT_EQ(elements.size(), count);
      for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(elements[i]) % alignment, 0u);
        EXPECT_EQ(elements[i] - elements[0], (ptrdiff_t)(i * stride_of(size, alignment)));
        EXPECT_GE(elements[i], m.block);
        EXPECT_LE(elements[i] + stride_of(size, alignment) - 8, m.block + m.bytes);
        std::memset(elements[i], 0xab, size);
      }
      EXPECT_EQ(array_destroy(pool), 0);
    }
  }
}

TEST_F(ArrayTest, AllocFreeReuseAndZeroFill) {
  uint32_t pool = make_pool(24, 3);
  void *a = array_alloc(pool), *b = array_alloc(pool), *c = array_alloc(pool);
  EXPECT_EQ(slot(pool, a), 0);
  EXPECT_EQ(slot(pool, b), 1);
  EXPECT_EQ(slot(pool, c), 2);
  log_.clear();
  EXPECT_EQ(array_alloc(pool), nullptr);
  EXPECT_TRUE(log_.lines().empty()) << "an empty pool is silent";

  std::memset(b, 0x5a, 24);
  EXPECT_EQ(array_free(pool, b), 1);
  void *again = array_alloc(pool);
  EXPECT_EQ(again, b);
  const char zeros[24] = {};
  EXPECT_EQ(std::memcmp(again, zeros, 24), 0);
  // The reused element is now the newest.
  EXPECT_EQ(walk(pool, ARRAY_CTL_FIRST, ARRAY_CTL_NEXT), (std::vector<void *>{a, c, b}));
}

TEST_F(ArrayTest, CountsAndUsage) {
  uint32_t pool = make_pool(8, 10);
  std::vector<void *> e;
  for (int i = 0; i < 5; ++i) e.push_back(array_alloc(pool));
  for (int i = 0; i < 3; ++i) array_free(pool, e[i]);
  array_usage usage{};
  EXPECT_EQ(array_ctl(pool, ARRAY_CTL_USAGE, &usage), 0);
  EXPECT_EQ(usage.nr_element, 10u);
  EXPECT_EQ(usage.max_used, 5u);
  EXPECT_EQ(usage.used, 2u);
  int32_t n = -1;
  EXPECT_EQ(array_ctl(pool, ARRAY_CTL_USED, &n), 2);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(array_ctl(pool, ARRAY_CTL_FREE, &n), 8);
  EXPECT_EQ(n, 8);

  EXPECT_EQ(array_ctl(pool, ARRAY_CTL_RESET), 0);
  EXPECT_EQ(array_ctl(pool, ARRAY_CTL_FREE, &n), 10);
  array_ctl(pool, ARRAY_CTL_USAGE, &usage);
  EXPECT_EQ(usage.max_used, 0u);
  EXPECT_EQ(walk(pool, ARRAY_CTL_FIRST, ARRAY_CTL_NEXT), std::vector<void *>{});
  EXPECT_EQ(slot(pool, array_alloc(pool)), 0) << "reset frees slots in index order";
  EXPECT_EQ(slot(pool, array_alloc(pool)), 1);
}

TEST_F(ArrayTest, IterationBothWays) {
  uint32_t pool = make_pool(8, 6);
  std::vector<void *> e;
  for (int i = 0; i < 5; ++i) e.push_back(array_alloc(pool));
  array_free(pool, e[2]);
  std::vector<void *> forward = {e[0], e[1], e[3], e[4]};
  EXPECT_EQ(walk(pool, ARRAY_CTL_FIRST, ARRAY_CTL_NEXT), forward);
  std::reverse(forward.begin(), forward.end());
  EXPECT_EQ(walk(pool, ARRAY_CTL_LAST, ARRAY_CTL_PREV), forward);

  // Freeing the element just returned does not break the walk.
  std::vector<void *> seen;
  void *x = nullptr;
  for (array_ctl(pool, ARRAY_CTL_FIRST, &x); x; array_ctl(pool, ARRAY_CTL_NEXT, &x)) {
    seen.push_back(x);
    array_free(pool, x);
  }
  EXPECT_EQ(seen, (std::vector<void *>{e[0], e[1], e[3], e[4]}));
}

TEST_F(ArrayTest, SlotQueries) {
  uint32_t pool = make_pool(16, 4);
  char *used = static_cast<char *>(array_alloc(pool));
  char *freed = static_cast<char *>(array_alloc(pool));
  array_free(pool, freed);
  const uint32_t stride = stride_of(16, 8);

  struct AddressCase {
    const char *name;
    void *address;
    int32_t is_used, index;
  } addresses[] = {
      {"used element", used, 1, 0},
      {"free element", freed, 0, 1},
      {"inside an element", used + 4, 0, -1},
      {"slot link", used - 8, 0, -1},
      {"beyond the pool", used + 4 * stride, 0, -1},
      {"null", nullptr, 0, -1},
  };
  for (const AddressCase &c : addresses) {
    int32_t out = -9;
    EXPECT_EQ(array_ctl(pool, ARRAY_CTL_IS_USED, &out, c.address), c.is_used) << c.name;
    EXPECT_EQ(out, c.is_used) << c.name;
    EXPECT_EQ(array_ctl(pool, ARRAY_CTL_INDEX_OF, &out, c.address), c.index) << c.name;
    EXPECT_EQ(out, c.index) << c.name;
  }

  struct SlotCase {
    int32_t slot;
    uint8_t used;
    void *any, *in_use;
  } slots[] = {
      {0, 1, used, used},
      {1, 0, freed, nullptr},
      {3, 0, used + 3 * stride, nullptr},
      {4, 0, nullptr, nullptr},
      {-1, 0, nullptr, nullptr},
  };
  for (const SlotCase &c : slots) {
    uint8_t flag = 9;
    EXPECT_EQ(array_ctl(pool, ARRAY_CTL_SLOT_USED, &flag, c.slot), c.used) << c.slot;
    EXPECT_EQ(flag, c.used) << c.slot;
    void *p = &flag;
    array_ctl(pool, ARRAY_CTL_SLOT, &p, c.slot);
    EXPECT_EQ(p, c.any) << c.slot;
    array_ctl(pool, ARRAY_CTL_USED_SLOT, &p, c.slot);
    EXPECT_EQ(p, c.in_use) << c.slot;
  }

  log_.clear();
  EXPECT_EQ(array_ctl(pool, 13), 0);
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"W:array: unknown command 'd'"});
}

TEST_F(ArrayTest, BadIdsAreRefusedWithTheirLines) {
  uint32_t pool = make_pool(8, 2);
  void *element = array_alloc(pool);
  uint32_t not_a_pool = kzm_desc_alloc(KZM_DTYPE_MUTEX, nullptr, nullptr);
  uint32_t gone = make_pool(8, 2);
  ASSERT_EQ(array_destroy(gone), 0);

  for (uint32_t id : {not_a_pool, gone}) {
    log_.clear();
    EXPECT_EQ(array_alloc(id), nullptr);
    EXPECT_EQ(array_free(id, element), 0);
    EXPECT_EQ(array_ctl(id, ARRAY_CTL_RESET), 0);
    array_sort(id, [](const void *, const void *) { return 0; });
    EXPECT_EQ(array_destroy(id), 0);
    char kind[48];
    if (id == not_a_pool)
      snprintf(kind, sizeof kind, "id %08x != KZM_DTYPE_ARRAY", id);
    else
      snprintf(kind, sizeof kind, "invalid id %08x", id);
    std::vector<std::string> expected;
    for (const char *op : {"array_alloc", "array_free", "array_ctl", "array_sort", "array_destroy"})
      expected.push_back(std::string("W:array: ") + op + ": " + kind);
    EXPECT_EQ(log_.lines(), expected);
  }
  EXPECT_TRUE(kzm_desc_lookup(not_a_pool, nullptr)) << "array_destroy left the mutex alone";
  int32_t used = 0;
  EXPECT_EQ(array_ctl(pool, ARRAY_CTL_USED, &used), 1) << "the live pool was untouched";
}

using ArrayDeathTest = ArrayTest;

TEST_F(ArrayDeathTest, FreeOfNoElementOrFreeSlotIsAnAssertion) {
  uint32_t pool = make_pool(8, 2);
  char *element = static_cast<char *>(array_alloc(pool));
  char *second = static_cast<char *>(array_alloc(pool));
  array_free(pool, second);
  log_to_stderr();
  EXPECT_DEATH(array_free(pool, element + 1), "kzm-array:[0-9]+: function `array_free'");
  EXPECT_DEATH(array_free(pool, second), "kzm-array:[0-9]+: function `array_free'");
  EXPECT_DEATH(array_free(pool, nullptr), "kzm-array:[0-9]+: function `array_free'");
}

int32_t compare_ints(const void *a, const void *b) {
  int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
  return x < y ? -1 : x > y;
}

TEST_F(ArrayTest, SortReordersUsedListOnly) {
  const uint32_t count = 40;
  uint32_t pool = make_pool(sizeof(int), count);
  std::mt19937 random(7);
  std::vector<int *> elements;
  for (uint32_t i = 0; i < 33; ++i) {
    int *e = static_cast<int *>(array_alloc(pool));
    *e = (int)(random() % 20);  // with duplicates
    elements.push_back(e);
  }
  for (int i : {3, 10, 20}) array_free(pool, elements[i]);
  std::vector<int> before;
  for (void *e : walk(pool, ARRAY_CTL_FIRST, ARRAY_CTL_NEXT)) before.push_back(*(int *)e);

  array_sort(pool, compare_ints);

  std::vector<int> after;
  for (void *e : walk(pool, ARRAY_CTL_FIRST, ARRAY_CTL_NEXT)) after.push_back(*(int *)e);
  std::sort(before.begin(), before.end());
  EXPECT_EQ(after, before);
  std::vector<int> backwards;
  for (void *e : walk(pool, ARRAY_CTL_LAST, ARRAY_CTL_PREV)) backwards.push_back(*(int *)e);
  std::reverse(backwards.begin(), backwards.end());
  EXPECT_EQ(backwards, before);
  // The free list kept its order: last freed first, then the never-used slots.
  EXPECT_EQ(array_alloc(pool), elements[20]);
  EXPECT_EQ(array_alloc(pool), elements[10]);
  EXPECT_EQ(array_alloc(pool), elements[3]);
  EXPECT_EQ(slot(pool, array_alloc(pool)), 33);
  int32_t used = 0;
  EXPECT_EQ(array_ctl(pool, ARRAY_CTL_USED, &used), 34);
}

TEST_F(ArrayTest, SortOfFewerThanTwoDoesNotCallCompare) {
  uint32_t pool = make_pool(sizeof(int), 4);
  auto fail = [](const void *, const void *) -> int32_t {
    ADD_FAILURE() << "compared";
    return 0;
  };
  array_sort(pool, fail);
  array_alloc(pool);
  array_sort(pool, fail);
}

class MutableArrayTest : public ThreadBootTest {
 protected:
  void SetUp() override {
    ThreadBootTest::SetUp();
    Boot();
    static kzm_heap_config config{};
    ASSERT_EQ(kzm_heap_boot(&config, heap_area_.data(), (uint32_t)heap_area_.size()), 0);
  }
  void TearDown() override {
    kzm_heap_shutdown();
    ThreadBootTest::TearDown();
  }
  std::vector<char> heap_area_ = std::vector<char>(0x20000);
};

TEST_F(MutableArrayTest, PoolAndMutexLiveTogether) {
  mutable_array *record = mutable_array_create(5, 24);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(KZM_DESC_TYPE(record->array), (uint32_t)KZM_DTYPE_ARRAY);
  EXPECT_EQ(kzm_mutex_lock(record->mutex), 0);
  std::vector<void *> elements;
  while (void *e = array_alloc(record->array)) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(e) % 16, 0u);
    std::memset(e, 0xcd, 24);
    elements.push_back(e);
  }
  EXPECT_EQ(elements.size(), 5u);
  EXPECT_EQ(kzm_mutex_unlock(record->mutex), 0);

  uint32_t array = record->array;
  int32_t mutex = record->mutex;
  mutable_array_destroy(record);
  EXPECT_FALSE(kzm_desc_lookup(array, nullptr));
  EXPECT_FALSE(kzm_desc_lookup((uint32_t)mutex, nullptr));
  mutable_array_destroy(nullptr);
}

size_t mutex_capacity() {
  std::vector<int32_t> mutexes;
  for (int32_t mid; (mid = kzm_mutex_create()) > 0;) mutexes.push_back(mid);
  for (int32_t mid : mutexes) kzm_mutex_destroy(mid);
  return mutexes.size();
}

TEST_F(MutableArrayTest, FailureGivesBackWhatWasMade) {
  size_t capacity = mutex_capacity();
  ClearLog();
  EXPECT_EQ(mutable_array_create(0, 8), nullptr);
  EXPECT_TRUE(Logged("W:array: create: nr_element==0"));
  EXPECT_EQ(mutable_array_create(0x10000000, 64), nullptr) << "too large for one block";
  EXPECT_EQ(mutex_capacity(), capacity) << "the failed attempt's mutex went back";
}

}  // namespace
