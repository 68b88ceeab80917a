// The engine's allocator: every block the engine owns goes through the
// current allocator, so the application can watch the engine's memory.
#ifndef TL2D_MEMORY_H
#define TL2D_MEMORY_H

#include <cstdint>

namespace TL2D {
namespace Memory {

// 40 bytes, returned by copy; the unnamed words stay 0.
struct AllocatorStats {
  uint64_t reserved0;
  int64_t bytesInUse;  // heap sizes of the live blocks
  uint64_t reserved2;
  uint64_t reserved3;
  uint32_t allocationCount;  // successful Allocate calls
  uint32_t freeCount;        // Free calls with a block
};
static_assert(sizeof(AllocatorStats) == 40, "the allocator statistics record is 40 bytes");

class IAllocator {
 public:
  virtual ~IAllocator() = default;
  virtual void *Allocate(uint64_t size) = 0;
  virtual void Free(void *block) = 0;
  virtual AllocatorStats *GetStats(AllocatorStats *out) = 0;
};

}  // namespace Memory

// Makes the default allocator current, creating it on first use.
void InitializeAllocator();
// Clears the current allocator and destroys the default one.
void TerminateAllocator();
Memory::IAllocator *GetCurrentAllocator();

void *Allocate(uint64_t size);
void Free(void *block);
Memory::AllocatorStats GetAllocatorStats();

}  // namespace TL2D

#endif
