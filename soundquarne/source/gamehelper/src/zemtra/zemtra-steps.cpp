// The ZEMTRA steps and classes: 40 total thresholds (0, 250 .. 1000 in
// fours, 1050 .. 1400 by 50, 1425 .. 2000 by 25, 2100 .. 2300 by 100), a
// class for every four steps.
#include "gamehelper-zemtra.h"

namespace {

const uint32_t kZemtraStepThresholds[kZemtraStepCount] = {
    0,    250,  500,  750,  1000, 1050, 1100, 1150, 1200, 1250, 1300, 1350, 1400, 1425,
    1450, 1475, 1500, 1525, 1550, 1575, 1600, 1625, 1650, 1675, 1700, 1725, 1750, 1775,
    1800, 1825, 1850, 1875, 1900, 1925, 1950, 1975, 2000, 2100, 2200, 2300};

}  // namespace

int32_t GetZemtraStep(uint32_t total) {
  int32_t step = 0;
  while (step + 1 < kZemtraStepCount && kZemtraStepThresholds[step + 1] <= total) ++step;
  return step;
}

int32_t GetZemtraClass(int32_t step) {
  int32_t zemtra_class = step / 4;
  if (zemtra_class < 0) return 0;
  return zemtra_class < kZemtraClassCount ? zemtra_class : kZemtraClassCount - 1;
}

int32_t GetZemtraClassOfTotal(uint32_t total) { return GetZemtraClass(GetZemtraStep(total)); }
