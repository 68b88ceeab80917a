#include "ixa-writer-place.h"

#include <string.h>

namespace ixaw {

static void write_fields(Bytes &b, const Place &p, Strings &strings) {
  uint32_t f = p.flags, e = p.extended;
  if (f & 0x2) b.u16(p.id);
  if (f & 0x10) b.u16(p.ratio);
  if (f & 0x20) b.u16(strings.ref(p.name));
  if (f & 0x40) b.u16(p.clip_depth);
  if (f & 0x20000) b.u8(p.blend);
  b.pad4();
  if (f & 0x100) b.i32(p.scale[0]), b.i32(p.scale[1]);
  if (f & 0x200) b.i32(p.skew[0]), b.i32(p.skew[1]);
  if (f & 0x400) b.i32(p.translate[0]), b.i32(p.translate[1]);
  if (f & 0x800) for (int16_t v : p.colour_mul) b.i16(v);
  if (f & 0x1000) for (int16_t v : p.colour_add) b.i16(v);
  if (f & 0x2000) b.u32(p.packed_mul);
  if (f & 0x4000) b.u32(p.packed_add);
  if (f & 0x80) {
    std::vector<uint8_t> block = p.clip_actions;
    if (block.size() < 8) block.resize(8, 0);
    uint32_t size = (uint32_t)block.size();
    memcpy(&block[4], &size, 4);
    b.raw(block);
  }
  if (f & 0x10000) b.raw(p.filters);
  if (f & 0x1000000) b.i32(p.offset3d[0]), b.i32(p.offset3d[1]);
  if ((f & 0x80000000u) && (e & 0x2)) b.i32(p.offset3d[2]);
  if (f & 0x2000000) b.i32(p.place_word);
  if (f & 0x40000) b.i16(p.short_scale[0]), b.i16(p.short_scale[1]);
  if (f & 0x80000) b.i16(p.short_skew[0]), b.i16(p.short_skew[1]);
  if (f & 0x100000) b.u16(strings.ref(p.class_name));
  b.pad4();
  if (f & 0x8000000) b.i32(p.z);
  if (f & 0x10000000) for (int32_t v : p.matrix3) b.i32(v);
  if (f & 0x20000000) b.u32(p.filter_entry);
  if (!(f & 0x80000000u)) return;
  if (e & 0x4) b.u32(0), b.u32(0);  // an empty mask and one word
  if (e & 0x8) {
    b.u32(p.mask_bits);
    for (uint16_t v : p.mask_entries) b.u16(v);
    b.pad4();
  }
  if (e & 0x10) b.u32(0), b.u16(0), b.u16(0);
  if (e & 0x20) b.u16(0), b.u16(0), b.u16(0);
  if (e & 0x40) b.pad4(), b.u32(0);
}

Tag place_tag(const Place &p, Strings &strings) {
  Tag tag;
  tag.code = 127;
  Bytes &b = tag.body;
  b.u32(p.flags);
  b.u16(p.depth);
  b.u16(p.end_frame);
  if (p.flags & 0x80000000u) b.u32(p.extended);
  write_fields(b, p, strings);
  if (b.size() & 1) b.u8(0);
  return tag;
}

Place place_new(uint16_t depth, uint16_t id) {
  Place p;
  p.flags = 0x2;
  p.depth = depth;
  p.id = id;
  return p;
}

Place place_at(uint16_t depth, uint16_t id, float x, float y) {
  Place p = place_new(depth, id);
  p.flags |= 0x4 | 0x400;
  p.translate[0] = (int32_t)(x * 20);
  p.translate[1] = (int32_t)(y * 20);
  return p;
}

Place place_move(uint16_t depth, float x, float y) {
  Place p;
  p.flags = 0x1 | 0x4 | 0x400;
  p.depth = depth;
  p.translate[0] = (int32_t)(x * 20);
  p.translate[1] = (int32_t)(y * 20);
  return p;
}

std::vector<uint8_t> filter_block(const std::vector<std::vector<uint8_t>> &filters) {
  size_t at = 4 + 2 * filters.size();
  std::vector<uint8_t> out(at, 0);
  std::vector<uint16_t> starts;
  for (const auto &f : filters) {
    starts.push_back((uint16_t)out.size());
    out.insert(out.end(), f.begin(), f.end());
  }
  uint16_t count = (uint16_t)filters.size(), end = (uint16_t)out.size();
  memcpy(&out[0], &count, 2);
  memcpy(&out[2], &end, 2);
  for (size_t i = 0; i < starts.size(); i++) memcpy(&out[4 + 2 * i], &starts[i], 2);
  return out;
}

static void put32(std::vector<uint8_t> &v, size_t at, int32_t x) { memcpy(&v[at], &x, 4); }

std::vector<uint8_t> blur_filter(int32_t blur_x, int32_t blur_y, uint8_t quality) {
  std::vector<uint8_t> d(12, 0);
  d[0] = 1;
  d[2] = quality;
  put32(d, 4, blur_x);
  put32(d, 8, blur_y);
  return d;
}

std::vector<uint8_t> colour_matrix_filter(const int32_t values[20]) {
  std::vector<uint8_t> d(84, 0);
  d[0] = 6;
  for (int i = 0; i < 20; i++) put32(d, 4 + 4 * i, values[i]);
  return d;
}

std::vector<uint8_t> hsv_filter(uint8_t kind, int16_t hue, int8_t saturation, int8_t value) {
  std::vector<uint8_t> d(88, 0);
  d[0] = 6;
  d[2] = kind;
  memcpy(&d[84], &hue, 2);
  d[86] = (uint8_t)saturation;
  d[87] = (uint8_t)value;
  return d;
}

void add_frame(Timeline &t, const std::vector<Tag> &tags) {
  t.frames.push_back({(uint32_t)t.tags.size(), (uint32_t)tags.size()});
  t.tags.insert(t.tags.end(), tags.begin(), tags.end());
}

}  // namespace ixaw
