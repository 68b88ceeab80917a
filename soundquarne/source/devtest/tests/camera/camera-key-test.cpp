// The camera test's property selection: moves wrap over the keys either
// way, and with no key at all (no camera reports one) the selection stays
// at 0 and no property is acted on.
#include <gtest/gtest.h>

#include "devtest-camera.h"

namespace {

TEST(CameraKeySelectTest, MovesWrapAndNoKeyStaysPut) {
  const struct {
    int32_t index, move, keys, selected;
    bool acts;
  } cases[] = {
      {0, 1, 9, 1, true},   {8, 1, 9, 0, true},  {0, -1, 9, 8, true}, {3, -25, 9, 5, true},
      {0, 250, 9, 7, true}, {0, 3, 1, 0, true},  {0, 1, 0, 0, false}, {4, -1, 0, 0, false},
  };
  for (const auto &c : cases) {
    int32_t index = c.index;
    EXPECT_EQ(TeldaneTest::SelectCameraKey(&index, c.move, c.keys), c.acts) << c.index << "+" << c.move;
    EXPECT_EQ(index, c.selected) << c.index << "+" << c.move << " over " << c.keys;
  }
}

}  // namespace
