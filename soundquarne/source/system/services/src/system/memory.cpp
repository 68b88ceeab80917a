// The counting default allocator: each block carries its size in a header
// of one maximal alignment, so Free knows what to take off the counters.
#include <atomic>
#include <cstdlib>
#include <cstddef>

#include "app-memory.h"

namespace {

struct CountingMemory final : CMemory {
  std::atomic<int64_t> bytes{0}, peak{0}, blocks{0}, failures{0};
};

constexpr size_t kHeaderSize = alignof(std::max_align_t);

CountingMemory g_default_memory;
std::atomic<CMemory *> g_current_memory{&g_default_memory};

void RaisePeak(int64_t now) {
  int64_t seen = g_default_memory.peak.load();
  while (now > seen && !g_default_memory.peak.compare_exchange_weak(seen, now)) {
  }
}

}  // namespace

void *CMemory::Alloc(size_t size) {
  if (size > SIZE_MAX - kHeaderSize) {
    g_default_memory.failures++;
    return nullptr;
  }
  auto *block = static_cast<unsigned char *>(std::malloc(size + kHeaderSize));
  if (!block) {
    g_default_memory.failures++;
    return nullptr;
  }
  *reinterpret_cast<size_t *>(block) = size;
  RaisePeak(g_default_memory.bytes += (int64_t)size);
  g_default_memory.blocks++;
  return block + kHeaderSize;
}

void CMemory::Free(void *memory) {
  if (!memory) return;
  unsigned char *block = static_cast<unsigned char *>(memory) - kHeaderSize;
  g_default_memory.bytes -= (int64_t) * reinterpret_cast<size_t *>(block);
  g_default_memory.blocks--;
  std::free(block);
}

CMemoryCounters CMemory::GetCounters() const {
  return {g_default_memory.bytes.load(), g_default_memory.peak.load(),
          g_default_memory.blocks.load(), g_default_memory.failures.load()};
}

CMemory *GetMemory() { return g_current_memory.load(); }

void SetMemory(CMemory *memory) { g_current_memory.store(memory ? memory : &g_default_memory); }
