// BT chips and long notes: the offset windows after the judgement offset,
// late chips, presses over several ticks, the 14-tick reach, the long
// notes' ticks and their fill at the end, and a lane that runs out of
// slots keeping every note.
#include "lane-fixture.h"
#include "play-cursor.h"
#include "play-laser-lane.h"

namespace {

using lane_test::kBitBtA;
using lane_test::LaneTest;

// Steps chips and long notes through the button lane tick by tick and checks the score counts,
// slot states and timing histogram right after the frame that should change them. Most tests put
// notes in nd_->bt, call Start and then feed presses, releases and holds through Frame and Frames.
// The two about full lanes build the lane themselves, one feeding it through a note cursor and one
// adding notes directly. The histogram's own test needs no lane.
class judge_ButtonLane : public LaneTest {};

constexpr int32_t kChip = 300;

TEST_F(judge_ButtonLane, PressOffsetsGiveCriticalNearOrError) {
  // The rows sit on the edges of the windows: up to 2 either way is critical, 3 to 8 early is
  // near, and 9 early is an error.
  const struct {
    int32_t offset;  // after the judgement offset of 3
    int32_t critical, near, error;
  } cases[] = {{0, 1, 0, 0}, {2, 1, 0, 0}, {-2, 1, 0, 0}, {3, 0, 1, 0},
               {-3, 0, 1, 0}, {-8, 0, 1, 0}, {-9, 0, 0, 1}};
  for (const auto &c : cases) {
    nd_->bt[0] = {Note(kChip)};
    Start();
    // An offset of 0 means a press at tick 303. Stopping the earlier frames one tick short makes
    // the press frame cover a single tick, and so a single offset.
    int32_t press = kChip + 3 + c.offset;
    Frames(press - 20, press - 1);
    Frame(press, kBitBtA);
    EXPECT_EQ(work_->criticalCount, c.critical) << c.offset;
    EXPECT_EQ(work_->nearCount, c.near) << c.offset;
    EXPECT_EQ(work_->errorCount, c.error) << c.offset;
    EXPECT_EQ(lane_->laneIndicator[0], c.critical ? 0 : c.near ? 1 : 2) << c.offset;
    EXPECT_EQ(lane_->hits[0].kind, c.critical ? 0 : c.near ? 1 : 2) << c.offset;
    EXPECT_EQ(lane_->histogram.bins[0][TimingHistogram::ClassOf(c.offset)], 1) << c.offset;
    // A judged chip leaves its slot; an error stays until it scrolls off.
    EXPECT_EQ(lane_->CountActiveButtonNotes(0), c.error) << c.offset;
  }
}

TEST_F(judge_ButtonLane, UnpressedChipIsAnErrorNineTicksLate) {
  nd_->bt[1] = {Note(kChip)};
  Start();
  Frames(kChip - 20, kChip + 8);
  EXPECT_EQ(work_->errorCount, 0);
  // The limit runs from the chip's own tick, not from the judgement offset. At 309 the offset is
  // only 6, yet the chip is an error and is filed in bin 8, the class of offsets from 9 up.
  Frame(kChip + 9);
  EXPECT_EQ(work_->errorCount, 1);
  EXPECT_EQ(lane_->laneIndicator[1], 2);
  EXPECT_EQ(lane_->histogram.bins[0][8], 1);
  // It stays drawn until its tail passes y 1600, then the slot is free.
  EXPECT_EQ(lane_->CountActiveButtonNotes(1), 1);
  // The chip scrolls off during these frames, and must not be counted as an error a second time.
  Frames(kChip + 10, kChip + 60);
  EXPECT_EQ(lane_->CountActiveButtonNotes(1), 0);
  EXPECT_EQ(work_->errorCount, 1);
}

TEST_F(judge_ButtonLane, LatePressIsNearAtEightAndTooLateAtNine) {
  for (int32_t late : {8, 9}) {
    nd_->bt[0] = {Note(kChip)};
    Start();
    Frames(kChip - 20, kChip + late - 1);
    // At 9 the press arrives in the very tick the chip runs out, and the error wins over the near.
    Frame(kChip + late, kBitBtA);
    EXPECT_EQ(work_->nearCount, late == 8 ? 1 : 0);
    EXPECT_EQ(work_->errorCount, late == 8 ? 0 : 1);
  }
}

TEST_F(judge_ButtonLane, SeveralTicksInOneFrameTakeTheOffsetNearestZero) {
  nd_->bt[0] = {Note(kChip)};
  Start();
  Frame(kChip - 10);
  // Tick 303 lies in this span and gives 0, a critical. Judged by the frame's last tick alone, the
  // offset would be 3, a near.
  Frame(kChip + 6, kBitBtA);  // ticks 291..306: offsets -12..3
  EXPECT_EQ(work_->criticalCount, 1);
  EXPECT_EQ(lane_->lastTimingOffset, 0);
}

TEST_F(judge_ButtonLane, PressReachesFourteenTicksAhead) {
  nd_->bt[0] = {Note(kChip)};
  Start();
  Frames(kChip - 30, kChip - 16);
  // A press beyond the reach does nothing and leaves the chip in play for the next one.
  Frame(kChip - 15, kBitBtA);
  EXPECT_EQ(work_->errorCount + work_->criticalCount + work_->nearCount, 0);
  Frame(kChip - 14, kBitBtA);  // offset -17: judged, as an error
  EXPECT_EQ(work_->errorCount, 1);
}

TEST_F(judge_ButtonLane, LongNoteWithNoTickJudgedFillsCriticals) {
  nd_->bt[2] = {Note(kChip, 60, 4)};
  Start();
  Frames(kChip - 20, kChip + 60);
  // Reaching the end with no tick judged is logged, and all 4 ticks are given as criticals. Button
  // 2 appears in the log as lane 5.
  EXPECT_EQ(LoggedCount("No Judge!!(bar:"), 1);
  EXPECT_EQ(LoggedCount(",lane:5)"), 1);
  EXPECT_EQ(work_->criticalByKind[1], 4);
  EXPECT_EQ(work_->errorCount, 0);
  EXPECT_EQ(lane_->hits[2].kind, kHitLongEnded);
}

TEST_F(judge_ButtonLane, LongNoteEndFollowsTheMajority) {
  const struct {
    uint16_t criticals, errors;
    int32_t filledCriticals, filledErrors;
  } cases[] = {{3, 5, 0, 2}, {4, 4, 2, 0}, {5, 3, 2, 0}};
  for (const auto &c : cases) {
    nd_->bt[0] = {Note(kChip, 60, 10)};
    Start();
    Frames(kChip - 20, kChip + 30);
    // Eight of the note's ten ticks are entered by hand, leaving 2 to fill at the end. They go to
    // the larger side, and 4 against 4 goes to criticals.
    ButtonSlot &slot = lane_->slots[0][0];
    slot.criticals = c.criticals;
    slot.errors = c.errors;
    // Taken here because the first half of the note may already have scored; only what is added
    // from now on is compared.
    int32_t criticals = work_->criticalByKind[1], errors = work_->errorByKind[1];
    Frames(kChip + 31, kChip + 60);
    EXPECT_EQ(work_->criticalByKind[1] - criticals, c.filledCriticals) << c.criticals;
    EXPECT_EQ(work_->errorByKind[1] - errors, c.filledErrors) << c.criticals;
    EXPECT_EQ(LoggedCount("No Judge!!"), 0);
  }
}

TEST_F(judge_ButtonLane, LongNotePressedEarlyIsHeldFromItsHead) {
  // The button stays down past the head in both passes, so only the moment of the press differs.
  // At 8 early it is taken (state 4) and the note is held from its head (6); at 9 it is ignored,
  // the head goes by (7) and the first tick is an error.
  for (int32_t early : {8, 9}) {
    nd_->bt[0] = {Note(kChip, 60, 20)};
    Start();
    Frames(kChip - 20, kChip - early - 1);
    Frame(kChip - early, kBitBtA);
    EXPECT_EQ(lane_->slots[0][0].state, early == 8 ? 4 : 0) << early;
    Frames(kChip - early + 1, kChip - 1, true);
    Frame(kChip, 0, 0, true);
    EXPECT_EQ(lane_->slots[0][0].state, early == 8 ? 6 : 7) << early;
    Frames(kChip + 1, kChip + 4, true);
    EXPECT_EQ(work_->criticalByKind[1] + work_->errorByKind[1], 0) << early;
    Frame(kChip + 5, 0, 0, true);
    EXPECT_EQ(work_->criticalByKind[1], early == 8 ? 1 : 0) << early;
    EXPECT_EQ(work_->errorByKind[1], early == 8 ? 0 : 1) << early;
  }
}

TEST_F(judge_ButtonLane, ReleasedLongNoteScoresErrorTicks) {
  nd_->bt[3] = {Note(kChip, 60, 20)};
  Start();
  Frames(kChip - 20, kChip - 1);
  Frame(kChip, 8);
  Frames(kChip + 1, kChip + 9, true);
  EXPECT_EQ(work_->criticalByKind[1], 5);
  // The release turns the note to state 5 and costs an error in the same frame.
  Frame(kChip + 10, 0, 8, true);
  EXPECT_EQ(lane_->slots[3][0].state, 5);
  EXPECT_EQ(work_->errorByKind[1], 1);
}

// A full lane never overwrites a slot in use: the cursor keeps the note
// and offers it again, so a dense lane loses nothing.
TEST_F(judge_ButtonLane, DenseLaneLosesNoObject) {
  constexpr int32_t kChips = 90;
  // The last chip is at 100 + 3 * 89 = 367, and the loop below runs to 389, so every chip has time
  // to be judged.
  for (int32_t i = 0; i < kChips; ++i) nd_->bt[0].push_back(Note(100 + 3 * i));
  work_->stageIndex = 0;
  work_->gaugeKind = 0;
  work_->SetupGaugeRates(1.0);
  lane_ = std::make_unique<cGameGeoTex>(false);
  ASSERT_TRUE(lane_->Init(work_));
  SetAutoPlayMask(kAutoPlayButtons);
  cGameAirTex lasers;
  cNoteCursor cursor(nullptr, lane_.get(), &lasers);
  bool filled = false;
  for (int32_t t = 0; t < 100 + 3 * kChips + 20; ++t) {
    work_->playTick = t;
    lane_->UpdateScrollPosition();
    cursor.Advance(t);
    // Sampled after the cursor has offered its notes and before Update can free a slot. Unless the
    // lane is full at some point, the counts below say nothing about refused notes.
    filled = filled || lane_->CountActiveButtonNotes(0) == kButtonSlots;
    lane_->Update();
  }
  EXPECT_TRUE(filled);
  EXPECT_EQ(work_->criticalCount, kChips);
  EXPECT_EQ(work_->errorCount, 0);
}

TEST_F(judge_ButtonLane, FullRingRefusesTheNote) {
  // One note more than there are slots. All are pushed before the first is added, since the lane
  // is handed their addresses and a growing vector would move them.
  for (int32_t i = 0; i <= kButtonSlots; ++i) nd_->bt[0].push_back(Note(1000 + i));
  lane_ = std::make_unique<cGameGeoTex>(false);
  ASSERT_TRUE(lane_->Init(work_));
  for (int32_t i = 0; i < kButtonSlots; ++i) ASSERT_TRUE(lane_->AddButtonNote(0, &nd_->bt[0][i]));
  EXPECT_FALSE(lane_->AddButtonNote(0, &nd_->bt[0][kButtonSlots]));
  for (int32_t i = 0; i < kButtonSlots; ++i) EXPECT_EQ(lane_->slots[0][i].time, 1000 + i);
}

TEST(judge_TimingHistogram, ClassesTotalsAndFreeze) {
  TimingHistogram h;
  const int32_t offsets[] = {-20, -9, -8, -3, -2, 0, 2, 3, 8, 9};
  const int32_t classes[] = {0, 0, 1, 1, 2, 4, 6, 7, 7, 8};
  for (size_t i = 0; i < sizeof offsets / sizeof offsets[0]; ++i)
    EXPECT_EQ(TimingHistogram::ClassOf(offsets[i]), classes[i]) << offsets[i];
  h.Add(-5, 1);
  h.Add(0, 0);
  // Moves the earlier -5 from class 1 to class 4, the class of offset 0, which then totals 2 over
  // both rows.
  h.CountAsExact(-5);
  EXPECT_EQ(h.bins[1][1], 0);
  EXPECT_EQ(h.GetBinTotal(4), 2);
  EXPECT_EQ(h.GetBinTotal(TimingHistogram::kTotal), 2);
  // While frozen, both Add and Clear leave the bins as they are.
  h.frozen = true;
  h.Add(0, 0);
  h.Clear();
  EXPECT_EQ(h.GetBinTotal(4), 2);
}

}  // namespace
