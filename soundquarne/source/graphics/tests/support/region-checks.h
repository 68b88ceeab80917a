// The picture checks the in-process runs ask of a frame's regions: the
// region's image as the generator draws it, or the share of the region
// that differs from a background colour.
#ifndef APP_TESTS_REGION_CHECKS_H
#define APP_TESTS_REGION_CHECKS_H

#include <cmath>
#include <string>
#include <vector>

#include "picture-check.h"

namespace app_test {

constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

inline picture_check::Check DrawnAsMade(const std::string &region) {
  picture_check::Check check;
  check.region = region;
  return check;
}

inline picture_check::Check Differing(const std::string &region, uint32_t background, double min_share,
                                      double max_share) {
  picture_check::Check check;
  check.region = region;
  check.measure = picture_check::Measure::Coverage;
  check.colour = background;
  check.min_share = min_share;
  check.max_share = max_share;
  return check;
}

// Drawn over nearly all of the region, or over the share given.
inline picture_check::Check Lit(const std::string &region, double min_share = 0.9) {
  return Differing(region, kBlack, min_share, 1);
}
// The share of a mode panel: its price plate is a window onto what lies
// behind the panel.
constexpr double kModePanelLit = 0.85;

// What is wrong with a skill badge drawn on `box` (in the frame) at
// `scale`: the game draws the level's plate into the badge's corner and
// prints the badge's name from x 60 on, over the plate's end and beside
// it. The plate's face left of the print must be its plain fill, of the
// colour `plate` (a word of its own would say the name twice), and the
// print must lie beside it. Empty when nothing is.
inline std::vector<std::string> SkillBadgeFaults(const picture_check::Picture &picture,
                                                 const picture_check::Rect &box, double scale, uint32_t plate) {
  auto at = [&](double x, double y, double width, double height) {
    return picture_check::Rect{box.x + (int)std::lround(x * scale), box.y + (int)std::lround(y * scale),
                               (int)std::lround(width * scale), (int)std::lround(height * scale)};
  };
  constexpr int kTolerance = 24, kInkTolerance = 40;
  const picture_check::Rect face = at(4, 4, 56, 16), ground = at(4, 28, 50, 4), print = at(64, 12, 150, 40);
  std::vector<std::string> faults;
  if (picture_check::Coverage(picture, face, plate, kTolerance) > 0.02)
    faults.push_back("the plate's face is not its plain fill");
  const double ink = picture_check::Coverage(picture, print, picture_check::MeanColour(picture, ground), kInkTolerance);
  if (ink < 0.08) faults.push_back("no name printed beside the plate: " + std::to_string(ink));
  return faults;
}

}  // namespace app_test

#endif
