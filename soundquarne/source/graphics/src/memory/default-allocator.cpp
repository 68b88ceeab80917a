// The allocator over the process heap. Bytes in use count the heap's own
// block sizes, which may exceed the sizes asked for.
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "kzm-thread.h"
#include "tl2d-memory.h"

namespace TL2D {
namespace {

// Wraps malloc and free with counters, and publishes one instance as the current allocator that
// the free functions below forward to. The mutex guards the counters alone; the heap calls run
// outside it. InitializeAllocator has to come before any Allocate, Free or GetAllocatorStats,
// since these use the current pointer without a test.
class CDefaultAllocator final : public Memory::IAllocator {
 public:
  CDefaultAllocator() : mutex_(kzm_mutex_create()), stats_() {}
  ~CDefaultAllocator() override { kzm_mutex_destroy(mutex_); }
  CDefaultAllocator(const CDefaultAllocator &) = delete;
  CDefaultAllocator &operator=(const CDefaultAllocator &) = delete;

  void *Allocate(uint64_t size) override {
    // Size 0 asks for one byte, so null means failure and nothing else.
    void *block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) return nullptr;
    kzm_mutex_lock(mutex_);
    stats_.bytesInUse += static_cast<int64_t>(malloc_usable_size(block));
    stats_.allocationCount++;
    kzm_mutex_unlock(mutex_);
    return block;
  }

  void Free(void *block) override {
    if (block == nullptr) return;
    kzm_mutex_lock(mutex_);
    // Measured before the free, while the block is still valid, and with the same function as in
    // Allocate, so the sum balances.
    stats_.bytesInUse -= static_cast<int64_t>(malloc_usable_size(block));
    stats_.freeCount++;
    kzm_mutex_unlock(mutex_);
    std::free(block);
  }

  Memory::AllocatorStats *GetStats(Memory::AllocatorStats *out) override {
    // Copied under the lock so that the three counters belong to the same moment.
    kzm_mutex_lock(mutex_);
    *out = stats_;
    kzm_mutex_unlock(mutex_);
    return out;
  }

 private:
  int32_t mutex_;
  Memory::AllocatorStats stats_;
};

CDefaultAllocator *g_defaultAllocator = nullptr;
Memory::IAllocator *g_currentAllocator = nullptr;

}  // namespace

void InitializeAllocator() {
  // A repeated call keeps the existing instance and its counters.
  if (g_defaultAllocator == nullptr) g_defaultAllocator = new (std::nothrow) CDefaultAllocator();
  g_currentAllocator = g_defaultAllocator;
}

void TerminateAllocator() {
  g_currentAllocator = nullptr;
  delete g_defaultAllocator;
  g_defaultAllocator = nullptr;
}

Memory::IAllocator *GetCurrentAllocator() { return g_currentAllocator; }

void *Allocate(uint64_t size) { return g_currentAllocator->Allocate(size); }

void Free(void *block) { g_currentAllocator->Free(block); }

Memory::AllocatorStats GetAllocatorStats() {
  Memory::AllocatorStats stats{};
  g_currentAllocator->GetStats(&stats);
  return stats;
}

}  // namespace TL2D
