// A frame's text regions checked from a shell script: each rectangle must
// hold drawn text or boxes ("lit"), or ones of a colour ("red", "green",
// "white"), on the black background, or stay dark ("dark": nothing drawn),
// or hold light text over a drawn backdrop ("bright": near-white pixels),
// or show an image of a manifest ("image:MOVIE/NAME": its mean colour as
// the layout generator draws it), whatever lies under it, or show a
// package's image the game sets on a placeholder ("picture:NAME": the
// image of that name in any package of the manifest), or show a PNG
// file's image scaled onto it ("file:PATH": the same mean colour, e.g. a
// generated jacket set on a placeholder), or look like
// another rectangle of the frame ("like:X,Y,W,H": the same mean colour),
// where a backdrop is drawn under a part that should not show: the
// rectangle beside it, at the same rows of a gradient, shows the backdrop
// alone; or read as a number ("glyphs:SET:TEXT": the rectangle is the
// first of as many cells side by side as TEXT has characters, each
// showing its character in the glyphs of the manifest's number set SET,
// e.g. "score_n_#").
//   kzm-picture-region-check [--layout MANIFEST] PICTURE X,Y,W,H=CLASS...
// Exits 1 with one line for each region that fails, 2 for bad arguments.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kzm-boot.h"
#include "picture-check.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
// A pixel differing from black by more than this is part of the text; a
// line of text covers well above the least share of its row's rectangle.
constexpr int kTextTolerance = 48;
constexpr double kLeastTextShare = 0.03;
// A pixel this close to white in every channel is light text, whatever
// backdrop lies under the rest.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kBrightTolerance = 31;
// How far a region's mean may lie from the mean of the image it shows.
constexpr int kImageTolerance = 24;
const char kImageClass[] = "image:";
const char kPictureClass[] = "picture:";
const char kLikeClass[] = "like:";
const char kFileClass[] = "file:";
const char kGlyphsClass[] = "glyphs:";
// The manifests are property documents, read on a booted core.
constexpr size_t kLayoutHeapBytes = 16u << 20;

void Quiet(const void *, uint32_t, void *) {}

int Channel(uint32_t argb, int shift) { return (int)(argb >> shift & 0xFF); }

// "X,Y,W,H", then "=" when asked; *used counts the characters read.
bool ParseRect(const char *text, bool then_equals, picture_check::Rect *rect, int *used) {
  *used = 0;
  int read = then_equals ? std::sscanf(text, "%d,%d,%d,%d=%n", &rect->x, &rect->y, &rect->width, &rect->height, used)
                         : std::sscanf(text, "%d,%d,%d,%d%n", &rect->x, &rect->y, &rect->width, &rect->height, used);
  return read == 4 && *used != 0 && rect->width > 0 && rect->height > 0;
}

// The rectangle, its class and, for "like:", the rectangle it is compared
// with.
bool ParseCheck(const char *text, picture_check::Rect *rect, std::string *colour_class, picture_check::Rect *other) {
  int used = 0;
  if (!ParseRect(text, true, rect, &used)) return false;
  *colour_class = text + used;
  if (colour_class->rfind(kImageClass, 0) == 0) return colour_class->size() > sizeof kImageClass - 1;
  if (colour_class->rfind(kPictureClass, 0) == 0) return colour_class->size() > sizeof kPictureClass - 1;
  if (colour_class->rfind(kFileClass, 0) == 0) return colour_class->size() > sizeof kFileClass - 1;
  if (colour_class->rfind(kGlyphsClass, 0) == 0) {
    size_t colon = colour_class->rfind(':');
    return colon > sizeof kGlyphsClass - 1 && colon + 1 < colour_class->size();
  }
  if (colour_class->rfind(kLikeClass, 0) == 0) {
    const char *rest = text + used + sizeof kLikeClass - 1;
    return ParseRect(rest, false, other, &used) && rest[used] == '\0';
  }
  return *colour_class == "lit" || *colour_class == "red" || *colour_class == "green" ||
         *colour_class == "white" || *colour_class == "dark" || *colour_class == "bright";
}

// Red text keeps green and blue near zero; white text keeps the three
// channels close to each other.
bool HasClass(uint32_t mean, const std::string &colour_class) {
  int r = Channel(mean, 16), g = Channel(mean, 8), b = Channel(mean, 0);
  if (colour_class == "red") return r > 4 * std::max(g, b);
  if (colour_class == "green") return g > 4 * std::max(r, b);
  if (colour_class == "white") return std::min({r, g, b}) * 5 >= std::max({r, g, b}) * 4;
  return true;
}

bool NearColour(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > kImageTolerance) return false;
  return true;
}

// Whether the region shows the image the class names (a region of the
// layout, or for "picture:" an image by its name); false with the reason
// when the layout does not draw it.
bool ShowsImage(uint32_t mean, const picture_check::Layout &layout, const std::string &colour_class, bool *known,
                std::string *error) {
  uint32_t expected = 0;
  const std::string font = picture_check::Options().font;
  bool named = colour_class.rfind(kPictureClass, 0) == 0;
  std::string region = colour_class.substr(named ? sizeof kPictureClass - 1 : sizeof kImageClass - 1);
  *known = named ? picture_check::NamedImageMean(layout, region, font, &expected, error)
                 : picture_check::ImageMean(layout, region, font, &expected, error);
  if (*known && !NearColour(mean, expected)) {
    char text[32];
    std::snprintf(text, sizeof text, "#%06x", (unsigned)(expected & 0xFFFFFF));
    *error = std::string("the image's mean is ") + text;
  }
  return *known && NearColour(mean, expected);
}

// Whether the cells from the rectangle on show the class's text in its
// set; false with what they show, or with the reason when the layout has
// no such set (*known false).
bool ShowsGlyphs(const picture_check::Picture &picture, const picture_check::Layout &layout,
                 const picture_check::Rect &first, const std::string &colour_class, bool *known, std::string *error) {
  size_t colon = colour_class.rfind(':');
  const std::string set = colour_class.substr(sizeof kGlyphsClass - 1, colon - (sizeof kGlyphsClass - 1));
  const std::string text = colour_class.substr(colon + 1);
  std::vector<picture_check::Rect> cells;
  for (size_t i = 0; i < text.size(); ++i)
    cells.push_back({first.x + (int)i * first.width, first.y, first.width, first.height});
  std::string shown;
  *known = picture_check::ReadGlyphs(picture, layout, set, cells, picture_check::Options().font, &shown, error);
  if (*known && shown != text) *error = "the cells show \"" + shown + "\"";
  return *known && shown == text;
}

}  // namespace

int main(int argc, char **argv) {
  picture_check::Layout layout;
  std::string error;
  int first = 1;
  std::unique_ptr<uint64_t[]> heap;
  if (argc > 2 && std::strcmp(argv[1], "--layout") == 0) {
    heap.reset(new uint64_t[kLayoutHeapBytes / 8]);
    kzm_boot_mini(nullptr, heap.get(), (int32_t)kLayoutHeapBytes, nullptr, Quiet, nullptr);
    if (!picture_check::ReadLayout(argv[2], &layout, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    first = 3;
  }
  if (argc < first + 2) {
    std::fprintf(stderr,
                 "usage: %s [--layout MANIFEST] PICTURE "
                 "X,Y,W,H=lit|red|green|white|dark|bright|image:REGION|picture:NAME|file:PATH|like:X,Y,W,H|\n"
                 "glyphs:SET:TEXT...\n",
                 argv[0]);
    return 2;
  }
  picture_check::Picture picture;
  if (!picture_check::ReadPng(argv[first], &picture, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  int failed = 0;
  for (int i = first + 1; i < argc; ++i) {
    picture_check::Rect rect, other;
    std::string colour_class;
    if (!ParseCheck(argv[i], &rect, &colour_class, &other)) {
      std::fprintf(stderr,
                   "%s: not X,Y,W,H=lit|red|green|white|dark|bright|image:REGION|picture:NAME|file:PATH|like:X,Y,W,H|"
                   "glyphs:SET:TEXT\n",
                   argv[i]);
      return 2;
    }
    if (colour_class.rfind(kImageClass, 0) == 0 || colour_class.rfind(kPictureClass, 0) == 0) {
      bool known = false;
      uint32_t mean = picture_check::MeanColour(picture, rect);
      if (ShowsImage(mean, layout, colour_class, &known, &error)) continue;
      std::fprintf(stderr, "%s: mean #%06x: %s\n", argv[i], (unsigned)(mean & 0xFFFFFF), error.c_str());
      if (!known) return 2;
      ++failed;
      continue;
    }
    if (colour_class.rfind(kFileClass, 0) == 0) {
      picture_check::Picture image;
      const std::string path = colour_class.substr(sizeof kFileClass - 1);
      if (!picture_check::ReadPng(path, &image, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
        return 2;
      }
      uint32_t mean = picture_check::MeanColour(picture, rect),
               expected = picture_check::MeanColour(image, {0, 0, image.width, image.height});
      if (NearColour(mean, expected)) continue;
      std::fprintf(stderr, "%s: mean #%06x, the file's #%06x\n", argv[i], (unsigned)(mean & 0xFFFFFF),
                   (unsigned)(expected & 0xFFFFFF));
      ++failed;
      continue;
    }
    if (colour_class.rfind(kGlyphsClass, 0) == 0) {
      bool known = false;
      if (ShowsGlyphs(picture, layout, rect, colour_class, &known, &error)) continue;
      std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
      if (!known) return 2;
      ++failed;
      continue;
    }
    if (colour_class.rfind(kLikeClass, 0) == 0) {
      uint32_t mean = picture_check::MeanColour(picture, rect), expected = picture_check::MeanColour(picture, other);
      if (NearColour(mean, expected)) continue;
      std::fprintf(stderr, "%s: mean #%06x, the other rectangle's #%06x\n", argv[i], (unsigned)(mean & 0xFFFFFF),
                   (unsigned)(expected & 0xFFFFFF));
      ++failed;
      continue;
    }
    if (colour_class == "bright") {
      const double share = 1.0 - picture_check::Coverage(picture, rect, kWhite, kBrightTolerance);
      if (share >= kLeastTextShare) continue;
      std::fprintf(stderr, "%s: light text expected, near-white pixels cover %.3f\n", argv[i], share);
      ++failed;
      continue;
    }
    double share = picture_check::Coverage(picture, rect, kBlack, kTextTolerance);
    uint32_t mean = picture_check::MeanColour(picture, rect);
    if (colour_class == "dark" ? share < kLeastTextShare
                               : share >= kLeastTextShare && HasClass(mean, colour_class))
      continue;
    std::fprintf(stderr, "%s: %s expected, text covers %.3f with mean #%06x\n", argv[i], colour_class.c_str(),
                 share, (unsigned)(mean & 0xFFFFFF));
    ++failed;
  }
  return failed ? 1 : 0;
}
