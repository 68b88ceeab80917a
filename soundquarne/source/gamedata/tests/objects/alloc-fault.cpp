// The program's operator new and delete with a fault switch (see the
// header). Counts are atomic since gtest may allocate from other threads.
#include "objects/alloc-fault.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Routes the new and delete forms defined here through one allocating and one releasing function
// over malloc and free. Both look at the armed flag, so blocks are counted just while a test has
// the switch on.
std::atomic<bool> g_armed{false};
std::atomic<int64_t> g_countdown{0};
std::atomic<int64_t> g_live{0};

}  // namespace

namespace gamedata_test {

void ArmAllocationFault(int64_t fail_at) {
  // The flag goes up last, so no allocation is measured against old counters.
  g_live = 0;
  g_countdown = fail_at;
  g_armed = true;
}

void DisarmAllocationFault() { g_armed = false; }

int64_t LiveAllocations() { return g_live; }

}  // namespace gamedata_test

void *operator new(std::size_t size) {
  if (g_armed) {
    // With fail_at 2 the first new leaves 1 and the second reaches 0 and throws, uncounted. The
    // countdown then stays at 0, so later allocations succeed.
    if (g_countdown > 0 && --g_countdown == 0) throw std::bad_alloc();
    ++g_live;
  }
  // malloc(0) may return null, which would look like a failure.
  void *p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void *operator new[](std::size_t size) { return operator new(size); }

void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  return operator new(size, std::nothrow);
}

void operator delete(void *p) noexcept {
  // Releasing a block made before arming takes the count below zero.
  if (p && g_armed) --g_live;
  std::free(p);
}

void operator delete[](void *p) noexcept { operator delete(p); }
void operator delete(void *p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void *p, std::size_t) noexcept { operator delete(p); }
