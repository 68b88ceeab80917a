/*
 * Serialises place and morph tags into tag bodies, and builds the placements, mask paths, morph
 * outlines and filter records that go into them. For a placement, two flag words decide which
 * fields are written, so a value set without its bit is left out and a bit without a value writes
 * the default. The place helpers set bits and values together; their result can be changed further
 * before place_tag turns it into bytes. Fields follow one another without names or lengths, so
 * their order and padding are part of the format. Helpers that take float coordinates store them
 * multiplied by 20.
 */
#include "ixa-writer-place.h"

#include <string.h>

namespace ixaw {

// `points` is a flat x, y list and the count written is the number of pairs. Four points without
// flags take 2 + 2 + 4 * 4 = 20 bytes; with kMaskBezier each point has four more values, which
// makes 52.
static void write_mask_paths(Bytes &b, const std::vector<MaskPath> &paths) {
  for (const MaskPath &m : paths) {
    b.u16(m.flags);
    b.i16((int16_t)(m.points.size() / 2));
    for (size_t i = 0; i < m.points.size() / 2; i++) {
      std::vector<int32_t> values = {m.points[2 * i], m.points[2 * i + 1]};
      // A tangent list that is too short is filled up with zeros, so each point keeps the size
      // that the flag promises.
      if (m.flags & kMaskBezier)
        for (size_t t = 0; t < 4; t++) values.push_back(4 * i + t < m.tangents.size() ? m.tangents[4 * i + t] : 0);
      for (int32_t v : values) {
        if (m.flags & kMaskWide) b.i32(v);
        else b.i16((int16_t)v);
      }
    }
  }
}

// Writes the parts chosen by the extended word. The paths may end on a 16-bit boundary and the
// size fields are 16-bit, hence the padding before the next 32-bit values.
static void write_mask_fields(Bytes &b, const Place &p) {
  uint32_t e = p.extended;
  if (e & 0x8) {
    b.u32(p.mask_bits);
    write_mask_paths(b, p.mask_paths);
    b.pad4();
  }
  if (e & 0x10) b.u32(p.solid_colour), b.u16(p.solid_size[0]), b.u16(p.solid_size[1]);
  if (e & 0x20) b.u16(p.bitmap_id), b.u16(p.bitmap_size[0]), b.u16(p.bitmap_size[1]);
  if (!(e & 0x40)) return;
  b.pad4();
  b.u32(p.colour_flags);
  if (p.colour_flags & 1) b.u32(p.colour_path_bits), write_mask_paths(b, p.colour_paths);
  if (p.colour_flags & 2) {
    b.u32(p.colour_bits);
    // No count goes with the colours, nor with the indexes below.
    for (uint32_t c : p.colours) b.u32(c);
  }
  if (p.colour_flags & 4)
    for (uint8_t i : p.colour_indexes) b.u8(i);
}

// The order is fixed and is not that of the bits: 0x20000 is written before 0x100. A new field has
// to go in at its exact place, or all that follow it shift.
static void write_fields(Bytes &b, const Place &p, Strings &strings) {
  uint32_t f = p.flags, e = p.extended;
  if (f & 0x2) b.u16(p.id);
  if (f & 0x10) b.u16(p.ratio);
  if (f & 0x20) b.u16(strings.ref(p.name));
  if (f & 0x40) b.u16(p.clip_depth);
  if (f & 0x20000) b.u8(p.blend);
  // The fields above are 8 or 16 bits wide and the next ones 32. An id, a name and a blend byte
  // take 5 bytes, so 3 bytes of padding follow.
  b.pad4();
  if (f & 0x100) b.i32(p.scale[0]), b.i32(p.scale[1]);
  if (f & 0x200) b.i32(p.skew[0]), b.i32(p.skew[1]);
  if (f & 0x400) b.i32(p.translate[0]), b.i32(p.translate[1]);
  if (f & 0x800) for (int16_t v : p.colour_mul) b.i16(v);
  if (f & 0x1000) for (int16_t v : p.colour_add) b.i16(v);
  if (f & 0x2000) b.u32(p.packed_mul);
  if (f & 0x4000) b.u32(p.packed_add);
  if (f & 0x80) {
    // Works on a copy, because bytes 4 to 7 are overwritten with the block's total size. A shorter
    // block is first grown to 8 bytes so that the size has room.
    std::vector<uint8_t> block = p.clip_actions;
    if (block.size() < 8) block.resize(8, 0);
    uint32_t size = (uint32_t)block.size();
    memcpy(&block[4], &size, 4);
    b.raw(block);
  }
  if (f & 0x10000) b.raw(p.filters);
  if (f & 0x1000000) b.i32(p.offset3d[0]), b.i32(p.offset3d[1]);
  // Depends on the extended word alone, so it can be written without the first two offset values.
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
  write_mask_fields(b, p);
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
  // Keeps the body length even; an odd number of colour indexes at the end would leave it odd.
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

// The 0x400 bit brings the translation into the body, while 0x4 adds no field of its own. An x of
// 12.5 is stored as 250.
Place place_at(uint16_t depth, uint16_t id, float x, float y) {
  Place p = place_new(depth, id);
  p.flags |= 0x4 | 0x400;
  p.translate[0] = (int32_t)(x * 20);
  p.translate[1] = (int32_t)(y * 20);
  return p;
}

// Leaves bit 0x2 clear, so no id is written: the tag carries the depth and the new translation.
Place place_move(uint16_t depth, float x, float y) {
  Place p;
  p.flags = 0x1 | 0x4 | 0x400;
  p.depth = depth;
  p.translate[0] = (int32_t)(x * 20);
  p.translate[1] = (int32_t)(y * 20);
  return p;
}

// The cast drops the fraction towards zero: 0.99 gives 19 and -0.99 gives -19.
static int32_t twips(float v) { return (int32_t)(v * 20); }

MaskPath mask_polygon(const std::vector<float> &xy, uint16_t flags) {
  MaskPath m;
  m.flags = flags;
  for (float v : xy) m.points.push_back(twips(v));
  return m;
}

MaskPath mask_rectangle(float x0, float y0, float x1, float y1, uint16_t flags) {
  return mask_polygon({x0, y0, x1, y0, x1, y1, x0, y1}, flags);
}

// `tangents` holds four values for each point, in the order of the points, on the same scale as
// the points.
MaskPath mask_bezier_loop(const std::vector<float> &xy, const std::vector<float> &tangents, uint16_t flags) {
  MaskPath m = mask_polygon(xy, (uint16_t)(flags | kMaskBezier));
  for (float v : tangents) m.tangents.push_back(twips(v));
  return m;
}

static Place place_paths(uint16_t depth, uint16_t id, const std::vector<MaskPath> &paths) {
  Place p = place_new(depth, id);
  // An id of 0 stands for none: the bit is cleared again and the field is left out.
  if (!id) p.flags &= ~0x2u;
  p.flags |= 0x80000000u;
  p.extended |= 0x8;
  p.mask_paths = paths;
  // One bit for each path, so 3 paths give 0x7. From 32 paths on all bits are set directly,
  // because shifting a 32-bit value by 32 is undefined.
  p.mask_bits = paths.size() >= 32 ? 0xFFFFFFFFu : (1u << paths.size()) - 1;
  return p;
}

Place place_solid_paths(uint16_t depth, uint16_t id, uint32_t colour, uint16_t width, uint16_t height,
                        const std::vector<MaskPath> &paths) {
  Place p = place_paths(depth, id, paths);
  p.extended |= 0x10;
  p.solid_colour = colour;
  p.solid_size[0] = width, p.solid_size[1] = height;
  return p;
}

Place place_bitmap_paths(uint16_t depth, uint16_t id, uint16_t bitmap, uint16_t width, uint16_t height,
                         const std::vector<MaskPath> &paths) {
  Place p = place_paths(depth, id, paths);
  p.extended |= 0x20;
  p.bitmap_id = bitmap;
  p.bitmap_size[0] = width, p.bitmap_size[1] = height;
  return p;
}

static void write_morph_style(Bytes &b, const MorphStyle &st) {
  size_t start = b.size();
  b.u16(st.flags);
  b.u8(st.fill_type);
  b.u8(st.caps);
  if (st.flags & 0x1) b.u16(st.width[0]), b.u16(st.width[1]);
  // Either of the two bits in 0x12 brings in both values, so the pair is written whole or not at
  // all.
  if (st.flags & 0x12) b.u16(st.miter), b.u16(st.bitmap);
  if (st.flags & 0x4)
    for (const auto &c : st.colour)
      for (uint8_t v : c) b.u8(v);
  if (st.flags & 0x8)
    for (int32_t v : st.matrix) b.i32(v);
  if (!(st.flags & 0x20)) return;
  b.u16((uint16_t)st.gradient.size());
  // Offset of the gradient entries from the start of this style. The 6 covers this word and the
  // two focal values after it. With flag 0x20 alone, 6 bytes are already written and the entries
  // start at 12.
  b.u16((uint16_t)(b.size() + 6 - start));
  b.i16(st.focal[0]), b.i16(st.focal[1]);
  for (const auto &e : st.gradient) b.raw(e);
}

static void write_morph_path(Bytes &b, const MorphPath &p) {
  b.u16(0);
  b.u16((uint16_t)p.segments.size());
  b.u8(p.fill0), b.u8(p.fill1), b.u8(p.line), b.u8(0);
  for (int16_t v : p.first) b.i16(v);
  // A segment always takes eight values: a shorter one is filled up with zeros and extra values
  // are ignored.
  for (const auto &seg : p.segments)
    for (size_t i = 0; i < 8; i++) b.i16(i < seg.size() ? seg[i] : 0);
}

Tag morph_tag(const MorphShape &m) {
  Tag tag;
  tag.code = 130;
  Bytes &b = tag.body;
  b.u16(0), b.u16(0), b.u16(m.id);
  b.u16((uint16_t)m.fills.size()), b.u16((uint16_t)m.lines.size()), b.u16((uint16_t)m.paths.size());
  for (int32_t v : m.start_bounds) b.i32(v);
  for (int32_t v : m.end_bounds) b.i32(v);
  size_t tables = b.size();
  // Places for the three table offsets, filled in by the lambda below once each table's position
  // is known.
  b.u16(0), b.u16(0), b.u16(0);
  b.pad4();
  // Each table then its records, every offset from the start of the body.
  auto table = [&](size_t slot, size_t count, auto write_one) {
    // The table's own slots are reserved before the first record, then each is set to where its
    // record begins. An empty table still gets its offset written. Offsets are 16 bits wide, which
    // bounds the size of the body.
    size_t at = b.size();
    for (size_t i = 0; i < count; i++) b.u16(0);
    b.pad4();
    b.set_u16(tables + 2 * slot, (uint16_t)at);
    for (size_t i = 0; i < count; i++) {
      b.set_u16(at + 2 * i, (uint16_t)b.size());
      write_one(i);
      b.pad4();
    }
  };
  table(0, m.fills.size(), [&](size_t i) { write_morph_style(b, m.fills[i]); });
  table(1, m.lines.size(), [&](size_t i) { write_morph_style(b, m.lines[i]); });
  table(2, m.paths.size(), [&](size_t i) { write_morph_path(b, m.paths[i]); });
  return tag;
}

// `start` and `end` are parallel x, y lists of equal length with at least one point. Coordinates
// times 20 have to fit 16 bits, so they reach to about 1638 either way.
MorphPath morph_polygon(const std::vector<float> &start, const std::vector<float> &end, uint8_t fill0, uint8_t line) {
  MorphPath p;
  p.fill0 = fill0, p.line = line;
  auto tw = [](float v) { return (int16_t)(v * 20); };
  p.first[0] = tw(start[0]), p.first[1] = tw(end[0]), p.first[2] = tw(start[1]), p.first[3] = tw(end[1]);
  size_t n = start.size() / 2;
  for (size_t i = 1; i <= n; i++) {
    // The last side runs from the final point back to point 0. Differences are taken between
    // points already converted, so they add up to zero and the outline closes exactly.
    size_t k = i % n, j = i - 1;
    int16_t dsx = (int16_t)(tw(start[2 * k]) - tw(start[2 * j])), dex = (int16_t)(tw(end[2 * k]) - tw(end[2 * j]));
    int16_t dsy = (int16_t)(tw(start[2 * k + 1]) - tw(start[2 * j + 1]));
    int16_t dey = (int16_t)(tw(end[2 * k + 1]) - tw(end[2 * j + 1]));
    // Each side is stored as two steps. The second is the difference less the first, so nothing is
    // lost to the division: 25 becomes 12 and 13.
    int16_t hsx = (int16_t)(dsx / 2), hex = (int16_t)(dex / 2), hsy = (int16_t)(dsy / 2), hey = (int16_t)(dey / 2);
    p.segments.push_back({hsx, hex, hsy, hey, (int16_t)(dsx - hsx), (int16_t)(dex - hex), (int16_t)(dsy - hsy),
                          (int16_t)(dey - hey)});
  }
  return p;
}

// Lays out the count, the total size, one start offset for each filter and then the filters. Two
// filters of 12 and 84 bytes start at 8 and 20, and the total is 104.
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

// Has the same first byte as colour_matrix_filter, with `kind` in byte 2, which that one leaves 0.
// The matrix area stays zero and the three values follow it from byte 84.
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
  // The frame entry has to be added before the tags, as it takes the current list size as the
  // index of its first tag.
  t.frames.push_back({(uint32_t)t.tags.size(), (uint32_t)tags.size()});
  t.tags.insert(t.tags.end(), tags.begin(), tags.end());
}

}  // namespace ixaw
