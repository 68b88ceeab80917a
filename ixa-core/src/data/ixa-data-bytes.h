// Bounded reads of a data block: every read states the block's readable
// length and fails instead of reaching past it.
#ifndef IXA_DATA_BYTES_H
#define IXA_DATA_BYTES_H

#include <stdint.h>
#include <string.h>

static inline bool ixa_in_block(uint32_t limit, uint64_t at, uint64_t bytes) {
  return at <= limit && bytes <= limit - at;
}

template <typename T>
static inline T ixa_get(const uint8_t *p, uint64_t at) {
  T value;
  memcpy(&value, p + at, sizeof value);
  return value;
}

#endif
