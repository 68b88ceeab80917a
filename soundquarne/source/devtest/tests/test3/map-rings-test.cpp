// The map screen's motion rules and the draw test's sprite places: turns
// that wrap and re-base on a reversal, the ring step and the ease between
// rings with their snaps and limit, the carousel's points, and the jacket
// grid that wraps so every sprite stays on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "devtest-draw-test.h"
#include "devtest-test3.h"

namespace {

using TeldaneTest::MapRing;

MapRing RingOf(int32_t points, float position, int32_t target, int32_t direction) {
  MapRing ring;
  for (int32_t i = 0; i < points; ++i) ring.AddPoint(i % 2, 10 * i + 1, 0);
  ring.position = position;
  ring.target = target;
  ring.direction = direction;
  return ring;
}

TEST(MapRingTest, TurnsWrapAndAReversalStartsFromThePointOnShow) {
  const struct {
    float position;
    int32_t target, direction, delta, new_target, new_direction;
  } cases[] = {
      {2.0f, 5, 1, 1, 6, 1},    {2.0f, 5, 1, 2, 0, 1},    {2.0f, 5, 1, 0, 5, 1},
      // turned back while showing point 2 (on its way to 5): from 2, not 5
      {2.4f, 5, 1, -1, 1, -1},  {2.6f, 5, 1, -1, 2, -1},  {0.2f, 3, 1, -1, 6, -1},
      {6.7f, 6, -1, 1, 1, 1},   {3.0f, 1, -1, -3, 5, -1},
  };
  for (const auto &c : cases) {
    MapRing ring = RingOf(7, c.position, c.target, c.direction);
    ring.Turn(c.delta);
    EXPECT_EQ(ring.target, c.new_target) << c.position << " " << c.delta;
    EXPECT_EQ(ring.direction, c.new_direction) << c.position << " " << c.delta;
  }
}

TEST(MapRingTest, StepsAQuarterOfTheWayInTheTurnsDirection) {
  const struct {
    float position;
    int32_t target, direction;
    float after;
  } cases[] = {
      {6.5f, 1, 1, 6.875f},   // forward over the end
      {1.0f, 5, -1, 0.25f},   // backward over the start
      {2.0f, 4, 1, 2.5f},     {4.0f, 2, -1, 3.5f},
      {0.999f, 1, 1, 1.0f},   // under 1/256: snapped
      {3.0f, 3, 1, 3.0f},
  };
  for (const auto &c : cases) {
    MapRing ring = RingOf(7, c.position, c.target, c.direction);
    ring.Step();
    EXPECT_NEAR(ring.position, c.after, 1e-5) << c.position << " to " << c.target;
  }
}

TEST(MapRingTest, TheEaseBetweenRingsSnapsAndIsLimited) {
  const struct {
    float current;
    int32_t target;
    float after;
  } cases[] = {{0.0f, 1, 0.08096775f}, {4.0f, 0, 3.91903225f}, {0.95f, 1, 0.96f}, {0.999f, 1, 1.0f}, {2.0f, 2, 2.0f}};
  for (const auto &c : cases) EXPECT_NEAR(TeldaneTest::EaseMapRing(c.current, c.target), c.after, 1e-6) << c.current;
}

TEST(MapRingTest, TheCarouselHoldsThirtyPointsInFiveRings) {
  const std::vector<MapRing> rings = TeldaneTest::MakeMapRings();
  ASSERT_EQ(rings.size(), 5u);
  const size_t counts[] = {7, 6, 6, 7, 4};
  for (size_t i = 0; i < rings.size(); ++i) EXPECT_EQ(rings[i].points.size(), counts[i]) << i;
  EXPECT_EQ(rings[2].points[0].kind, 1);
  EXPECT_NEAR(rings[0].points[0].radius, std::sqrt(2.0f) * 150, 1e-3);
  EXPECT_NEAR(rings[0].points[0].angle, -3 * std::atan(1.0f), 1e-5);
  MapRing ring;
  EXPECT_FALSE(ring.AddPoint(2, 1, 1));
  EXPECT_TRUE(ring.points.empty());
}

TEST(DrawTestSpriteTest, JacketsFillRowsFromY100AndWrapOnTheScreen) {
  const struct {
    int32_t n, x, y;
  } cases[] = {{0, 0, 100},   {4, 800, 100},   {5, 0, 300},   {34, 800, 1300}, {35, 0, 150},
               {40, 0, 350},  {245, 0, 450},  {945, 0, 100}};
  for (const auto &c : cases) {
    const TeldaneTest::DrawTestPoint at = TeldaneTest::DrawTestSpritePosition(c.n);
    EXPECT_EQ(at.x, c.x) << c.n;
    EXPECT_EQ(at.y, c.y) << c.n;
  }
  for (int32_t n = 0; n < 2000; ++n) {
    const int32_t y = TeldaneTest::DrawTestSpritePosition(n).y;
    EXPECT_TRUE(y >= 100 && y <= 1449) << n;
  }
}

}  // namespace
