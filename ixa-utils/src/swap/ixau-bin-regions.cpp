/*
 * Collects half-open byte ranges in a growing array, then sorts them by start so that one pass
 * over neighbours finds an overlap between any two. A set serves one check: adds come first, and
 * the disjoint test frees and clears it whatever the answer.
 */
#include "swap/ixau-bin-regions.h"

#include <stdlib.h>

#include "heap/ixau-heap.h"

namespace {

constexpr uint32_t region_step = 64;

int region_order(const void *a, const void *b) {
  const auto *x = static_cast<const ixau_region *>(a), *y = static_cast<const ixau_region *>(b);
  // Compared, not subtracted: a 64-bit difference would not fit the int qsort expects.
  return x->start < y->start ? -1 : x->start > y->start ? 1 : 0;
}

}  // namespace

void ixau_regions_add(ixau_regions *regions, uint64_t start, uint64_t size) {
  if (size == 0) return;
  if (regions->count == regions->capacity) {
    regions->capacity += region_step;
    regions->spans = static_cast<ixau_region *>(
        ixau_realloc(regions->spans, (int32_t)(regions->capacity * sizeof(ixau_region))));
  }
  regions->spans[regions->count++] = {start, start + size};
}

bool ixau_regions_disjoint(ixau_regions *regions) {
  bool disjoint = true;
  if (regions->count > 1) {
    qsort(regions->spans, regions->count, sizeof(ixau_region), region_order);
    // Ends are exclusive, so touching ranges such as 0 to 28 and 28 to 40 pass.
    for (uint32_t i = 1; i < regions->count && disjoint; i++)
      disjoint = regions->spans[i].start >= regions->spans[i - 1].end;
  }
  ixau_free(regions->spans);
  *regions = {};
  return disjoint;
}
