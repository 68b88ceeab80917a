// Reading numbers: each cell of the frame compared with every glyph of a
// number set as the generator draws it, the glyph's top left at the
// cell's, give or take a few pixels for the rounding of the placing.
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

// The mean difference a pixel of the drawing laid at (left, top) of the
// frame; INT_MAX when it does not lie wholly inside.
int Difference(const Picture &picture, const layoutgen::Rgba &drawn, int left, int top) {
  if (left < 0 || top < 0 || left + drawn.width > picture.width || top + drawn.height > picture.height)
    return INT_MAX;
  int64_t sum = 0;
  for (int y = 0; y < drawn.height; y++)
    for (int x = 0; x < drawn.width; x++) {
      uint32_t shown = picture.pixels[(size_t)(top + y) * picture.width + left + x];
      const uint8_t *p = &drawn.pixels[((size_t)y * drawn.width + x) * 4];
      for (int c = 0; c < 3; c++) sum += std::abs((int)(shown >> (16 - 8 * c) & 0xFF) - (int)p[c]);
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
