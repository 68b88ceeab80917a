// Reading and checking binary blocks in either byte order. A view knows the
// block's length (or the widest extent when the caller gave none) and
// whether its values are stored the other way round; every read through it
// is bounds-checked by the check walk first, so the swap and copy walks
// that follow read only what the check accepted.
#ifndef IXAU_BIN_INTERNAL_H
#define IXAU_BIN_INTERNAL_H

#include <stdint.h>
#include <string.h>

#include "ixa-utils.h"
#include "swap/ixau-bin-regions.h"

// A block given without a length reaches as far as its header says.
#define IXAU_BIN_UNBOUNDED 0xFFFFFFFFu

enum {
  IXAU_GEO_HEADER = 52,
  IXAU_GEO_HEADER_RECT = 68,
  IXAU_GEO_FLAG_RECT = 0x4,
  IXAU_GEO_PRIMITIVE = 16,
  IXAU_GEO_TRIANGLES = 4,
  IXAU_TXDT_HEADER = 64
};

// Primitive record flags.
enum {
  IXAU_PRIM_POSITIONS = 0x01,
  IXAU_PRIM_TEXTURED = 0x02,
  IXAU_PRIM_VERTEX_COLOURS = 0x04,
  IXAU_PRIM_CONSTANT_COLOUR = 0x08,
  IXAU_PRIM_BITMAP_SPACE = 0x40
};

static inline uint32_t ixau_bin_round4(uint64_t value) { return (uint32_t)((value + 3) & ~uint64_t{3}); }

// The first four bytes as a value of this machine's order.
static inline uint32_t ixau_bin_magic(const void *data) {
  uint32_t magic;
  memcpy(&magic, data, sizeof magic);
  return magic;
}

typedef struct ixau_bin_view {
  uint8_t *data;
  uint32_t length;
  bool swapped;
} ixau_bin_view;

static inline bool ixau_bin_fits(const ixau_bin_view *view, uint64_t offset, uint64_t size) {
  return offset <= view->length && size <= view->length - offset;
}

static inline uint32_t ixau_bin_u32(const ixau_bin_view *view, uint32_t offset) {
  uint32_t value;
  memcpy(&value, view->data + offset, sizeof value);
  return view->swapped ? __builtin_bswap32(value) : value;
}

static inline uint16_t ixau_bin_u16(const ixau_bin_view *view, uint32_t offset) {
  uint16_t value;
  memcpy(&value, view->data + offset, sizeof value);
  return view->swapped ? __builtin_bswap16(value) : value;
}

// In-place swaps of runs of values.
void ixau_bin_swap32(uint8_t *data, uint32_t count);
void ixau_bin_swap16(uint8_t *data, uint32_t count);

// Mesh geometry: the check answers the block's extent (0 when broken).
uint32_t ixau_bin_geo_check(const ixau_bin_view *view, const char *operation);
// The same walk adding the block's ranges (moved by `base`) to a set the
// caller checks, for a geometry inside another block.
uint32_t ixau_bin_geo_check_into(const ixau_bin_view *view, const char *operation, ixau_regions *regions,
                                 uint64_t base);
// The swaps work in place on a checked block; `stored_swapped` tells the
// order it is in now (true: the other one, as read from a swapped package).
void ixauloc_bin_geo_swap_data(uint8_t *geometry, bool stored_swapped);
uint32_t ixa_bin_geo_calc_size(const uint8_t *geometry);
// Exchanges red and blue of every vertex colour.
void ixau_bin_geo_to_bgra(uint8_t *geometry);

// Vector shape data, the same way.
uint32_t ixau_bin_vg_check(const ixau_bin_view *view, const char *operation);
void ixauloc_bin_vg_swap_data(uint8_t *vector, bool stored_swapped);

// Texture data: `second` reads section 17 as a value (export 47).
uint32_t ixau_texture_data_check(const ixau_bin_view *view, bool second, const char *operation);
void ixau_texture_data_swap(uint8_t *data, bool second, bool stored_swapped);

// A broken block: one warning naming the operation and the offset.
uint32_t ixau_bin_broken(const char *operation, const char *what, uint32_t offset);

#endif
