// The binary blocks at the field offsets the package reader uses (written
// out here as numbers, not taken from the writer's layout header), their
// compact sizes, and the other byte order equal to the native block with
// exactly the reader's swap applied.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ngppack-fixture.h"
#include "ngppack.h"

namespace ngppack_test {
namespace {

using ngppack::Order;

// Builds binary blocks from small hand-made structures and checks them at fixed offsets, reading
// the native order as little endian. For geometries, vectors and texture descriptions the other
// order is then compared whole with a swapped copy of the native block. The swap functions walk
// the block by its own counts and offsets, so a wrong count or offset in the native block also
// upsets that comparison. Quad and Shape provide the input, with sizes chosen to need padding.
float F32(const Bytes &b, size_t at) {
  uint32_t v = Le32(b, at);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

// Reverses n bytes in place, so 01 02 becomes 02 01. The range is not checked; it must lie inside
// the block.
void Swap(Bytes *b, size_t at, int n) { std::reverse(b->begin() + at, b->begin() + at + n); }
// Swaps count words of 4 bytes one after another. A count of 0 changes nothing, which the callers
// use for empty arrays and for style codes without words.
void Swap32s(Bytes *b, size_t at, size_t count) {
  for (size_t i = 0; i < count; ++i) Swap(b, at + 4 * i, 4);
}

// Rounds up to a multiple of 4: 5 gives 8, while 4 and 0 stay as they are.
size_t Pad4(size_t n) { return (n + 3) / 4 * 4; }

// Four corners with two primitives over them. With flag 4 the block also carries the rectangle,
// which makes its header 16 bytes longer.
ngppack::Geometry Quad(uint32_t flags) {
  ngppack::Geometry g;
  g.name = "title_shape1";
  g.values[0] = 0x01020304;
  g.flags = flags;
  g.value30 = 0x0a0b;
  g.vertices = {0, 0, 64, 0, 64, 32, 0, 32};
  g.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
  g.colours = {1, 2, 3, 4, 5, 6, 7, 8};
  g.bitmaps = {"btn", "a-longer-bitmap-name"};
  ngppack::Primitive tri;
  tri.flags = 0x03;
  tri.bitmap[1] = 1;
  tri.colour[0] = 0xee;
  tri.indices = {0, 1, 2, 0, 2, 3};
  // Copied after the other fields are set, so the second primitive shares flags, bitmap and colour
  // with the first; the test reads them from the second record.
  ngppack::Primitive odd = tri;
  // Three indices take 6 bytes and so need 2 bytes of padding, unlike the 12 bytes of the first
  // list.
  odd.indices = {3, 2, 1};
  g.primitives = {tri, odd};
  g.rect[1] = 64;
  g.rect[3] = 32;
  return g;
}

// The reader's geometry swap, from the native block.
Bytes SwapGeometry(Bytes b) {
  // All counts and offsets are read before anything is swapped, because Le16 and Le32 would
  // misread them afterwards. The colour offset at 40 is not needed: colours are single bytes and
  // have no order.
  uint32_t flags = Le32(b, 16);
  uint16_t vertices = Le16(b, 20), uvs = Le16(b, 22), bitmaps = Le16(b, 26), prims = Le16(b, 28);
  uint32_t v = Le32(b, 32), t = Le32(b, 36), names = Le32(b, 44), p = Le32(b, 48);
  Swap32s(&b, 0, 5);
  for (int i = 0; i < 6; ++i) Swap(&b, 20 + 2 * i, 2);
  Swap32s(&b, 32, 5);
  if (flags & 4) Swap32s(&b, 52, 4);
  // The count is in points of two floats each, hence twice as many words.
  Swap32s(&b, v, 2 * vertices);
  Swap32s(&b, t, 2 * uvs);
  // Only the table of name offsets is swapped; the names themselves are characters.
  Swap32s(&b, names, bitmaps);
  for (uint16_t i = 0; i < prims; ++i) {
    size_t rec = p + 16 * i;
    // Count and offset of this record must be taken before the two swaps below turn them round.
    uint16_t count = Le16(b, rec + 4);
    uint32_t indices = Le32(b, rec + 12);
    Swap(&b, rec + 4, 2);
    Swap(&b, rec + 12, 4);
    for (uint16_t k = 0; k < count; ++k) Swap(&b, indices + 2 * k, 2);
  }
  return b;
}

// The compact size of a geometry, as the reader computes it.
size_t CompactSize(const ngppack::Geometry &g) {
  // For Quad(0) this is 52 + 32 + 32 + 8 + 8 = 132. The names then bring it to 136 and 160, the
  // two records to 192, and the index lists to 204 and 212. With flag 4 it is 16 more.
  size_t n = (g.flags & 4 ? 68 : 52) + 8 * (g.vertices.size() / 2) + 8 * (g.uvs.size() / 2) +
             g.colours.size() + 4 * g.bitmaps.size();
  // Each name has a zero at its end and is padded on its own: the longer one takes 21 bytes and
  // fills 24.
  for (const std::string &name : g.bitmaps) n = Pad4(n + name.size() + 1);
  n += 16 * g.primitives.size();
  for (const ngppack::Primitive &p : g.primitives) n = Pad4(n + 2 * p.indices.size());
  return n;
}

TEST(GeometryLayoutTest, FieldsSitAtTheReadersOffsets) {
  for (uint32_t flags : {0u, 4u}) {
    ngppack::Geometry g = Quad(flags);
    Bytes b = ngppack::BuildGeometry(g, Order::Native);
    SCOPED_TRACE(flags);
    EXPECT_EQ(b.size(), CompactSize(g));
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "D2EG");  // "GE2D" in the native order
    EXPECT_EQ(Le32(b, 4), 0x01020304u);
    EXPECT_EQ(Le32(b, 16), flags);
    // The counts are of whole elements: 8 floats are 4 points, and 8 colour bytes are 2 colours.
    EXPECT_EQ(Le16(b, 20), 4);
    EXPECT_EQ(Le16(b, 22), 4);
    EXPECT_EQ(Le16(b, 24), 2);
    EXPECT_EQ(Le16(b, 26), 2);
    EXPECT_EQ(Le16(b, 28), 2);
    EXPECT_EQ(Le16(b, 30), 0x0a0b);
    uint32_t header = flags ? 68 : 52;
    EXPECT_EQ(Le32(b, 32), header);  // the vertices follow the header
    EXPECT_EQ(F32(b, Le32(b, 32) + 8), 64.0f);
    EXPECT_EQ(F32(b, Le32(b, 36) + 12), 0.0f);
    EXPECT_EQ(F32(b, Le32(b, 36) + 8), 1.0f);
    EXPECT_EQ(b[Le32(b, 40) + 6], 7);
    // Offsets in the name table count from the start of the block, and entry 1 is the longer name.
    EXPECT_STREQ((const char *)&b[Le32(b, Le32(b, 44) + 4)], "a-longer-bitmap-name");
    if (flags) {
      EXPECT_EQ(F32(b, 56), 64.0f);
    }
    // The second primitive's record, 16 bytes after the first.
    size_t prim = Le32(b, 48) + 16;
    EXPECT_EQ(b[prim], 4);
    EXPECT_EQ(b[prim + 1], 3);
    EXPECT_EQ(b[prim + 3], 1);
    EXPECT_EQ(Le16(b, prim + 4), 3);
    EXPECT_EQ(b[prim + 8], 0xee);
    EXPECT_EQ(Le16(b, Le32(b, prim + 12) + 4), 1);
    EXPECT_EQ(Le32(b, prim + 12) % 4, 0u);
    EXPECT_EQ(ngppack::BuildGeometry(g, Order::Other), SwapGeometry(b));
  }
}

// An empty array gets offset 0, not the position where its data would have been, and the block is
// the header alone.
TEST(GeometryLayoutTest, EmptyArraysHaveNoOffset) {
  ngppack::Geometry g;
  Bytes b = ngppack::BuildGeometry(g, Order::Native);
  ASSERT_EQ(b.size(), 52u);
  for (size_t at = 32; at < 52; at += 4) EXPECT_EQ(Le32(b, at), 0u) << at;
}

// Flags 7 turn on all three optional parts: bitmap names, rectangle and bitmap block. The first
// item's codes cover each word count the swap knows, and its 4 codes and 3 further bytes need one
// byte of padding. The second item checks that the walk finds the next item.
ngppack::Vector Shape() {
  ngppack::Vector v;
  v.flags = 7;
  v.values[2] = 9;
  v.bitmaps = {"btn", "x"};
  v.rect[1] = 100;
  v.block_values[0] = 0x1234;
  v.block_first = {1, 2, 3};
  v.block_second = {4, 5, 6, 7, 8};  // 12 + 8 bytes: a whole block
  ngppack::VectorItem item;
  item.value = 0xabcd;
  item.styles = {{0x00, {0x04030201}}, {0x41, {1}}, {0x02, {1, 2, 3, 4, 5}}, {0x20, {}}};
  item.further = {9, 9, 9};
  item.trailing = {0x11223344};
  item.record[0] = 0x0102;
  item.record[2] = 0x03040506;
  item.record[6] = 0x0708;
  ngppack::VectorItem plain;
  plain.styles = {{0x10, {77}}};
  v.items = {item, plain};
  return v;
}

// The reader's vector data swap, from the native block.
Bytes SwapVector(Bytes b) {
  uint32_t flags = Le32(b, 16), items = Le32(b, 20), first = Le32(b, 24);
  Swap32s(&b, 0, 7);
  // Steps over the optional parts, which are present only when their flag is set and always come
  // in this order.
  size_t at = 28;
  if (flags & 1) Swap32s(&b, 28, 2), at = 36;
  if (flags & 2) Swap32s(&b, at, 4), at += 16;
  if (flags & 4) {
    // The two byte sizes are read before the block's header is swapped.
    uint16_t a = Le16(b, at + 8), c = Le16(b, at + 10);
    for (int i = 0; i < 6; ++i) Swap(&b, at + 2 * i, 2);
    // Rounds down, unlike Pad4: 12 + 3 + 5 stays 20, but 12 + 2 + 1 = 15 becomes 12.
    at += (12 + a + c) / 4 * 4;
    // One record of 16 bytes for each item: two halves, a word and four halves.
    for (uint32_t i = 0; i < items; ++i, at += 16) {
      Swap(&b, at, 2), Swap(&b, at + 2, 2), Swap(&b, at + 4, 4);
      for (int k = 0; k < 4; ++k) Swap(&b, at + 8 + 2 * k, 2);
    }
  }
  // The items must start exactly where the optional parts end.
  EXPECT_EQ(at, first);
  for (uint32_t i = 0; i < items; ++i) {
    uint16_t codes = Le16(b, at + 4), words = Le16(b, at + 6), further = Le16(b, at + 8),
             trailing = Le16(b, at + 10);
    Swap(&b, at, 4);
    for (int k = 0; k < 4; ++k) Swap(&b, at + 4 + 2 * k, 2);
    size_t word = at + 12 + Pad4(codes + further);
    for (uint16_t c = 0; c < codes; ++c) {
      // The low six bits select the kind, so code 0x41 counts as kind 1.
      uint8_t kind = b[at + 12 + c] & 0x3f;
      size_t n = kind == 0 || kind == 1 || kind == 16 ? 1 : kind == 2 ? 5 : 0;
      // The word of kind 0 keeps its bytes in both orders, but still has to be stepped over.
      if (kind != 0) Swap32s(&b, word, n);
      word += 4 * n;
    }
    // The words counted code by code must add up to the item's own total; for the first item that
    // is 1 + 1 + 5 + 0 = 7.
    EXPECT_EQ(word, at + 12 + Pad4(codes + further) + 4 * words);
    Swap32s(&b, word, trailing);
    at = word + 4 * trailing;
  }
  return b;
}

TEST(VectorLayoutTest, FieldsSitAtTheReadersOffsets) {
  ngppack::Vector v = Shape();
  Bytes b = ngppack::BuildVector(v, Order::Native);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "GVXI");
  EXPECT_EQ(Le32(b, 12), 9u);
  EXPECT_EQ(Le32(b, 16), 7u);
  EXPECT_EQ(Le32(b, 20), 2u);
  EXPECT_EQ(Le32(b, 28), 2u);
  EXPECT_STREQ((const char *)&b[Le32(b, 32) + 4], "x");  // "btn" and its end padded to 4
  EXPECT_EQ(F32(b, 40), 100.0f);                          // rectangle from 36
  EXPECT_EQ(Le16(b, 52), 0x1234);                         // bitmap block from 52
  EXPECT_EQ(Le16(b, 60), 3);
  EXPECT_EQ(Le16(b, 62), 5);
  size_t records = 52 + 20;
  EXPECT_EQ(Le16(b, records), 0x0102);
  EXPECT_EQ(Le32(b, records + 4), 0x03040506u);
  EXPECT_EQ(Le16(b, records + 14), 0x0708);
  size_t item = Le32(b, 24);
  EXPECT_EQ(item, records + 32);
  EXPECT_EQ(Le32(b, item), 0xabcdu);
  EXPECT_EQ(Le16(b, item + 4), 4);   // style codes
  EXPECT_EQ(Le16(b, item + 6), 7);   // their words
  EXPECT_EQ(Le16(b, item + 8), 3);   // further bytes
  EXPECT_EQ(Le16(b, item + 10), 1);  // trailing values
  EXPECT_EQ(b[item + 13], 0x41);
  EXPECT_EQ(b[item + 16], 9);
  EXPECT_EQ(Le32(b, item + 20), 0x04030201u);
  // 12 bytes of header, 8 of padded codes and further bytes, and 28 of words put the trailing
  // value at 48.
  EXPECT_EQ(Le32(b, item + 48), 0x11223344u);
  EXPECT_EQ(ngppack::BuildVector(v, Order::Other), SwapVector(b));
}

TEST(VectorLayoutTest, ABitmapBlockTailIsCutToWholeWords) {
  ngppack::Vector v;
  v.flags = 4;
  v.block_first = {1, 2};
  v.block_second = {3};  // 12 + 3 bytes: the block is 12
  // One item gives one record after the block, so a tail that was not cut would show at its place.
  v.items.resize(1);
  Bytes b = ngppack::BuildVector(v, Order::Native);
  EXPECT_EQ(Le32(b, 24), 28u + 12 + 16);
  EXPECT_EQ(b[40], 0);  // the record starts where the cut block ends
}

TEST(TextureDataLayoutTest, SlotsFollowTheFlagBitsInOrder) {
  ngppack::TextureData d;
  d.values[3] = 0x55;
  ngppack::Section records;
  records.bit = 0;
  // Three words make a record here, so six values give the count 2 checked below.
  records.records = {1, 2, 3, 4, 5, 6};
  ngppack::Section pack;
  pack.bit = 1;
  pack.pack.values[0] = 0x77;
  pack.pack.halves[1] = 0x99;
  pack.pack.entries = {10, 11, 12};
  ngppack::Section halves;
  halves.bit = 3;
  // Five halves make a record of this section, so the count is 1.
  halves.records = {1, 2, 3, 4, 5};
  ngppack::Section value;
  value.bit = 10;
  value.value = 0xfeed;
  ngppack::Section counted;
  counted.bit = 11;
  counted.records = {7, 8, 9};
  ngppack::Section meshes;
  meshes.bit = 13;
  // The third word of a mesh record is where its geometry goes; the 0 given here is replaced by
  // the offset of the built block.
  meshes.records = {1, 2, 0};
  meshes.geometries = {Quad(0)};
  ngppack::Section last;
  last.bit = 17;
  last.records = {4, 5, 6};
  // Given out of order on purpose, since the slots must follow the bits and not this list.
  d.sections = {last, value, records, pack, halves, counted, meshes};
  Bytes b = ngppack::BuildTextureData(d, Order::Native);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "2PXT");
  EXPECT_EQ(Le32(b, 16), 0x55u);
  // The slots start at 24, right after this word. A section takes one or two words, so each later
  // slot depends on the bits set below it.
  EXPECT_EQ(Le32(b, 20), 1u | 2u | 8u | 1u << 10 | 1u << 11 | 1u << 13 | 1u << 17);
  EXPECT_EQ(Le32(b, 24), 2u);  // bit 0: count and offset
  EXPECT_EQ(Le32(b, Le32(b, 28) + 12), 4u);
  size_t namp = Le32(b, 32);   // bit 1: offset
  EXPECT_EQ(std::string(b.begin() + namp, b.begin() + namp + 4), "PMAN");
  EXPECT_EQ(Le32(b, namp + 4), 0x77u);
  EXPECT_EQ(Le32(b, namp + 16), 1u);
  EXPECT_EQ(Le16(b, namp + 22), 0x99);
  EXPECT_EQ(Le32(b, Le32(b, namp + 24) + 8), 12u);  // from the start of the texture data
  EXPECT_EQ(Le32(b, 36), 1u);  // bit 3: u16 records
  EXPECT_EQ(Le16(b, Le32(b, 40) + 8), 5);
  EXPECT_EQ(Le32(b, 44), 0xfeedu);  // bit 10: the value itself
  EXPECT_EQ(Le32(b, 48), 1u);       // bit 11
  size_t mesh_records = Le32(b, 60);  // bit 13 after bit 11's two words
  EXPECT_EQ(Le32(b, 56), 1u);
  size_t mesh = Le32(b, mesh_records + 8);
  // The embedded geometry equals one built alone, so its inner offsets count from its own start
  // and not from that of the texture data.
  EXPECT_EQ(Bytes(b.begin() + mesh, b.begin() + mesh + CompactSize(Quad(0))),
            ngppack::BuildGeometry(Quad(0), Order::Native));
  EXPECT_EQ(Le32(b, Le32(b, 64) + 8), 6u);  // bit 17: records as many as bit 11 counts
  // With as_value the slot holds the number itself. The list has a copy of the section, so it must
  // be set again, and as the only section its slot is the first, at 24.
  last.as_value = true;
  last.value = 3;
  d.sections = {last};
  EXPECT_EQ(Le32(ngppack::BuildTextureData(d, Order::Native), 24), 3u);
}

TEST(TextureDescLayoutTest, HeaderAndPixelsInEitherOrder) {
  ngppack::TextureDesc d;
  d.values[1] = 0x0102;
  d.width = 8;
  d.height = 4;
  d.format = "dxt5";
  d.value24 = 6;
  d.value44 = 0x44;
  d.value48 = 0x48;
  d.bytes28[0] = 0xaa;
  d.bytes28[15] = 0xbb;
  // Pixels made from a seed are the same in both builds, which the comparison at the end relies
  // on.
  d.pixels.seed = 5;
  Bytes native, other;
  std::string error;
  ASSERT_TRUE(ngppack::BuildTextureDesc(d, ".", Order::Native, &native, &error)) << error;
  ASSERT_TRUE(ngppack::BuildTextureDesc(d, ".", Order::Other, &other, &error)) << error;
  ASSERT_EQ(native.size(), 64u + 32);  // two dxt5 blocks
  EXPECT_EQ(std::string(native.begin(), native.begin() + 4), "TDXT");
  EXPECT_EQ(Le32(native, 8), 0x0102u);
  EXPECT_EQ(Le32(native, 12), 96u);
  EXPECT_EQ(Le16(native, 16), 8);
  EXPECT_EQ(Le16(native, 18), 4);
  EXPECT_EQ(Le32(native, 20), 26u);
  EXPECT_EQ(Le32(native, 24), 6u);
  EXPECT_EQ(native[28], 0xaa);
  EXPECT_EQ(native[43], 0xbb);
  EXPECT_EQ(Le32(native, 44), 0x44u);
  EXPECT_EQ(Le16(native, 48), 0x48);
  // The 16 bytes at 28 are left alone, as they have no order. Pixel data is swapped in pairs of
  // bytes, even for the dxt5 format.
  Bytes swapped = native;
  Swap32s(&swapped, 0, 4);
  Swap(&swapped, 16, 2), Swap(&swapped, 18, 2), Swap32s(&swapped, 20, 2), Swap(&swapped, 44, 4);
  Swap(&swapped, 48, 2);
  for (size_t at = 64; at < swapped.size(); at += 2) Swap(&swapped, at, 2);
  EXPECT_EQ(other, swapped);
}

}  // namespace
}  // namespace ngppack_test
