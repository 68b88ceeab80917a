// Measures inside a rectangle of a picture, and the checks that compare
// them with the layout.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "picture-check.h"

namespace picture_check {

namespace {

// Cuts rect to the part that lies on the picture, so the pixel loops below need no bounds checks
// of their own. An x of -5 with width 20 gives left 0, right 15 and width 15. A rectangle wholly
// outside would come out negative, so its size is held at 0, which callers test for.
Rect Clip(const Picture &picture, const Rect &rect) {
  int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
  int right = std::min(rect.x + rect.width, picture.width), bottom = std::min(rect.y + rect.height, picture.height);
  return Rect{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

int Channel(uint32_t argb, int shift) { return (int)(argb >> shift & 0xFF); }

// Compares the three colour bytes one by one; the shift stops at 16, so alpha plays no part. A
// channel exactly tolerance away still counts as near.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  return true;
}

std::string Hex(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06x", (unsigned)(argb & 0xFFFFFF));
  return text;
}

std::string Describe(const std::string &region, const Rect &rect) {
  char text[96];
  std::snprintf(text, sizeof text, " at %d,%d size %dx%d", rect.x, rect.y, rect.width, rect.height);
  return region + text;
}

// The failure of one check, or "" when it passes.
std::string RunCheck(const Picture &picture, const Layout &layout, const Check &check, const Options &options) {
  Rect rect;
  std::string error;
  if (!FindRegion(layout, check.region, &rect, &error)) return error;
  // Regions are found in the layout's coordinates; from here on rect is in the picture's, and so
  // are the places named in failures.
  rect.x += options.origin_x;
  rect.y += options.origin_y;
  // An empty clip would measure as 0 below, which a coverage check with min_share 0 would pass. A
  // region only partly outside goes on, measured on its visible part.
  if (Clip(picture, rect).width == 0 || Clip(picture, rect).height == 0)
    return Describe(check.region, rect) + ": outside the " + std::to_string(picture.width) + "x" +
           std::to_string(picture.height) + " picture";
  if (check.measure == Measure::Mean) {
    uint32_t expected = 0;
    // A colour in the check wins over the drawn image. Without one the region must name an image,
    // as ImageMean fails for a placeholder.
    if (check.colour) expected = *check.colour;
    else if (!ImageMean(layout, check.region, options.font, &expected, &error)) return error;
    uint32_t found = MeanColour(picture, rect);
    if (Near(found, expected, check.tolerance)) return "";
    return Describe(check.region, rect) + ": mean colour " + Hex(found) + ", expected " + Hex(expected) + " +-" +
           std::to_string(check.tolerance);
  }
  // Here the check's colour is the background, black when absent, and both bounds of the share are
  // inclusive.
  double share = Coverage(picture, rect, check.colour.value_or(0xFF000000u), check.tolerance);
  if (share >= check.min_share && share <= check.max_share) return "";
  char text[128];
  std::snprintf(text, sizeof text, ": %.3f of it differs from %s, expected %.3f to %.3f", share,
                Hex(check.colour.value_or(0xFF000000u)).c_str(), check.min_share, check.max_share);
  return Describe(check.region, rect) + text;
}

}  // namespace

// Averages each channel to the nearest whole level: half the count is added before dividing, so
// levels 1 and 2 give (3 + 1) / 2 = 2. Alpha is set to 0xFF, which keeps even a black mean apart
// from the 0 returned for an empty rectangle.
uint32_t MeanColour(const Picture &picture, const Rect &rect) {
  Rect r = Clip(picture, rect);
  uint64_t sums[3] = {0, 0, 0}, count = (uint64_t)r.width * r.height;
  if (count == 0) return 0;
  for (int y = r.y; y < r.y + r.height; y++)
    for (int x = r.x; x < r.x + r.width; x++) {
      uint32_t c = picture.pixels[(size_t)y * picture.width + x];
      for (int k = 0; k < 3; k++) sums[k] += (uint64_t)Channel(c, 16 - 8 * k);
    }
  uint32_t rgb[3];
  for (int k = 0; k < 3; k++) rgb[k] = (uint32_t)((sums[k] + count / 2) / count);
  return 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2];
}

// The share is of the clipped area, so pixels off the picture count neither way.
double Coverage(const Picture &picture, const Rect &rect, uint32_t background, int tolerance) {
  Rect r = Clip(picture, rect);
  uint64_t count = (uint64_t)r.width * r.height, differ = 0;
  if (count == 0) return 0;
  for (int y = r.y; y < r.y + r.height; y++)
    for (int x = r.x; x < r.x + r.width; x++)
      if (!Near(picture.pixels[(size_t)y * picture.width + x], background, tolerance)) ++differ;
  return (double)differ / (double)count;
}

// An odd size leaves its spare pixel to the right or bottom half: width 15 splits into 7 and 8. A
// share equal to min_share is still inkless, so 0 asks for at least one differing pixel in each
// half.
std::vector<std::string> InklessHalves(const Picture &picture, const Rect &rect, uint32_t background, int tolerance,
                                       double min_share) {
  const int halfWidth = rect.width / 2, halfHeight = rect.height / 2;
  const struct {
    const char *name;
    Rect half;
  } halves[] = {{"left", {rect.x, rect.y, halfWidth, rect.height}},
                {"right", {rect.x + halfWidth, rect.y, rect.width - halfWidth, rect.height}},
                {"top", {rect.x, rect.y, rect.width, halfHeight}},
                {"bottom", {rect.x, rect.y + halfHeight, rect.width, rect.height - halfHeight}}};
  std::vector<std::string> inkless;
  for (const auto &half : halves)
    if (Coverage(picture, half.half, background, tolerance) <= min_share) inkless.push_back(half.name);
  return inkless;
}

// Finds the square in one pass, by its bottom right corner: side neighbouring columns, each at
// least side pixels high at this row. For side 8 and a block at 5,3 that is first met at x 12, y
// 10, giving 12 - 8 + 1 = 5 and 10 - 8 + 1 = 3. When there is none, found is left as it was.
bool FindSolidSquare(const Picture &picture, uint32_t colour, int tolerance, int side, Rect *found) {
  // How many pixels of the colour end at this row in each column.
  std::vector<int> heights(static_cast<size_t>(picture.width), 0);
  for (int y = 0; y < picture.height; y++) {
    int run = 0;
    for (int x = 0; x < picture.width; x++) {
      int &height = heights[static_cast<size_t>(x)];
      // The height is a reference into heights, so the count carries over to the next row and one
      // wrong pixel restarts its column.
      height = Near(picture.pixels[(size_t)y * picture.width + x], colour, tolerance) ? height + 1 : 0;
      run = height >= side ? run + 1 : 0;
      if (run < side) continue;
      *found = Rect{x - side + 1, y - side + 1, side, side};
      return true;
    }
  }
  return false;
}

// A failed check does not stop the rest. Passing checks leave no entry, so a failure's index is
// not its check's.
std::vector<std::string> CheckRegions(const Picture &picture, const Layout &layout,
                                      const std::vector<Check> &checks, const Options &options) {
  std::vector<std::string> failures;
  for (const Check &check : checks) {
    std::string failure = RunCheck(picture, layout, check, options);
    if (!failure.empty()) failures.push_back(failure);
  }
  return failures;
}

}  // namespace picture_check
