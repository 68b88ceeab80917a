// Where the draw test puts its n-th jacket sprite (from 0): five to a row
// 200 apart from y 100, a new column of rows 50 lower every 35 sprites,
// wrapped every 1350 pixels so that every sprite stays on the screen.
#ifndef DEVTEST_DRAW_TEST_H
#define DEVTEST_DRAW_TEST_H

#include <cstdint>

namespace TeldaneTest {

struct DrawTestPoint {
  int32_t x, y;
};
DrawTestPoint DrawTestSpritePosition(int32_t n);

}  // namespace TeldaneTest

#endif
