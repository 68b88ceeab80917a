// What the primitive classes share inside the engine.
#ifndef TL2D_PRIMITIVE_RECORDS_H
#define TL2D_PRIMITIVE_RECORDS_H

#include <cstddef>
#include <cstdint>

#include "tl2d-primitive.h"

namespace TL2D {

// count records of size bytes from the engine's allocator, zeroed; null
// for a negative count, a size past 64 bits or a refusal.
void *AllocateRecords(int64_t count, size_t size);

ScreenVertex MakeScreenVertex(int32_t x, int32_t y, uint32_t color);

// Logged under this tag when a list is full.
constexpr const char *kPrimitiveLogTag = "TL2D";

}  // namespace TL2D

#endif
