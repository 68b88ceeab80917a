// The utilities' allocations come from the platform's global heap.
#include "kzm-heap.h"
#include "tl2d-screen-fill.h"

namespace TL2D {

void *Heap_Alloc(uint32_t size) { return kzm_heap_alloc(nullptr, size, 0); }
void Heap_Free(void *block) { kzm_heap_free(block); }

}  // namespace TL2D
