// Package folders as the package reader meets them: the magic, documents
// holding the node types the reader asks for, image files of every format
// and list kind that stream back to the picture, image package files and
// mount tables mounted through the platform's own file systems, the same
// bytes on every run, damage, and names that would leave the folder.
#include <gtest/gtest.h>
#include <spng.h>

#include <cstring>
#include <functional>
#include <list>

#include "kzm-cstream.h"
#include "kzm-vfs.h"
#include "memory-document.h"
#include "ngppack-fixture.h"
#include "ngppack.h"

namespace ngppack_test {
namespace {

using ngppack::Order;

// The package reader's document flags: lists repeat their element names.
constexpr uint32_t kReaderFlags = PROP_FLAG_READ | PROP_FLAG_APPEND;

// The reader's own decoding of one image file, per list kind.
Bytes Unpack(const Bytes &file, const std::string &compress) {
  // Only these two kinds pack their image files; for "none" the file already is the picture.
  if (compress != "orglz" && compress != "kzmlz") return file;
  // Two 32-bit words head a packed file, the unpacked size at byte 0 and the packed size at byte
  // 4, and the body starts at byte 8.
  uint32_t raw = Be32(file, 0), packed = Be32(file, 4);
  Bytes body(file.begin() + 8, file.end());
  // A packed size of zero marks a body stored as it is, so it is returned without decoding. This
  // is the path the Stored encoding is there to reach.
  if (packed == 0) return body;
  EXPECT_EQ(body.size(), packed);
  Bytes out(raw);
  if (compress == "kzmlz") {
    cstream *s = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
    // The stream gets the whole body and an output of exactly the unpacked size, so a single call
    // must do all the work. Anything still left in out_left means the body unpacked to fewer bytes
    // than the header gave.
    s->in = body.data();
    s->in_left = (int32_t)body.size();
    s->out = out.data();
    s->out_left = (int32_t)out.size();
    cstream_operate(s);
    EXPECT_EQ(s->out_left, 0);
    cstream_destroy(s);
    return out;
  }
  // orglz, as the format reads.
  uint8_t ring[4096] = {};
  // Writing starts at 4078, which is 4096 less 18, the longest match (15 + 3). With flags at 0 the
  // first pass through the loop has to load a flag byte.
  uint32_t pos = 4078, flags = 0, o = 0;
  for (size_t i = 0; i < body.size() && o < raw;) {
    // The 0xFF00 above a fresh flag byte counts its bits: bit 8 stays set through seven shifts and
    // is clear on the eighth, when the next flag byte is loaded. So one flag byte serves eight
    // items, lowest bit first.
    if (!((flags >>= 1) & 0x100)) flags = body[i++] | 0xFF00;
    if (i >= body.size()) break;
    // A set bit means one literal byte, which also goes into the ring for later matches; a clear
    // bit means a two-byte match.
    if (flags & 1) {
      out[o++] = ring[pos] = body[i++];
      pos = (pos + 1) & 4095;
      continue;
    }
    // The second byte holds the top four bits of the ring position in its high half and the length
    // less 3 in its low half. For example, EE F0 gives position 0xFEE, which is 4078, and length
    // 3: the first three bytes that were unpacked.
    uint32_t from = body[i] | (body[i + 1] & 0xF0) << 4, n = (body[i + 1] & 15) + 3;
    // Copying byte by byte lets a match run into bytes it has just written, so a position one
    // behind the write place repeats a single byte. The check on o ends a match that would pass
    // the unpacked size.
    for (i += 2; n-- && o < raw; from = (from + 1) & 4095) {
      out[o++] = ring[pos] = ring[from];
      pos = (pos + 1) & 4095;
    }
  }
  // The loop also ends when the body runs out, so a body that is too short shows here as a smaller
  // count.
  EXPECT_EQ(o, raw);
  return out;
}

// Encodes 8-bit RGBA pixels as a PNG in memory. The pixels must be exactly width * height * 4
// bytes, because SPNG_FMT_PNG takes them in the layout the header describes.
Bytes Png(uint32_t width, uint32_t height, const Bytes &rgba) {
  spng_ctx *ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  // Has to be set before encoding, since spng_get_png_buffer below hands out what the encoder
  // gathered in its own buffer.
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr = {};
  ihdr.width = width;
  ihdr.height = height;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  EXPECT_EQ(
      spng_encode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
  size_t size = 0;
  int error = 0;
  uint8_t *png = static_cast<uint8_t *>(spng_get_png_buffer(ctx, &size, &error));
  Bytes out(png, png + size);
  // Fetching the buffer made the caller its owner, so freeing the context would not release it.
  // The bytes are already copied into out.
  free(png);
  spng_ctx_free(ctx);
  return out;
}

ngppack::Image MakeImage(const std::string &name, uint16_t w, uint16_t h, uint32_t seed) {
  ngppack::Image image;
  image.name = name;
  // The order is left, right, top, bottom, in units of half a pixel: a 32 x 16 picture gives {0,
  // 64, 0, 32}. The document test reads the 64 and the 32 back.
  uint16_t rect[4] = {0, (uint16_t)(2 * w), 0, (uint16_t)(2 * h)};
  std::copy(rect, rect + 4, image.uvrect);
  std::copy(rect, rect + 4, image.imgrect);
  // No bytes or PNG are given, so the picture depends on the seed; the two images of Title() use
  // different ones.
  image.pixels.seed = seed;
  return image;
}

// The package most tests start from. Its names, numbers and list orders are repeated in their
// expectations, so a change here needs the same change there.
ngppack::Package Title() {
  ngppack::Package p;
  p.name = "title";
  p.cversion = "1.2.3";
  p.cplatform = "win64";
  p.version = {{"converter", "1.2.3"}, {"package", "1.0.0"}, {"ixa", "1.0.0"},
               {"ixastr", "1.0.0"}, {"cplatform", "win64"}, {"shapetype", "mesh"}};
  // The second name points out of the folder on purpose. Two tests look for it in the written
  // depend.xml.
  p.depends = {"common", "../x"};
  ngppack::TextureList list;
  list.compress = "orglz";
  ngppack::Texture t;
  t.name = "t0";
  t.cfg = "cfg text";
  t.format = "rgba8888";
  t.mag_filter = "linear";
  t.wrap_s = "repeat";
  t.width = 256;
  t.height = 128;
  t.images = {MakeImage("btn", 32, 16, 1), MakeImage("btn2", 16, 16, 2)};
  // Containers take copies, so the texture must be complete before it goes into the list, and the
  // list before it goes into the package.
  list.textures = {t};
  p.textures = list;
  ngppack::LayoutList layouts;
  ngppack::Layout l;
  l.name = "l0";
  l.src = "btn";
  l.rot = "90";
  l.center = "bottomright";
  l.rect = std::vector<int16_t>{-4, 5, 32, 16};
  l.basesize = std::vector<int16_t>{640, 480};
  ngppack::Group named, unnamed;
  named.name = "g";
  // The default layout sets nothing and should come out as an element with neither attributes nor
  // children. The second group has no name, to show that its attribute is left out.
  named.layouts = {l, ngppack::Layout()};
  unnamed.layouts = {l};
  layouts.groups = {named, unnamed};
  p.layouts = layouts;
  ngppack::Geometry g;
  g.name = "title_shape1";
  p.geometries = {g};
  ngppack::Vector v;
  v.name = "title_vg1";
  p.vectors = {v};
  return p;
}

class PackageTest : public NgppackTest {
 protected:
  // A document of the folder read as the package reader reads it.
  property_node Document(const std::string &path) {
    Bytes bytes = ReadFile(Path(path));
    // The entry is added first so that the document is read straight into its final place.
    docs_.emplace_back();
    // A function that returns a value cannot use ASSERT, so a failed read is only recorded and the
    // search below still runs.
    EXPECT_GE(memory_document_read(bytes.data(), bytes.size(), kReaderFlags, &docs_.back()), 0)
        << path;
    return property_search(docs_.back().prop, nullptr, "/");
  }

  // Reads one value as text. An attribute needs PROP_TYPE_ATTR and a path ending in "@"; an empty
  // path reads the node itself.
  std::string Text(property_node node, const char *path, uint32_t type = PROP_TYPE_STR) {
    // Starts out empty, so a value that is not found compares as an empty string after the failure
    // is recorded.
    char text[256] = "";
    EXPECT_GT(property_node_refer(nullptr, node, path, type, text, sizeof text), 0) << path;
    return text;
  }

  // A list and not a vector: adding a document leaves the earlier ones where they are, and one
  // test keeps using nodes while it opens further documents.
  std::list<memory_document> docs_;
};

TEST_F(PackageTest, FolderHoldsTheFilesTheReaderLooksFor) {
  ngppack::Set set;
  set.packages = {Title()};
  Write(set, "out");
  auto files = Files(Path("out/title"));
  std::vector<std::string> names;
  for (const auto &f : files) names.push_back(f.first);
  std::vector<std::string> expected = {
      "cplatform", "cversion", "depend.xml", "geo/" + ngppack::Md5Name("title_shape1"), "magic",
      "tex/" + ngppack::Md5Name("btn"), "tex/" + ngppack::Md5Name("btn2"), "tex/layoutlist.xml",
      "tex/texturelist.xml", "version.xml", "vg/" + ngppack::Md5Name("title_vg1")};
  // The order of the digests cannot be seen from the names, so the expected paths are sorted to
  // match the order in which Files gives its keys. Comparing whole lists also catches a file too
  // many.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(files["magic"], (Bytes{'F', 'P', 'G', 'N'}));
  EXPECT_EQ(files["cversion"], (Bytes{'1', '.', '2', '.', '3'}));
  // The digest of a well-known text, as 32 lower-case digits.
  EXPECT_EQ(ngppack::Md5Name("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(PackageTest, DocumentsHoldTheNodeTypesTheReaderAsksFor) {
  ngppack::Set set;
  set.packages = {Title()};
  Write(set, "out");
  property_node version = Document("out/title/version.xml");
  EXPECT_EQ(Text(version, "converter"), "1.2.3");
  EXPECT_EQ(Text(version, "shapetype"), "mesh");
  property_node depend = Document("out/title/depend.xml");
  property_node first = property_search(nullptr, depend, "package");
  ASSERT_NE(first, nullptr);
  // The answer is the number of siblings with this name, here the two depends.
  EXPECT_EQ(property_node_has(first, PROP_HAS_SAME_NAME), 2);
  // The second sibling must be the second name given, so the order of the depends is kept as well.
  EXPECT_EQ(Text(property_node_traversal(first, PROP_TRAVERSE_NEXT_SAME), ""), "../x");

  property_node list = Document("out/title/tex/texturelist.xml");
  EXPECT_EQ(Text(list, "compress@", PROP_TYPE_ATTR), "orglz");
  property_node texture = property_search(nullptr, list, "texture");
  EXPECT_EQ(Text(texture, "name@", PROP_TYPE_ATTR), "t0");
  EXPECT_EQ(Text(texture, "cfg@", PROP_TYPE_ATTR), "cfg text");
  EXPECT_EQ(Text(texture, "wrap_s@", PROP_TYPE_ATTR), "repeat");
  EXPECT_EQ(property_search(nullptr, texture, "min_filter@"), nullptr);  // left out
  uint16_t size[2] = {};
  EXPECT_GT(property_node_refer(nullptr, texture, "size", 19, size, sizeof size), 0);
  EXPECT_EQ(size[0], 256);
  EXPECT_EQ(size[1], 128);
  property_node image = property_search(nullptr, texture, "image");
  EXPECT_EQ(property_node_has(image, PROP_HAS_SAME_NAME), 2);
  uint16_t rect[4] = {};
  EXPECT_GT(property_node_refer(nullptr, image, "imgrect", 39, rect, sizeof rect), 0);
  // Twice the width of 32, as MakeImage set it; the 32 below is twice the height of 16.
  EXPECT_EQ(rect[1], 64);
  EXPECT_GT(property_node_refer(nullptr, image, "uvrect", 39, rect, sizeof rect), 0);
  EXPECT_EQ(rect[3], 32);

  property_node layouts = Document("out/title/tex/layoutlist.xml");
  property_node group = property_search(nullptr, layouts, "group");
  EXPECT_EQ(property_node_has(group, PROP_HAS_SAME_NAME), 2);
  EXPECT_EQ(Text(group, "name@", PROP_TYPE_ATTR), "g");
  property_node layout = property_search(nullptr, group, "layout");
  EXPECT_EQ(Text(layout, "center@", PROP_TYPE_ATTR), "bottomright");
  int16_t place[4] = {};
  EXPECT_GT(property_node_refer(nullptr, layout, "rect", 38, place, sizeof place), 0);
  // A negative value shows that the rectangle is kept as signed numbers.
  EXPECT_EQ(place[0], -4);
  // Four bytes take just the two 16-bit sizes and overwrite the first half of place, so place[1]
  // is now the height, 480.
  EXPECT_GT(property_node_refer(nullptr, layout, "basesize", 18, place, 4), 0);
  EXPECT_EQ(place[1], 480);
  // The default layout of Title(), which follows the filled one.
  property_node bare = property_node_traversal(layout, PROP_TRAVERSE_NEXT_SAME);
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(property_node_has(bare, PROP_HAS_ATTRIBUTES));
  EXPECT_FALSE(property_node_has(bare, PROP_HAS_CHILDREN));
  // Moves on to the second group, the one without a name.
  group = property_node_traversal(group, PROP_TRAVERSE_NEXT_SAME);
  EXPECT_EQ(property_search(nullptr, group, "name@"), nullptr);
}

// Bits per pixel of every format the reader streams.
const std::pair<const char *, int> kFormats[] = {
    {"a8", 8},           {"i8", 8},           {"l8", 8},           {"rgbx5551", 16},
    {"rgb565", 16},      {"rgba4444", 16},    {"argb1555", 16},    {"la88", 16},
    {"al88", 16},        {"argb4444", 16},    {"rgba4444rev", 16}, {"rgb565rev", 16},
    {"rgba5551rev", 16}, {"xrgb1555", 16},    {"rgb888", 24},      {"rgba8888", 32},
    {"xrgb8888", 32},    {"argb8888", 32},    {"argb8888rev", 32}, {"xrgb8888rev", 32},
    {"dxt1", 4},         {"dxt3", 8},         {"dxt5", 8},         {"pvrtc_rgba2v1", 2},
    {"pvrtc_rgba2v2", 2}, {"pvrtc_rgba4v1", 4}, {"pvrtc_rgba4v2", 4}, {"etc1", 4}};

TEST_F(PackageTest, ImagesOfEveryFormatAndKindStreamBackToTheSamePicture) {
  // Both sides are multiples of 4, so the block formats get whole blocks: 5 x 3 of them.
  const uint16_t w = 20, h = 12;
  for (const auto &format : kFormats) {
    // Holds the first result for this format, from "none" with Match. The other runs must unpack
    // to the same bytes, because list kind and encoding may change the file but not the picture.
    Bytes raw;
    for (const char *compress : {"none", "orglz", "kzmlz"})
      for (ngppack::Encoding encoding :
           {ngppack::Encoding::Match, ngppack::Encoding::Literal, ngppack::Encoding::Stored}) {
        // Leaves eight of the nine pairings to run for each format.
        if (std::string(compress) == "kzmlz" && encoding == ngppack::Encoding::Literal) continue;
        SCOPED_TRACE(std::string(format.first) + " " + compress + " " +
                     std::to_string((int)encoding));
        ngppack::Package p;
        p.name = "p";
        ngppack::Texture t;
        t.format = format.first;
        t.width = 64;
        t.height = 64;
        t.images = {MakeImage("img", w, h, 9)};
        t.images[0].encoding = encoding;
        p.textures = ngppack::TextureList{compress, {t}};
        std::string error;
        ASSERT_TRUE(ngppack::WritePackage(p, ".", Path("p"), &error)) << error;
        Bytes got = Unpack(ReadFile(Path("p/" + ngppack::ItemPath("tex", "img"))), compress);
        // Multiplying before dividing keeps formats below one byte per pixel exact: dxt1 gives 20
        // * 12 * 4 / 8 = 120 bytes.
        EXPECT_EQ(got.size(), (size_t)w * h * format.second / 8);
        if (raw.empty()) raw = got;
        EXPECT_EQ(got, raw);
      }
  }
}

TEST_F(PackageTest, ImageFilesTheReaderWouldNotStreamAreWrittenAsDescribed) {
  ngppack::Package p;
  p.name = "p";
  ngppack::Texture unknown, given;
  // A format name that is not in kFormats. The build still succeeds but makes no file for the
  // image.
  unknown.format = "bgra";
  unknown.images = {MakeImage("none", 4, 4, 1)};
  given.format = "rgba8888";
  given.images = {MakeImage("short", 4, 4, 1), MakeImage("listed", 4, 4, 1)};
  given.images[0].pixels.bytes = Bytes{1, 2, 3};  // not whole pixels
  // The image stays in the list while its file is left out.
  given.images[1].file = false;
  p.textures = ngppack::TextureList{"orglz", {unknown, given}};
  ngppack::Files files;
  std::string error;
  ASSERT_TRUE(ngppack::BuildPackage(p, ".", &files, &error)) << error;
  EXPECT_FALSE(files.count(ngppack::ItemPath("tex", "none")));
  EXPECT_FALSE(files.count(ngppack::ItemPath("tex", "listed")));
  // The three bytes come back as given, although a 4 x 4 picture in this format would take 64.
  EXPECT_EQ(Unpack(files[ngppack::ItemPath("tex", "short")], "orglz"), (Bytes{1, 2, 3}));
  // A width of 3 is no multiple of 4, and for dxt1 that stops the whole build, unlike the oddities
  // above.
  given.images = {MakeImage("odd", 3, 4, 1)};
  given.format = "dxt1";
  p.textures = ngppack::TextureList{"none", {given}};
  EXPECT_FALSE(ngppack::BuildPackage(p, ".", &files, &error));
  EXPECT_EQ(error, "image 'odd': a block format picture must be whole 4 x 4 blocks");
}

TEST_F(PackageTest, PixelsComeFromAPngInTheFormatsChannelOrder) {
  // Four pixels: opaque red, half-transparent green, fully transparent blue, and one whose four
  // channels all differ.
  Bytes rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};
  Bytes png = Png(2, 2, rgba);
  FILE *f = fopen(Path("pic.png").c_str(), "wb");
  fwrite(png.data(), 1, png.size(), f);
  fclose(f);
  // The expected bytes are those of the opaque red pixel, with 16-bit formats low byte first: red
  // in rgb565 is 0xF800, stored as 00 F8, and in argb4444 0xFF00, stored as 00 FF.
  struct Case {
    const char *format;
    Bytes first_pixel;
  } cases[] = {{"rgba8888", {255, 0, 0, 255}}, {"argb8888", {255, 255, 0, 0}},
               {"argb8888rev", {0, 0, 255, 255}}, {"rgb888", {255, 0, 0}},
               {"rgb565", {0x00, 0xF8}}, {"argb4444", {0x00, 0xFF}}, {"a8", {255}}};
  for (const Case &c : cases) {
    ngppack::Pixels pixels;
    // The name is relative to the folder passed to BuildPixels, here root_, where the file was
    // just written.
    pixels.png = "pic.png";
    Bytes out;
    std::string error;
    int format = ngppack::FormatNumber(c.format);
    ASSERT_TRUE(ngppack::BuildPixels(pixels, root_, format, 2, 2, Order::Native, &out, &error))
        << error;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.first_pixel.size()), c.first_pixel) << c.format;
  }
  ngppack::Pixels pixels;
  pixels.png = "pic.png";
  Bytes out;
  std::string error;
  ASSERT_TRUE(ngppack::BuildPixels(pixels, root_, 16, 2, 2, Order::Native, &out, &error));
  // Here the whole picture is compared, so the transparent pixels must keep their colours too.
  EXPECT_EQ(out, rgba);
  // A picture of another size is refused and not scaled.
  EXPECT_FALSE(ngppack::BuildPixels(pixels, root_, 16, 4, 2, Order::Native, &out, &error));
  EXPECT_NE(error.find("is 2 x 2, not 4 x 2"), std::string::npos) << error;
}

TEST_F(PackageTest, TheOtherOrderReversesTheMagicAndSwapsOnlyDxtWords) {
  for (const char *format : {"dxt1", "rgb565", "rgba8888"}) {
    ngppack::Package p;
    p.name = "p";
    ngppack::Texture t;
    t.format = format;
    t.images = {MakeImage("img", 8, 8, 4)};
    p.textures = ngppack::TextureList{"none", {t}};
    std::string error;
    ASSERT_TRUE(ngppack::WritePackage(p, ".", Path("native"), &error)) << error;
    // Nothing but the order changes between the two writes, so a difference in the files comes
    // from it alone.
    p.order = Order::Other;
    ASSERT_TRUE(ngppack::WritePackage(p, ".", Path("other"), &error)) << error;
    EXPECT_EQ(ReadFile(Path("other/magic")), (Bytes{'N', 'G', 'P', 'F'}));
    Bytes native = ReadFile(Path("native/" + ngppack::ItemPath("tex", "img")));
    Bytes other = ReadFile(Path("other/" + ngppack::ItemPath("tex", "img")));
    // Swapping each pair of bytes in the native file must give the other one; the remaining
    // formats are compared without a swap.
    if (std::string(format) == "dxt1")
      for (size_t i = 0; i < native.size(); i += 2) std::swap(native[i], native[i + 1]);
    EXPECT_EQ(other, native) << format;
  }
  // A block of its own order in a package of the other: a wrong-order file.
  ngppack::Package mixed = Title();
  mixed.geometries[0].order = Order::Other;
  ngppack::Files files;
  std::string error;
  ASSERT_TRUE(ngppack::BuildPackage(mixed, ".", &files, &error)) << error;
  EXPECT_EQ(files["magic"], (Bytes{'F', 'P', 'G', 'N'}));
  EXPECT_EQ(files[ngppack::ItemPath("geo", "title_shape1")],
            ngppack::BuildGeometry(mixed.geometries[0], Order::Other));
  // The vector sets no order of its own and so follows the package, while the geometry above keeps
  // the one it was given.
  EXPECT_EQ(files[ngppack::ItemPath("vg", "title_vg1")],
            ngppack::BuildVector(mixed.vectors[0], Order::Native));

  // A package of this kind has its own magic and a text file with its entries, one to a line, the
  // last line ended too.
  ngppack::Package list;
  list.name = "l";
  list.kind = ngppack::Kind::List;
  list.entries = {"a", "b"};
  ASSERT_TRUE(ngppack::WritePackage(list, ".", Path("l"), &error));
  EXPECT_EQ(ReadFile(Path("l/magic")), (Bytes{'P', 'P', 'G', 'N'}));
  EXPECT_EQ(ReadFile(Path("l/packagelist.lst")), (Bytes{'a', '\n', 'b', '\n'}));
}

// Title keeps an image of its own, while the other two share sys.ifs, so both ways of filling an
// image are covered.
ngppack::Set SetOfThree() {
  ngppack::Set set;
  set.packages = {Title()};
  ngppack::Package common = Title(), other = Title();
  common.name = "common";
  common.image = "sys.ifs";
  common.depends.clear();
  other.name = "other";
  other.image = "sys.ifs";
  // The other order gives this package a different magic, by which the mount test tells it from
  // common in the shared image.
  other.order = Order::Other;
  set.packages.push_back(common);
  set.packages.push_back(other);
  return set;
}

TEST_F(PackageTest, TheSameSetGivesTheSameBytes) {
  ngppack::Set set = SetOfThree();
  Write(set, "a", true);
  Write(set, "b", true);
  EXPECT_EQ(Files(Path("a")), Files(Path("b")));
  // A folder written again loses what an earlier run left in it.
  ASSERT_EQ(std::system(("touch " + Path("a/title/tex/stale")).c_str()), 0);
  Write(set, "a", true);
  EXPECT_EQ(Files(Path("a")), Files(Path("b")));
}

Bytes ReadMounted(const std::string &path) {
  int32_t fd = kzm_fs_open(path.c_str(), KZM_O_RDONLY, 0);
  // A file that does not open reads as empty, so comparing it with any content fails in the
  // caller.
  if (fd <= 0) return {};
  Bytes out;
  uint8_t chunk[4096];
  int32_t n;
  while ((n = kzm_fs_read(fd, chunk, sizeof chunk)) > 0) out.insert(out.end(), chunk, chunk + n);
  kzm_fs_close(fd);
  return out;
}

TEST_F(PackageTest, ImagePackagesAndMountTablesMountThroughThePlatform) {
  ngppack::Set set = SetOfThree();
  ngppack::MountTable table;
  table.folder = "packages";
  table.version = 3;
  // The first entry lists the packages that share its image; the second has an empty list because
  // its image holds one package at the root.
  table.mounts = {{"sys", Path("sys.ifs"), "", "imagefs", {"common", "other"}},
                  {"title", Path("title.ifs"), "", "imagefs", {}}};
  set.mount_tables = {table};
  // An empty folder name writes straight into the test's root, where the mount table's paths
  // expect the images.
  Write(set, "", true);
  // One package: its files at the image's root.
  ASSERT_GT(kzm_fs_mount("/mnt/title", Path("title.ifs").c_str(), "imagefs", nullptr), 0);
  for (const auto &f : Files(Path("title")))
    EXPECT_EQ(ReadMounted("/mnt/title/" + f.first), f.second) << f.first;
  // The same image is mounted again through the table further down, so this mount is taken away
  // first.
  kzm_fs_umount("/mnt/title");

  // The version names the folder that holds the table: 3 in version.txt leads to packages/3.
  EXPECT_EQ(ReadFile(Path("packages/version.txt")), (Bytes{'3'}));
  Bytes text = ReadFile(Path("packages/3/mounttable.xml"));
  memory_document doc;
  ASSERT_GE(memory_document_read(text.data(), text.size(), kReaderFlags, &doc), 0);
  property_node vfs = property_search(doc.prop, nullptr, "/mounttable/vfs");
  // The first entry has one "sub" for each of its two packages.
  EXPECT_EQ(property_node_has(property_search(nullptr, vfs, "sub"), PROP_HAS_SAME_NAME), 2);
  int32_t mounts = kzm_fs_mounttable_open_node(doc.prop, property_search(doc.prop, nullptr, "/"));
  ASSERT_GT(mounts, 0);
  ASSERT_GT(kzm_fs_mounttable_mount(mounts, "sys"), 0);
  // Several packages: a folder for each, under the entry's name.
  EXPECT_EQ(ReadMounted("/ixa/package/sys/common/magic"), (Bytes{'F', 'P', 'G', 'N'}));
  EXPECT_EQ(ReadMounted("/ixa/package/sys/other/magic"), (Bytes{'N', 'G', 'P', 'F'}));
  EXPECT_EQ(ReadMounted("/ixa/package/sys/common/tex/texturelist.xml"),
            ReadFile(Path("common/tex/texturelist.xml")));
  ASSERT_GT(kzm_fs_mounttable_mount(mounts, "title"), 0);
  EXPECT_EQ(ReadMounted("/ixa/package/title/cplatform"), ReadFile(Path("title/cplatform")));
  // Everything is unmounted while the table's handle is still open.
  kzm_fs_mounttable_umount(mounts, "all");
  kzm_fs_mounttable_close(mounts);
}

TEST_F(PackageTest, DamageCutsOrFlipsTheNamedFile) {
  ngppack::Package p = Title();
  Bytes clean;
  std::string error;
  ASSERT_TRUE(ngppack::WritePackage(p, ".", Path("clean"), &error));
  std::string image = ngppack::ItemPath("tex", "btn");
  // Each entry names a file, the length to cut it to, the byte to change and the bits to flip in
  // it. An entry may give the cut, the byte or both.
  p.damage = {{"magic", 3, std::nullopt, 0xff}, {image, std::nullopt, 9, 0x01},
              {"tex/texturelist.xml", 20, 2, 0x80}};
  ASSERT_TRUE(ngppack::WritePackage(p, ".", Path("bad"), &error)) << error;
  EXPECT_EQ(ReadFile(Path("bad/magic")), (Bytes{'F', 'P', 'G'}));
  // Byte 9 lies behind the 8-byte header, so the sizes stay right and only the packed body is
  // damaged.
  Bytes want = ReadFile(Path("clean/" + image));
  want[9] ^= 1;
  EXPECT_EQ(ReadFile(Path("bad/" + image)), want);
  want = ReadFile(Path("clean/tex/texturelist.xml"));
  // The cut comes before the flip, and byte 2 is still inside the 20 that remain.
  want.resize(20);
  want[2] ^= 0x80;
  EXPECT_EQ(ReadFile(Path("bad/tex/texturelist.xml")), want);

  struct Case {
    ngppack::Damage damage;
    const char *message;
  } refused[] = {{{"depend.txt", 1, std::nullopt, 0xff}, "no file 'depend.txt'"},
                 {{"magic", 5, std::nullopt, 0xff}, "cannot damage 'magic' (4 bytes)"},
                 {{"magic", std::nullopt, 4, 0xff}, "cannot damage 'magic'"},
                 {{"../clean/magic", 1, std::nullopt, 0xff}, "bad damaged file"}};
  // In turn: a file the package does not have, a cut to 5 bytes of a 4-byte file, a flip at byte 4
  // where the last is byte 3, and a path that leaves the folder.
  for (const Case &c : refused) {
    p.damage = {c.damage};
    EXPECT_FALSE(ngppack::WritePackage(p, ".", Path("bad"), &error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // The folder named by the last refused path must still hold its whole magic.
  EXPECT_EQ(ReadFile(Path("clean/magic")).size(), 4u);

  // A file no description makes goes in through the built map.
  ngppack::Files files;
  p.damage.clear();
  ASSERT_TRUE(ngppack::BuildPackage(p, ".", &files, &error)) << error;
  files["version.xml"] = Bytes{'<', 'v', '/', '>'};
  ASSERT_TRUE(ngppack::WriteFiles(files, Path("edited"), &error)) << error;
  EXPECT_EQ(ReadFile(Path("edited/version.xml")).size(), 4u);
  EXPECT_EQ(ReadFile(Path("edited/magic")), ReadFile(Path("clean/magic")));
  // One bad path refuses the entire map, including the good files beside it.
  files["../outside"] = Bytes{1};
  EXPECT_FALSE(ngppack::WriteFiles(files, Path("edited"), &error));
  EXPECT_EQ(error, "bad file path '../outside'");
  EXPECT_EQ(ReadFile(Path("edited/version.xml")).size(), 4u);  // the folder stays as it was
}

TEST_F(PackageTest, NamesThatWouldLeaveTheFolderAreRefused) {
  struct Case {
    const char *what;
    // Makes one change to an otherwise valid set, so the refusal can only come from that change.
    std::function<void(ngppack::Set *)> change;
    const char *message;
  } cases[] = {
      {"parent", [](ngppack::Set *s) { s->packages[0].name = ".."; }, "bad package name '..'"},
      {"nested", [](ngppack::Set *s) { s->packages[0].name = "a/b"; }, "bad package name"},
      {"empty", [](ngppack::Set *s) { s->packages[0].name = ""; }, "bad package name"},
      {"twice", [](ngppack::Set *s) { s->packages.push_back(s->packages[0]); }, "given twice"},
      {"image", [](ngppack::Set *s) { s->packages[0].image = "../t.ifs"; }, "bad image name"},
      {"block",
       [](ngppack::Set *s) {
         // The dots sit in the middle: "bin" goes down one level and the two ".." go up two, which
         // ends beside the package folder.
         s->packages[0].texture_data.resize(1);
         s->packages[0].texture_data[0].path = "bin/../../x";
       },
       "bad texture data path"},
      {"table",
       [](ngppack::Set *s) { s->mount_tables = {ngppack::MountTable{"/etc", std::nullopt, {}}}; },
       "bad mount table folder"},
  };
  for (const Case &c : cases) {
    // A new set for each case keeps one change from reaching the next.
    ngppack::Set set;
    set.packages = {Title()};
    c.change(&set);
    std::string error;
    EXPECT_FALSE(ngppack::WriteSet(set, Path("out"), true, &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  // Depend names are data: written as given for the reader to refuse.
  ngppack::Set set;
  set.packages = {Title()};
  Write(set, "out");
  Bytes depend = ReadFile(Path("out/title/depend.xml"));
  EXPECT_NE(std::string(depend.begin(), depend.end()).find("../x"), std::string::npos);
}

}  // namespace
}  // namespace ngppack_test
