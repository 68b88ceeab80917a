// The byte ranges a checked block's walks read and swap. A block whose
// ranges overlap is refused: a swap of one range would change what a later
// step of the same walk reads, so a walk could leave what the check saw.
#ifndef IXAU_BIN_REGIONS_H
#define IXAU_BIN_REGIONS_H

#include <stdint.h>

typedef struct ixau_region {
  uint64_t start;
  uint64_t end;
} ixau_region;

typedef struct ixau_regions {
  ixau_region *spans;
  uint32_t count;
  uint32_t capacity;
} ixau_regions;

// Empty ranges are not kept.
void ixau_regions_add(ixau_regions *regions, uint64_t start, uint64_t size);
// True when no two ranges share a byte; frees the set.
bool ixau_regions_disjoint(ixau_regions *regions);

#endif
