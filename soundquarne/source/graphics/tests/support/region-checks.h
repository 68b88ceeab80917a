// The picture checks the in-process runs ask of a frame's regions: the
// region's image as the generator draws it, or the share of the region
// that differs from a background colour.
#ifndef APP_TESTS_REGION_CHECKS_H
#define APP_TESTS_REGION_CHECKS_H

#include <string>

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

// Drawn over nearly all of the region.
inline picture_check::Check Lit(const std::string &region) { return Differing(region, kBlack, 0.9, 1); }

}  // namespace app_test

#endif
