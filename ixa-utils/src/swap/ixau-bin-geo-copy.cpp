// The compact copy of checked mesh geometry: header, the four arrays one
// after another, the bitmap names padded to 4, the primitive records and
// each primitive's indices padded to 4, with every offset rewritten.
#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "package/ixau-shape.h"
#include "swap/ixau-bin.h"

namespace {

struct copier {
  const uint8_t *from;
  uint8_t *to;
  uint32_t at;
};

uint32_t get32(const uint8_t *data, uint32_t at) {
  uint32_t value;
  memcpy(&value, data + at, 4);
  return value;
}

void put32(uint8_t *data, uint32_t at, uint32_t value) { memcpy(data + at, &value, 4); }

uint16_t get16(const uint8_t *data, uint32_t at) {
  uint16_t value;
  memcpy(&value, data + at, 2);
  return value;
}

// Copies size bytes from the source offset to the end of the copy; the new
// offset (0 for nothing copied).
uint32_t move(copier &c, uint32_t offset, uint32_t size) {
  if (size == 0) return 0;
  uint32_t placed = c.at;
  memcpy(c.to + placed, c.from + offset, size);
  c.at = (placed + size + 3) & ~3u;
  memset(c.to + placed + size, 0, c.at - placed - size);
  return placed;
}

}  // namespace

uint8_t *ixa_bin_geo_copy(const uint8_t *geometry) {
  uint32_t size = ixa_bin_geo_calc_size(geometry);
  uint32_t header = (get32(geometry, 16) & IXAU_GEO_FLAG_RECT) ? IXAU_GEO_HEADER_RECT : IXAU_GEO_HEADER;
  copier c = {geometry, static_cast<uint8_t *>(ixau_malloc((int32_t)size)), 0};
  move(c, 0, header);
  uint16_t vertices = get16(geometry, 20), uvs = get16(geometry, 22), colours = get16(geometry, 24);
  uint16_t bitmaps = get16(geometry, 26), primitives = get16(geometry, 28);
  put32(c.to, 32, move(c, get32(geometry, 32), 8u * vertices));
  put32(c.to, 36, move(c, get32(geometry, 36), 8u * uvs));
  put32(c.to, 40, move(c, get32(geometry, 40), 4u * colours));
  uint32_t names_from = get32(geometry, 44);
  uint32_t names = move(c, names_from, 4u * bitmaps);
  put32(c.to, 44, names);
  for (uint16_t i = 0; i < bitmaps; i++) {
    uint32_t name = get32(geometry, names_from + 4u * i);
    uint32_t length = (uint32_t)strlen(reinterpret_cast<const char *>(geometry + name)) + 1;
    put32(c.to, names + 4u * i, move(c, name, length));
  }
  uint32_t records_from = get32(geometry, 48);
  uint32_t records = move(c, records_from, IXAU_GEO_PRIMITIVE * primitives);
  put32(c.to, 48, records);
  for (uint16_t i = 0; i < primitives; i++) {
    uint32_t record = records + IXAU_GEO_PRIMITIVE * i;
    uint16_t count = get16(c.to, record + 4);
    put32(c.to, record + 12, move(c, get32(c.to, record + 12), 2u * count));
  }
  IXAU_ASSERT(c.at == size);
  return c.to;
}
