// The price of a chart derived from its edition and level: a base value
// per level scaled by an edition factor, with the two top levels fixed.
#include "gamedata-music-info.h"

namespace {

const int32_t kLevelBase[20] = {10,  20,  30,  40,  50,   60,   70,   80,   90,   100,
                                200, 400, 600, 800, 1000, 1200, 1500, 2000, 3200, 5000};
const int32_t kEditionFactor[5] = {10, 20, 30, 50, 100};

}  // namespace

int32_t ComputeMusicPrice(int32_t edition, int32_t level) {
  if (edition < 0 || edition > 4 || level < 0 || level > 19) return -1;
  if (level >= 18) return kLevelBase[level];
  int32_t scaled = kLevelBase[level] * kEditionFactor[edition] / 1000;
  return scaled <= 1 ? 10 : scaled * 10;
}
