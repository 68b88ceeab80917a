// Blocks of memory for booting the platform core in tests.
//
// The core zeroes its whole block at every boot. A block fresh from the
// allocator costs a page fault for each 4 KiB page the zeroing touches (for
// 128 MiB about 150 ms, more than most cases take), and a program that
// boots once per case pays it again every time. So blocks are mapped once
// per program, in huge pages where the kernel grants them, and passed from
// one boot to the next. A block that is not lent out is poisoned for the
// address sanitizer, with a poisoned guard at either end while it is, so a
// test that still touches a finished core's memory, or runs off its block,
// is caught as it would be with a block from the allocator.
#ifndef KZM_TEST_BLOCK_H
#define KZM_TEST_BLOCK_H

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KZM_TEST_BLOCK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KZM_TEST_BLOCK_ASAN 1
#endif
#ifdef KZM_TEST_BLOCK_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace kzm_test {

class core_block {
 public:
  // A block of at least `bytes`, 16-byte aligned; aborts when none can be
  // mapped (a test cannot go on without its core).
  static char *take(size_t bytes) {
    std::lock_guard<std::mutex> guard(lock());
    std::vector<mapping> &all = mappings();
    for (mapping &each : all) {
      if (each.lent || each.usable < bytes) continue;
      each.lent = true;
      lend(each, bytes);
      return each.start;
    }
    all.push_back(map_block(bytes));
    lend(all.back(), bytes);
    return all.back().start;
  }

  // Ends the loan of a block from take().
  static void give_back(char *start) {
    std::lock_guard<std::mutex> guard(lock());
    for (mapping &each : mappings()) {
      if (each.start != start) continue;
      each.lent = false;
      poison(each.start - kGuard, each.usable + 2 * kGuard);
      return;
    }
  }

 private:
  static constexpr size_t kHuge = size_t{2} << 20;
  static constexpr size_t kGuard = kHuge;

  struct mapping {
    char *start;
    size_t usable;
    bool lent;
  };

  static std::mutex &lock() {
    static std::mutex shared;
    return shared;
  }
  // Kept for the program's life: the kernel takes the mappings back at exit.
  static std::vector<mapping> &mappings() {
    static std::vector<mapping> *shared = new std::vector<mapping>;
    return *shared;
  }

  static size_t round_up(size_t bytes) { return (bytes + kHuge - 1) & ~(kHuge - 1); }

  // The block sits between two guards, its start on a huge-page boundary.
  static mapping map_block(size_t bytes) {
    size_t usable = round_up(bytes);
    size_t length = usable + 2 * kGuard + kHuge;
    void *area = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) std::abort();
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(area) + kGuard + kHuge - 1) & ~(uintptr_t)(kHuge - 1);
    char *start = reinterpret_cast<char *>(aligned);
    // Only a hint: without huge pages the block works the same, slower.
    madvise(start, usable, MADV_HUGEPAGE);
    return mapping{start, usable, true};
  }

  static void lend(const mapping &block, size_t bytes) {
    unpoison(block.start, bytes);
    poison(block.start - kGuard, kGuard);
    poison(block.start + bytes, block.usable - bytes + kGuard);
  }

#ifdef KZM_TEST_BLOCK_ASAN
  static void poison(char *start, size_t bytes) { ASAN_POISON_MEMORY_REGION(start, bytes); }
  static void unpoison(char *start, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(start, bytes); }
#else
  static void poison(char *, size_t) {}
  static void unpoison(char *, size_t) {}
#endif
};

}  // namespace kzm_test

#endif
