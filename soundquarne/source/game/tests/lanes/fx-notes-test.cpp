// FX chips and long notes: the late error after the judgement offset, the
// reach, early chips with a sound counted exact, long notes pressed early,
// released and taken again, and the effect of the other side coming back
// when one of two held notes is released.
#include "lane-fixture.h"

namespace {

using lane_test::kBitFxL;
using lane_test::kBitFxR;
using lane_test::LaneTest;

// The fixture passes button edges, not held buttons: a press or release is named in one Frame
// call, and later frames carry no input until the next edge.
class judge_FxNotes : public LaneTest {};

constexpr int32_t kFx = 300;

TEST_F(judge_FxNotes, UnpressedChipIsAnErrorNineTicksAfterTheOffset) {
  // The second pass expects errorCount 0 again on the same work, so the counts must start afresh
  // with each Start.
  for (int32_t offset : {3, 0}) {
    nd_->fx[0] = {Note(kFx)};
    Start();
    // Start builds a new lane object, so the offset has to be set after it.
    lane_->judgeOffset = offset;
    Frames(kFx - 20, kFx + offset + 8);
    EXPECT_EQ(work_->errorCount, 0) << offset;
    // With offset 3 the chip at 300 is still open at tick 311 and an error at 312; with offset 0
    // the error comes at 309.
    Frame(kFx + offset + 9);
    EXPECT_EQ(work_->errorCount, 1) << offset;
    EXPECT_EQ(lane_->hits[4].kind, 2);
    EXPECT_EQ(lane_->histogram.bins[1][8], 1);
    EXPECT_EQ(lane_->CountActiveFxNotes(), 0);
  }
}

TEST_F(judge_FxNotes, PressBeyondFourteenAheadDoesNothing) {
  nd_->fx[1] = {Note(kFx)};
  Start();
  Frames(kFx - 30, kFx - 13);
  // Tick 288 less the note's 300 and the default judgement offset of 3 gives -15.
  Frame(kFx - 12, kBitFxR);  // offset -15
  EXPECT_EQ(work_->errorCount, 0);
  EXPECT_EQ(lane_->histogram.bins[1][TimingHistogram::kTotal], 0);
  Frame(kFx - 11, kBitFxR);  // offset -14: judged, as an error
  EXPECT_EQ(work_->errorCount, 1);
  // The only note is on the right side yet sits in slot 0, so a slot index does not tell the side.
  EXPECT_EQ(lane_->fxSlots[0].state, 2);
}

TEST_F(judge_FxNotes, EarlyChipWithASoundCountsAsExact) {
  const struct {
    int16_t sound;
    int32_t offset;
    int32_t critical, near;
    int32_t exactBin;
  } cases[] = {{1, -5, 1, 0, 1}, {1, 0, 1, 0, 1}, {0, -5, 0, 1, 0}, {1, 5, 0, 1, 0}};
  for (const auto &c : cases) {
    nd_->fx[0] = {Note(kFx, 0, 1, c.sound)};
    Start();
    // The default judgement offset is 3, so offset -5 means pressing at tick 298, and offset 5 at
    // tick 308.
    int32_t press = kFx + 3 + c.offset;
    Frames(press - 20, press - 1);
    Frame(press, kBitFxL);
    EXPECT_EQ(work_->criticalCount, c.critical) << c.sound << " " << c.offset;
    EXPECT_EQ(work_->nearCount, c.near) << c.sound << " " << c.offset;
    EXPECT_EQ(lane_->histogram.bins[1][TimingHistogram::kExactClass], c.exactBin);
    EXPECT_EQ(lane_->hits[4].kind, c.critical ? 0 : 1);
    EXPECT_EQ(lane_->CountActiveFxNotes(), 0);
  }
}

TEST_F(judge_FxNotes, LongNotePressedEarlyWaitsForItsHead) {
  // Here the limit counts from the note's own tick: a press at 292 is kept as state 4, one at 291
  // leaves the slot at 0.
  for (int32_t early : {8, 9}) {
    nd_->fx[0] = {Note(kFx, 60, 10, 4)};
    Start();
    Frames(kFx - 20, kFx - early - 1);
    Frame(kFx - early, kBitFxL);
    EXPECT_EQ(lane_->fxSlots[0].state, early == 8 ? 4 : 0) << early;
    Frames(kFx - early + 1, kFx - 1);
    EXPECT_EQ(lane_->heldEffect[0], 0);
    // No edge is passed in this frame, so the hold can only come from the early press remembered
    // in the slot.
    Frame(kFx);
    EXPECT_EQ(lane_->heldEffect[0], early == 8 ? 4 : 0) << early;
    EXPECT_EQ(work_->fxEffectState, early == 8 ? 1 : 0) << early;
    EXPECT_EQ(lane_->fxHeld[0], early == 8 ? 1 : 0) << early;
  }
}

TEST_F(judge_FxNotes, ReleasedLongNoteIsTakenAgain) {
  nd_->fx[1] = {Note(kFx, 60, 10, 6)};
  Start();
  Frames(kFx - 20, kFx - 1);
  Frame(kFx, kBitFxR);
  EXPECT_EQ(lane_->heldEffect[1], 6);
  // The release falls at 310 and the new press at 320, both inside the note's span of 300 to 360.
  Frame(kFx + 10, 0, kBitFxR);
  EXPECT_EQ(lane_->fxSlots[0].state, 5);
  EXPECT_EQ(lane_->heldEffect[1], 0);
  EXPECT_EQ(work_->fxEffectState, 0);
  Frame(kFx + 20, kBitFxR);
  EXPECT_EQ(lane_->fxSlots[0].state, 1);
  EXPECT_EQ(lane_->heldEffect[1], 6);
  EXPECT_EQ(work_->fxEffectState, 2);
}

TEST_F(judge_FxNotes, ReleasingOneOfTwoBringsBackTheOther) {
  nd_->fx[0] = {Note(kFx, 60, 10, 3)};
  nd_->fx[1] = {Note(kFx, 60, 10, 5)};
  Start();
  Frames(kFx - 20, kFx - 1);
  Frame(kFx, kBitFxL | kBitFxR);
  EXPECT_EQ(lane_->fxHeld[0] + lane_->fxHeld[1], 2);
  Frame(kFx + 10, 0, kBitFxR);
  EXPECT_EQ(lane_->heldEffect[0], 3);
  EXPECT_EQ(lane_->heldEffect[1], 0);
  EXPECT_EQ(work_->fxEffectState, 1);
  Frame(kFx + 11, 0, kBitFxL);
  EXPECT_EQ(work_->fxEffectState, 0);
}

TEST_F(judge_FxNotes, SwappedSidesMapTheEffects) {
  // Start hands this flag to the lane's constructor, so it must be set before.
  nd_->fxSwapped = true;
  nd_->fx[0] = {Note(kFx, 60, 10, 3)};
  Start();
  Frames(kFx - 20, kFx - 1);
  Frame(kFx, kBitFxL);
  EXPECT_EQ(lane_->heldEffect[1], 3);
  EXPECT_EQ(work_->fxEffectState, 2);
}

TEST_F(judge_FxNotes, LongNoteWithNoTickJudgedFillsCriticals) {
  nd_->fx[1] = {Note(kFx, 60, 4)};
  Start();
  // Without the beat pulse no tick is judged; passing the end at 360 fills in all 4 and logs the
  // note.
  Frames(kFx - 20, kFx + 100);
  EXPECT_EQ(LoggedCount("No Judge!!(bar:"), 1);
  EXPECT_EQ(LoggedCount(",lane:8)"), 1);
  EXPECT_EQ(work_->criticalByKind[1], 4);
  EXPECT_EQ(lane_->CountActiveFxNotes(), 0);
}

TEST_F(judge_FxNotes, HeldLongNoteScoresItsTicks) {
  nd_->fx[0] = {Note(kFx, 60, 8, 2)};
  SetAutoPlayMask(kAutoPlayFx);
  Start();
  // The pulse is set in all 121 frames, yet the score stays at the note's 8 ticks.
  Frames(kFx - 20, kFx + 100, true);
  EXPECT_EQ(work_->criticalByKind[1], 8);
  EXPECT_EQ(work_->errorCount, 0);
  EXPECT_EQ(LoggedCount("No Judge!!"), 0);
}

}  // namespace
