// Reading numbers: each cell of the frame compared with every glyph of a
// number set as the generator draws it (a clear set's by its shape), the
// glyph's top left at the cell's, give or take a few pixels for the
// rounding of the placing.
#include <climits>
#include <cstdlib>

#include "picture-check.h"

namespace picture_check {

namespace {

// How far a glyph may lie from its cell's corner.
constexpr int kSlack = 2;
// The most a shown glyph may differ from its drawing, summed over the
// three channels, on average a pixel.
constexpr int kMostDifference = 60;

struct Drawn {
  std::string glyph;
  layoutgen::Rgba rgba;
};

bool DrawSet(const Layout &layout, const std::string &set, const std::string &font, std::vector<Drawn> *out,
             std::string *error) {
  for (const layoutgen::Package &package : layout.packages)
    for (const layoutgen::Image &image : package.images) {
      if (image.glyph_set != set) continue;
      out->push_back({image.caption, {}});
      if (!layoutgen::DrawImage(image, font, &out->back().rgba, error)) return false;
    }
  if (out->empty()) *error = "no number set \"" + set + "\" in the manifests";
  return !out->empty();
}

// Channel c of a word, red first.
int RgbChannel(uint32_t argb, int c) { return (int)(argb >> (16 - 8 * c) & 0xFF); }

// Whether the drawing has clear pixels: a glyph without a ground, which
// the game may tint to any colour over whatever lies under it.
bool Clear(const layoutgen::Rgba &drawn) {
  for (size_t i = 3; i < drawn.pixels.size(); i += 4)
    if (drawn.pixels[i] == 0) return true;
  return false;
}

// A clear glyph is read by its shape: the shown pixels under its strokes
// give the ink's colour, those beside them the ground's, and the drawing's
// coverage laid in the ink over the ground must match what is shown. Ink
// too near the ground's colour is no glyph at all.
constexpr int kLeastContrast = 90;
int ShapeDifference(const Picture &picture, const layoutgen::Rgba &drawn, int left, int top) {
  int64_t ink[3] = {}, ground[3] = {};
  int inked = 0, bare = 0;
  for (int y = 0; y < drawn.height; y++)
    for (int x = 0; x < drawn.width; x++) {
      uint32_t shown = picture.pixels[(size_t)(top + y) * picture.width + left + x];
      int alpha = drawn.pixels[((size_t)y * drawn.width + x) * 4 + 3];
      if (alpha < 192 && alpha > 0) continue;
      for (int c = 0; c < 3; c++) (alpha ? ink : ground)[c] += RgbChannel(shown, c);
      ++(alpha ? inked : bare);
    }
  if (inked == 0 || bare == 0) return INT_MAX;
  int contrast = 0;
  for (int c = 0; c < 3; c++) ink[c] /= inked, ground[c] /= bare, contrast += (int)std::abs(ink[c] - ground[c]);
  if (contrast < kLeastContrast) return INT_MAX;
  int64_t sum = 0;
  for (int y = 0; y < drawn.height; y++)
    for (int x = 0; x < drawn.width; x++) {
      uint32_t shown = picture.pixels[(size_t)(top + y) * picture.width + left + x];
      int64_t alpha = drawn.pixels[((size_t)y * drawn.width + x) * 4 + 3];
      for (int c = 0; c < 3; c++)
        sum += std::abs(RgbChannel(shown, c) - (int)((ink[c] * alpha + ground[c] * (255 - alpha)) / 255));
    }
  return (int)(sum / (drawn.width * drawn.height));
}

// The mean difference a pixel of the drawing laid at (left, top) of the
// frame; INT_MAX when it does not lie wholly inside.
int Difference(const Picture &picture, const layoutgen::Rgba &drawn, int left, int top) {
  if (left < 0 || top < 0 || left + drawn.width > picture.width || top + drawn.height > picture.height)
    return INT_MAX;
  if (Clear(drawn)) return ShapeDifference(picture, drawn, left, top);
  int64_t sum = 0;
  for (int y = 0; y < drawn.height; y++)
    for (int x = 0; x < drawn.width; x++) {
      uint32_t shown = picture.pixels[(size_t)(top + y) * picture.width + left + x];
      const uint8_t *p = &drawn.pixels[((size_t)y * drawn.width + x) * 4];
      for (int c = 0; c < 3; c++) sum += std::abs(RgbChannel(shown, c) - (int)p[c]);
    }
  return (int)(sum / std::max(1, drawn.width * drawn.height));
}

// The glyph shown nearest the cell's corner; ' ' when none is near enough.
std::string ReadCell(const Picture &picture, const std::vector<Drawn> &set, const Rect &cell) {
  int best = INT_MAX;
  std::string glyph = " ";
  for (const Drawn &d : set)
    for (int dy = -kSlack; dy <= kSlack; dy++)
      for (int dx = -kSlack; dx <= kSlack; dx++) {
        int difference = Difference(picture, d.rgba, cell.x + dx, cell.y + dy);
        if (difference < best) best = difference, glyph = d.glyph;
      }
  return best <= kMostDifference ? glyph : " ";
}

}  // namespace

bool ReadGlyphs(const Picture &picture, const Layout &layout, const std::string &set,
                const std::vector<Rect> &cells, const std::string &font, std::string *text, std::string *error) {
  std::vector<Drawn> drawn;
  if (!DrawSet(layout, set, font, &drawn, error)) return false;
  text->clear();
  for (const Rect &cell : cells) *text += ReadCell(picture, drawn, cell);
  return true;
}

bool ReadRegionGlyphs(const Picture &picture, const Layout &layout, const std::string &set,
                      const std::vector<std::string> &regions, const Options &options, std::string *text,
                      std::string *error) {
  std::vector<Rect> cells;
  for (const std::string &region : regions) {
    Rect rect;
    if (!FindRegion(layout, region, &rect, error)) return false;
    cells.push_back({rect.x + options.origin_x, rect.y + options.origin_y, rect.width, rect.height});
  }
  return ReadGlyphs(picture, layout, set, cells, options.font, text, error);
}

}  // namespace picture_check
