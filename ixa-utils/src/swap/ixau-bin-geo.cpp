// Mesh geometry ("GE2D"): a 52-byte header (68 with the stored rectangle),
// arrays of vertices, texture coordinates, colours and bitmap name offsets,
// and 16-byte primitive records with their u16 vertex indices. Only
// triangle lists are drawn, so every primitive must be one, and every index
// must name a vertex (and a texture coordinate, colour and bitmap where the
// primitive uses them).
#include "log/ixau-log.h"
#include "swap/ixau-bin.h"

namespace {

enum {
  GEO_FLAGS = 16,
  GEO_COUNTS = 20,
  GEO_OFFSETS = 32,
};

struct geo_layout {
  uint32_t header;
  uint16_t vertices, uvs, colours, bitmaps, primitives;
  uint32_t vertex_offset, uv_offset, colour_offset, name_offset, primitive_offset;
};

geo_layout geo_read(const ixau_bin_view *v) {
  geo_layout g;
  g.header = (ixau_bin_u32(v, GEO_FLAGS) & IXAU_GEO_FLAG_RECT) ? IXAU_GEO_HEADER_RECT : IXAU_GEO_HEADER;
  g.vertices = ixau_bin_u16(v, 20);
  g.uvs = ixau_bin_u16(v, 22);
  g.colours = ixau_bin_u16(v, 24);
  g.bitmaps = ixau_bin_u16(v, 26);
  g.primitives = ixau_bin_u16(v, 28);
  g.vertex_offset = ixau_bin_u32(v, 32);
  g.uv_offset = ixau_bin_u32(v, 36);
  g.colour_offset = ixau_bin_u32(v, 40);
  g.name_offset = ixau_bin_u32(v, 44);
  g.primitive_offset = ixau_bin_u32(v, 48);
  return g;
}

// An array of count records of size bytes at offset; answers its end, 0
// when it does not fit.
uint32_t array_end(const ixau_bin_view *v, const geo_layout &g, uint32_t offset, uint32_t count, uint32_t size) {
  if (count == 0) return g.header;
  if (offset < g.header || offset % 4 || !ixau_bin_fits(v, offset, (uint64_t)count * size)) return 0;
  return offset + count * size;
}

// The end of a terminated name at offset (terminator included), 0 when it
// has none in the block.
uint32_t name_end(const ixau_bin_view *v, uint32_t offset) {
  if (offset == 0 || offset >= v->length) return 0;
  uint32_t room = v->length - offset;
  if (room > 0x10000) room = 0x10000;
  const void *end = memchr(v->data + offset, 0, room);
  return end ? (uint32_t)(static_cast<const uint8_t *>(end) - v->data) + 1 : 0;
}

bool primitive_ok(const ixau_bin_view *v, const geo_layout &g, uint32_t record, uint32_t *extent,
                  ixau_regions *regions, uint64_t base) {
  uint8_t mode = v->data[record], flags = v->data[record + 1], bitmap = v->data[record + 2];
  uint16_t count = ixau_bin_u16(v, record + 4);
  uint32_t offset = ixau_bin_u32(v, record + 12);
  if (mode != IXAU_GEO_TRIANGLES || count % 3) return false;
  if (count == 0) return true;
  if (offset < g.header || offset % 2 || !ixau_bin_fits(v, offset, 2u * count)) return false;
  if ((flags & IXAU_PRIM_TEXTURED) && bitmap >= g.bitmaps && g.bitmaps > 0) return false;
  for (uint16_t i = 0; i < count; i++) {
    uint16_t index = ixau_bin_u16(v, offset + 2u * i);
    if (index >= g.vertices) return false;
    if ((flags & IXAU_PRIM_TEXTURED) && index >= g.uvs) return false;
    if ((flags & IXAU_PRIM_VERTEX_COLOURS) && index >= g.colours) return false;
  }
  ixau_regions_add(regions, base + offset, 2u * count);
  uint32_t end = ixau_bin_round4((uint64_t)offset + 2u * count);
  if (end > *extent) *extent = end;
  return true;
}

}  // namespace

uint32_t ixau_bin_broken(const char *operation, const char *what, uint32_t offset) {
  ixau_log_warning(ixau_module_swap, "%s %s broken at %#x", operation, what, offset);
  return 0;
}

void ixau_bin_swap32(uint8_t *data, uint32_t count) {
  for (uint32_t i = 0; i < count; i++, data += 4) {
    uint32_t value;
    memcpy(&value, data, 4);
    value = __builtin_bswap32(value);
    memcpy(data, &value, 4);
  }
}

void ixau_bin_swap16(uint8_t *data, uint32_t count) {
  for (uint32_t i = 0; i < count; i++, data += 2) {
    uint8_t low = data[0];
    data[0] = data[1];
    data[1] = low;
  }
}

uint32_t ixau_bin_geo_check(const ixau_bin_view *v, const char *operation) {
  ixau_regions regions = {};
  uint32_t extent = ixau_bin_geo_check_into(v, operation, &regions, 0);
  if (!ixau_regions_disjoint(&regions) && extent) return ixau_bin_broken(operation, "geometry ranges", 0);
  return extent;
}

uint32_t ixau_bin_geo_check_into(const ixau_bin_view *v, const char *operation, ixau_regions *regions,
                                 uint64_t base) {
  if (!ixau_bin_fits(v, 0, IXAU_GEO_HEADER)) return ixau_bin_broken(operation, "geometry header", 0);
  if (ixau_bin_u32(v, 0) != IXAU_MAGIC_GE2D) return ixau_bin_broken(operation, "geometry magic", 0);
  geo_layout g = geo_read(v);
  if (!ixau_bin_fits(v, 0, g.header)) return ixau_bin_broken(operation, "geometry header", 0);
  const struct {
    uint32_t offset, count, size;
  } arrays[] = {{g.vertex_offset, g.vertices, 8},
                {g.uv_offset, g.uvs, 8},
                {g.colour_offset, g.colours, 4},
                {g.name_offset, g.bitmaps, 4},
                {g.primitive_offset, g.primitives, IXAU_GEO_PRIMITIVE}};
  uint32_t extent = g.header;
  ixau_regions_add(regions, base, g.header);
  for (const auto &a : arrays) {
    uint32_t end = array_end(v, g, a.offset, a.count, a.size);
    if (!end) return ixau_bin_broken(operation, "geometry array", a.offset);
    if (a.count) ixau_regions_add(regions, base + a.offset, (uint64_t)a.count * a.size);
    if (end > extent) extent = end;
  }
  for (uint16_t i = 0; i < g.bitmaps; i++) {
    uint32_t name = ixau_bin_u32(v, g.name_offset + 4u * i);
    uint32_t end = name_end(v, name);
    if (!end) return ixau_bin_broken(operation, "geometry bitmap name", g.name_offset + 4u * i);
    ixau_regions_add(regions, base + name, end - name);
    if (ixau_bin_round4(end) > extent) extent = ixau_bin_round4(end);
  }
  for (uint16_t i = 0; i < g.primitives; i++) {
    uint32_t record = g.primitive_offset + IXAU_GEO_PRIMITIVE * i;
    if (!primitive_ok(v, g, record, &extent, regions, base))
      return ixau_bin_broken(operation, "geometry primitive", record);
  }
  return extent;
}

void ixauloc_bin_geo_swap_data(uint8_t *geometry, bool stored_swapped) {
  ixau_bin_view v = {geometry, IXAU_BIN_UNBOUNDED, stored_swapped};
  geo_layout g = geo_read(&v);
  // Primitive index runs are read before their records are swapped.
  for (uint16_t i = 0; i < g.primitives; i++) {
    uint8_t *record = geometry + g.primitive_offset + IXAU_GEO_PRIMITIVE * i;
    uint16_t count = ixau_bin_u16(&v, g.primitive_offset + IXAU_GEO_PRIMITIVE * i + 4);
    uint32_t offset = ixau_bin_u32(&v, g.primitive_offset + IXAU_GEO_PRIMITIVE * i + 12);
    ixau_bin_swap16(record + 4, 1);
    ixau_bin_swap32(record + 12, 1);
    if (count) ixau_bin_swap16(geometry + offset, count);
  }
  for (uint16_t i = 0; i < g.bitmaps; i++) ixau_bin_swap32(geometry + g.name_offset + 4u * i, 1);
  if (g.vertices) ixau_bin_swap32(geometry + g.vertex_offset, 2u * g.vertices);
  if (g.uvs) ixau_bin_swap32(geometry + g.uv_offset, 2u * g.uvs);
  ixau_bin_swap32(geometry, 5);
  ixau_bin_swap16(geometry + GEO_COUNTS, 6);
  ixau_bin_swap32(geometry + GEO_OFFSETS, 5);
  if (g.header == IXAU_GEO_HEADER_RECT) ixau_bin_swap32(geometry + IXAU_GEO_HEADER, 4);
}

uint32_t ixa_bin_geo_calc_size(const uint8_t *geometry) {
  ixau_bin_view v = {const_cast<uint8_t *>(geometry), IXAU_BIN_UNBOUNDED, false};
  geo_layout g = geo_read(&v);
  uint64_t size = g.header + 8u * g.vertices + 8u * g.uvs + 4u * g.colours + 4u * g.bitmaps;
  for (uint16_t i = 0; i < g.bitmaps; i++) {
    const char *name = reinterpret_cast<const char *>(geometry + ixau_bin_u32(&v, g.name_offset + 4u * i));
    size = ixau_bin_round4(size + strlen(name) + 1);
  }
  size += (uint64_t)IXAU_GEO_PRIMITIVE * g.primitives;
  for (uint16_t i = 0; i < g.primitives; i++)
    size = ixau_bin_round4(size + 2u * ixau_bin_u16(&v, g.primitive_offset + IXAU_GEO_PRIMITIVE * i + 4));
  return (uint32_t)size;
}

void ixau_bin_geo_to_bgra(uint8_t *geometry) {
  ixau_bin_view v = {geometry, IXAU_BIN_UNBOUNDED, false};
  geo_layout g = geo_read(&v);
  for (uint16_t i = 0; i < g.colours; i++) {
    uint8_t *colour = geometry + g.colour_offset + 4u * i;
    uint8_t red = colour[0];
    colour[0] = colour[2];
    colour[2] = red;
  }
}

extern "C" {

int32_t ixau_bin_geo_relocate(void *geometry, uint32_t base) {
  ixau_bin_view v = {static_cast<uint8_t *>(geometry), IXAU_BIN_UNBOUNDED, false};
  if (!ixau_bin_geo_check(&v, "ixau_bin_geo_relocate")) return IXAU_E_ARG;
  geo_layout g = geo_read(&v);
  auto add = [&](uint32_t at) {
    uint32_t offset = ixau_bin_u32(&v, at);
    if (offset) offset += base;
    memcpy(v.data + at, &offset, sizeof offset);
  };
  for (uint16_t i = 0; i < g.bitmaps; i++) add(g.name_offset + 4u * i);
  for (uint16_t i = 0; i < g.primitives; i++) add(g.primitive_offset + IXAU_GEO_PRIMITIVE * i + 12);
  for (uint32_t at = GEO_OFFSETS; at < GEO_OFFSETS + 20; at += 4) add(at);
  return IXAU_OK;
}

int32_t ixau_bin_geo_swap(void *geometry) {
  ixau_bin_view v = {static_cast<uint8_t *>(geometry), IXAU_BIN_UNBOUNDED, true};
  if (ixau_bin_u32(&v, 0) != IXAU_MAGIC_GE2D) {
    ixau_bin_broken("ixau_bin_geo_swap", "geometry magic", 0);
    return IXAU_E_MAGIC;
  }
  if (!ixau_bin_geo_check(&v, "ixau_bin_geo_swap")) return IXAU_E_ARG;
  ixauloc_bin_geo_swap_data(v.data, true);
  return IXAU_OK;
}

}  // extern "C"
