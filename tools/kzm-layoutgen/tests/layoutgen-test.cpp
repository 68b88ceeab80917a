// The generator's parts: manifests and their refusals, the table's
// completion and resolution, shelf packing, and drawn captions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "layoutgen.h"

namespace {

namespace fs = std::filesystem;

constexpr char kFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

// Boots the platform core on a heap of its own for each test and gives the test a fresh folder for
// the documents it writes. ReadManifest and ReadTable need the core up; core and folder both go
// again in TearDown.
class LayoutgenTest : public ::testing::Test {
 protected:
  static constexpr size_t kHeapBytes = 16u << 20;
  void SetUp() override {
    // Allocated as 64-bit words, 2097152 of them for 16 MiB, so the heap starts on an eight-byte
    // boundary.
    heap_.reset(new uint64_t[kHeapBytes / 8]);
    kzm_boot_mini(nullptr, heap_.get(), (int32_t)kHeapBytes, nullptr, Quiet, nullptr);
    // An array and not a pointer to a literal, since mkdtemp writes the folder's real name over
    // the X's.
    char pattern[] = "/tmp/layoutgen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The core goes down while heap_ still stands; the member is freed only with the fixture,
    // after TearDown.
    kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Write(const std::string &name, const std::string &text) {
    std::string path = dir_ + "/" + name;
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // test reads it. An older file of the same name is replaced.
    std::ofstream(path) << text;
    return path;
  }
  std::string dir_;

 private:
  static void Quiet(const void *, uint32_t, void *) {}
  std::unique_ptr<uint64_t[]> heap_;
};

// The manifest sets an attribute on one element and leaves it off another, so that both the value
// read and the default kept are checked.
TEST_F(LayoutgenTest, ManifestReadsPackagesImagesAndMovies) {
  std::string path = Write("m.xml", R"(<graphics><package id="26">
    <image name="bg" size="16 32" fill="gradient" border="2" caption="BG" margin="1" window="2 4 8 10"/>
    <movie name="title" size="1080 1920">
      <label name="in" length="20" end="run"/><label name="loop" length="60" end="loop"/>
      <label name="out_end" length="1" end="stop"/>
      <picture image="bg" at="10 20" scale="2 3" alpha="0 1" tween="in"/>
      <placeholder path="a_usr/b_usr" at="5 6" size="100 50"/>
      <placeholder path="jk_usr" at="0 0" size="54 54" scale="0.18 0.18"/>
      <placeholder path="name_usr" at="0 0" size="40 20" origin="centre"/>
    </movie></package></graphics>)");
  std::vector<layoutgen::Package> out;
  std::string error;
  ASSERT_TRUE(layoutgen::ReadManifest(path, &out, &error)) << error;
  ASSERT_EQ(out.size(), 1u);
  const layoutgen::Package &p = out[0];
  EXPECT_EQ(p.id, 26);
  ASSERT_EQ(p.images.size(), 1u);
  EXPECT_EQ(p.images[0].fill, layoutgen::Fill::Gradient);
  EXPECT_EQ(p.images[0].caption, "BG");
  EXPECT_EQ(p.images[0].margin, 1);
  EXPECT_EQ(std::vector<int>(p.images[0].window, p.images[0].window + 4), (std::vector<int>{2, 4, 8, 10}));
  const layoutgen::Movie &m = p.movies.at(0);
  // Lengths 20, 60 and 1 add up to 81 frames, so the labels start at 0, 20 and 80.
  EXPECT_EQ(m.Frames(), 81);
  EXPECT_EQ(m.LabelFrame("loop"), 20);
  EXPECT_EQ(m.LabelFrame("out_end"), 80);
  EXPECT_EQ(m.LabelFrame("none"), -1);
  EXPECT_EQ(m.labels[1].end, layoutgen::End::Loop);
  EXPECT_EQ(m.pictures.at(0).scale_y, 3.0f);
  EXPECT_EQ(m.placeholders.at(0).path, "a_usr/b_usr");
  EXPECT_EQ(m.placeholders.at(0).width, 100);
  // The first placeholder has no scale, so it keeps 1; the second gives 0.18, which must parse to
  // the same float as the literal for the exact comparison to hold.
  EXPECT_EQ(m.placeholders.at(0).scale_x, 1.0f);
  EXPECT_EQ(m.placeholders.at(1).scale_y, 0.18f);
  EXPECT_FALSE(m.placeholders.at(1).centred);
  EXPECT_TRUE(m.placeholders.at(2).centred);
}

TEST_F(LayoutgenTest, BadManifestsAreRefusedNamingTheNode) {
  // The message is a part of the full error, which also names the file and the node. Several cases
  // sit just past a limit: id 269 is one above the last, margin 2 is one above 1, and the window
  // from 60, 10 wide, ends at 70 in an image of the default width 64.
  struct Case {
    const char *body;
    const char *message;
  } cases[] = {
      {R"(<package id="3" path="a.ifs"/>)", "a package names either its id or its path"},
      {R"(<package id="269"/>)", "id is a whole number from 0 to 268"},
      {R"(<package path="../up.ifs"/>)", "'../up.ifs' is not a relative .ifs path"},
      {R"(<package id="1"><image name="a" fill="stripes"/></package>)", "image 'a': fill is solid"},
      {R"(<package id="1"><image name="a" size="5000 1"/></package>)", "size is two whole numbers from 1 to 4096"},
      {R"(<package id="1"><image name="a" colour="fffff"/></package>)", "colour is six hexadecimal digits"},
      {R"(<package id="1"><image name="a" colour="ffffff" accent="00000g"/></package>)",
       "accent is six hexadecimal digits"},
      {R"(<package id="1"><image name="a" accent="000000"/></package>)", "accent without colour"},
      {R"(<package id="1"><image name="a" edge="fff"/></package>)", "edge is six hexadecimal digits"},
      {R"(<package id="1"><image name="a" weight="heavy"/></package>)", "weight is normal or bold"},
      {R"(<package id="1"><image name="a" margin="2"/></package>)", "margin is a whole number from 0 to 1"},
      {R"(<package id="1"><image name="a" window="60 0 10 10"/></package>)", "window is x, y, width and height inside"},
      {R"(<package id="1"><image name="a"/><image name="a"/></package>)", "image 'a' given twice"},
      {R"(<package id="1"><movie name="m" size="8 8"/></package>)", "movie 'm': no label"},
      {R"(<package id="1"><movie name="m" size="8 8"><label name="l" end="halt"/></movie></package>)",
       "end is stop, loop or run"},
      {R"(<package id="1"><movie name="m" size="8 8"><label name="l"/><picture image="x"/></movie></package>)",
       "movie 'm': no image 'x'"},
      {R"(<package id="1"><image name="x"/><movie name="m" size="8 8"><label name="l"/><picture image="x" during="k"/></movie></package>)",
       "movie 'm': no label 'k'"},
      {R"(<package id="1"><image name="x"/><movie name="m" size="8 8"><label name="l"/><picture image="x" grow="g"/></movie></package>)",
       "movie 'm': no label 'g'"},
      {R"(<package id="1"><movie name="m" size="8 8"><label name="l"/><child movie="m" clip="c"/></movie></package>)",
       "no other movie 'm'"},
      {R"(<package id="1"><movie name="m" size="8 8"><label name="l"/><placeholder path="a//b" size="1 1"/></movie></package>)",
       "path 'a//b' is clip names between '/'"},
      {R"(<package id="1"><movie name="m" size="8 8"><label name="l"/><placeholder path="a" size="1 1" scale="0 1"/></movie></package>)",
       "scale is two numbers above 0"},
      {R"(<package id="1"><movie name="m" size="8 8"><label name="l"/><placeholder path="a" size="1 1" origin="middle"/></movie></package>)",
       "origin is corner or centre"},
      {R"(<package id="1"><sound name="s"/></package>)", "sound 's': unknown element"},
  };
  for (const Case &c : cases) {
    // The same file is written over for every case, and out and error start empty, so nothing
    // carries over from the case before.
    std::string path = Write("bad.xml", std::string("<graphics>") + c.body + "</graphics>");
    std::vector<layoutgen::Package> out;
    std::string error;
    EXPECT_FALSE(layoutgen::ReadManifest(path, &out, &error)) << c.body;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.body << " -> " << error;
  }
}

TEST_F(LayoutgenTest, TableIsCompletedAndResolvedPerRegion) {
  std::string path = Write("packages.xml", R"(<packages>
    <language region="J" suffix="jpn"/><language region="C" suffix="zhs"/>
    <row id="27" path="ver05/title_%s.ifs" stage="5" mode="1"/>
    <row id="2" path="ver05/cmn.ifs" stage="0" mode="2"/>
    <path name="ver03/drama.ifs"/></packages>)");
  layoutgen::Table table;
  std::string error;
  ASSERT_TRUE(layoutgen::ReadTable(path, &table, &error)) << error;
  layoutgen::CompleteTable(&table);
  // Two rows are given, so CompleteTable adds 267 to reach 269.
  ASSERT_EQ(table.rows.size(), (size_t)layoutgen::kTableIds);
  // The first and last ids are both generated ones, which checks the padding to three digits and
  // the end of the loop.
  EXPECT_EQ(table.rows.at(0).path, "ver05/pkg_000.ifs");
  EXPECT_EQ(table.rows.at(268).path, "ver05/pkg_268.ifs");
  EXPECT_EQ(table.rows.at(2).stage, 0);
  EXPECT_EQ(table.rows.at(2).texture_mode, 2);
  EXPECT_EQ(layoutgen::ResolvePath(table, table.rows.at(27), "J"), "ver05/title_jpn.ifs");
  EXPECT_EQ(layoutgen::ResolvePath(table, table.rows.at(27), "C"), "ver05/title_zhs.ifs");
  EXPECT_EQ(layoutgen::ResolvePath(table, table.rows.at(27), "Q"), "");
  // 268 plain rows, one localised row twice and one path-loaded package.
  EXPECT_EQ(layoutgen::TablePaths(table).size(), 271u);
  // The completed table reads back as it was written.
  layoutgen::Table again;
  // TableXml must keep the "%s" of row 27: if it wrote a resolved path, the second table would
  // have one file where the first has two.
  ASSERT_TRUE(layoutgen::ReadTable(Write("again.xml", layoutgen::TableXml(table)), &again, &error)) << error;
  EXPECT_EQ(layoutgen::TableXml(again), layoutgen::TableXml(table));

  // In order: a climbing component, a leading slash, a backslash (raw strings keep it as one
  // character), a second "%s", another extension, and one id given twice.
  for (const char *row : {R"(<row id="1" path="../x.ifs"/>)", R"(<row id="1" path="/x.ifs"/>)",
                          R"(<row id="1" path="a\b.ifs"/>)", R"(<row id="1" path="x_%s_%s.ifs"/>)",
                          R"(<row id="1" path="x.png"/>)", R"(<row id="1" path="x.ifs"/><row id="1" path="y.ifs"/>)"}) {
    // The language element is there so that the row alone is at fault; without a suffix ReadTable
    // would refuse the file anyway.
    std::string bad = Write("bad.xml", std::string(R"(<packages><language region="J" suffix="j"/>)") + row + "</packages>");
    EXPECT_FALSE(layoutgen::ReadTable(bad, &table, &error)) << row;
  }
}

TEST_F(LayoutgenTest, TableSuffixIsAPlainName) {
  // "\\" is one backslash, and "\n" and "\t" are real control characters here, unlike in the raw
  // strings below. The empty suffix is present as an attribute, so it is is_plain_name that
  // refuses it and not the check for a missing one.
  const struct {
    const char *suffix;
    bool kept;
  } cases[] = {{"\\", false}, {"..", false}, {".", false}, {"a/b", false}, {"a\nb", false},
               {"a\tb", false}, {"", false}, {"jpn", true}, {"zh-s", true}};
  for (const auto &c : cases) {
    // The suffix stands at the front of the path as a whole folder, where ".." would lead out of
    // the graphics folder.
    std::string path = Write("suffix.xml", std::string(R"(<packages><language region="J" suffix=")") + c.suffix +
                                               R"("/><row id="8" path="%s/title.ifs"/></packages>)");
    layoutgen::Table table;
    std::string error;
    EXPECT_EQ(layoutgen::ReadTable(path, &table, &error), c.kept) << c.suffix;
    if (c.kept) {
      EXPECT_EQ(layoutgen::ResolvePath(table, table.rows.at(8), "J"), std::string(c.suffix) + "/title.ifs");
    } else {
      // A language element has no name attribute, so AttrReader::Fail gives the bare node name
      // with no quoted name after it.
      EXPECT_NE(error.find(path + ": language: suffix is not a plain name"), std::string::npos) << error;
    }
  }
}

TEST_F(LayoutgenTest, PagesShelveByHeightThenName) {
  auto image = [](const char *name, int w, int h) {
    layoutgen::Image i;
    i.name = name, i.width = w, i.height = h;
    return i;
  };
  // Sorted, they come as tall, wide, a, b, c, d, e, small. "wide" has to leave tall's page, since
  // 100 + 2048 is past 2048 and the next shelf would start at the page's bottom. The shelf of "c"
  // and "d" ends at 1536 + 512 = 2048, an exact fit, so "e" opens a page.
  std::vector<layoutgen::Image> images = {image("b", 1024, 512), image("a", 1024, 512), image("small", 64, 32),
                                          image("wide", 2048, 1024), image("tall", 100, 2048),
                                          image("c", 1024, 512), image("d", 1024, 512), image("e", 1024, 512)};
  layoutgen::Pages pages;
  std::string error;
  ASSERT_TRUE(layoutgen::PackPages(images, &pages, &error)) << error;
  // "tall" fills a page; "wide" takes the next with "a" and "b" on the
  // shelf below it and "c" and "d" below them; "e" and "small" share a third.
  struct Want {
    // Index into images, which is also the index into pages.at; the sort does not change it.
    size_t image;
    int page, x, y;
  } wants[] = {{4, 0, 0, 0},    {3, 1, 0, 0},    {1, 1, 0, 1024}, {0, 1, 1024, 1024},
               {5, 1, 0, 1536}, {6, 1, 1024, 1536}, {7, 2, 0, 0}, {2, 2, 1024, 0}};
  for (const Want &w : wants) {
    EXPECT_EQ(pages.at[w.image].page, w.page) << images[w.image].name;
    EXPECT_EQ(pages.at[w.image].x, w.x) << images[w.image].name;
    EXPECT_EQ(pages.at[w.image].y, w.y) << images[w.image].name;
  }
  ASSERT_EQ(pages.sizes.size(), 3u);
  EXPECT_EQ(pages.sizes[0], std::make_pair(128, 2048));
  EXPECT_EQ(pages.sizes[1], std::make_pair(2048, 2048));
  // The last shelf is 1024 + 64 = 1088 wide, so the page needs 2048; its height is that of "e",
  // 512.
  EXPECT_EQ(pages.sizes[2], std::make_pair(2048, 512));
  // One pixel over kPageSize; 2048 itself passes, as "wide" shows.
  EXPECT_FALSE(layoutgen::PackPages({image("huge", 2049, 8)}, &pages, &error));
  EXPECT_NE(error.find("larger than a texture page"), std::string::npos);
}

// Pictures drawn into an image at run time repeat their edges one pixel
// round it: the image with a margin has that frame to itself, on the
// page even at its corner, and its neighbours start past it.
TEST_F(LayoutgenTest, AnImagesMarginStaysFreeOnItsPage) {
  auto image = [](const char *name, int w, int h, int margin) {
    layoutgen::Image i;
    i.name = name, i.width = w, i.height = h, i.margin = margin;
    return i;
  };
  std::vector<layoutgen::Image> images = {image("plain", 96, 24, 0), image("badge_b", 96, 24, 1),
                                          image("badge_a", 96, 24, 1)};
  layoutgen::Pages pages;
  std::string error;
  ASSERT_TRUE(layoutgen::PackPages(images, &pages, &error)) << error;
  // Cells are 98 x 26 for the badges and 96 x 24 for "plain", so the badges come first, a before
  // b. Their cells start at 0 and 98 and the images one pixel further in, at 1 and 99; "plain"
  // starts at 196 with no margin.
  struct Want {
    size_t image;
    int x, y;
  } wants[] = {{2, 1, 1}, {1, 99, 1}, {0, 196, 0}};
  for (const Want &w : wants) {
    EXPECT_EQ(pages.at[w.image].page, 0) << images[w.image].name;
    EXPECT_EQ(pages.at[w.image].x, w.x) << images[w.image].name;
    EXPECT_EQ(pages.at[w.image].y, w.y) << images[w.image].name;
  }
  ASSERT_EQ(pages.sizes.size(), 1u);
  // The shelf is 98 + 98 + 96 = 292 wide and 26 high, rounded up to 512 and 32.
  EXPECT_EQ(pages.sizes[0], std::make_pair(512, 32));
  // A page-wide image has no room left for its margin.
  EXPECT_FALSE(layoutgen::PackPages({image("wide", 2048, 8, 1)}, &pages, &error));
  // With a margin of 1 its cell is 2050 wide; the same width without a margin fits.
  EXPECT_NE(error.find("larger than a texture page"), std::string::npos);
}

TEST_F(LayoutgenTest, ImagesAreFilledBorderedAndCaptioned) {
  layoutgen::Image im;
  im.name = "swatch_26";
  im.width = 64, im.height = 32, im.border = 2, im.caption = "26";
  layoutgen::Rgba a, b;
  std::string error;
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &a, &error)) << error;
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &b, &error)) << error;
  EXPECT_EQ(a.pixels, b.pixels);
  auto at = [&](int x, int y) { return std::vector<uint8_t>(&a.pixels[(y * 64 + x) * 4], &a.pixels[(y * 64 + x) * 4 + 4]); };
  EXPECT_EQ(at(0, 0), at(63, 31));  // the border
  EXPECT_NE(at(0, 0), at(4, 4));    // inside it the fill
  int light = 0;
  for (size_t i = 0; i < a.pixels.size(); i += 4) light += a.pixels[i] > 200 && a.pixels[i + 1] > 200 && a.pixels[i + 2] > 200;
  EXPECT_GT(light, 10);  // the caption's strokes
  im.fill = layoutgen::Fill::Checker;
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &b, &error));
  EXPECT_NE(a.pixels, b.pixels);
  EXPECT_FALSE(layoutgen::DrawImage(im, "/nonexistent.ttf", &b, &error));
  // A frame is its border alone: clear inside, caption and all.
  im.fill = layoutgen::Fill::Frame;
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &b, &error)) << error;
  EXPECT_EQ(b.pixels[3], 255) << "the border";
  // With a border of 2 the inside runs from 2 to 61 across and 2 to 29 down.
  for (int y = 2; y < 30; y++)
    for (int x = 2; x < 62; x++) ASSERT_EQ(b.pixels[(y * 64 + x) * 4 + 3], 0) << x << "," << y;
  // A window is clear, border and caption and all; the rest is drawn.
  im.fill = layoutgen::Fill::Solid;
  // Rows 8 to 23 over the whole width, so the window cuts through the side borders as well.
  im.window[0] = 0, im.window[1] = 8, im.window[2] = 64, im.window[3] = 16;
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &b, &error)) << error;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 64; x++) ASSERT_EQ(b.pixels[(y * 64 + x) * 4 + 3], y >= 8 && y < 24 ? 0 : 255) << x << "," << y;
  // Taken away again, or it would clear the middle of the next picture, caption included.
  std::fill_n(im.window, 4, 0);
  // A clear picture is its caption alone: opaque white strokes, clear
  // around them.
  im.fill = layoutgen::Fill::Clear;
  im.border = 0;
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &b, &error)) << error;
  EXPECT_EQ(b.pixels[3], 0) << "the corner";
  int strokes = 0;
  for (size_t i = 0; i < b.pixels.size(); i += 4)
    strokes += b.pixels[i + 3] == 255 && b.pixels[i] > 200 && b.pixels[i + 1] > 200 && b.pixels[i + 2] > 200;
  EXPECT_GT(strokes, 10);
}

TEST_F(LayoutgenTest, GivenColoursReplaceTheHashedOnes) {
  layoutgen::Image im;
  im.name = "white";
  // An empty caption would draw the image's name; a space leaves no strokes, so the picture is its
  // fill alone.
  im.width = 32, im.height = 32, im.caption = " ";
  im.has_colours = true;
  std::fill(im.colour, im.colour + 3, 0xff);
  layoutgen::Rgba out;
  std::string error;
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &out, &error)) << error;
  EXPECT_EQ(out.pixels, std::vector<uint8_t>(out.pixels.size(), 0xff)) << "all white, no caption";
  im.fill = layoutgen::Fill::Checker;
  std::fill(im.accent, im.accent + 3, 0);
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &out, &error)) << error;
  EXPECT_EQ(out.pixels[0], 0xff);
  // Pixel 16 of the top row: its red is 255 * 2 / 3 = 170, white moved towards a black accent.
  EXPECT_EQ(out.pixels[16 * 4], 0xff * 2 / 3) << "the next square, a third of the way to the accent";
  // A border darkens the fill, unless it has a colour of its own.
  im.fill = layoutgen::Fill::Frame;
  im.border = 2;
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &out, &error)) << error;
  EXPECT_EQ(out.pixels[0], 0xff / 2);
  im.has_edge = true;
  std::fill(im.edge, im.edge + 3, 0xf0);
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &out, &error)) << error;
  EXPECT_EQ(out.pixels[0], 0xf0);
}

// Ten names differing in one lone digit (or 26 in one lone letter) make
// a set, with the
// signs named like them; a digit run, a set missing a member or a
// caption of its own keeps an image out of it.
TEST_F(LayoutgenTest, NumberSetsAreFoundByTheirNames) {
  layoutgen::Package p;
  auto add = [&](const std::string &name, const std::string &caption = "") {
    layoutgen::Image im;
    im.name = name, im.caption = caption;
    p.images.push_back(im);
  };
  for (int d = 0; d <= 9; d++) {
    add("num_" + std::to_string(d));
    add("suji0" + std::to_string(d));
    add("time_" + std::to_string(d) + "_i");
    add("img_1" + std::to_string(d));
    if (d != 7) add("gap_" + std::to_string(d));
  }
  // Here code_ ends in its lone letter, while in a name such as key_ax the letter has an x behind
  // it.
  for (char c = 'a'; c <= 'z'; c++) add(std::string("code_") + c), add(std::string("key_") + c + "x");
  // Names beside the sets: plus, comma and colon are expected as signs, star is not one, and
  // num_per has a caption that keeps it out.
  add("num_plus"), add("num_comma"), add("num_star"), add("time_colon_i"), add("num_per", "PER");
  layoutgen::AssignGlyphs(&p);
  // Looked up by name, as the order in p.images mixes the sets. A name that was never added would
  // come back as an empty pair, just what the left-out images expect, so the spelling matters
  // below.
  std::map<std::string, std::pair<std::string, std::string>> got;
  for (const layoutgen::Image &im : p.images) got[im.name] = {im.glyph_set, im.caption};
  using Glyph = std::pair<std::string, std::string>;
  EXPECT_EQ(got["num_3"], Glyph("num_#", "3"));
  // The 0 before the digit does not make a run that keeps the image out; the 1 of img_13 below
  // does.
  EXPECT_EQ(got["suji07"], Glyph("suji0#", "7"));
  EXPECT_EQ(got["time_5_i"], Glyph("time_#_i", "5"));
  EXPECT_EQ(got["num_plus"], Glyph("num_#", "+"));
  EXPECT_EQ(got["num_comma"], Glyph("num_#", ","));
  EXPECT_EQ(got["time_colon_i"], Glyph("time_#_i", ":"));
  // Letters are drawn as capitals: the name has q, the glyph is Q.
  EXPECT_EQ(got["code_q"], Glyph("code_#", "Q"));
  EXPECT_EQ(got["key_qx"], Glyph("", "")) << "a letter inside a word";
  EXPECT_EQ(got["num_star"], Glyph("", ""));
  EXPECT_EQ(got["num_per"], Glyph("", "PER"));
  EXPECT_EQ(got["img_13"], Glyph("", "")) << "a digit run is a count, not a digit";
  EXPECT_EQ(got["gap_3"], Glyph("", ""));
}

// A set's glyphs differ in their strokes and stand most of their box.
TEST_F(LayoutgenTest, GlyphsAreDrawnAloneOnTheirSetsColour) {
  layoutgen::Image im;
  im.width = 24, im.height = 32, im.border = 2, im.glyph_set = "score_#";
  std::string error;
  std::map<std::string, layoutgen::Rgba> drawn;
  for (const char *glyph : {"0", "1", "8", ","}) {
    im.name = std::string("score_") + glyph, im.caption = glyph;
    ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &drawn[glyph], &error)) << error;
  }
  auto px = [](const layoutgen::Rgba &r, int x, int y) { return std::vector<uint8_t>(&r.pixels[(y * r.width + x) * 4], &r.pixels[(y * r.width + x) * 4 + 4]); };
  EXPECT_NE(drawn["0"].pixels, drawn["8"].pixels);
  EXPECT_NE(drawn["1"].pixels, drawn["8"].pixels);
  int inked_rows = 0;
  for (int y = 0; y < 32; y++) {
    bool inked = false;
    for (int x = 0; x < 24; x++) inked |= px(drawn["8"], x, y) != px(drawn["8"], 3, 3);
    inked_rows += inked;
  }
  EXPECT_GE(inked_rows, 20) << "the digit stands most of the box";
  // A clear set's glyph has no ground or border: only its strokes are
  // opaque, for the game to tint.
  im.fill = layoutgen::Fill::Clear;
  im.name = "score_8", im.caption = "8";
  layoutgen::Rgba clear;
  ASSERT_TRUE(layoutgen::DrawImage(im, kFont, &clear, &error)) << error;
  int opaque = 0, shown = 0;
  // Starts at 3 to step through the alpha bytes. shown counts faint edge pixels as well, so it is
  // never below opaque.
  for (size_t i = 3; i < clear.pixels.size(); i += 4) opaque += clear.pixels[i] == 255, shown += clear.pixels[i] > 0;
  EXPECT_EQ(px(clear, 0, 0)[3], 0) << "no border";
  EXPECT_GT(opaque, 24) << "the strokes";
  EXPECT_LT(shown, 24 * 32 / 2) << "clear around them";
}

// In a set too small for the font's strokes a bold glyph's strokes are
// solid: far more of its pixels are its whole ink than a plain glyph's,
// and it still stands inside its box's border.
TEST_F(LayoutgenTest, ABoldGlyphHasSolidStrokesInsideItsBorder) {
  layoutgen::Image im;
  im.width = 16, im.height = 20, im.border = 2, im.glyph_set = "score_#", im.name = "score_0", im.caption = "0";
  std::string error;
  // Draws im and returns how many pixels are close to its brightest colour; *outside gets those
  // among them that lie on the border.
  auto solid = [&](bool bold, int *outside) {
    // im is shared with the lambda by reference, so only bold differs between the two draws.
    im.bold = bold;
    layoutgen::Rgba drawn;
    // EXPECT and not ASSERT, whose bare return does not compile in a lambda that returns an int.
    EXPECT_TRUE(layoutgen::DrawImage(im, kFont, &drawn, &error)) << error;
    // The glyph's ink is the picture's brightest colour.
    int brightest = 0, count = 0;
    std::vector<int> light(drawn.pixels.size() / 4);
    // brightest has to be final before the count starts, so this is a pass of its own.
    for (size_t i = 0; i < light.size(); i++)
      light[i] = drawn.pixels[i * 4] + drawn.pixels[i * 4 + 1] + drawn.pixels[i * 4 + 2], brightest = std::max(brightest, light[i]);
    *outside = 0;
    for (int y = 0; y < drawn.height; y++)
      for (int x = 0; x < drawn.width; x++) {
        // Within 30 of the brightest sum of three channels, about 10 a channel; blended edge
        // pixels that are darker than that are left out.
        const bool inked = light[y * drawn.width + x] >= brightest - 30;
        count += inked;
        const bool inRoom = x >= im.border && y >= im.border && x < im.width - im.border && y < im.height - im.border;
        *outside += inked && !inRoom;
      }
    return count;
  };
  int outsidePlain = 0, outsideBold = 0;
  const int plain = solid(false, &outsidePlain), bold = solid(true, &outsideBold);
  EXPECT_GE(bold, 2 * plain) << plain << " pixels of whole ink, bold " << bold;
  EXPECT_EQ(outsideBold, 0) << "on the border";
}

}  // namespace
