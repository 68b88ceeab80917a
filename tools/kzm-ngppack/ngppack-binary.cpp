// Mesh geometry, vector data, texture data and texture data descriptors in
// either byte order. Each header is placed by the offsets of
// ngppack-layout.h; the arrays follow in the order a compact copy keeps
// them, each starting on 4 bytes.
#include "ngppack-bytes.h"
#include "ngppack-layout.h"
#include "ngppack.h"

namespace ngppack {

namespace {

using namespace layout;

// The extra byte is the string's closing zero. "btn" takes 4 bytes, "title" takes 6 and is padded
// to 8.
void put_name(Bytes *b, const std::string &name) {
  b->raw(name.c_str(), name.size() + 1);
  b->align(4);
}

// Writes a 12-byte head, one code byte for each style, the further bytes, padding, then the words
// of all styles and the trailing words. Two styles with 3 words in all, 3 further bytes and 1
// trailing word give 12 + 2 + 3 = 17, padded to 20, then 12 + 4, so 36 bytes. An item that starts
// on a word also ends on one. The counts are stored in 16 bits and must fit.
void put_item(Bytes *b, const VectorItem &item) {
  uint32_t words = 0;
  for (const Style &s : item.styles) words += (uint32_t)s.words.size();
  b->u32(item.value);
  b->u16((uint16_t)item.styles.size());
  b->u16((uint16_t)words);
  b->u16((uint16_t)item.further.size());
  b->u16((uint16_t)item.trailing.size());
  for (const Style &s : item.styles) b->u8(s.code);
  b->raw(item.further.data(), item.further.size());
  b->align(4);
  for (const Style &s : item.styles)
    for (uint32_t w : s.words) {
      // A kind 0 parameter is bytes: the same in either order.
      if ((s.code & 0x3f) == 0) b->raw(&w, 4);  // little-endian host
      else b->u32(w);
    }
  for (uint32_t t : item.trailing) b->u32(t);
}

// ---- texture data sections ----

enum SlotKind { kNoSlot, kCounted, kPack, kValue, kOneRecord, kSection17 };

// Decides what a section's slot holds: a count and an offset, an offset alone, or the value
// itself; bit 17 may be either of the last two. Bits 2 and 5 get no slot, and put_section writes
// no content for them.
SlotKind slot_kind(unsigned bit) {
  switch (bit) {
    case 0: case 3: case 6: case 8: case 11: case 13: return kCounted;
    case 1: case 4: case 7: case 9: case 12: case 14: return kPack;
    case 10: return kValue;
    case 15: case 16: return kOneRecord;
    case 17: return kSection17;
    default: return kNoSlot;
  }
}

// Values per record of a counted section; u16 records for bits 3 and 8.
size_t record_values(unsigned bit) {
  switch (bit) {
    case 3: return 5;
    case 6: return 4;
    case 8: return 2;
    default: return 3;
  }
}

bool u16_records(unsigned bit) { return bit == 3 || bit == 8; }

// The header is zeroed first and filled by position. Entries come in threes, so 6 words count as
// 2, and the offset stays 0 when there are none.
void put_pack(Bytes *b, const NamePack &pack) {
  size_t at = b->size();
  b->zeros(kNampHeader);
  b->u32_at(at, kNampMagic);
  for (int i = 0; i < 3; ++i) b->u32_at(at + kNampValues + 4 * i, pack.values[i]);
  b->u32_at(at + kNampCount, (uint32_t)(pack.entries.size() / 3));
  b->u16_at(at + kNampHalves, pack.halves[0]);
  b->u16_at(at + kNampHalves + 2, pack.halves[1]);
  b->u32_at(at + kNampEntries, pack.entries.empty() ? 0 : (uint32_t)b->size());
  for (uint32_t e : pack.entries) b->u32(e);
}

// The section's content at the end of the block; its slot gets the offset.
void put_section(Bytes *b, const Section &s, size_t slot, Order order) {
  // A section before this one may end off a word, as an odd number of u16 records does, so the
  // padding must come before the offset is taken.
  b->align(4);
  uint32_t at = (uint32_t)b->size();
  switch (slot_kind(s.bit)) {
    case kCounted: {
      size_t per = record_values(s.bit);
      // The records are one flat list of values: for bit 6, with 4 to a record, 12 values count as
      // 3.
      b->u32_at(slot, (uint32_t)(s.records.size() / per));
      b->u32_at(slot + 4, s.records.empty() ? 0 : at);
      for (size_t i = 0; i < s.records.size(); ++i) {
        // The third word of a bit 13 record is the offset of its geometry, unknown until that
        // geometry is placed. It goes out as 0 and is patched below; a record without a geometry
        // keeps the 0.
        bool geometry_offset = s.bit == 13 && i % 3 == 2;
        if (u16_records(s.bit)) b->u16((uint16_t)s.records[i]);
        else b->u32(geometry_offset ? 0 : s.records[i]);
      }
      if (s.bit == 13)
        for (size_t g = 0; g < s.geometries.size() && 3 * g + 2 < s.records.size(); ++g) {
          b->align(4);
          // Records are 12 bytes with the offset at byte 8, so geometry 1 is patched at at + 20.
          // The offsets inside a geometry count from its own start, so its bytes can be copied in
          // unchanged.
          b->u32_at(at + 12 * g + 8, (uint32_t)b->size());
          std::vector<uint8_t> geo = BuildGeometry(s.geometries[g], order);
          b->raw(geo.data(), geo.size());
        }
      break;
    }
    case kPack:
      b->u32_at(slot, at);
      put_pack(b, s.pack);
      break;
    case kValue:
      b->u32_at(slot, s.value);
      break;
    case kOneRecord:
      b->u32_at(slot, at);
      // Exactly three words are written: missing ones become 0, further ones are left out.
      for (size_t i = 0; i < 3; ++i) b->u32(i < s.records.size() ? s.records[i] : 0);
      break;
    case kSection17:
      if (s.as_value) {
        b->u32_at(slot, s.value);
        break;
      }
      b->u32_at(slot, s.records.empty() ? 0 : at);
      for (uint32_t v : s.records) b->u32(v);
      break;
    case kNoSlot:
      break;
  }
}

// Has to agree with put_section, which writes a second word at slot + 4 for counted sections only.
size_t slot_size(unsigned bit) {
  SlotKind k = slot_kind(bit);
  return k == kNoSlot ? 0 : k == kCounted ? 8 : 4;
}

}  // namespace

// Lays out the header, vertices, uvs, colours, bitmap names and primitives, in that order, with
// offsets counted from the start of the block. The header grows when the rectangle flag is set, so
// its size is settled before anything else is placed.
std::vector<uint8_t> BuildGeometry(const Geometry &g, Order order) {
  Bytes b(order);
  bool rect = (g.flags & kGeoFlagRect) != 0;
  b.zeros(rect ? kGeoHeaderWithRect : kGeoHeader);
  b.u32_at(0, kGeoMagic);
  for (int i = 0; i < 3; ++i) b.u32_at(kGeoValues + 4 * i, g.values[i]);
  b.u32_at(kGeoFlags, g.flags);
  // Counts are of whole elements: two floats to a vertex or uv, four bytes to a colour. All are
  // stored in 16 bits.
  b.u16_at(kGeoVertexCount, (uint16_t)(g.vertices.size() / 2));
  b.u16_at(kGeoUvCount, (uint16_t)(g.uvs.size() / 2));
  b.u16_at(kGeoColourCount, (uint16_t)(g.colours.size() / 4));
  b.u16_at(kGeoBitmapCount, (uint16_t)g.bitmaps.size());
  b.u16_at(kGeoPrimitiveCount, (uint16_t)g.primitives.size());
  b.u16_at(kGeoValue30, g.value30);
  if (rect)
    for (int i = 0; i < 4; ++i) b.f32_at(kGeoRect + 4 * i, g.rect[i]);
  // Pads, then records the current end as the array's offset. An absent array keeps the 0 of the
  // zeroed header. Call it just before the array is written.
  auto place = [&b](uint32_t field, bool present) {
    b.align(4);
    if (present) b.u32_at(field, (uint32_t)b.size());
  };
  place(kGeoVertices, !g.vertices.empty());
  for (float v : g.vertices) b.f32(v);
  place(kGeoUvs, !g.uvs.empty());
  for (float v : g.uvs) b.f32(v);
  place(kGeoColours, !g.colours.empty());
  b.raw(g.colours.data(), g.colours.size());
  place(kGeoBitmapNames, !g.bitmaps.empty());
  size_t names = b.size();
  // The table of offsets is reserved first, since each name's place is known only once the names
  // before it are written.
  b.zeros(4 * g.bitmaps.size());
  for (size_t i = 0; i < g.bitmaps.size(); ++i) {
    b.u32_at(names + 4 * i, (uint32_t)b.size());
    put_name(&b, g.bitmaps[i]);
  }
  place(kGeoPrimitives, !g.primitives.empty());
  size_t prims = b.size();
  // The primitive records stay together, so all are reserved here and the index lists follow them.
  // A primitive without indices keeps offset 0.
  b.zeros(kPrimSize * g.primitives.size());
  for (size_t i = 0; i < g.primitives.size(); ++i) {
    const Primitive &p = g.primitives[i];
    size_t at = prims + kPrimSize * i;
    b.u8_at(at + kPrimMode, p.mode);
    b.u8_at(at + kPrimFlags, p.flags);
    b.u8_at(at + kPrimBitmap0, p.bitmap[0]);
    b.u8_at(at + kPrimBitmap1, p.bitmap[1]);
    b.u16_at(at + kPrimIndexCount, (uint16_t)p.indices.size());
    for (int c = 0; c < 4; ++c) b.u8_at(at + kPrimColour + c, p.colour[c]);
    if (p.indices.empty()) continue;
    b.align(4);
    b.u32_at(at + kPrimIndices, (uint32_t)b.size());
    for (uint16_t index : p.indices) b.u16(index);
  }
  b.align(4);
  return b.data();
}

// Unlike the geometry's arrays, the rectangle and block have no offset of their own: the flags
// tell whether they are there, so their order after the header is fixed.
std::vector<uint8_t> BuildVector(const Vector &v, Order order) {
  Bytes b(order);
  bool bitmaps = (v.flags & kVgFlagBitmaps) != 0;
  b.zeros(bitmaps ? kVgHeaderWithBitmaps : kVgHeader);
  b.u32_at(0, kVgMagic);
  for (int i = 0; i < 3; ++i) b.u32_at(kVgValues + 4 * i, v.values[i]);
  b.u32_at(kVgFlags, v.flags);
  b.u32_at(kVgItemCount, (uint32_t)v.items.size());
  if (v.flags & kVgFlagRect)
    for (float r : v.rect) b.f32(r);
  if (v.flags & kVgFlagBlock) {
    for (uint16_t value : v.block_values) b.u16(value);
    b.u16((uint16_t)v.block_first.size());
    b.u16((uint16_t)v.block_second.size());
    // Steps back over the fixed part just written, so kVgBlockFixed must equal the bytes of
    // block_values plus the two sizes.
    size_t start = b.size() - kVgBlockFixed;
    b.raw(v.block_first.data(), v.block_first.size());
    b.raw(v.block_second.data(), v.block_second.size());
    // The block's length is rounded down to whole words: a tail is cut.
    b.data().resize(start + (kVgBlockFixed + v.block_first.size() + v.block_second.size()) / 4 * 4);
    // One 16-byte record for each item, in item order, written only along with the block.
    for (const VectorItem &item : v.items) {
      b.u16((uint16_t)item.record[0]);
      b.u16((uint16_t)item.record[1]);
      b.u32(item.record[2]);
      for (int i = 3; i < 7; ++i) b.u16((uint16_t)item.record[i]);
    }
  }
  // Only the first item has an offset; the next is found from the counts in each item's head.
  b.u32_at(kVgFirstItem, v.items.empty() ? 0 : (uint32_t)b.size());
  for (const VectorItem &item : v.items) put_item(&b, item);
  if (bitmaps) {
    b.u32_at(kVgBitmapCount, (uint32_t)v.bitmaps.size());
    // One offset leads to the first name and the rest follow it, with no table as in a geometry.
    b.u32_at(kVgBitmapNames, v.bitmaps.empty() ? 0 : (uint32_t)b.size());
    for (const std::string &name : v.bitmaps) put_name(&b, name);
  }
  return b.data();
}

// The slots stand together ahead of all content, so their total size is worked out from the flags
// first. Sections on bits 0, 1 and 10 need 8 + 4 + 4 bytes, with slots at 0, 8 and 12 from
// kTxpSlots. A section above kTxpMaxBit is left out.
std::vector<uint8_t> BuildTextureData(const TextureData &d, Order order) {
  Bytes b(order);
  uint32_t flags = 0;
  for (const Section &s : d.sections)
    if (s.bit <= kTxpMaxBit) flags |= 1u << s.bit;
  size_t slots = 0;
  for (unsigned bit = 0; bit <= kTxpMaxBit; ++bit)
    if (flags & 1u << bit) slots += slot_size(bit);
  b.zeros(kTxpSlots + slots);
  b.u32_at(0, kTxpMagic);
  for (int i = 0; i < 4; ++i) b.u32_at(kTxpValues + 4 * i, d.values[i]);
  b.u32_at(kTxpFlags, flags);
  size_t slot = kTxpSlots;
  // Slots go by rising bit, whatever the order of d.sections. If two sections share a bit, the
  // first is written and the other ignored.
  for (unsigned bit = 0; bit <= kTxpMaxBit; ++bit) {
    if (!(flags & 1u << bit)) continue;
    for (const Section &s : d.sections)
      if (s.bit == bit) {
        put_section(&b, s, slot, order);
        break;
      }
    slot += slot_size(bit);
  }
  b.align(4);
  return b.data();
}

bool BuildTextureDesc(const TextureDesc &d, const std::string &base, Order order,
                      std::vector<uint8_t> *out, std::string *error) {
  int format = FormatNumber(d.format);
  std::vector<uint8_t> pixels;
  // The pixels are built before the header because its size field includes them; on failure *out
  // is left untouched.
  if (!BuildPixels(d.pixels, base, format, d.width, d.height, order, &pixels, error)) return false;
  Bytes b(order);
  b.zeros(kTxdtPixels);
  b.u32_at(0, kTxdtMagic);
  b.u32_at(kTxdtValues, d.values[0]);
  b.u32_at(kTxdtValues + 4, d.values[1]);
  b.u32_at(kTxdtSize, (uint32_t)(kTxdtPixels + pixels.size()));
  b.u16_at(kTxdtWidth, d.width);
  b.u16_at(kTxdtHeight, d.height);
  b.u32_at(kTxdtFormat, (uint32_t)format);
  b.u32_at(kTxdtValue24, d.value24);
  for (int i = 0; i < 16; ++i) b.u8_at(kTxdtBytes + i, d.bytes28[i]);
  b.u32_at(kTxdtValue44, d.value44);
  b.u16_at(kTxdtValue48, d.value48);
  // Copied raw because BuildPixels was already given the byte order.
  b.raw(pixels.data(), pixels.size());
  *out = b.data();
  return true;
}

}  // namespace ngppack
