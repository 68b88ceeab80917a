// The render buffer test's right layer: each held key moves its one value
// of the 3D placement off its default, the others stay.
#include <gtest/gtest.h>

#include "devtest-render-buffer.h"

namespace {

TEST(RenderBufferTransformTest, HeldKeysMoveTheirValueOnly) {
  static int32_t held_key;
  auto only = [](int32_t key) { return key == held_key; };
  const struct {
    int32_t key, counter, group, axis;
    float value;
  } cases[] = {{0, 450, 0, 0, 100},   {67, 450, 0, 0, 250}, {88, 450, 0, 1, 150}, {90, 299, 0, 2, 299},
               {68, 200, 1, 0, 40},   {83, 10, 1, 1, 20},   {65, 180, 1, 2, 0},   {69, 150, 2, 0, 2},
               {87, 190, 2, 1, 0},    {81, 60, 2, 2, 1}};
  for (const auto &c : cases) {
    held_key = c.key;
    const TeldaneTest::BufferTransform t = TeldaneTest::MakeBufferTransform(c.counter, only);
    const float *groups[3] = {t.translate, t.rotate, t.scale};
    EXPECT_FLOAT_EQ(groups[c.group][c.axis], c.value) << c.key;
    const float defaults[3][3] = {{100, -5, -5}, {0, 0, 0}, {1, 1, 1}};
    for (int32_t g = 0; g < 3; ++g) {
      for (int32_t a = 0; a < 3; ++a) {
        if (g != c.group || a != c.axis || c.key == 0) {
          EXPECT_FLOAT_EQ(groups[g][a], defaults[g][a]) << c.key;
        }
      }
    }
  }
}

// The view looks down +z from 100 before the origin with y turned down:
// the origin lands in the middle of the clip space, a point above it in
// the layers' y (negative) lands above the middle, and depth grows from
// the near plane to the far one.
TEST(RenderBufferTransformTest, TheViewProjectionLooksAtTheOriginWithYDown) {
  const D3DXMATRIX m = TeldaneTest::MakeBufferViewProjection(0.5f);
  const struct {
    D3DXVECTOR3 point;
    float x, y, z;
  } cases[] = {
      {{0, 0, 0}, 0, 0, (1000.0f / 990.0f) * (1 - 10.0f / 100.0f)},
      {{0, -10, 0}, 0, 0.2414213f, (1000.0f / 990.0f) * (1 - 10.0f / 100.0f)},
      {{10, 0, 0}, -0.4828427f, 0, (1000.0f / 990.0f) * (1 - 10.0f / 100.0f)},
      {{0, 0, -90}, 0, 0, 0},
      {{0, 0, 900}, 0, 0, 1},
  };
  for (const auto &c : cases) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &c.point, &m);
    EXPECT_NEAR(out.x, c.x, 1e-5) << c.point.x << "," << c.point.y << "," << c.point.z;
    EXPECT_NEAR(out.y, c.y, 1e-5) << c.point.x << "," << c.point.y << "," << c.point.z;
    EXPECT_NEAR(out.z, c.z, 1e-5) << c.point.x << "," << c.point.y << "," << c.point.z;
  }
}

}  // namespace
