// The result screen's picture at a frame of its main state, checked from
// the shell script that plays music 101's chart whole (score 10,000,000,
// max chain 261, no near or error, a full gauge, clear mark 5): the score
// halves and the gauge percentage read from their digits, the clear mark, the gauge, both pages'
// grade panels with their icons, the player's side-monitor plate, the jacket, the title and artist, the top
// frame and the background show where the manifest puts them, and the detail counts (read as the score),
// full rate bars and the first bonus plate with its name in the middle of its box on the detail page, and
// the player's skill badge kept to its plate.
//   result-picture-check PICTURE MANIFEST
// Exits 1 with one line for each region that fails, 2 for bad arguments.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "picture-check.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr size_t kHeapBytes = 16u << 20;
const char kMainMovie[] = "result_all3";
constexpr int kTolerance = 24;
constexpr int kPlateHeight = 24, kBesideGap = 24;
constexpr int kInkTolerance = 24;
constexpr double kInkShare = 0.02, kCrossedShare = 0.01;

void Quiet(const void *, uint32_t, void *) {}

uint32_t Argb(const uint8_t *rgb) { return kOpaque | (uint32_t)rgb[0] << 16 | (uint32_t)rgb[1] << 8 | rgb[2]; }

// An image of the manifest as the generator draws it.
const layoutgen::Image *DrawnImage(const picture_check::Layout &layout, const std::string &name,
                                   const std::string &font, layoutgen::Rgba *drawn, std::string *error) {
  for (const layoutgen::Package &package : layout.packages)
    for (const layoutgen::Image &image : package.images)
      if (image.name == name) return layoutgen::DrawImage(image, font, drawn, error) ? &image : nullptr;
  *error = "no image " + name;
  return nullptr;
}

// The mean colour of an image of the manifest as the generator draws it.
bool ImageColour(const picture_check::Layout &layout, const std::string &name, const std::string &font,
                 uint32_t *argb, std::string *error) {
  layoutgen::Rgba drawn;
  if (!DrawnImage(layout, name, font, &drawn, error)) return false;
  uint64_t sum[3] = {};
  size_t count = drawn.pixels.size() / 4;
  for (size_t i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) sum[c] += drawn.pixels[i * 4 + c];
  if (count == 0) return false;
  const uint8_t mean[3] = {(uint8_t)(sum[0] / count), (uint8_t)(sum[1] / count), (uint8_t)(sum[2] / count)};
  *argb = Argb(mean);
  return true;
}

// A placeholder of a movie (the main one unless named) by its whole path
// (the region names of the picture check split paths at their slashes).
bool FindPlaceholder(const picture_check::Layout &layout, const std::string &path, picture_check::Rect *out,
                     const char *movieName = kMainMovie) {
  for (const layoutgen::Package &package : layout.packages)
    for (const layoutgen::Movie &movie : package.movies) {
      if (movie.name != movieName) continue;
      for (const layoutgen::Placeholder &p : movie.placeholders)
        if (p.path == path) {
          *out = {(int)p.x, (int)p.y, p.width, p.height};
          return true;
        }
    }
  return false;
}

int Channel(uint32_t argb, int shift) { return (int)(argb >> shift & 0xFF); }

bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  return true;
}

struct Expected {
  std::string region, image;
  // A placeholder of the movie laid at the region instead of the region.
  const char *movie = nullptr, *inner = nullptr;
};

bool FindRegion(const picture_check::Layout &layout, const Expected &e, picture_check::Rect *out) {
  if (!FindPlaceholder(layout, e.region, out)) return false;
  if (!e.movie) return true;
  picture_check::Rect inner;
  if (!FindPlaceholder(layout, e.inner, &inner, e.movie)) return false;
  *out = {out->x + inner.x, out->y + inner.y, inner.width, inner.height};
  return true;
}

std::vector<Expected> ExpectedRegions() {
  std::vector<Expected> all;
  for (const char *page : {"kantan_usr", "syousai_usr"})
    all.push_back({std::string(page) + "/hantei_usr", "hantei_per_pic"});
  // A first S: both pages' grade panels show the icon once the reveal is
  // over, the simple page's inside the new grade's shine.
  for (const char *page : {"kantan_usr", "syousai_usr"})
    all.push_back({std::string(page) + "/grade_usr", "grade_s_i_eab", "bg_grade_single", "grade_icon_usr"});
  // The player's side-monitor plate carries the perfect medal.
  all.push_back({"moni_side_result_usr", "medal_p_pic", "moni_side_result", "medal_usr"});
  // Every note critical: the three rate bars stand full, each its own.
  for (const char *bar : {"btn", "long", "vol"})
    all.push_back({std::string("syousai_usr/rate_usr/") + bar + "_usr", std::string("rate_") + bar + "_pic"});
  return all;
}

// A figure the screen shows: the glyphs of a number set in the main
// movie's cells.
struct Figure {
  std::string what, set;
  std::vector<std::string> cells;
  std::string shown;
};

std::vector<std::string> Cells(const std::string &base, int first, int last) {
  std::vector<std::string> cells;
  for (int i = first; i <= last; ++i) cells.push_back(std::string(kMainMovie) + "/" + base + std::to_string(i) + "_usr");
  return cells;
}

std::vector<Figure> ExpectedFigures() {
  std::vector<Figure> all;
  for (const char *page : {"kantan_usr", "syousai_usr"}) {
    std::string score = std::string(page) + "/score_usr/score_n_";
    all.push_back({std::string(page) + " score", "score_n_#", Cells(score, 1, 4), "1000"});
    all.push_back({std::string(page) + " score", "score_ns_#", Cells(score, 5, 8), "0000"});
  }
  all.push_back({"the gauge percentage", "score_n_#",
                 {std::string(kMainMovie) + "/rate_1_usr", std::string(kMainMovie) + "/rate_2_usr",
                  std::string(kMainMovie) + "/rate_3_usr"},
                 "100"});
  const std::string counts = "syousai_usr/chain_usr/";
  all.push_back({"the max chain", "num_s_#", Cells(counts + "chain_", 1, 4), "0261"});
  all.push_back({"the near count", "num_s_#", Cells(counts + "near_", 1, 4), "0000"});
  all.push_back({"the error count", "num_s_#", Cells(counts + "error_", 1, 4), "0000"});
  return all;
}

// The bonus names stand within their plates: where the first plate meets
// the second, their borders run unbroken under the names' boxes (a name
// laid about its box's corner would cross them), and the first name's
// ink is in its box.
int CheckBonusNames(const picture_check::Picture &picture, const picture_check::Layout &layout,
                    const std::string &font) {
  picture_check::Rect plate, text;
  layoutgen::Rgba drawn;
  std::string error;
  const layoutgen::Image *image = DrawnImage(layout, "bonus_pic", font, &drawn, &error);
  if (!FindPlaceholder(layout, "syousai_usr/bonus_usr/bonus_usr", &plate) ||
      !FindPlaceholder(layout, "bonus_text_usr", &text, "b_bonus_fuda") || image == nullptr) {
    std::fprintf(stderr, "the bonus plates: %s\n", error.empty() ? "no such placeholder" : error.c_str());
    return 1;
  }
  // The border at the image's corner, the ground in its middle.
  const uint32_t border = Argb(drawn.pixels.data());
  const uint32_t ground = Argb(&drawn.pixels[(drawn.height / 2 * drawn.width + drawn.width / 2) * 4]);
  const int edge = image->border, x = plate.x + text.x;
  const picture_check::Rect meeting = {x, plate.y + drawn.height - edge, text.width, 2 * edge};
  const picture_check::Rect name = {x, plate.y + text.y, text.width, text.height};
  int failed = 0;
  double crossed = picture_check::Coverage(picture, meeting, border, kInkTolerance);
  if (crossed > kCrossedShare) {
    std::printf("the bonus names: %.3f of the plates' meeting borders is crossed by them\n", crossed);
    ++failed;
  }
  double ink = picture_check::Coverage(picture, name, ground, kInkTolerance);
  if (ink < kInkShare) {
    std::printf("the first bonus name: %.3f of its box is ink, expected %.2f\n", ink, kInkShare);
    ++failed;
  }
  return failed;
}

// The player's plate carries its skill badge at its rank place: none of
// the badge reaches below the plate.
int CheckBadgeInPlate(const picture_check::Picture &picture, const picture_check::Layout &layout,
                      const std::string &font) {
  picture_check::Rect plate;
  uint32_t badge = 0;
  std::string error;
  if (!FindPlaceholder(layout, "moni_side_result_usr", &plate) ||
      !ImageColour(layout, "b00_skill", font, &badge, &error)) {
    std::fprintf(stderr, "the skill badge: %s\n", error.empty() ? "no such placeholder" : error.c_str());
    return 1;
  }
  const picture_check::Rect below = {plate.x, plate.y + plate.height, plate.width / 2, plate.height / 2};
  double share = 1 - picture_check::Coverage(picture, below, badge, kTolerance);
  if (share < 0.5) return 0;
  std::printf("the skill badge: %.2f of the band below the plate shows it\n", share);
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PICTURE MANIFEST\n", argv[0]);
    return 2;
  }
  std::unique_ptr<uint64_t[]> heap(new uint64_t[kHeapBytes / 8]);
  kzm_boot_mini(nullptr, heap.get(), (int32_t)kHeapBytes, nullptr, Quiet, nullptr);
  picture_check::Picture picture;
  picture_check::Layout layout;
  std::string error;
  if (!picture_check::ReadPng(argv[1], &picture, &error) || !picture_check::ReadLayout(argv[2], &layout, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  picture_check::Options options;
  int failed = 0;
  for (const Expected &e : ExpectedRegions()) {
    uint32_t colour = 0;
    picture_check::Rect rect;
    if (!ImageColour(layout, e.image, options.font, &colour, &error) || !FindRegion(layout, e, &rect)) {
      std::fprintf(stderr, "%s: %s\n", e.region.c_str(), error.empty() ? "no such placeholder" : error.c_str());
      return 2;
    }
    uint32_t mean = picture_check::MeanColour(picture, rect);
    if (Near(mean, colour, kTolerance)) continue;
    std::printf("%s at %d,%d size %dx%d: mean colour #%06x, expected %s #%06x\n", e.region.c_str(), rect.x, rect.y,
                rect.width, rect.height, mean & 0xFFFFFFu, e.image.c_str(), colour & 0xFFFFFFu);
    ++failed;
  }
  for (const Figure &f : ExpectedFigures()) {
    std::string shown;
    if (!picture_check::ReadRegionGlyphs(picture, layout, f.set, f.cells, options, &shown, &error)) {
      std::fprintf(stderr, "%s: %s\n", f.what.c_str(), error.c_str());
      return 2;
    }
    if (shown == f.shown) continue;
    std::printf("%s: shows \"%s\", expected \"%s\"\n", f.what.c_str(), shown.c_str(), f.shown.c_str());
    ++failed;
  }
  std::vector<picture_check::Check> checks;
  // Pictures of the movies as they are drawn, at their own places.
  for (const char *region : {"top_frame_result_s/top_frame_pic", "result_all3/page_pic"}) {
    picture_check::Check check;
    check.region = region;
    check.tolerance = kTolerance;
    checks.push_back(check);
  }
  // The grade panel, the gauge and the player's plate sit over the page:
  // most of them differ from it.
  uint32_t page = 0;
  if (!ImageColour(layout, "page_pic", options.font, &page, &error)) return 2;
  for (const char *path : {"kantan_usr/grade_usr", "kantan_usr/gauge_usr", "moni_side_result_usr"}) {
    picture_check::Rect rect;
    if (!FindPlaceholder(layout, path, &rect)) return 2;
    double share = picture_check::Coverage(picture, rect, page, 40);
    if (share >= 0.5) continue;
    std::printf("%s: %.2f of it differs from the page, expected half at least\n", path, share);
    ++failed;
  }
  // The jacket, the title and artist plate and the play's first bonus
  // plate (the bonus box's top) each differ from what their right-hand
  // neighbours show of the page and the stage background.
  struct Beside {
    const char *what, *path;
    int height;
  };
  for (const Beside &b : {Beside{"the jacket", "jacket_top_usr/jacket_usr", 0},
                          Beside{"the title and artist plate", "artist_usr", 0},
                          Beside{"the first bonus plate", "syousai_usr/bonus_usr/bonus_usr", kPlateHeight}}) {
    picture_check::Rect rect;
    if (!FindPlaceholder(layout, b.path, &rect)) return 2;
    if (b.height > 0) rect.height = b.height;
    picture_check::Rect beside = {rect.x + rect.width + kBesideGap, rect.y, rect.width / 2, rect.height};
    double share = picture_check::Coverage(picture, rect, picture_check::MeanColour(picture, beside), 40);
    if (share >= 0.5) continue;
    std::printf("%s: %.2f of it differs from beside it, expected half at least\n", b.what, share);
    ++failed;
  }
  failed += CheckBonusNames(picture, layout, options.font) + CheckBadgeInPlate(picture, layout, options.font);
  std::vector<std::string> failures = picture_check::CheckRegions(picture, layout, checks, options);
  for (const std::string &failure : failures) std::printf("%s\n", failure.c_str());
  return failures.empty() && failed == 0 ? 0 : 1;
}
