// Packing colours and filling the records the player draws from.
#include <cmath>
#include <cstring>

#include "primitive/primitive-records.h"
#include "tl2d-memory.h"

namespace TL2D {
namespace {

// Components far outside 0..1 (or not numbers) give no defined low bits;
// they pack as 0.
uint32_t PackComponent(float component) {
  double scaled = static_cast<double>(component) * 255.0;
  // Written as a negated test so that a NaN, which fails every comparison, also ends here. The
  // limit keeps the cast to 64 bits in range.
  if (!(std::fabs(scaled) < 4.0e18)) return 0;
  // The fraction is dropped and values wrap instead of clamping: 0.5 gives 127, 1.0 gives 255, but
  // 1.5 gives 382, which packs as 126.
  return static_cast<uint32_t>(static_cast<int64_t>(scaled)) & 0xFFu;
}

}  // namespace

uint32_t PackColor(const PrimitiveColor &color) {
  // Alpha lands in the top byte, so opaque red packs as 0xFFFF0000.
  return PackComponent(color.alpha) << 24 | PackComponent(color.red) << 16 |
         PackComponent(color.green) << 8 | PackComponent(color.blue);
}

ScreenVertex MakeScreenVertex(int32_t x, int32_t y, uint32_t color) {
  return {static_cast<float>(x), static_cast<float>(y), 0.0f, 1.0f, color};
}

void FillPrimitiveRecord(BoxRecord *record, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                         int32_t x2, int32_t y2, int32_t x3, int32_t y3, const PrimitiveColor &c0,
                         const PrimitiveColor &c1, const PrimitiveColor &c2,
                         const PrimitiveColor &c3) {
  ScreenVertex p0 = MakeScreenVertex(x0, y0, PackColor(c0));
  // The second corner takes c2 and the fourth takes c1, because colours arrive by columns and
  // corners go round the quad.
  ScreenVertex p1 = MakeScreenVertex(x1, y1, PackColor(c2));
  ScreenVertex p2 = MakeScreenVertex(x2, y2, PackColor(c3));
  ScreenVertex p3 = MakeScreenVertex(x3, y3, PackColor(c1));
  // The triangles are p0, p1, p3 and p3, p1, p2, sharing the edge between p1 and p3.
  record->vertices[0] = p0;
  record->vertices[1] = p1;
  record->vertices[2] = p3;
  record->vertices[3] = p3;
  record->vertices[4] = p1;
  record->vertices[5] = p2;
}

void *AllocateRecords(int64_t count, size_t size) {
  if (count < 0) return nullptr;
  uint64_t bytes;
  // A wrapped product would give a buffer smaller than the capacity the caller then records, so
  // overflow is refused.
  if (__builtin_mul_overflow(static_cast<uint64_t>(count), static_cast<uint64_t>(size), &bytes))
    return nullptr;
  void *records = Allocate(bytes);
  if (records != nullptr) std::memset(records, 0, bytes);
  return records;
}

}  // namespace TL2D
