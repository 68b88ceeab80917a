// Reading text the game prints with its fonts at run time: each candidate
// baked white in the font, then laid over every place of the band and
// correlated with the frame's light strokes there. Only what is brighter
// than kInkFloor counts, so that the print's dark outline and the screen
// behind it do not; correlation rather than a difference, since the
// game's glyph chips are filtered otherwise than the baked text and
// change the levels but not where the strokes are.
#include <algorithm>
#include <cmath>

#include "picture-check.h"

namespace picture_check {

namespace {

// Below this the best place of a candidate is taken for chance.
constexpr double kLeastCorrelation = 0.6;
constexpr float kInkFloor = 150;  // of 255

struct Strokes {
  int width = 0, height = 0;
  std::vector<float> values;
  float at(int x, int y) const { return values[(size_t)y * width + x]; }
};

Strokes BandStrokes(const Picture &picture, const Rect &band) {
  Strokes strokes;
  int left = std::max(band.x, 0), top = std::max(band.y, 0);
  strokes.width = std::max(std::min(band.x + band.width, picture.width) - left, 0);
  strokes.height = std::max(std::min(band.y + band.height, picture.height) - top, 0);
  strokes.values.reserve((size_t)strokes.width * strokes.height);
  for (int y = top; y < top + strokes.height; y++)
    for (int x = left; x < left + strokes.width; x++) {
      uint32_t p = picture.pixels[(size_t)y * picture.width + x];
      float l = 0.299f * (p >> 16 & 0xFF) + 0.587f * (p >> 8 & 0xFF) + 0.114f * (p & 0xFF);
      strokes.values.push_back(std::max(0.0f, l - kInkFloor));
    }
  return strokes;
}

// The text's coverage less its mean, and the root of its squares' sum.
struct Template {
  int width = 0, height = 0;
  std::vector<float> centred;
  double norm = 0;
};

Template Centred(const layoutgen::Rgba &baked) {
  Template t{baked.width, baked.height, {}, 0};
  double mean = 0;
  for (int i = 0; i < t.width * t.height; i++) mean += baked.pixels[(size_t)i * 4 + 3];
  mean /= std::max(1, t.width * t.height);
  for (int i = 0; i < t.width * t.height; i++) {
    t.centred.push_back((float)(baked.pixels[(size_t)i * 4 + 3] - mean));
    t.norm += (double)t.centred.back() * t.centred.back();
  }
  t.norm = std::sqrt(t.norm);
  return t;
}

double Correlation(const Strokes &strokes, const Template &t, int left, int top) {
  double cross = 0, sum = 0, squares = 0;
  for (int y = 0; y < t.height; y++)
    for (int x = 0; x < t.width; x++) {
      double v = strokes.at(left + x, top + y);
      cross += t.centred[(size_t)y * t.width + x] * v;
      sum += v, squares += v * v;
    }
  double n = (double)t.width * t.height, spread = squares - sum * sum / n;
  return spread <= 0 || t.norm == 0 ? 0 : cross / (t.norm * std::sqrt(spread));
}

double BestCorrelation(const Strokes &strokes, const Template &t) {
  double best = -1;
  for (int top = 0; top + t.height <= strokes.height; top++)
    for (int left = 0; left + t.width <= strokes.width; left++) best = std::max(best, Correlation(strokes, t, left, top));
  return best;
}

}  // namespace

bool ReadPrintedText(const Picture &picture, const Rect &band, const std::string &font, int pixel_height,
                     const std::vector<std::string> &candidates, std::string *shown, std::string *error) {
  const Strokes strokes = BandStrokes(picture, band);
  double best = kLeastCorrelation;
  shown->clear();
  for (const std::string &candidate : candidates) {
    layoutgen::Rgba baked;
    if (!layoutgen::BakeCaption(candidate, font, pixel_height, &baked, error)) return false;
    double correlation = BestCorrelation(strokes, Centred(baked));
    if (correlation > best) best = correlation, *shown = candidate;
  }
  return true;
}

bool ReadCaptionWord(const Picture &picture, const Layout &layout, const std::string &name, const Rect &band,
                     const std::vector<std::string> &words, const std::string &font, std::string *shown,
                     std::string *error) {
  for (const layoutgen::Package &package : layout.packages)
    for (const layoutgen::Image &image : package.images)
      if (image.name == name) return ReadCaptionWord(picture, image, band, words, font, shown, error);
  *error = "no image \"" + name + "\" in the manifests";
  return false;
}

bool ReadCaptionWord(const Picture &picture, const layoutgen::Image &image, const Rect &band,
                     const std::vector<std::string> &words, const std::string &font, std::string *shown,
                     std::string *error) {
  layoutgen::Rgba baked;
  int em = 0;
  return layoutgen::FitCaption(image, font, &baked, &em, error) &&
         ReadPrintedText(picture, band, font, em, words, shown, error);
}

}  // namespace picture_check
