// The lane's arrows and chart markers: a reservation turns one FX record
// into an arrow, which fires once at the judgement line or goes without
// firing when it jumps past y 1601; markers without a direction stay, and
// the lane's reset keeps them.
#include "lane-fixture.h"

namespace {

using lane_test::LaneTest;

class lanes_Markers : public LaneTest {
 protected:
  // At 120 BPM and hi-speed 1 a tick is 6.4 pixels: an arrow reaches the
  // judgement line at its tick and y 1601 some 23 ticks later.
  static constexpr int32_t kArrow = 300;

  void Reserve(int32_t count, int32_t direction = 0, int32_t side = 0) {
    for (int32_t i = 0; i < count; ++i)
      lane_->AddLaneMarker(0, 0.0, LaneMarkerRecord{kMarkerInUse, side, direction});
  }
  bool Offer(int32_t fxLane, int16_t kind, int32_t tick = kArrow) {
    note_ = Note(tick, 0, 1, kind);
    note_.position = lane_->TickToPosition(tick);
    bool before = lane_->CountActiveFxNotes();
    lane_->AddFxNote(fxLane, &note_);
    return lane_->CountActiveFxNotes() == before;
  }
  int32_t InUse() const {
    int32_t n = 0;
    for (const MarkerSlot &slot : lane_->markers) n += slot.state == kMarkerInUse;
    return n;
  }
  const MarkerSlot *Arrow() const {
    for (const MarkerSlot &slot : lane_->markers)
      if (slot.state == kMarkerInUse && slot.direction != 0) return &slot;
    return nullptr;
  }
  NoteRecord note_;
};

TEST_F(lanes_Markers, ArrowFiresOnceAtTheLineAndGoes) {
  Start();
  Reserve(1);
  ASSERT_TRUE(Offer(2, 2));
  ASSERT_NE(Arrow(), nullptr);
  EXPECT_EQ(Arrow()->side, 1);
  Frames(kArrow - 30, kArrow - 1);
  EXPECT_EQ(lane_->hits[5].kind, kHitNone);
  Frame(kArrow);
  EXPECT_EQ(lane_->hits[5].kind, kHitArrow);
  EXPECT_FLOAT_EQ(lane_->hits[5].value, 1736.0f);
  EXPECT_EQ(InUse(), 0);
  Frame(kArrow + 1);
  EXPECT_EQ(lane_->hits[5].kind, kHitNone);
}

TEST_F(lanes_Markers, ArrowJumpingPastTheEndGoesWithoutFiring) {
  Start();
  Reserve(1);
  ASSERT_TRUE(Offer(0, 4));
  Frame(kArrow - 1);
  Frame(kArrow + 23);  // y 1605
  EXPECT_EQ(lane_->hits[4].kind, kHitNone);
  EXPECT_EQ(InUse(), 0);
}

TEST_F(lanes_Markers, MarkerWithoutDirectionStaysAndTheResetKeepsIt) {
  Start();
  Reserve(1);
  Frames(kArrow, kArrow + 100);
  EXPECT_EQ(InUse(), 1);
  for (int32_t lane = 4; lane < 6; ++lane) EXPECT_EQ(lane_->hits[lane].kind, kHitNone);
  lane_->Reset();
  EXPECT_EQ(InUse(), 1);
}

TEST_F(lanes_Markers, WithoutMarkersFxRecordsStayNotes) {
  Start();
  for (int16_t kind = 0; kind < 8; ++kind) EXPECT_FALSE(Offer(0, kind)) << kind;
  EXPECT_EQ(lane_->CountActiveFxNotes(), 8);
}

TEST_F(lanes_Markers, EachReservationTakesOneArrow) {
  Start();
  Reserve(1);
  EXPECT_TRUE(Offer(0, 2));
  // A slot that holds an arrow is still in use: a later record takes it
  // over, and the lane still shows one arrow.
  EXPECT_TRUE(Offer(0, 3));
  EXPECT_EQ(InUse(), 1);
  EXPECT_EQ(Arrow()->direction, 4);
  Frames(kArrow - 1, kArrow);
  EXPECT_EQ(InUse(), 0);
  EXPECT_FALSE(Offer(0, 2, kArrow + 200));
  EXPECT_EQ(lane_->CountActiveFxNotes(), 1);
}

TEST_F(lanes_Markers, KindsGiveDirectionsAndPlayKindsDecide) {
  struct Row {
    int32_t playKind;
    int16_t kind;
    int32_t direction;  // 0: stays an FX note
  } rows[] = {
      {0, 2, 1}, {0, 3, 4}, {0, 4, 3}, {0, 5, 2}, {0, 1, 0}, {0, 6, 0},
      {3, 3, 3}, {5, 5, 3}, {6, 2, 1}, {1, 2, 0}, {-1, 2, 0},
  };
  for (const Row &row : rows) {
    work_->playKind = 0;
    Start();
    work_->playKind = row.playKind;
    Reserve(1);
    bool arrow = Offer(0, row.kind);
    EXPECT_EQ(arrow, row.direction != 0) << row.playKind << " " << row.kind;
    if (arrow) {
      EXPECT_EQ(Arrow()->direction, row.direction) << row.playKind << " " << row.kind;
    }
    for (MarkerSlot &slot : lane_->markers) slot = MarkerSlot{};
  }
  work_->playKind = 0;
}

TEST_F(lanes_Markers, ChartMarkersFillFreeSlotsOnly) {
  Start();
  Reserve(kMarkerSlots + 5, 1);
  EXPECT_EQ(InUse(), kMarkerSlots);
}

}  // namespace
