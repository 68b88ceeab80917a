// The kit's allocator over the C heap. An aligned block starts at least 8
// bytes into its raw block, so the raw address always fits in front of it.
#include <cstdlib>
#include <cstring>

#include "nullkit/glue.h"

void *LAppAllocator::Allocate(size_t size) { return malloc(size); }

void LAppAllocator::Deallocate(void *block) { free(block); }

void *LAppAllocator::AllocateAligned(size_t size, uint32_t alignment) {
  uint8_t *raw = static_cast<uint8_t *>(Allocate(size + alignment + 7));
  if (raw == nullptr) return nullptr;
  uintptr_t block = reinterpret_cast<uintptr_t>(raw) + 8;
  if (alignment != 0 && block % alignment != 0) block += alignment - block % alignment;
  memcpy(reinterpret_cast<void *>(block - 8), &raw, sizeof raw);
  return reinterpret_cast<void *>(block);
}

void LAppAllocator::DeallocateAligned(void *block) {
  void *raw = nullptr;
  memcpy(&raw, static_cast<uint8_t *>(block) - 8, sizeof raw);
  Deallocate(raw);
}
