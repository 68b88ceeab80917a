// CMemory: the application's global allocator interface. The default one
// counts what it hands out, for the debug dump and the memory report.
#ifndef APP_MEMORY_H
#define APP_MEMORY_H

#include <cstddef>
#include <cstdint>

struct CMemoryCounters {
  int64_t bytes_in_use;
  int64_t peak_bytes;
  int64_t blocks_in_use;
  int64_t failed_allocations;
};

class CMemory {
 public:
  virtual ~CMemory() = default;
  // Null when memory is exhausted; a size of 0 still gives a block.
  virtual void *Alloc(size_t size);
  // Null is ignored.
  virtual void Free(void *memory);
  virtual CMemoryCounters GetCounters() const;
};

// The current allocator (the counting default unless one was installed).
CMemory *GetMemory();
// Installs an allocator; null puts the default back.
void SetMemory(CMemory *memory);

#endif
