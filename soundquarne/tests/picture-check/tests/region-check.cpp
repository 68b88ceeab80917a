// A frame's text regions checked from a shell script: each rectangle must
// hold drawn text ("lit"), or text of one colour ("red", "white"), on the
// black background, or hold nothing drawn ("dark").
//   kzm-picture-region-check PICTURE X,Y,W,H=CLASS...
// Exits 1 with one line for each region that fails, 2 for bad arguments.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "picture-check.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
// A pixel differing from black by more than this is part of the text; a
// line of text covers well above the least share of its row's rectangle.
constexpr int kTextTolerance = 48;
constexpr double kLeastTextShare = 0.03;

int Channel(uint32_t argb, int shift) { return (int)(argb >> shift & 0xFF); }

bool ParseCheck(const char *text, picture_check::Rect *rect, std::string *colour_class) {
  int used = 0;
  if (std::sscanf(text, "%d,%d,%d,%d=%n", &rect->x, &rect->y, &rect->width, &rect->height, &used) != 4 ||
      used == 0 || rect->width <= 0 || rect->height <= 0)
    return false;
  *colour_class = text + used;
  return *colour_class == "lit" || *colour_class == "red" || *colour_class == "white" ||
         *colour_class == "dark";
}

// Red text keeps green and blue near zero; white text keeps the three
// channels close to each other.
bool HasClass(uint32_t mean, const std::string &colour_class) {
  int r = Channel(mean, 16), g = Channel(mean, 8), b = Channel(mean, 0);
  if (colour_class == "red") return r > 4 * std::max(g, b);
  if (colour_class == "white") return std::min({r, g, b}) * 5 >= std::max({r, g, b}) * 4;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PICTURE X,Y,W,H=lit|red|white|dark...\n", argv[0]);
    return 2;
  }
  picture_check::Picture picture;
  std::string error;
  if (!picture_check::ReadPng(argv[1], &picture, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  int failed = 0;
  for (int i = 2; i < argc; ++i) {
    picture_check::Rect rect;
    std::string colour_class;
    if (!ParseCheck(argv[i], &rect, &colour_class)) {
      std::fprintf(stderr, "%s: not X,Y,W,H=lit|red|white|dark\n", argv[i]);
      return 2;
    }
    double share = picture_check::Coverage(picture, rect, kBlack, kTextTolerance);
    uint32_t mean = picture_check::MeanColour(picture, rect);
    bool dark = colour_class == "dark";
    if (dark ? share < kLeastTextShare : share >= kLeastTextShare && HasClass(mean, colour_class)) continue;
    std::fprintf(stderr, "%s: %s expected, text covers %.3f with mean #%06x\n", argv[i], colour_class.c_str(),
                 share, (unsigned)(mean & 0xFFFFFF));
    ++failed;
  }
  return failed ? 1 : 0;
}
