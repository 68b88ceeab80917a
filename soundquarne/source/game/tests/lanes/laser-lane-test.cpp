// Slams and laser ticks: the slam's window and turning direction, the
// trace reach of 20, the hold timer's snap, several ticks in one frame,
// chains that split at a gap, and advance notices moving the cursor.
#include "lane-fixture.h"
#include "play-laser-lane.h"
#include "play-pads.h"

namespace {

using lane_test::LaneTest;

// A knob cursor the test turns by hand; the input step leaves it alone.
struct HandPad : cPadVol {
  HandPad() : cPadVol(0, 0, kLaserPlaceMax, 1, false) {}
  // Left empty so that an input step cannot overwrite the position and delta set by Turn.
  void Update() override {}
  void Turn(int32_t delta) {
    // Saved before SetPosition moves the cursor, or the previous place would equal the new one.
    previous_ = position_;
    delta_ = delta;
    SetPosition(position_ + delta);
  }
};

class judge_LaserLane : public LaneTest {
 protected:
  static LaserSegment Laser(int32_t tick, uint16_t length, uint16_t from, uint16_t to,
                            int16_t kind = kLaserNormal, uint16_t ticks = 4) {
    LaserSegment s;
    s.tick = tick;
    s.length = length;
    s.startPlace = from;
    s.endPlace = to;
    s.kind = kind;
    // Slams and lead-ins get no ticks whatever the caller passes.
    s.tickCount = kind == kLaserNormal ? ticks : 0;
    // Signed: a laser from 127 to 0 gets -127, and a slam's turn has to match this sign.
    s.direction = to - from;
    return s;
  }
  // Takes the lasers from nd_->lasers[0], so a test fills that list first. The cursor in pad_ is
  // not put back, so it keeps its place from one loop pass to the next.
  void StartLasers() {
    work_->stageIndex = 0;
    work_->gaugeKind = 0;
    work_->SetupGaugeRates(1.0);
    lasers_ = std::make_unique<cGameAirTex>(&pad_, nullptr);
    ASSERT_TRUE(lasers_->Init(work_));
    for (const LaserSegment &s : nd_->lasers[0]) lasers_->AddLaser(0, &s);
  }
  void LaserFrame(int32_t tick, int32_t turn = 0, bool pulse = false) {
    // The turn comes before Update, which then judges it in this same frame; the default of 0
    // clears the delta of the frame before.
    pad_.Turn(turn);
    work_->playTick = tick;
    lasers_->SetBeatPulse(pulse);
    lasers_->Update();
  }

  // Declared before lasers_, which is given its address, so it is destroyed after it.
  HandPad pad_;
  std::unique_ptr<cGameAirTex> lasers_;
};

constexpr int32_t kAt = 300;

TEST_F(judge_LaserLane, SlamIsHitByATurnItsWayWhileDue) {
  const struct {
    int32_t turnAt, turn;  // d of the turn and its direction
    // Turns 0 and 2 ticks after the slam hit, while 1 tick before or 3 after miss, as does a turn
    // against its direction.
    bool hit;
  } cases[] = {{0, 5, true}, {2, 5, true}, {1, -5, false}, {-1, 5, false}, {3, 5, false}};
  for (const auto &c : cases) {
    nd_->lasers[0] = {Laser(kAt, 0, 0, 127, kLaserSlam)};
    StartLasers();
    // Runs on to tick 304, past the window, so that a slam nobody hit has been judged as missed.
    for (int32_t d = -5; d <= 4; ++d) LaserFrame(kAt + d, d == c.turnAt ? c.turn : 0);
    EXPECT_EQ(work_->criticalByKind[3], c.hit ? 1 : 0) << c.turnAt << " " << c.turn;
    EXPECT_EQ(work_->errorByKind[3], c.hit ? 0 : 1) << c.turnAt << " " << c.turn;
    EXPECT_EQ(lasers_->GetSlamResult(0, kAt), c.hit ? kSlamResultHit : kSlamResultMissed);
    // A hit carries the cursor to the slam's end place, though the hand turned it by only 5.
    if (c.hit) {
      EXPECT_EQ(pad_.GetPosition(), 127);
    }
  }
}

TEST_F(judge_LaserLane, SlamResultsWaitUntilTheSlamIsJudged) {
  nd_->lasers[0] = {Laser(kAt, 0, 127, 0, kLaserSlam)};
  StartLasers();
  LaserFrame(kAt - 1);
  EXPECT_EQ(lasers_->GetSlamResult(0, kAt), kSlamResultWait);
  LaserFrame(kAt, -3);
  EXPECT_EQ(lasers_->GetSlamResult(0, kAt), kSlamResultHit);
  // No slam lies at tick 200, which gives a result distinct from one still waiting.
  EXPECT_EQ(lasers_->GetSlamResult(0, kAt - 100), kSlamResultNone);
  EXPECT_EQ(lasers_->slamVector, -127);
}

TEST_F(judge_LaserLane, CursorTracesWithinTwentyUnits) {
  for (int32_t away : {20, 21, -20, -21}) {
    nd_->lasers[0] = {Laser(kAt, 60, 64, 64)};
    StartLasers();
    pad_.SetPosition(64 + away);
    for (int32_t t = kAt - 10; t < kAt; ++t) LaserFrame(t);
    // The pulse is given only at the head, so exactly one tick is judged, with the cursor at 84,
    // 85, 44 or 43.
    LaserFrame(kAt, 0, true);
    bool traced = away == 20 || away == -20;
    EXPECT_EQ(work_->criticalByKind[2], traced ? 1 : 0) << away;
    EXPECT_EQ(work_->errorByKind[2], traced ? 0 : 1) << away;
    EXPECT_EQ(lasers_->cursors[0].judgedX, traced ? 64 : -2000) << away;
  }
}

TEST_F(judge_LaserLane, RunningHoldSnapsTheCursorOntoTheLaser) {
  for (bool hold : {true, false}) {
    nd_->lasers[0] = {Laser(kAt, 60, 64, 64)};
    StartLasers();
    pad_.SetPosition(64);
    for (int32_t t = kAt - 10; t <= kAt; ++t) LaserFrame(t);
    // Clearing the timer by hand is the sole difference between the two passes.
    if (!hold) lasers_->cursors[0].holdTimer = 0;
    // 36 units off the laser, beyond the trace reach, so only a running hold can bring the cursor
    // back to 64.
    pad_.SetPosition(100);
    LaserFrame(kAt + 1, 0, true);
    EXPECT_EQ(pad_.GetPosition(), hold ? 64 : 100) << hold;
    EXPECT_EQ(work_->criticalByKind[2], hold ? 1 : 0) << hold;
  }
}

TEST_F(judge_LaserLane, OnlyTheLastOfSeveralTicksScores) {
  nd_->lasers[0] = {Laser(kAt, 60, 64, 64, kLaserNormal, 20)};
  StartLasers();
  pad_.SetPosition(64);
  LaserFrame(kAt - 1);
  // With 20 ticks over a length of 60, one falls every 3 on average, so the jump from 299 to 305
  // passes more than one.
  LaserFrame(kAt + 5, 0, true);
  EXPECT_EQ(work_->criticalByKind[2], 1);
}

TEST_F(judge_LaserLane, ChainsSplitWhereSegmentsDoNotMeet) {
  // The first two meet at 360; the second ends at 390 and the third starts at 400, so they stay
  // apart although both are at place 64.
  nd_->lasers[0] = {Laser(kAt, 60, 0, 64), Laser(kAt + 60, 30, 64, 64),
                    Laser(kAt + 100, 20, 64, 0)};
  StartLasers();
  const LaserSlot *first = nullptr;
  // The head is looked up by its start tick, so the test does not depend on slot order; a negative
  // length marks a slot to skip.
  for (const LaserSlot &slot : lasers_->slots) {
    if (slot.length >= 0 && slot.start == kAt) first = &slot;
  }
  ASSERT_NE(first, nullptr);
  // The link is an index into slots, and -1 ends the chain.
  ASSERT_GE(first->next, 0);
  const LaserSlot &second = lasers_->slots[first->next];
  EXPECT_EQ(second.start, kAt + 60);
  EXPECT_EQ(second.next, -1);
  EXPECT_EQ(lasers_->CountActiveLasers(), 3);
}

TEST_F(judge_LaserLane, AdvanceNoticeMovesTheCursorAndScoresNothing) {
  nd_->lasers[0] = {Laser(kAt, 30, 40, 40, kLaserLeadIn)};
  StartLasers();
  for (int32_t t = kAt - 80; t <= kAt - 60; ++t) LaserFrame(t);
  EXPECT_EQ(pad_.GetPosition(), 0);
  // The cursor is still at 0 at tick 240, 60 ticks ahead of the notice, and jumps to its place 40
  // one tick later.
  LaserFrame(kAt - 59);
  EXPECT_EQ(pad_.GetPosition(), 40);
  EXPECT_TRUE(lasers_->IsCursorShown(0));
  // Pulses run past the notice's end at 330, so any tick it had would show in the counts.
  for (int32_t t = kAt - 58; t <= kAt + 40; ++t) LaserFrame(t, 0, true);
  EXPECT_EQ(work_->criticalCount + work_->errorCount, 0);
  EXPECT_EQ(lasers_->CountActiveLasers(), 0);
}

TEST_F(judge_LaserLane, PassedSegmentFillsItsTicksAndAMissedSlamIsAnError) {
  nd_->lasers[0] = {Laser(kAt, 60, 64, 64, kLaserNormal, 6),
                    Laser(kAt + 100, 0, 0, 127, kLaserSlam)};
  StartLasers();
  pad_.SetPosition(64);
  // No pulse is given, so the 6 ticks are filled in when the segment passes; the slam at 400 sees
  // no turn and is missed before the run ends at 420.
  for (int32_t t = kAt - 10; t <= kAt + 120; ++t) LaserFrame(t);
  EXPECT_EQ(work_->criticalByKind[2], 6);
  EXPECT_EQ(work_->errorByKind[3], 1);
  EXPECT_EQ(lasers_->CountActiveLasers(), 0);
}

}  // namespace
