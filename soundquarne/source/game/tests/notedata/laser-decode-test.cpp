// Laser segments: slams against counted segments, the start at tick 0,
// lead-ins after a start point, the slam tail at a laser's end, and the
// points that are ignored.
#include <vector>

#include "notedata/note-fixture.h"

namespace play_test {
namespace {

using data_LaserDecode = NoteDataTest;

enum { kMiddle = 0, kStart = 1, kEnd = 2 };

TEST_F(data_LaserDecode, ShortWideStepsBecomeSlams) {
  struct Case {
    int endPlace;
    int kind;
    int length;
  } cases[] = {{11, kLaserSlam, 3}, {10, kLaserNormal, 3}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.endPlace);
    nd_ = std::make_unique<cNoteData>();
    SimpleMap(10, 120);
    nd_->AddLaserPoint(0, 100, 0, kStart, 0, 0, 0, 0);
    nd_->AddLaserPoint(0, 103, 0, kMiddle, 0, 0, 0, 0);  // a lead-in, then a flat piece
    nd_->AddLaserPoint(0, 106, k.endPlace, kEnd, 0, 0, 0, 0);
    const std::vector<LaserSegment> &l = nd_->lasers[0];
    ASSERT_GE(l.size(), 3u);
    const LaserSegment &s = l[2];
    EXPECT_EQ(s.tick, 103);
    EXPECT_EQ(s.kind, k.kind);
    EXPECT_EQ(s.length, k.length);
    if (k.kind == kLaserSlam) {
      EXPECT_EQ(nd_->slamCount, 1);
      ASSERT_EQ(l.size(), 4u);
      EXPECT_EQ(l[3].kind, kLaserSlamTail);
      EXPECT_EQ(l[3].tick, 106);
      EXPECT_EQ(l[3].startPlace, 11);
      EXPECT_EQ(l[3].endPlace, 11);
      EXPECT_EQ(nd_->lastObjectTick, 106);
    } else {
      EXPECT_EQ(nd_->slamCount, 0);
      EXPECT_EQ(l.size(), 3u);
    }
  }
}

TEST_F(data_LaserDecode, ALaserAtTickZeroStartsAtOne) {
  SimpleMap(10, 120);
  nd_->AddLaserPoint(1, 0, 127, kStart, 0, 0, 0, 0);
  nd_->AddLaserPoint(1, 60, 127, kEnd, 0, 0, 0, 0);
  ASSERT_EQ(nd_->lasers[1].size(), 2u);  // a lead-in before the flat end piece
  EXPECT_EQ(nd_->lasers[1][0].kind, kLaserLeadIn);
  const LaserSegment &s = nd_->lasers[1][1];
  EXPECT_EQ(s.tick, 1);
  EXPECT_EQ(s.length, 60);
  EXPECT_EQ(s.direction, 0);
  EXPECT_EQ(s.tickCount, 8);  // 60 / 7.5
  EXPECT_TRUE(s.wide);        // range 0 is 2 on the right
}

TEST_F(data_LaserDecode, AMovingSegmentAfterAStartGetsALeadIn) {
  SimpleMap(10, 120);
  nd_->AddLaserPoint(0, 30, 0, kStart, 0, 0, 0, 0);
  nd_->AddLaserPoint(0, 300, 0, kEnd, 0, 0, 0, 0);
  nd_->AddLaserPoint(0, 330, 0, kStart, 2, 4, 0, 0);
  nd_->AddLaserPoint(0, 390, 127, kEnd, 0, 0, 1, 0);
  const std::vector<LaserSegment> &l = nd_->lasers[0];
  ASSERT_EQ(l.size(), 4u);
  // x = 330 - 60 is before the previous end 300 + 6: the lead-in starts at 306.
  EXPECT_EQ(l[2].kind, kLaserLeadIn);
  EXPECT_EQ(l[2].tick, 306);
  EXPECT_EQ(l[2].length, 24);
  EXPECT_EQ(l[2].effectType, 0);
  EXPECT_EQ(l[2].startPlace, l[2].endPlace);
  EXPECT_EQ(l[3].tick, 330);
  EXPECT_EQ(l[3].effectType, 2);
  EXPECT_EQ(l[3].fourthValue, 4);
  EXPECT_GT(l[3].direction, 0);
  EXPECT_FALSE(l[3].wide);
  EXPECT_EQ(l[3].tickCount, 8);
  EXPECT_EQ(nd_->laserTickCount, l[1].tickCount + 8);
}

TEST_F(data_LaserDecode, PointsThatCloseNothingAreIgnored) {
  SimpleMap(10, 120);
  nd_->AddLaserPoint(0, 50, 30, kEnd, 0, 0, 0, 0);
  nd_->NoteDecodeCheckLaser(0, 60, 30, false, true, 0);
  EXPECT_TRUE(nd_->lasers[0].empty());
  nd_->AddLaserPoint(0, 50, 30, kStart, 0, 0, 0, 0);
  nd_->NoteDecodeCheckLaser(2, 60, 30, false, true, 0);
  nd_->NoteDecodeCheckLaser(0, -1, 30, false, true, 0);
  nd_->NoteDecodeCheckLaser(0, 60, 128, false, true, 0);
  ASSERT_EQ(nd_->lasers[0].size(), 1u);
  EXPECT_EQ(nd_->lasers[0][0].length, 0);
  EXPECT_EQ(nd_->objectCount, 0);
}

// A closing point before its segment's start once wrapped the length to
// 65,535 ticks: minutes of laser counted into the total, and a play that
// ran on long past the chart's last point.
TEST_F(data_LaserDecode, APointBeforeItsSegmentClosesItWithoutLength) {
  struct Point {
    int tick, place, type;
  };
  struct Case {
    const char *name;
    std::vector<Point> points;
  } cases[] = {
      {"an end before the start", {{50, 30, kStart}, {40, 30, kEnd}}},
      {"a start at 0 moved on past the next point", {{0, 0, kStart}, {12, 127, kMiddle}, {12, 0, kEnd}}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    nd_ = std::make_unique<cNoteData>();
    SimpleMap(10, 120);
    for (const Point &p : k.points) nd_->AddLaserPoint(0, p.tick, p.place, p.type, 0, 0, 0, 0);
    ASSERT_FALSE(nd_->lasers[0].empty());
    for (const LaserSegment &s : nd_->lasers[0]) EXPECT_LT(s.length, 100) << s.tick;
    EXPECT_LT(nd_->lastObjectTick, 100);
    EXPECT_LT(nd_->objectCount, 20);
  }
}

TEST_F(data_LaserDecode, OldVersionsDoNotCountFlatPieces) {
  struct Case {
    int version;
    int kind;
    int ticks;
  } cases[] = {{5, kLaserLeadIn, 0}, {6, kLaserNormal, 0}, {7, kLaserNormal, 8}, {10, kLaserNormal, 8}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.version);
    nd_ = std::make_unique<cNoteData>();
    SimpleMap(k.version, 120);
    nd_->AddLaserPoint(0, 100, 40, kStart, 0, 0, 0, 0);
    nd_->AddLaserPoint(0, 160, 40, kMiddle, 0, 0, 0, 0);
    const std::vector<LaserSegment> &l = nd_->lasers[0];
    const LaserSegment &flat = l[l.size() - 2];
    EXPECT_EQ(flat.kind, k.kind);
    EXPECT_EQ(flat.tickCount, k.ticks);
  }
}

}  // namespace
}  // namespace play_test
