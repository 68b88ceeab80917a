/*
 * Lays out a whole animation block in memory in native byte order, then converts a copy when the
 * other order is wanted. The tag builders each fill a Tag body, write_tag frames it,
 * write_timeline puts the framed tags behind their tables, and write places the root timeline
 * after the header, exports, imports and optional blocks. Offsets not known yet go out as zeros
 * and are patched once their region starts. Tag builders and write share one Strings object, whose
 * area is copied only after the last reference is made.
 */
#include "ixa-writer.h"

#include <string.h>

#include <algorithm>
#include <stdexcept>

#include "ixa-data-format.h"

namespace ixaw {

// The field is noted before the bytes go in, while data_.size() is still the offset of the value.
// Bytes added by u8 and raw don't pass through here, so they leave no field and keep their order
// in both layouts.
void Bytes::put(const void *v, uint8_t width) {
  if (width > 1) fields_.push_back({(uint32_t)data_.size(), width});
  const auto *p = static_cast<const uint8_t *>(v);
  data_.insert(data_.end(), p, p + width);
}

void Bytes::append(const Bytes &other) {
  // Taken before raw grows the block: a field at 4 in a block appended at 100 becomes 104. Offsets
  // stored as values inside the appended block are not adjusted and stay relative to its own
  // start.
  uint32_t base = (uint32_t)data_.size();
  for (const Field &f : other.fields_) fields_.push_back({base + f.at, f.width});
  raw(other.data_);
}

// Patches a value already written with u32. No field is added, since the placeholder left one; a
// second entry would make convert_order reverse the same bytes twice and restore the native order.
// All four bytes must lie inside the block.
void Bytes::set_u32(size_t at, uint32_t v) { memcpy(&data_[at], &v, 4); }
void Bytes::set_u16(size_t at, uint16_t v) { memcpy(&data_[at], &v, 2); }

// The four zero bytes reserve reference 0 for the empty string and start the area on a multiple of
// 4, which ref depends on.
Strings::Strings() : area_(4, 0) { known_.push_back({"", 0}); }

uint16_t Strings::ref(const std::string &text) {
  // Equal texts share one reference, so asking again for a known string doesn't grow the area.
  for (const auto &k : known_)
    if (k.first == text) return k.second;
  uint32_t at = (uint32_t)area_.size();
  // A reference can express 18 bits of offset. Only the start of a string is limited, so the last
  // one may run past this mark.
  if (at >= (1u << 18)) throw std::length_error("string area is full");
  area_.insert(area_.end(), text.begin(), text.end());
  // The rounding leaves at least one zero after the text: "abc" takes 4 bytes, "abcd" takes 8.
  area_.resize(at + ((text.size() + 4) & ~size_t{3}), 0);
  // Starts are multiples of 4, so the two low bits are free to carry bits 16 and 17 of the offset.
  // A string at 0x10008 gets reference 0x0009.
  uint16_t r = (uint16_t)((at & 0xFFFC) | ((at >> 16) & 3));
  known_.push_back({text, r});
  return r;
}

// The framing word holds the code in its top 10 bits and the length in the low 22, so codes must
// stay below 1024. A remove tag, code 128 with 4 body bytes, starts with 0x20000004.
void write_tag(Bytes &out, const Tag &tag) {
  uint32_t length = (uint32_t)tag.body.size();
  // Bit 0 of the framing word marks the long form, so an odd length in the short form would be
  // taken for it.
  if (length & 1) throw std::invalid_argument("tag bodies have even lengths");
  if (tag.long_form || length > 0x3FFFFF) {
    out.u32(((uint32_t)tag.code << 22) | 1);
    out.u32(length);
  } else {
    out.u32(((uint32_t)tag.code << 22) | length);
  }
  out.append(tag.body);
  // The padding is not counted in the stored length; a reader has to round up to reach the next
  // tag.
  out.pad4();
}

// Folds only ASCII letters and compares other bytes as unsigned values; a name that is a prefix of
// another comes first. Names differing only in case count as equal, and the stable sorts that use
// this keep their given order.
static bool less_without_case(const std::string &a, const std::string &b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; i++) {
    int x = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : (uint8_t)a[i];
    int y = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : (uint8_t)b[i];
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// The labels as written.
static std::vector<Label> write_labels(Bytes &out, std::vector<Label> labels, bool data_order, Strings &strings) {
  if (!data_order)
    std::stable_sort(labels.begin(), labels.end(),
                     [](const Label &a, const Label &b) { return less_without_case(a.name, b.name); });
  for (const Label &l : labels) {
    out.u16(l.frame);
    out.u16(strings.ref(l.name));
  }
  // The caller needs the final order to write the frame array entry by entry beside this table.
  return labels;
}

// Builds the timeline as a block of its own, so its offsets count from its first byte and it can
// be appended anywhere unchanged. The fixed header is 0x18 bytes; the optional fields follow in
// the order of their flag bits.
Bytes write_timeline(const Timeline &t, Strings &strings, bool data_order) {
  Bytes out;
  bool frame_array = std::any_of(t.labels.begin(), t.labels.end(), [](const Label &l) { return l.array_frame >= 0; });
  uint16_t flags = (t.scenes.empty() ? 0 : 1) | (frame_array ? 2 : 0) | (t.script_labels.empty() ? 0 : 4);
  out.u16(flags);
  out.u16((uint16_t)t.labels.size());
  out.u32((uint32_t)t.frames.size());
  out.u32((uint32_t)t.tags.size());
  out.u32(0);  // label table
  out.u32(0);  // frame table
  out.u32(0);  // first tag
  size_t scene_offset_at = 0, frame_array_at = 0;
  if (flags & 1) {
    out.u32((uint32_t)t.scenes.size());
    scene_offset_at = out.size();
    out.u32(0);
  }
  if (flags & 2) frame_array_at = out.size(), out.u32(0);
  if (flags & 4) out.u32((uint32_t)t.script_labels.size());
  out.set_u32(0x0C, (uint32_t)out.size());
  std::vector<Label> written = write_labels(out, t.labels, data_order, strings);
  // Script labels follow the ordinary ones directly and have no offset of their own, so they are
  // found by skipping the label count. They are sorted by name even when the ordinary labels keep
  // data order.
  write_labels(out, t.script_labels, false, strings);
  if (flags & 2) {
    out.set_u32(frame_array_at, (uint32_t)out.size());
    // One entry per label in written order; labels without an array frame repeat their own frame.
    // An odd number of labels leaves a 2-byte hole that pad4 fills.
    for (const Label &l : written) out.u16((uint16_t)(l.array_frame >= 0 ? l.array_frame : l.frame));
    out.pad4();
  }
  out.set_u32(0x10, (uint32_t)out.size());
  // The first tag index takes the low 20 bits and the tag count the upper 12: first tag 5 with 3
  // tags gives 0x00300005. Larger indexes or counts don't fit.
  for (const auto &f : t.frames) out.u32((f.first & 0xFFFFF) | (f.second << 20));
  if (flags & 1) {
    out.set_u32(scene_offset_at, (uint32_t)out.size());
    for (const Label &s : t.scenes) {
      out.u16(s.frame);
      out.u16(strings.ref(s.name));
    }
  }
  out.set_u32(0x14, (uint32_t)out.size());
  for (const Tag &tag : t.tags) write_tag(out, tag);
  return out;
}

Tag sprite_tag(uint16_t id, const Timeline &timeline, Strings &strings, bool with_offset,
               bool labels_in_data_order) {
  Tag tag;
  tag.code = 121;
  tag.body.u16(with_offset ? 1 : 0);
  tag.body.u16(id);
  // The timeline begins right after this field, at 2 + 2 + 4 = 8 bytes. Without the offset it
  // begins at byte 4.
  if (with_offset) tag.body.u32(8);
  tag.body.append(write_timeline(timeline, strings, labels_in_data_order));
  return tag;
}

Tag remove_tag(uint16_t depth) {
  Tag tag;
  tag.code = 128;
  tag.body.u16(0);
  tag.body.u16(depth);
  return tag;
}

Tag sound_tag(uint16_t id, const std::string &name, Strings &strings) {
  Tag tag;
  tag.code = 133;
  tag.body.u16(0);
  tag.body.u16(0);
  tag.body.u16(id);
  tag.body.u16(strings.ref(name));
  return tag;
}

// The envelope follows the tag's 8 bytes; its points follow its own 8.
Tag start_sound_tag(uint16_t id, const std::vector<SoundPoint> &points) {
  Tag tag;
  tag.code = 129;
  tag.body.u16(0);
  tag.body.u16(id);
  // Zero stands for no envelope, and the tag then ends after these 8 bytes.
  tag.body.u32(points.empty() ? 0 : 8);
  if (points.empty()) return tag;
  tag.body.u16(0);
  tag.body.u16((uint16_t)points.size());
  tag.body.u32(8);
  for (const SoundPoint &p : points) {
    tag.body.u32(p.position);
    tag.body.u16(p.level);
    tag.body.u16(0);
  }
  return tag;
}

Tag scaling_grid_tag(uint16_t sprite, const int32_t rect[4]) {
  Tag tag;
  tag.code = 137;
  tag.body.u16(sprite);
  tag.body.u16(0);
  for (int i = 0; i < 4; i++) tag.body.i32(rect[i]);
  return tag;
}

Tag bitmap_tag(uint16_t id, uint16_t width, uint16_t height, const std::string &image, Strings &strings,
               uint16_t flags) {
  Tag tag;
  tag.code = 131;
  tag.body.u16(flags);
  tag.body.u16(0);
  tag.body.u16(id);
  tag.body.u16(strings.ref(image));
  tag.body.u16(width);
  tag.body.u16(height);
  return tag;
}

Tag shape_tag(uint16_t id, const float bounds[4]) {
  Tag tag;
  tag.code = 132;
  tag.body.u16(0);
  tag.body.u16(id);
  for (int i = 0; i < 4; i++) tag.body.f32(bounds[i]);
  return tag;
}

// The body is an 8-byte head, a table of 16-bit offsets from the body's start, then the entries.
// Records, conditions and sounds share the table in that order, so slot runs on through all three
// loops. With two records and one condition the table spans bytes 8 to 14, and the first record
// starts at 16 after padding. Every offset has to fit 16 bits.
Tag button_tag(uint16_t id, const std::vector<ButtonRecord> &records,
               const std::vector<ButtonCondition> &conditions, const std::vector<ButtonSound> &sounds) {
  enum { kSoundsFollow = 0x2, kBlend = 0x20, kTranslate = 0x400, kSoundEntries = 4 };
  Tag tag;
  tag.code = 123;
  tag.body.u16(sounds.empty() ? 0 : kSoundsFollow);
  tag.body.u16(id);
  tag.body.u16((uint16_t)records.size());
  tag.body.u16((uint16_t)conditions.size());
  size_t table = tag.body.size();
  size_t entries = records.size() + conditions.size() + (sounds.empty() ? 0 : kSoundEntries);
  for (size_t i = 0; i < entries; i++) tag.body.u16(0);
  tag.body.pad4();
  size_t slot = table;
  for (const ButtonRecord &r : records) {
    tag.body.set_u16(slot, (uint16_t)tag.body.size());
    slot += 2;
    bool moved = r.x != 0 || r.y != 0;
    // The flag bits tell which optional fields follow: a record takes 8 bytes, plus 4 for a blend,
    // plus 8 for a position, in that order.
    tag.body.u32(r.states | (moved ? kTranslate : 0) | (r.blend ? kBlend : 0));
    tag.body.i16(r.depth);
    tag.body.u16(r.character);
    if (r.blend) tag.body.u32(r.blend);
    // Pixels become twips, truncated towards zero: 2.5 pixels give 50.
    if (moved) tag.body.i32((int32_t)(r.x * 20)), tag.body.i32((int32_t)(r.y * 20));
  }
  for (const ButtonCondition &c : conditions) {
    tag.body.set_u16(slot, (uint16_t)tag.body.size());
    slot += 2;
    tag.body.u16(c.bits);
    tag.body.u16(c.key);
    tag.body.u32(0);
    tag.body.raw(c.actions);
    tag.body.pad4();
  }
  // slot advances in the loop header, so a skipped sound 0 leaves its table entry at zero and
  // later sounds keep their places. With fewer than four sounds the remaining entries stay zero
  // too.
  for (size_t i = 0; i < sounds.size() && i < kSoundEntries; i++, slot += 2) {
    if (!sounds[i].sound) continue;
    tag.body.set_u16(slot, (uint16_t)tag.body.size());
    tag.body.u16(0);
    tag.body.u16(sounds[i].sound);
    tag.body.u32(sounds[i].info.empty() ? 0 : 8);
    tag.body.raw(sounds[i].info);
    tag.body.pad4();
  }
  return tag;
}

Tag button_sound_tag(uint16_t button, const uint16_t sounds[4]) {
  Tag tag;
  tag.code = 124;
  tag.body.u16(button);
  for (int i = 0; i < 4; i++) tag.body.u16(sounds[i]);
  // Padding the body itself makes the stored length 12 rather than 10, unlike the padding
  // write_tag adds.
  tag.body.pad4();
  return tag;
}

Tag font_tag(uint16_t id, const std::string &name, const std::string &second_name,
             const std::vector<uint16_t> &codes, Strings &strings, uint16_t first,
             const std::vector<uint16_t> &values) {
  Tag tag;
  tag.code = 120;
  tag.body.u16(first);
  tag.body.u16(id);
  tag.body.u16(strings.ref(name));
  tag.body.u16(strings.ref(second_name));
  // Both counts come before both lists, so the codes start 12 + 2 * values.size() bytes into the
  // body.
  tag.body.u16((uint16_t)values.size());
  tag.body.u16((uint16_t)codes.size());
  for (uint16_t v : values) tag.body.u16(v);
  for (uint16_t c : codes) tag.body.u16(c);
  return tag;
}

Tag edit_text_tag(const EditText &t, Strings &strings) {
  Tag tag;
  tag.code = 126;
  uint32_t flags = t.flags | (t.text.empty() ? 0u : 0x80u);
  tag.body.u32(flags);
  tag.body.u16(t.id);
  tag.body.u16(t.font_id);
  tag.body.u16(t.font_height);
  tag.body.u16(0);
  tag.body.u16(t.left_margin);
  tag.body.u16(t.right_margin);
  tag.body.u16(t.indent);
  tag.body.i16(t.leading);
  for (uint8_t c : t.colour) tag.body.u8(c);
  for (int32_t b : t.bounds) tag.body.i32(b);
  tag.body.u16(0);
  tag.body.u16(t.text.empty() ? 0 : strings.ref(t.text));
  // The optional fields have no fixed place: the extra spacing sits at byte 48 when the fixed
  // position is present and at byte 44 when it isn't.
  if (flags & 0x40000) {
    tag.body.i16(t.fixed_x);
    tag.body.i16(t.fixed_y);
  }
  if (flags & 0x80000) tag.body.i16(t.extra_spacing);
  return tag;
}

Tag static_text_tag(const StaticText &t) {
  Tag tag;
  tag.code = 125;
  tag.body.u16(0);
  tag.body.u16(t.id);
  for (int32_t b : t.bounds) tag.body.i32(b);
  tag.body.u32(t.transform_flags);
  for (int32_t v : t.transform) tag.body.i32(v);
  tag.body.u16((uint16_t)t.glyphs.size());
  tag.body.u16((uint16_t)t.records.size());
  for (const auto &g : t.glyphs) {
    tag.body.u16(g.first);
    tag.body.i16(g.second);
  }
  for (const StaticTextRecord &r : t.records) {
    tag.body.u32(r.flags);
    tag.body.u16(r.first);
    tag.body.u16(r.count);
    tag.body.u16(r.font_id);
    tag.body.u16(r.height);
    tag.body.i16(0);  // ascent
    tag.body.i16(0);  // half descent
    tag.body.i16(r.x);
    tag.body.i16(r.y);
    tag.body.i16(256);
    tag.body.u16(0);
    for (uint8_t c : r.colour) tag.body.u8(c);
    tag.body.f32(0);
  }
  return tag;
}

// Bits are only added to those the movie already has. write tests the result, so a bit set
// directly in m.flags also lays out its optional header field.
static uint32_t header_flags(const Movie &m) {
  uint32_t f = m.flags;
  if (m.has_background) f |= IXA_DATA_BACKGROUND;
  if (m.fixed_rate) f |= IXA_DATA_FIXED_RATE;
  if (m.has_extra_block) f |= IXA_DATA_EXTRA_BLOCK;
  if (!m.symbols.empty()) f |= IXA_DATA_SYMBOLS;
  if (!m.bytecode_blocks.empty()) f |= IXA_DATA_BYTECODE_OFFSETS;
  if (m.has_bytecode_count) f |= IXA_DATA_BYTECODE_COUNT;
  if (m.has_scale) f |= IXA_DATA_SCALE;
  return f;
}

static void write_header(Bytes &out, const Movie &m, uint32_t flags, Strings &strings) {
  out.u8(m.content_version);
  // Written as raw bytes, so the magic word leaves no field; convert_order has to reverse and list
  // it separately.
  out.raw({'2', 'X', 'I'});
  out.u32(0);  // data size
  out.u16(m.version);
  out.u16(strings.ref(m.name));
  out.u32(flags);
  out.u16(m.xmin);
  out.u16(m.xmax);
  out.u16(m.ymin);
  out.u16(m.ymax);
  // Fixed point with 10 fractional bits: a rate of 30 is stored as 30720.
  if (m.fixed_rate) out.i32((int32_t)(m.frame_rate * 1024.0f));
  else out.f32(m.frame_rate);
  out.u32(m.background);
  out.i16((int16_t)m.exports.size());
  out.i16((int16_t)m.imports.size());
  // These are the placeholders at 0x24 to 0x34: timeline, exports, imports, string area and its
  // size. Optional header fields start at 0x38.
  for (int i = 0; i < 5; i++) out.u32(0);  // offsets and string area size
}

// Region offsets come from the native layout (the same in either order).
static void apply(std::vector<uint8_t> &data, const std::vector<uint8_t> &native, const Damage &d) {
  // Indexed by Damage::From, so the order must match that enum. The 0 entry stands for the block
  // itself and reads no header field.
  static const uint32_t kHeaderField[] = {0, 0x24, 0x28, 0x2C, 0x30};
  uint32_t field = kHeaderField[(int)d.from];
  uint64_t base = 0;
  if (field) base = native[field] | native[field + 1] << 8 | native[field + 2] << 16 | (uint64_t)native[field + 3] << 24;
  // The sum is 64-bit and cannot wrap. Damage overwrites bytes but never lengthens the data.
  if (base + d.at + d.bytes.size() > data.size()) throw std::out_of_range("damage past the end of the data");
  std::copy(d.bytes.begin(), d.bytes.end(), data.begin() + (ptrdiff_t)(base + d.at));
}

static void convert_order(Written &w, const Bytes &out, Order order);

Written write(const Movie &m, Strings &strings, Order order) {
  Bytes out;
  uint32_t flags = header_flags(m);
  write_header(out, m, flags, strings);
  // Zero means the field is absent, which is unambiguous because optional fields lie at 0x38 or
  // later.
  size_t extra_at = 0, symbols_at = 0, bytecode_at = 0;
  if (flags & IXA_DATA_EXTRA_BLOCK) extra_at = out.size(), out.u32(0);
  if (flags & IXA_DATA_SYMBOLS) symbols_at = out.size(), out.u32(0);
  if (flags & IXA_DATA_BYTECODE_COUNT) out.u16((uint16_t)m.bytecode_blocks.size()), out.u16(0);
  if (flags & IXA_DATA_BYTECODE_OFFSETS) {
    bytecode_at = out.size();
    for (size_t i = 0; i < m.bytecode_blocks.size(); i++) out.u32(0);
  }
  if (flags & IXA_DATA_SCALE) out.u16(m.scale_numerator), out.u16(m.scale_denominator);

  out.set_u32(0x28, (uint32_t)out.size());
  std::vector<Export> exports = m.exports;
  std::stable_sort(exports.begin(), exports.end(),
                   [](const Export &a, const Export &b) { return less_without_case(a.name, b.name); });
  for (const Export &e : exports) out.u16(e.id), out.u16(strings.ref(e.name));

  out.set_u32(0x2C, (uint32_t)out.size());
  // The sources come first with their character counts, then the characters of all sources in one
  // run. Sources with 2 and 1 characters give two source entries followed by three character
  // entries, split by adding up the counts.
  for (const ImportSource &s : m.imports) out.u16(strings.ref(s.name)), out.u16((uint16_t)s.characters.size());
  for (const ImportSource &s : m.imports)
    for (const Export &c : s.characters) out.u16(c.id), out.u16(strings.ref(c.name));

  if (symbols_at) {
    out.set_u32(symbols_at, (uint32_t)out.size());
    out.u16(0);
    out.u16((uint16_t)m.symbols.size());
    for (const Export &s : m.symbols) out.u16(s.id), out.u16(strings.ref(s.name));
  }
  if (extra_at) {
    out.set_u32(extra_at, (uint32_t)out.size());
    out.raw(m.extra_block);
    out.pad4();
  }
  for (size_t i = 0; i < m.bytecode_blocks.size(); i++) {
    out.set_u32(bytecode_at + 4 * i, (uint32_t)out.size());
    // The stored size leaves out both this 8-byte prefix and the padding after the block.
    out.u32((uint32_t)m.bytecode_blocks[i].size());
    out.u32(0);
    out.raw(m.bytecode_blocks[i]);
    out.pad4();
  }
  out.set_u32(0x24, (uint32_t)out.size());
  out.append(write_timeline(m.root, strings, (flags & IXA_DATA_NEWER_SCRIPTS) != 0));

  // Every strings.ref call has to come before this copy; a later one would return an offset whose
  // text is not in the output.
  std::vector<uint8_t> area = strings.area();
  if (m.scramble)
    for (size_t i = 0; i < area.size(); i++)
      area[i] = (uint8_t)(area[i] + IXA_DATA_MASK_START + i * IXA_DATA_MASK_STEP);
  out.set_u32(0x30, (uint32_t)out.size());
  out.set_u32(0x34, (uint32_t)area.size());
  out.raw(area);
  out.set_u32(0x04, (uint32_t)out.size());

  // `out` stays native and undamaged, because apply reads region offsets from it. Damage goes in
  // after the conversion, so its bytes are not swapped.
  Written w{out.data(), {}};
  convert_order(w, out, order);
  for (const Damage &d : m.damage) apply(w.data, out.data(), d);
  return w;
}

static void convert_order(Written &w, const Bytes &out, Order order) {
  if (order == Order::Other) {
    for (const Bytes::Field &f : out.fields()) std::reverse(&w.data[f.at], &w.data[f.at] + f.width);
    // The magic word reads "IX2" then the content version.
    std::reverse(w.data.begin(), w.data.begin() + 4);
    std::vector<Bytes::Field> fields = out.fields();
    // Listed last although it lies at offset 0, which is why swap_list sorts its input.
    fields.push_back({0, 4});
    w.swap = swap_list(fields);
  }
}

// Each word packs a kind in bits 13 to 15, a run length less one in bits 7 to 12, and the gap
// since the previous run, in 2-byte units, in the low 7 bits. The header begins with the magic
// word and the data size, two adjacent 4-byte values, giving 0x4080; the two 2-byte values after
// them give 0x2080. Fields must not overlap.
std::vector<uint16_t> swap_list(const std::vector<Bytes::Field> &unsorted) {
  std::vector<Bytes::Field> fields = unsorted;
  std::sort(fields.begin(), fields.end(), [](auto &a, auto &b) { return a.at < b.at; });
  std::vector<uint16_t> list;
  uint32_t cursor = 0;
  for (size_t i = 0; i < fields.size();) {
    uint32_t gap = fields[i].at - cursor;
    if (gap & 1) throw std::invalid_argument("values must sit on 2-byte boundaries");
    gap /= 2;
    // Gaps too wide for 7 bits go into skip words of kind 0. A gap of 300 bytes is 150 units, so
    // one word of 150 is written and the run that follows has gap 0.
    while (gap > 0x7F) {
      uint32_t skip = std::min<uint32_t>(gap, 0x1FFF);
      list.push_back((uint16_t)skip);
      gap -= skip;
    }
    uint8_t width = fields[i].width;
    uint32_t n = 1;
    // A run takes only touching values of one width, at most 64, since the length field has 6
    // bits. A longer stretch continues in another word with gap 0.
    while (i + n < fields.size() && n < 64 && fields[i + n].width == width &&
           fields[i + n].at == fields[i].at + n * width)
      n++;
    uint16_t kind = width == 2 ? 1 : width == 4 ? 2 : 3;
    list.push_back((uint16_t)((kind << 13) | ((n - 1) << 7) | gap));
    cursor = fields[i].at + n * width;
    i += n;
  }
  // Skip words exceed 0x7F and run words have a nonzero kind, so 0 cannot occur earlier in the
  // list.
  list.push_back(0);
  return list;
}

}  // namespace ixaw
