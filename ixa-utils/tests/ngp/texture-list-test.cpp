// Texture and layout lists: textures made through the game's table, images
// streamed into them strip by strip, and layouts and groups.
#include <fstream>

#include "ixau-ngp-fixture.h"
#include "ngp/ixau-ngp-image.h"
#include "package/ixau-records.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Textures and layouts go from a described package through the reader into a fake texture host,
// which keeps the pixels and the row count of the strips it receives. The helpers describe an
// image by its place in the texture and a seed, and the same seed later yields the expected
// pixels, so no image data is stored in the tests. A test reads, looks at the one live texture and
// usually releases the package, which also deletes the texture and makes room for the next round.
// Some tests decode the images on another thread first and hand the result to the read.
ngppack::Image image(const std::string &name, uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint32_t seed) {
  ngppack::Image i;
  i.name = name;
  // Rectangles are stored as left, right, top, bottom in half pixels: x 60 and width 8 become 120
  // and 136.
  uint16_t rect[4] = {(uint16_t)(2 * x), (uint16_t)(2 * (x + w)), (uint16_t)(2 * y), (uint16_t)(2 * (y + h))};
  std::copy(rect, rect + 4, i.uvrect);
  std::copy(rect, rect + 4, i.imgrect);
  i.pixels.seed = seed;
  return i;
}

ngppack::Package textured(const std::string &name, const std::string &compress, const std::string &format,
                          uint16_t w, uint16_t h, std::vector<ngppack::Image> images) {
  ngppack::Package p;
  p.name = name;
  ngppack::Texture t;
  // Texture and config names derive from the package name, so package "p" has "p-tex" and "cfg-p".
  t.name = name + "-tex";
  t.cfg = "cfg-" + name;
  t.format = format;
  t.mag_filter = t.min_filter = "linear";
  t.wrap_s = t.wrap_t = "clamp";
  t.width = w;
  t.height = h;
  t.images = std::move(images);
  p.textures = ngppack::TextureList{compress, {t}};
  return p;
}

Bytes pixels(uint32_t seed, const std::string &format, uint32_t w, uint32_t h) {
  ngppack::Pixels source;
  source.seed = seed;
  Bytes out;
  std::string error;
  // Built in native order whatever the package used, since that is how the pixels must reach the
  // host.
  EXPECT_TRUE(ngppack::BuildPixels(source, "", ngppack::FormatNumber(format), w, h, ngppack::Order::Native, &out, &error))
      << error;
  return out;
}

class TextureListTest : public IxauNgpTest {
 protected:
  const IxauTextureHost::Texture &only_texture() {
    EXPECT_EQ(textures.live.size(), 1u);
    // The reference points into the host's table and is good only until the package that owns the
    // texture is released.
    return textures.live.begin()->second;
  }
};

TEST_F(TextureListTest, TallImageInStrips) {
  // A line is 100 * 4 = 400 bytes. Uncompressed data goes through 0x20000 bytes, which hold 327
  // whole lines; compressed data has half of that, 163 lines. So 1000 lines end in a strip of 19
  // or 22.
  struct Case {
    std::string compress;
    ngppack::Encoding encoding;
    int32_t strip, last;
  } cases[] = {{"none", ngppack::Encoding::Match, 327, 1000 - 3 * 327},
               {"orglz", ngppack::Encoding::Match, 163, 1000 - 6 * 163},
               {"orglz", ngppack::Encoding::Literal, 163, 1000 - 6 * 163},
               {"kzmlz", ngppack::Encoding::Match, 163, 1000 - 6 * 163},
               // Stored data of a compressed kind: twice the lines of half the buffer.
               {"orglz", ngppack::Encoding::Stored, 326, 1000 - 3 * 326},
               {"kzmlz", ngppack::Encoding::Stored, 326, 1000 - 3 * 326}};
  int n = 0;
  for (const Case &c : cases) {
    ngppack::Image tall = image("tall", 0, 0, 100, 1000, 7);
    tall.encoding = c.encoding;
    ngppack::Package p = textured("p" + std::to_string(n++), c.compress, "rgba8888", 100, 1000, {tall});
    int32_t id = ixau_ngp_read(p.name.c_str(), write(p).c_str(), 0);
    ASSERT_GT(id, 0) << c.compress;
    const IxauTextureHost::Texture &t = only_texture();
    EXPECT_EQ(t.pixels, pixels(7, "rgba8888", 100, 1000)) << c.compress;
    ASSERT_FALSE(t.strips.empty());
    // Only the first and last strip are compared; the pixel check above covers what lies between.
    EXPECT_EQ(t.strips[0], c.strip) << c.compress;
    EXPECT_EQ(t.strips.back(), c.last) << c.compress;
    // Releasing deletes the texture, so the next round again finds exactly one.
    ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
    EXPECT_TRUE(textures.live.empty());
  }
}

TEST_F(TextureListTest, OtherByteOrderGivesTheSamePixels) {
  // The three formats differ in what has to be swapped: blocks with mixed fields, 16-bit pixels
  // and 4-byte pixels.
  for (const char *format : {"dxt5", "rgb565", "rgba8888"}) {
    Bytes shadows[2];
    for (int order = 0; order < 2; order++) {
      ngppack::Package p = textured("p", "orglz", format, 64, 64, {image("a", 0, 0, 64, 64, 3)});
      p.order = order ? ngppack::Order::Other : ngppack::Order::Native;
      int32_t id = ixau_ngp_read("p", write(p).c_str(), 0);
      ASSERT_GT(id, 0);
      shadows[order] = only_texture().pixels;
      if (std::string(format) == "dxt5") {
        // DXT5 stores blocks of four rows, so a strip may not end inside one.
        for (int32_t rows : only_texture().strips) EXPECT_EQ(rows % 4, 0);
      }
      ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
    }
    EXPECT_EQ(shadows[0], shadows[1]) << format;
    // Equal results alone could both be wrong, so one is also compared with the generated pixels.
    EXPECT_EQ(shadows[0], pixels(3, format, 64, 64)) << format;
  }
}

TEST_F(TextureListTest, ImagesLandInTheirRectangles) {
  ngppack::Package p = textured("p", "none", "rgba8888", 128, 64,
                                {image("left", 0, 10, 100, 20, 1), image("corner", 120, 60, 8, 4, 2)});
  int32_t id = ixau_ngp_read("p", write(p).c_str(), 0);
  ASSERT_GT(id, 0);
  const IxauTextureHost::Texture &t = only_texture();
  Bytes left = pixels(1, "rgba8888", 100, 20);
  // Row 10 starts at byte 10 * 128 * 4 = 5120; the first image row is 100 * 4 = 400 bytes, and the
  // rest of the 128-pixel line is not its own.
  EXPECT_EQ(memcmp(t.pixels.data() + (10 * 128) * 4, left.data(), 400), 0);
  EXPECT_EQ(t.pixels[0], 0);  // above the rectangle: untouched
  ixau_image_info info;
  ASSERT_EQ(ixau_image_get(&info, "corner"), 0);
  // This image ends exactly at the texture's edges, 120 + 8 = 128 and 60 + 4 = 64, and must still
  // count as fitting.
  EXPECT_EQ(info.width, 8);
  EXPECT_EQ(info.height, 4);
  const char *cfg = nullptr;
  ixau_command(IXAU_CMD_GET_TEXTURE_CONFIG, (int32_t)info.texture_id, &cfg);
  EXPECT_STREQ(cfg, "cfg-p");
  ixau_texture_record record;
  ixau_ftexture_get(&record, (int32_t)info.texture_id);
  // The names are turned into numbers on reading: "linear" becomes 2 and "clamp" 1.
  EXPECT_EQ(record.mag_filter, 2);
  EXPECT_EQ(record.wrap_s, 1);
}

TEST_F(TextureListTest, ImagesThatDoNotFitStayUnfilled) {
  // 60 + 8 = 68 reaches past the 64-pixel texture.
  ngppack::Image outside = image("outside", 60, 0, 8, 4, 1);
  ngppack::Image empty = image("empty", 0, 0, 0, 4, 1);
  ngppack::Image missing = image("missing", 0, 0, 8, 4, 1);
  missing.file = false;
  // Six pixels are not a whole number of 4-pixel blocks, so the rectangle cannot be filled in
  // DXT5.
  ngppack::Image half_block = image("half", 0, 0, 6, 4, 1);
  half_block.pixels.bytes = Bytes(24, 0x11);  // written as it stands
  ngppack::Package p = textured("p", "none", "dxt5", 64, 16, {outside, empty, missing, half_block});
  EXPECT_GT(ixau_ngp_read("p", write(p).c_str(), 0), 0);
  EXPECT_TRUE(only_texture().strips.empty());
  EXPECT_TRUE(host.logged(2, "image[outside] rect(120, 136, 0, 8) does not fit texture[p-tex]"));
  EXPECT_TRUE(host.logged(2, "image[empty] rect"));
  EXPECT_TRUE(host.logged(2, "image[half] rect"));
  EXPECT_TRUE(host.logged(2, "open failed"));
  // A missing file has to show up as a failed open, with no complaint about its size before that.
  EXPECT_FALSE(host.logged(2, "get stat failed"));
  // The records are entered even for images that stay unfilled, so names and ids still resolve.
  EXPECT_EQ(ixau_package_query(IXAU_ALL_ID, IXAU_QUERY_IMAGES), 4);
}

TEST_F(TextureListTest, DamagedFilesNeverFillPartly) {
  for (const char *compress : {"none", "orglz", "kzmlz"}) {
    ngppack::Package base = textured("p", compress, "rgba8888", 64, 64, {image("a", 0, 0, 64, 64, 5)});
    std::string item = ngppack::ItemPath("tex", "a");
    std::string dir = write(base);
    // Opened at its end, so the position is the file's size, from which the cuts and changes
    // further in are placed.
    std::ifstream in(host_path("p/" + item), std::ios::binary | std::ios::ate);
    uint64_t size = (uint64_t)in.tellg();
    std::vector<ngppack::Damage> damages;
    // The cuts keep nothing, a few leading bytes, half the file or all but one byte; the next line
    // changes single bytes at similar places instead.
    for (uint64_t cut : {uint64_t{0}, uint64_t{4}, uint64_t{8}, size / 2, size - 1}) damages.push_back({item, cut, std::nullopt, 0xFF});
    for (uint64_t at : {uint64_t{0}, uint64_t{5}, uint64_t{9}, size / 3, size - 1}) damages.push_back({item, std::nullopt, at, 0x5A});
    for (const ngppack::Damage &damage : damages) {
      ngppack::Package p = base;
      p.damage = {damage};
      textures.images = 0;
      int32_t id = ixau_ngp_read("p", write(p).c_str(), 0);
      ASSERT_GT(id, 0);
      const IxauTextureHost::Texture &t = only_texture();
      int32_t rows = 0;
      for (int32_t r : t.strips) rows += r;
      // The 64 rows of 256 bytes fit one strip, so the host must get the whole image or nothing. A
      // changed byte may go unnoticed, which is why the pixels themselves are not compared.
      EXPECT_TRUE(rows == 0 || rows == 64) << compress << " " << rows;
      ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
    }
  }
}

TEST_F(TextureListTest, UnsupportedFormatsAndTwinNames) {
  // An empty format name becomes format 0, which the read reports as unsupported.
  ngppack::Package p = textured("p", "none", "", 16, 16, {image("btn", 0, 0, 4, 4, 1)});
  EXPECT_GT(ixau_ngp_read("p", write(p).c_str(), 0), 0);
  EXPECT_TRUE(host.logged(2, "unsupported texture format[0]"));
  // The host still makes the texture, with that format; its images are skipped.
  ASSERT_EQ(textures.live.size(), 1u);
  EXPECT_EQ(only_texture().format, 0);
  EXPECT_EQ(only_texture().width, 16);
  EXPECT_TRUE(only_texture().strips.empty());
  ngppack::Package q = textured("q", "none", "rgba8888", 16, 16, {image("btn", 0, 0, 4, 4, 1)});
  EXPECT_GT(ixau_ngp_read("q", write(q).c_str(), 0), 0);
  EXPECT_FALSE(host.logged(2, "image[btn] multi entried"));  // p's record stayed empty
  ngppack::Package r = textured("r", "none", "rgba8888", 16, 16, {image("btn", 0, 0, 4, 4, 1)});
  EXPECT_GT(ixau_ngp_read("r", write(r).c_str(), 0), 0);
  // By now q's image holds pixels, so the same name in r is a real clash and gets logged.
  EXPECT_TRUE(host.logged(2, "image[btn] multi entried in[q] and [r]."));
  // The log has to be emptied, or the message caused by r would still be found below.
  host.clear();
  // With this flag on, several packages may use one image name without a message.
  ixau_set_flags(IXAU_FLAG_SAME_NAME_IMAGE, IXAU_FLAG_SAME_NAME_IMAGE);
  ngppack::Package s = textured("s", "none", "rgba8888", 16, 16, {image("btn", 0, 0, 4, 4, 1)});
  EXPECT_GT(ixau_ngp_read("s", write(s).c_str(), 0), 0);
  EXPECT_FALSE(host.logged(2, "multi entried"));
}

TEST_F(TextureListTest, LayoutsAndGroups) {
  ngppack::Package p = textured("p", "none", "rgba8888", 16, 16, {image("btn", 0, 0, 4, 4, 1)});
  ngppack::Layout a{"a", "btn", "90", "hv", "bottomleft", std::vector<int16_t>{1, 2, 3, 4}, std::vector<int16_t>{5, 6}};
  // Its image does not exist. The layout is logged but still entered, which the counts below rely
  // on.
  ngppack::Layout b{"b", "nothing", "", "", "", std::nullopt, std::nullopt};
  p.layouts = ngppack::LayoutList{{ngppack::Group{std::string("g"), {a, b}}, ngppack::Group{std::nullopt, {a}}}};
  int32_t id = ixau_ngp_read("p", write(p).c_str(), 0);
  ASSERT_GT(id, 0);
  EXPECT_TRUE(host.logged(2, "read_layout no image[nothing]."));
  // Layout "a" stands in both groups and "b" in one, which makes three; the group without a name
  // adds its layout but no group.
  EXPECT_EQ(ixau_package_query(id, IXAU_QUERY_LAYOUTS), 3);
  EXPECT_EQ(ixau_package_query(id, IXAU_QUERY_GROUPS), 1);
  ixau_layout_info info;
  ASSERT_EQ(ixau_layout_get(&info, ixau_layout_get_id("a")), 0);
  EXPECT_EQ(info.image_id, (uint32_t)ixau_image_get_id("btn"));
  EXPECT_EQ(info.x, 1);
  EXPECT_EQ(info.height, 4);
  // The texts become numbers: "90" is 1, "hv" is 3, and "bottomleft" splits into 2 for the
  // vertical and 1 for the horizontal part.
  EXPECT_EQ(info.rotation, 1);
  EXPECT_EQ(info.flip, 3);
  EXPECT_EQ(info.vertical_center, 2);
  EXPECT_EQ(info.horizontal_center, 1);
  ixau_group_info group;
  ASSERT_EQ(ixau_group_get(&group, ixau_group_get_id("g")), 0);
  ASSERT_EQ(group.count, 2u);
  // Layouts keep the order of the document, so index 1 is "b".
  EXPECT_EQ(group.layouts[1], ixau_layout_get_id("b"));
}

TEST_F(TextureListTest, InformationOnlyMakesNoTextures) {
  ngppack::Package p = textured("p", "orglz", "rgba8888", 16, 16, {image("btn", 0, 0, 4, 4, 1)});
  int32_t id = ixau_ngp_read("p", write(p).c_str(), IXAU_NGP_INFO_ONLY);
  ASSERT_GT(id, 0);
  // The image record exists, but the host is never asked for a texture.
  EXPECT_TRUE(textures.live.empty());
  EXPECT_EQ(ixau_package_query(id, IXAU_QUERY_IMAGES), 1);
}

// Decoded on another thread before the read, the images go to the host in
// one strip each with the pixels of the streamed read; the library's own
// LZ kind is left to the read, which streams it.
TEST_F(TextureListTest, ImagesPreparedOnAnotherThreadGoOutWhole) {
  struct Case {
    const char *compress;
    ngppack::Order order;
    bool whole;
  } cases[] = {{"none", ngppack::Order::Native, true},
               {"kzmlz", ngppack::Order::Native, true},
               {"kzmlz", ngppack::Order::Other, true},
               {"orglz", ngppack::Order::Native, false}};
  for (const Case &c : cases) {
    ngppack::Package p = textured("p", c.compress, "rgb565", 100, 1000, {image("tall", 0, 0, 100, 1000, 9)});
    p.order = c.order;
    const std::string dir = write(p);
    ixau_ngp_prepared *prepared = prepare_elsewhere(dir);
    ASSERT_NE(prepared, nullptr) << c.compress;
    // What the read will hand over, told beforehand.
    int32_t texture = -1, area[4] = {};
    const void *rows = nullptr;
    // The answer is 1 when the pixels are ready and 0 when the image is left to the read.
    ASSERT_EQ(ixau_ngp_prepared_image(prepared, 0, &texture, area, &rows), c.whole ? 1 : 0) << c.compress;
    // The package has one image, so index 1 is past the end and answers 0 as well.
    EXPECT_EQ(ixau_ngp_prepared_image(prepared, 1, &texture, area, &rows), 0);
    if (c.whole) {
      EXPECT_EQ(texture, 0);
      // Here the area is x, y, width and height in whole pixels, not the doubled edges of the
      // list.
      EXPECT_EQ(std::vector<int32_t>(area, area + 4), (std::vector<int32_t>{0, 0, 100, 1000}));
    }
    int32_t id = ixau_ngp_read_prepared("p", dir.c_str(), 0, prepared);
    // Freed after the read has used it and before the checks, so a failed assertion does not leak
    // it.
    ixau_ngp_free_prepared(prepared);
    ASSERT_GT(id, 0) << c.compress;
    const IxauTextureHost::Texture &t = only_texture();
    EXPECT_EQ(t.pixels, pixels(9, "rgb565", 100, 1000)) << c.compress;
    // A line is 200 bytes, so even 0x20000 bytes hold only 655 of the 1000 lines: a streamed read
    // needs more than one strip, and a single one shows that the prepared pixels were used.
    EXPECT_EQ(t.strips.size() == 1, c.whole) << c.compress;
    ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
  }
}

// An image that does not decode beforehand is the read's to report, once,
// and stays unfilled; a folder without a texture list prepares nothing.
TEST_F(TextureListTest, APreparedImageThatDoesNotDecodeIsLeftToTheRead) {
  ngppack::Package p = textured("p", "kzmlz", "rgba8888", 64, 64, {image("a", 0, 0, 64, 64, 5)});
  // Only the first 40 bytes of the image file are kept, so the decode runs out of input.
  p.damage = {{ngppack::ItemPath("tex", "a"), uint64_t{40}, std::nullopt, 0xFF}};
  const std::string dir = write(p);
  ixau_ngp_prepared *prepared = prepare_elsewhere(dir);
  // Preparing must stay silent, or the same failure would be reported again by the read.
  EXPECT_FALSE(host.logged(2, "read failed"));
  int32_t id = ixau_ngp_read_prepared("p", dir.c_str(), 0, prepared);
  ixau_ngp_free_prepared(prepared);
  ASSERT_GT(id, 0);
  EXPECT_TRUE(only_texture().strips.empty());
  EXPECT_TRUE(host.logged(2, "read failed"));
  ngppack::Package bare;
  bare.name = "bare";
  EXPECT_EQ(prepare_elsewhere(write(bare)), nullptr);
  EXPECT_EQ(prepare_elsewhere("/ngp/nothing-here"), nullptr);
}

TEST(StripTest, LinesPerStrip) {
  EXPECT_EQ(calc_lsize(IXAU_FORMAT_RGBA8888, 100), 400u);
  EXPECT_EQ(calc_line(0x20000, IXAU_FORMAT_RGBA8888, 1000, 400), 327u);
  EXPECT_EQ(calc_line(0x10000, IXAU_FORMAT_RGBA8888, 1000, 400), 163u);
  // 64 pixels are 16 blocks of 16 bytes for four rows, which is 64 bytes per line.
  EXPECT_EQ(calc_lsize(IXAU_FORMAT_DXT5, 64), 64u);
  // The buffer could take 1024 such lines, but the answer is capped at the image's height.
  EXPECT_EQ(calc_line(0x10000, IXAU_FORMAT_DXT5, 64, 64), 64u);
  // 1000 / 64 gives 15 lines, which has to be rounded down to whole blocks of four.
  EXPECT_EQ(calc_line(1000, IXAU_FORMAT_DXT5, 64, 64) % 4, 0u);
  // A width that is not a multiple of 4 has no line size in a block format, and 0 says so.
  EXPECT_EQ(calc_lsize(IXAU_FORMAT_DXT5, 6), 0u);
}

}  // namespace

namespace {

// Every cut and a flip of each document a package read parses: the read
// answers an id or a status, and strips stay inside their textures (the
// texture host fails the test otherwise).
TEST_F(TextureListTest, DamagedDocumentsAreSurvived) {
  ngppack::Package base = textured("p", "orglz", "rgba8888", 32, 32, {image("a", 0, 0, 16, 16, 5)});
  base.version = {{"converter", "1.0.0"}, {"package", "1.0.0"}, {"ixa", "1.0.0"}, {"ixastr", "1.0.0"},
                  {"cplatform", "win64"}};
  base.depends = {"nothing"};
  ngppack::Layout layout{"l", "a", "90", "h", "top", std::vector<int16_t>{0, 0, 8, 8}, std::vector<int16_t>{8, 8}};
  base.layouts = ngppack::LayoutList{{ngppack::Group{std::string("g"), {layout}}}};
  // This undamaged write only serves to measure the documents; the rounds below write the package
  // again with damage.
  write(base);
  for (const char *file : {"tex/texturelist.xml", "tex/layoutlist.xml", "version.xml", "depend.xml", "magic"}) {
    std::ifstream in(host_path(std::string("p/") + file), std::ios::binary | std::ios::ate);
    uint64_t size = (uint64_t)in.tellg();
    // The step grows with the file, which keeps it to at most 40 positions per document; a short
    // one such as the magic is tried at each byte.
    for (uint64_t at = 0; at < size; at += 1 + size / 40) {
      for (int flip = 0; flip < 2; flip++) {
        ngppack::Package p = base;
        // Flipping bit 0x20 turns a letter into its other case, so tag and attribute names change
        // while the text stays mostly readable.
        if (flip)
          p.damage = {{file, std::nullopt, at, 0x20}};
        else
          p.damage = {{file, at, std::nullopt, 0xFF}};
        int32_t id = ixau_ngp_read("p", write(p).c_str(), 0);
        // A status of zero or below means there is nothing to release, and the count that follows
        // must be zero either way.
        if (id > 0) ixau_package_control(IXAU_PACKAGE_RELEASE, id, nullptr);
        EXPECT_EQ(ixau_package_count(), 0) << file << " " << at;
        EXPECT_TRUE(textures.live.empty());
      }
    }
  }
}

}  // namespace
