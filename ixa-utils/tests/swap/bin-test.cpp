// Binary blocks in either byte order: the check walk, the swaps and the
// small exports, on blocks the package writer builds.
#include <string.h>

#include "ixau-fixture.h"
#include "ngppack.h"
#include "swap/ixau-bin.h"

namespace {

using Bytes = std::vector<uint8_t>;
using ngppack::Order;

// Four vertices, four colours and two bitmaps, so the highest valid vertex index is 3 and the
// highest bitmap index 1. The refusal test relies on these limits, and on the two primitives
// having equal but separately stored index runs.
ngppack::Geometry quad(uint32_t flags) {
  ngppack::Geometry g;
  g.name = "title_shape1";
  g.flags = flags;
  g.vertices = {0, 0, 64, 0, 64, 32, 0, 32};
  g.uvs = {0, 0, 1, 0, 1, 1, 0, 1};
  g.colours = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  g.bitmaps = {"btn", "a-longer-bitmap-name"};
  ngppack::Primitive tri;
  tri.flags = 0x07;
  tri.bitmap[0] = 1;
  tri.indices = {0, 1, 2, 0, 2, 3};
  g.primitives = {tri, tri};
  g.rect[1] = 64;
  g.rect[3] = 32;
  return g;
}

// The four styles carry 1, 1, 5 and 0 values, so the walk meets records of different lengths. The
// vector test overwrites the code of the last one, 32, to get an unknown style.
ngppack::Vector shape() {
  ngppack::Vector v;
  v.name = "title_vg1";
  v.flags = 0x7;
  v.bitmaps = {"btn"};
  v.rect[1] = 10;
  v.block_first = {1, 2, 3};
  v.block_second = {4, 5};
  ngppack::VectorItem item;
  item.value = 9;
  item.styles = {{0, {0x04030201}}, {1, {0}}, {0x42, {1, 2, 3, 4, 5}}, {32, {}}};
  item.further = {7, 7, 7};
  item.trailing = {11, 12};
  v.items = {item, item};
  return v;
}

// The length is passed apart from b.size() so that a test can claim fewer bytes than are stored.
// The view borrows b's memory, so b must outlive it and not be resized meanwhile.
ixau_bin_view view(Bytes &b, bool swapped, uint32_t length) { return {b.data(), length, swapped}; }

using BinTest = IxauTest;

TEST_F(BinTest, GeometryOtherOrderSwapsToNative) {
  for (uint32_t flags : {0u, 4u}) {
    Bytes native = ngppack::BuildGeometry(quad(flags), Order::Native);
    Bytes other = ngppack::BuildGeometry(quad(flags), Order::Other);
    ixau_bin_view v = view(native, false, (uint32_t)native.size());
    // The check answers the full block size when it accepts the data and 0 when it refuses it.
    EXPECT_EQ(ixau_bin_geo_check(&v, "test"), native.size());
    EXPECT_EQ(ixa_bin_geo_calc_size(native.data()), native.size());
    EXPECT_EQ(ixau_bin_geo_swap(other.data()), 0);
    EXPECT_EQ(other, native) << flags;
    // Native data is not swapped again.
    EXPECT_EQ(ixau_bin_geo_swap(native.data()), IXAU_E_MAGIC);
    // The flag tells the swap which order the data is in now: false takes native data to the other
    // order, true brings it back, so the pair must restore every byte.
    Bytes twice = native;
    ixauloc_bin_geo_swap_data(twice.data(), false);
    EXPECT_NE(twice, native);
    ixauloc_bin_geo_swap_data(twice.data(), true);
    EXPECT_EQ(twice, native);
  }
}

TEST_F(BinTest, GeometryColoursToBgraAndRelocation) {
  Bytes g = ngppack::BuildGeometry(quad(0), Order::Native);
  uint32_t colours;
  // The block stores the offset of its colours at byte 40 and that of its vertices at byte 32.
  memcpy(&colours, g.data() + 40, 4);
  ixau_bin_geo_to_bgra(g.data());
  // The first colour was 1, 2, 3, 4; bytes 0 and 2 change places, giving 3 first and 1 third.
  EXPECT_EQ(g[colours], 3);
  EXPECT_EQ(g[colours + 2], 1);
  uint32_t vertices;
  memcpy(&vertices, g.data() + 32, 4);
  // Relocation adds the base to the offsets stored in the block itself, so the old vertex offset
  // has to be read before this call.
  EXPECT_EQ(ixau_bin_geo_relocate(g.data(), 0x1000), 0);
  uint32_t moved;
  memcpy(&moved, g.data() + 32, 4);
  EXPECT_EQ(moved, vertices + 0x1000);
}

TEST_F(BinTest, BrokenGeometryIsRefused) {
  Bytes good = ngppack::BuildGeometry(quad(4), Order::Other);
  // Every proper prefix, from 0 bytes to one short of the block, must be refused; the view is told
  // cut bytes although the vector holds one more.
  for (size_t cut = 0; cut < good.size(); cut++) {
    Bytes b(good.begin(), good.begin() + cut);
    b.resize(cut + 1);  // never a zero-size vector
    ixau_bin_view v = view(b, true, (uint32_t)cut);
    EXPECT_EQ(ixau_bin_geo_check(&v, "test"), 0u) << cut;
  }
  // Each call patches a newly built block, so one broken field cannot hide behind another. The
  // bytes are given lowest first, as a little-endian machine stores them.
  auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    Bytes b = ngppack::BuildGeometry(quad(0), Order::Native);
    std::copy(bytes.begin(), bytes.end(), b.begin() + at);
    ixau_bin_view v = view(b, false, (uint32_t)b.size());
    return ixau_bin_geo_check(&v, "test");
  };
  Bytes b = ngppack::BuildGeometry(quad(0), Order::Native);
  uint32_t prims;
  // Byte 48 holds the offset of the primitives. Each takes 16 bytes with its index offset at byte
  // 12, so the second primitive's index offset lies at prims + 16 + 12.
  memcpy(&prims, b.data() + 48, 4);
  uint32_t indices;
  memcpy(&indices, b.data() + prims + 12, 4);
  EXPECT_EQ(patched(prims, {5}), 0u);               // a strip
  // The valid count is 6, two triangles; 5 is not a multiple of 3.
  EXPECT_EQ(patched(prims + 4, {5, 0}), 0u);        // not whole triangles
  EXPECT_EQ(patched(prims + 2, {2}), 0u);           // no such bitmap
  EXPECT_EQ(patched(indices, {4, 0}), 0u);          // no such vertex
  EXPECT_EQ(patched(20, {0xFF, 0x7F}), 0u);         // vertices past the block
  EXPECT_EQ(patched(0, {'X'}), 0u);
  // Two primitives on one index run: swapping one would swap the other.
  EXPECT_EQ(patched(prims + 16 + 12, {(uint8_t)indices, (uint8_t)(indices >> 8), 0, 0}), 0u);
  // These look through the reports of all the checks above, so they prove that each message
  // appeared, not which patch caused it.
  EXPECT_TRUE(host.logged(2, "geometry ranges broken"));
  EXPECT_TRUE(host.logged(2, "geometry primitive broken"));
}

TEST_F(BinTest, VectorOtherOrderSwapsToNative) {
  Bytes native = ngppack::BuildVector(shape(), Order::Native);
  Bytes other = ngppack::BuildVector(shape(), Order::Other);
  ixau_bin_view v = view(native, false, (uint32_t)native.size());
  EXPECT_EQ(ixau_bin_vg_check(&v, "test"), native.size());
  ixau_bin_view o = view(other, true, (uint32_t)other.size());
  // The swap takes no length and so cannot notice a short block itself; the assertion ends the
  // test before it runs on data the check refused.
  ASSERT_NE(ixau_bin_vg_check(&o, "test"), 0u);
  ixauloc_bin_vg_swap_data(other.data(), true);
  EXPECT_EQ(other, native);
  for (size_t cut = 0; cut < native.size(); cut += 3) {
    ixau_bin_view t = view(native, false, (uint32_t)cut);
    EXPECT_EQ(ixau_bin_vg_check(&t, "test"), 0u) << cut;
  }
  ngppack::Vector unknown = shape();
  // Code 3 replaces 32 while the empty value list stays, so the code alone is what gets the block
  // refused.
  unknown.items[0].styles[3].code = 3;
  Bytes bad = ngppack::BuildVector(unknown, Order::Native);
  ixau_bin_view u = view(bad, false, (uint32_t)bad.size());
  EXPECT_EQ(ixau_bin_vg_check(&u, "test"), 0u);
}

// The sections differ in shape: plain value lists, a pack of entries in section 1, a single number
// in section 10 and a whole geometry block inside section 13, which has to be swapped along with
// its container.
ngppack::TextureData sections(bool with17_value) {
  ngppack::TextureData d;
  d.values[0] = 1;
  ngppack::Section s0{0, {1, 2, 3}, {}, {}, 0, false};
  ngppack::Section s1{1, {}, {}, {}, 0, false};
  s1.pack.entries = {4, 5, 6, 7, 8, 9};
  ngppack::Section s3{3, {1, 2, 3, 4, 5}, {}, {}, 0, false};
  ngppack::Section s10{10, {}, {}, {}, 0x12345678, false};
  ngppack::Section s11{11, {1, 2, 3, 4, 5, 6}, {}, {}, 0, false};
  ngppack::Section s13{13, {0, 0, 0}, {}, {quad(0)}, 0, false};
  ngppack::Section s17{17, {7, 8, 9, 10, 11, 12}, {}, {}, 0xABCD, with17_value};
  d.sections = {s0, s1, s3, s10, s11, s13, s17};
  return d;
}

TEST_F(BinTest, TextureDataSectionSeventeenHasTwoReadings) {
  for (bool second : {false, true}) {
    Bytes native = ngppack::BuildTextureData(sections(second), Order::Native);
    Bytes other = ngppack::BuildTextureData(sections(second), Order::Other);
    EXPECT_EQ(ixau_texture_data_needs_swap(native.data()), 0);
    EXPECT_EQ(ixau_texture_data_needs_swap(other.data()), 1);
    // Native texture data counts as success and is left untouched, whereas ixau_bin_geo_swap
    // answers IXAU_E_MAGIC for native geometry.
    Bytes same = native;
    EXPECT_EQ(ixau_swap_texture_data(same.data()), 0);
    EXPECT_EQ(same, native);
    // The swap has to match how section 17 was built: the second function goes with with17_value
    // set, the first with it clear.
    EXPECT_EQ(second ? ixau_swap_texture_data2(other.data()) : ixau_swap_texture_data(other.data()), 0);
    EXPECT_EQ(other, native) << second;
  }
  Bytes junk(32, 0);
  EXPECT_EQ(ixau_swap_texture_data(junk.data()), IXAU_E_MAGIC);
  EXPECT_TRUE(host.logged(2, "texture data magic error[0]"));
}

TEST_F(BinTest, DescriptorsAndPixels) {
  ngppack::TextureDesc desc;
  desc.width = 8;
  desc.height = 8;
  desc.format = "dxt5";
  desc.pixels.seed = 3;
  Bytes native, other;
  std::string error;
  ASSERT_TRUE(ngppack::BuildTextureDesc(desc, "", Order::Native, &native, &error)) << error;
  ASSERT_TRUE(ngppack::BuildTextureDesc(desc, "", Order::Other, &other, &error)) << error;
  // The check answers 1 for native order and 2 for the other order, so a nonzero result alone does
  // not mean the block can be read as it stands.
  EXPECT_EQ(ixau_texture_desc_check(native.data()), 1);
  EXPECT_EQ(ixau_texture_desc_check(other.data()), 2);
  Bytes same = native;
  EXPECT_EQ(ixau_swap_texture_desc_block(same.data()), 0);
  EXPECT_EQ(same, native);
  EXPECT_EQ(ixau_swap_texture_desc_block(other.data()), 0);
  EXPECT_EQ(other, native);
  Bytes junk(64, 0);
  EXPECT_EQ(ixau_swap_texture_desc_block(junk.data()), IXAU_E_FILE);

  Bytes pixels = {1, 2, 3, 4};
  ixau_swap_pixels(pixels.data(), IXAU_FORMAT_RGBA8888, 4);
  EXPECT_EQ(pixels, (Bytes{1, 2, 3, 4}));
  // DXT5 data is swapped in 16-bit units: bytes 0, 1 become 1, 0 and bytes 14, 15 become 15, 14.
  // RGBA8888 above keeps its byte order.
  Bytes block(16);
  for (int i = 0; i < 16; i++) block[i] = (uint8_t)i;
  ixau_swap_pixels(block.data(), IXAU_FORMAT_DXT5, 16);
  EXPECT_EQ(block[0], 1);
  EXPECT_EQ(block[15], 14);

  uint32_t magics[] = {IXAU_MAGIC_NGP_NATIVE, IXAU_MAGIC_NGP_SWAPPED, 0x4E475050};
  EXPECT_EQ(ixau_ngp_needs_swap(&magics[0]), 0);
  EXPECT_EQ(ixau_ngp_needs_swap(&magics[1]), 1);
  // An unknown magic gives the same 0 as native data; the logged report is what tells the two
  // apart.
  EXPECT_EQ(ixau_ngp_needs_swap(&magics[2]), 0);
  EXPECT_TRUE(host.logged(2, "ngp data magic error[4e475050]"));
  uint32_t records[6] = {1, 2, 3, 4, 5, 6};
  // The count is in records of 12 bytes, three words each, so 2 covers all six words and the last,
  // 6, becomes 0x06000000.
  ixau_swap_records12(records, 2);
  EXPECT_EQ(records[5], 0x06000000u);
}

}  // namespace
