// The region checks on a known picture: a manifest places an image (scaled),
// a placeholder and a child clip's image, and a second package's movie of
// the same name a placeholder of its own; the picture is drawn to match,
// written as a PNG and read back, and every kind of check passes where the
// picture matches and names the fault where it does not.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "kzm-boot.h"
#include "kzm-log.h"
#include "picture-check.h"

namespace {

namespace fs = std::filesystem;
using picture_check::Check;
using picture_check::Measure;

constexpr char kFont[] = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
constexpr uint32_t kBlack = 0xFF000000u, kSlot = 0xFF20C040u;

constexpr char kManifest[] = R"(<graphics><package id="26">
  <image name="panel" size="40 30" fill="gradient" border="2" caption="P"/>
  <image name="dot" size="10 10" fill="solid"/>
  <image name="loose" size="8 8" fill="solid"/>
  <image name="n_0" size="12 16" fill="solid" border="1"/>
  <image name="n_1" size="12 16" fill="solid" border="1"/>
  <image name="n_2" size="12 16" fill="solid" border="1"/>
  <image name="n_3" size="12 16" fill="solid" border="1"/>
  <image name="n_4" size="12 16" fill="solid" border="1"/>
  <image name="n_5" size="12 16" fill="solid" border="1"/>
  <image name="n_6" size="12 16" fill="solid" border="1"/>
  <image name="n_7" size="12 16" fill="solid" border="1"/>
  <image name="n_8" size="12 16" fill="solid" border="1"/>
  <image name="n_9" size="12 16" fill="solid" border="1"/>
  <image name="n_plus" size="12 16" fill="solid" border="1"/>
  <image name="k_0" size="12 16" fill="clear"/>
  <image name="k_1" size="12 16" fill="clear"/>
  <image name="k_2" size="12 16" fill="clear"/>
  <image name="k_3" size="12 16" fill="clear"/>
  <image name="k_4" size="12 16" fill="clear"/>
  <image name="k_5" size="12 16" fill="clear"/>
  <image name="k_6" size="12 16" fill="clear"/>
  <image name="k_7" size="12 16" fill="clear"/>
  <image name="k_8" size="12 16" fill="clear"/>
  <image name="k_9" size="12 16" fill="clear"/>
  <movie name="badge" size="20 20"><label name="in" length="1" end="stop"/><picture image="dot" at="5 5"/></movie>
  <movie name="screen" size="200 300"><label name="in" length="1" end="stop"/>
    <picture image="panel" at="10 20" scale="2 1"/>
    <placeholder path="slot_usr" at="100 200" size="50 40"/>
    <placeholder path="slot_usr/inner_usr" at="110 210" size="20 10"/>
    <placeholder path="empty_usr" at="10 200" size="40 40"/>
    <child movie="badge" clip="badge_clip" at="120 30"/>
    <placeholder path="count_usr/n_1_usr" at="20 260" size="12 16"/>
    <placeholder path="count_usr/n_2_usr" at="34 260" size="12 16"/>
    <placeholder path="count_usr/n_3_usr" at="48 260" size="12 16"/>
    <placeholder path="count_usr/n_4_usr" at="62 260" size="12 16"/>
  </movie></package>
  <package id="27"><movie name="screen" size="200 300"><label name="in" length="1" end="stop"/>
    <placeholder path="other_usr" at="150 10" size="30 20"/>
  </movie></package></graphics>)";

class PictureCheckTest : public ::testing::Test {
 protected:
  // The glyphs of a number set of the manifest as the generator draws
  // them, by character.
  static bool DrawSet(const std::string &set, std::map<std::string, layoutgen::Rgba> *out, std::string *error) {
    for (const layoutgen::Image &image : layout_.packages[0].images)
      if (image.glyph_set == set && !layoutgen::DrawImage(image, kFont, &(*out)[image.caption], error)) return false;
    return true;
  }
  static void SetUpTestSuite() {
    heap_.reset(new uint64_t[kHeapBytes / 8]);
    kzm_boot_mini(nullptr, heap_.get(), (int32_t)kHeapBytes, nullptr, Quiet, nullptr);
    char pattern[] = "/tmp/picture-check-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ + "/screen.xml") << kManifest;
    std::string error;
    ASSERT_TRUE(picture_check::ReadLayout(dir_ + "/screen.xml", &layout_, &error)) << error;
    ASSERT_TRUE(WriteKnownPicture(dir_ + "/frame.png", &error)) << error;
  }
  static void TearDownTestSuite() {
    kzm_shutdown();
    log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
    std::error_code ec;
    fs::remove_all(dir_, ec);
    heap_.reset();
  }

  // The image drawn by the generator, each pixel repeated to its scale.
  static bool Paint(picture_check::Picture *out, const std::string &region, int scale_x, std::string *error) {
    picture_check::Rect rect;
    if (!picture_check::FindRegion(layout_, region, &rect, error)) return false;
    const std::string name = region.substr(region.rfind('/') + 1);
    layoutgen::Image image;
    for (const layoutgen::Image &i : layout_.packages[0].images)
      if (i.name == name) image = i;
    layoutgen::Rgba drawn;
    if (!layoutgen::DrawImage(image, kFont, &drawn, error)) return false;
    for (int y = 0; y < rect.height; y++)
      for (int x = 0; x < rect.width; x++) {
        const uint8_t *p = &drawn.pixels[((size_t)y * drawn.width + x / scale_x) * 4];
        out->pixels[(size_t)(rect.y + y) * out->width + rect.x + x] =
            0xFF000000u | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
      }
    return true;
  }

  static bool WriteKnownPicture(const std::string &path, std::string *error) {
    picture_check::Picture picture;
    picture.width = 200, picture.height = 300;
    picture.pixels.assign(200 * 300, kBlack);
    if (!Paint(&picture, "screen/panel", 2, error) || !Paint(&picture, "screen/badge_clip/dot", 1, error))
      return false;
    for (int y = 200; y < 240; y++)
      for (int x = 100; x < 150; x++) picture.pixels[(size_t)y * 200 + x] = kSlot;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 200, image.height = 300, image.format = PNG_FORMAT_BGRA;
    if (png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), 0, nullptr)) return true;
    *error = image.message;
    return false;
  }

  static void Quiet(const void *, uint32_t, void *) {}
  static constexpr size_t kHeapBytes = 16u << 20;
  static inline std::unique_ptr<uint64_t[]> heap_;
  static inline std::string dir_;
  static inline picture_check::Layout layout_;
};

TEST_F(PictureCheckTest, RegionsAreWhereTheManifestPlacesThem) {
  struct {
    const char *region;
    int x, y, width, height;
  } cases[] = {{"screen/panel", 10, 20, 80, 30},
               {"screen/slot_usr", 100, 200, 50, 40},
               {"screen/badge_clip/dot", 125, 35, 10, 10},
               {"screen/slot_usr/inner_usr", 110, 210, 20, 10},
               // Another package's movie of the same name places it.
               {"screen/other_usr", 150, 10, 30, 20}};
  for (const auto &c : cases) {
    picture_check::Rect rect;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, c.region, &rect, &error)) << error;
    EXPECT_EQ(rect.x, c.x) << c.region;
    EXPECT_EQ(rect.y, c.y) << c.region;
    EXPECT_EQ(rect.width, c.width) << c.region;
    EXPECT_EQ(rect.height, c.height) << c.region;
  }
}

TEST_F(PictureCheckTest, ChecksPassWhereThePictureMatchesAndNameTheFaultElsewhere) {
  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(dir_ + "/frame.png", &picture, &error)) << error;
  ASSERT_EQ(picture.width, 200);
  ASSERT_EQ(picture.height, 300);
  struct {
    Check check;
    int origin_x;
    const char *failure;  // "" when the check passes
  } cases[] = {
      {{"screen/panel", Measure::Mean, std::nullopt, 4}, 0, ""},
      {{"screen/badge_clip/dot", Measure::Mean, std::nullopt}, 0, ""},
      {{"screen/slot_usr", Measure::Mean, kSlot, 0}, 0, ""},
      {{"screen/slot_usr", Measure::Coverage, kBlack, 8, 0.99, 1}, 0, ""},
      {{"screen/empty_usr", Measure::Coverage, kBlack, 8, 0, 0.01}, 0, ""},
      {{"screen/panel", Measure::Mean, std::nullopt, 4}, 60, "screen/panel at 70,20 size 80x30: mean colour"},
      {{"screen/empty_usr", Measure::Coverage, kBlack, 8, 0.5, 1}, 0,
       "screen/empty_usr at 10,200 size 40x40: 0.000 of it differs from #000000, expected 0.500 to 1.000"},
      {{"screen/slot_usr", Measure::Mean, 0xFF2040C0u, 8}, 0, "mean colour #20c040, expected #2040c0 +-8"},
      {{"screen/empty_usr", Measure::Mean, std::nullopt}, 0, "screen/empty_usr: a placeholder has no picture of its own"},
      {{"screen/panel", Measure::Mean, std::nullopt}, 500, "screen/panel at 510,20 size 80x30: outside the 200x300 picture"},
      {{"screen/nothing", Measure::Mean, std::nullopt}, 0, "screen/nothing: movie \"screen\" places no \"nothing\""},
      {{"screen/badge_clip/nothing", Measure::Mean, std::nullopt}, 0, "movie \"badge\" places no \"nothing\""},
      {{"title/panel", Measure::Mean, std::nullopt}, 0, "no movie \"title\" in the manifests"},
      {{"screen", Measure::Mean, std::nullopt}, 0, "region \"screen\" is not MOVIE/NAME"},
  };
  for (const auto &c : cases) {
    picture_check::Options options;
    options.origin_x = c.origin_x;
    std::vector<std::string> failures = picture_check::CheckRegions(picture, layout_, {c.check}, options);
    if (!*c.failure) {
      EXPECT_TRUE(failures.empty()) << c.check.region << ": " << failures[0];
      continue;
    }
    ASSERT_EQ(failures.size(), 1u) << c.check.region << " at origin " << c.origin_x;
    EXPECT_NE(failures[0].find(c.failure), std::string::npos) << failures[0];
  }
}

// A picture the game sets on a placeholder is known by its name alone,
// whether a movie places it or not.
TEST_F(PictureCheckTest, ImagesAreKnownByTheirNameAlone) {
  uint32_t placed = 0, named = 0, loose = 0;
  std::string error;
  ASSERT_TRUE(picture_check::ImageMean(layout_, "badge/dot", kFont, &placed, &error)) << error;
  ASSERT_TRUE(picture_check::NamedImageMean(layout_, "dot", kFont, &named, &error)) << error;
  EXPECT_EQ(named, placed);
  EXPECT_TRUE(picture_check::NamedImageMean(layout_, "loose", kFont, &loose, &error)) << error;
  EXPECT_NE(loose, 0u);
  EXPECT_FALSE(picture_check::NamedImageMean(layout_, "nothing", kFont, &loose, &error));
  EXPECT_EQ(error, "no image \"nothing\" in the manifests");
}

// The number set's glyphs read back from the cells they are shown in, a
// pixel off the corner or not; a cell showing another glyph reads as that
// one, a cell showing none as a space.
TEST_F(PictureCheckTest, NumbersAreReadFromTheGlyphsShown) {
  std::map<std::string, layoutgen::Rgba> glyphs;
  std::string error;
  ASSERT_TRUE(DrawSet("n_#", &glyphs, &error)) << error;
  ASSERT_EQ(glyphs.size(), 11u) << "ten digits and the plus";
  std::vector<std::string> cells;
  for (int i = 1; i <= 4; i++) cells.push_back("screen/count_usr/n_" + std::to_string(i) + "_usr");
  struct {
    const char *shown, *read;
  } cases[] = {{"+704", "+704"}, {"1000", "1000"}, {" 261", " 261"}, {"0262", "0262"}, {"8888", "8888"}};
  for (const auto &c : cases) {
    picture_check::Picture picture;
    picture.width = 200, picture.height = 300;
    picture.pixels.assign(200 * 300, kBlack);
    for (int i = 0; i < 4; i++) {
      if (c.shown[i] == ' ') continue;
      const layoutgen::Rgba &g = glyphs[std::string(1, c.shown[i])];
      int left = 20 + 14 * i + (i & 1), top = 260 - (i == 2);
      for (int y = 0; y < g.height; y++)
        for (int x = 0; x < g.width; x++) {
          const uint8_t *p = &g.pixels[((size_t)y * g.width + x) * 4];
          picture.pixels[(size_t)(top + y) * 200 + left + x] = 0xFF000000u | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
        }
    }
    std::string text;
    ASSERT_TRUE(picture_check::ReadRegionGlyphs(picture, layout_, "n_#", cells, {}, &text, &error)) << error;
    EXPECT_EQ(text, c.read) << c.shown;
  }
  std::string text;
  EXPECT_FALSE(picture_check::ReadRegionGlyphs({}, layout_, "m_#", cells, {}, &text, &error));
  EXPECT_EQ(error, "no number set \"m_#\" in the manifests");
}

// A clear set's glyphs read by their shape in whatever ink the game tints
// them, over a ground that changes down the cell: black or white digits
// read as themselves, a cell of bare ground as a space.
TEST_F(PictureCheckTest, ClearGlyphsAreReadByTheirShapeInAnyInk) {
  std::map<std::string, layoutgen::Rgba> glyphs;
  std::string error;
  ASSERT_TRUE(DrawSet("k_#", &glyphs, &error)) << error;
  ASSERT_EQ(glyphs.size(), 10u);
  struct {
    const char *shown;
    int ink;
  } cases[] = {{"12 3", 0x00}, {"8 06", 0xFF}, {"    ", 0x00}};
  for (const auto &c : cases) {
    picture_check::Picture picture;
    picture.width = 80, picture.height = 24;
    for (int y = 0; y < 24; y++)
      for (int x = 0; x < 80; x++) picture.pixels.push_back(0xFF000000u | (uint32_t)(40 + 4 * y) << 8 | (150u + 2 * y));
    std::vector<picture_check::Rect> cells;
    for (int i = 0; i < 4; i++) {
      cells.push_back({4 + 16 * i, 4, 12, 16});
      if (c.shown[i] == ' ') continue;
      const layoutgen::Rgba &g = glyphs[std::string(1, c.shown[i])];
      for (int y = 0; y < g.height; y++)
        for (int x = 0; x < g.width; x++) {
          uint32_t &p = picture.pixels[(size_t)(4 + y) * 80 + 4 + 16 * i + x];
          const uint32_t a = g.pixels[((size_t)y * g.width + x) * 4 + 3];
          uint32_t mixed = 0xFF000000u;
          for (int shift : {0, 8, 16}) mixed |= (((p >> shift & 0xFF) * (255 - a) + c.ink * a) / 255) << shift;
          p = mixed;
        }
    }
    std::string text;
    ASSERT_TRUE(picture_check::ReadGlyphs(picture, layout_, "k_#", cells, kFont, &text, &error)) << error;
    EXPECT_EQ(text, c.shown) << "ink " << c.ink;
  }
}

// Printed text read back among its candidates wherever it stands in the
// band, outlined in black over a gradient as the game's footer prints it:
// another count reads as that count, a band without text as none.
TEST_F(PictureCheckTest, PrintedTextIsReadAmongItsCandidates) {
  constexpr int kWidth = 240, kHeight = 40, kEm = 17;
  std::vector<std::string> candidates;
  for (int credits = 0; credits <= 9; credits++) candidates.push_back("(" + std::to_string(credits) + "/2)");
  struct {
    const char *shown;
    int left, top;
  } cases[] = {{"(3/2)", 150, 8}, {"(8/2)", 20, 3}, {"(0/2)", 190, 10}, {"", 0, 0}};
  for (const auto &c : cases) {
    picture_check::Picture picture;
    picture.width = kWidth, picture.height = kHeight;
    for (int y = 0; y < kHeight; y++)
      for (int x = 0; x < kWidth; x++) picture.pixels.push_back(0xFF000000u | (uint32_t)(40 + x / 2) << 8 | 0x30);
    layoutgen::Rgba text;
    std::string error, read;
    ASSERT_TRUE(layoutgen::BakeCaption(c.shown, kFont, kEm, &text, &error)) << error;
    for (int pass = 0; pass < 2 && *c.shown; pass++)
      for (int y = 0; y < text.height; y++)
        for (int x = 0; x < text.width; x++) {
          uint8_t cover = text.pixels[((size_t)y * text.width + x) * 4 + 3];
          if (cover < 64) continue;
          // The outline first, two pixels round each stroke, then the strokes.
          for (int dy = -2 * (1 - pass); dy <= 2 * (1 - pass); dy++)
            for (int dx = -2 * (1 - pass); dx <= 2 * (1 - pass); dx++)
              picture.pixels[(size_t)(c.top + y + dy) * kWidth + c.left + x + dx] =
                  pass ? 0xFF000000u | 0x10101u * cover : kBlack;
        }
    ASSERT_TRUE(picture_check::ReadPrintedText(picture, {0, 0, kWidth, kHeight}, kFont, kEm, candidates, &read,
                                               &error))
        << error;
    EXPECT_EQ(read, c.shown);
  }
}

// A picture of an image shows the word of its caption, read at the size
// the generator fitted it to, among the words it could be; an image the
// manifests lack is named.
TEST_F(PictureCheckTest, ACaptionIsReadAtItsFittedSize) {
  const layoutgen::Image *panel = nullptr;
  for (const layoutgen::Package &package : layout_.packages)
    for (const layoutgen::Image &image : package.images)
      if (image.name == "panel") panel = &image;
  ASSERT_NE(panel, nullptr);
  layoutgen::Rgba drawn;
  std::string error, shown;
  ASSERT_TRUE(layoutgen::DrawImage(*panel, kFont, &drawn, &error)) << error;
  picture_check::Picture picture;
  picture.width = drawn.width + 20, picture.height = drawn.height + 20;
  picture.pixels.assign((size_t)picture.width * picture.height, kBlack);
  for (int y = 0; y < drawn.height; y++)
    for (int x = 0; x < drawn.width; x++) {
      const uint8_t *p = &drawn.pixels[((size_t)y * drawn.width + x) * 4];
      picture.pixels[(size_t)(y + 10) * picture.width + x + 10] = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
    }
  const picture_check::Rect band = {0, 0, picture.width, picture.height};
  ASSERT_TRUE(picture_check::ReadCaptionWord(picture, layout_, "panel", band, {"Q", "P", "B"}, kFont, &shown, &error))
      << error;
  EXPECT_EQ(shown, "P");
  EXPECT_FALSE(picture_check::ReadCaptionWord(picture, layout_, "none", band, {"P"}, kFont, &shown, &error));
  EXPECT_EQ(error, "no image \"none\" in the manifests");
}

// A box whose ink lies only in its top left quarter has none in its right
// and bottom halves; one inked at its middle none missing.
TEST(InklessHalvesTest, NameTheHalvesWithoutInk) {
  struct Case {
    int ink_x, ink_y;
    std::vector<std::string> inkless;
  } cases[] = {{2, 2, {"right", "bottom"}}, {12, 12, {"left", "top"}}, {7, 7, {}}};
  for (const Case &c : cases) {
    picture_check::Picture picture;
    picture.width = picture.height = 16;
    picture.pixels.assign(16 * 16, kBlack);
    for (int y = c.ink_y; y < c.ink_y + 2; ++y)
      for (int x = c.ink_x; x < c.ink_x + 2; ++x) picture.pixels[(size_t)y * 16 + x] = kSlot;
    EXPECT_EQ(picture_check::InklessHalves(picture, {0, 0, 16, 16}, kBlack, 8, 0), c.inkless)
        << c.ink_x << "," << c.ink_y;
  }
}

// A white block is found where it is a whole square of the side, at its
// top left corner; one a pixel too narrow or too low, or crossed by one
// dark column as a text's strokes are, is none.
TEST(FindSolidSquareTest, FindsOnlyAWholeSquareOfTheColour) {
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  constexpr int kSide = 8;
  struct Case {
    int width, height, dark_column;  // the block at 5,3; -1: no dark column
    bool found;
  } cases[] = {{8, 8, -1, true}, {12, 9, -1, true}, {7, 12, -1, false}, {12, 7, -1, false}, {12, 12, 6, false}};
  for (const Case &c : cases) {
    picture_check::Picture picture;
    picture.width = picture.height = 20;
    picture.pixels.assign(20 * 20, kBlack);
    for (int y = 3; y < 3 + c.height; ++y)
      for (int x = 5; x < 5 + c.width; ++x)
        picture.pixels[(size_t)y * 20 + x] = x - 5 == c.dark_column ? kBlack : kWhite;
    picture_check::Rect found;
    ASSERT_EQ(picture_check::FindSolidSquare(picture, kWhite, 8, kSide, &found), c.found) << c.width << "x" << c.height;
    if (c.found) {
      EXPECT_EQ(std::vector<int>({found.x, found.y, found.width}), std::vector<int>({5, 3, kSide}));
    }
  }
}

TEST_F(PictureCheckTest, FilesThatAreNoPictureAreRefusedByName) {
  std::ofstream(dir_ + "/cut.png") << "\x89PNG\r\n\x1a\n";
  for (const std::string name : {"missing.png", "cut.png", "screen.xml"}) {
    picture_check::Picture picture;
    std::string error;
    EXPECT_FALSE(picture_check::ReadPng(dir_ + "/" + name, &picture, &error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_TRUE(picture.pixels.empty()) << name;
  }
}

}  // namespace
