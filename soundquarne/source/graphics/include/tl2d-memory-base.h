// The allocation base of the engine's objects: creating one with new takes
// its memory from the engine's allocator, and delete gives it back there.
#ifndef TL2D_MEMORY_BASE_H
#define TL2D_MEMORY_BASE_H

#include <cstddef>

#include "tl2d-memory.h"

namespace TL2D {
namespace Memory {

class CBase {
 public:
  // Null when the allocator refuses; the object is then not constructed.
  static void *operator new(std::size_t size) noexcept { return TL2D::Allocate(size); }
  static void operator delete(void *block) { TL2D::Free(block); }
};

}  // namespace Memory
}  // namespace TL2D

#endif
