// The chart cursor over note data built in place: the hand-over to the
// lanes one object a frame, the due-event queue, the scroll tempo across
// segments without tempo or scroll, the controllers' curves and starts,
// the segment search and the frame statistics.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kzm-test-core.h"
#include "play-button-lane.h"
#include "play-clock.h"
#include "play-laser-lane.h"
#include "play-cursor.h"
#include "play-note-data.h"
#include "play-work.h"

namespace {

// The chart events the cursor hands to the play frame, as they came.
struct ChartCall {
  enum { kEvent = 1, kEvent44 = 2 };
  int32_t what;
  int32_t tick;
  double value;
  int32_t args[4];
};

// Both callbacks append to one list, so a test can check the order in which calls of the two sorts
// arrived and that none came twice.
class RecordingFrame : public cChartEventTarget {
 public:
  void OnChartEvent(int32_t kind, int32_t value, int32_t extra) override {
    chartCalls.push_back({ChartCall::kEvent, 0, 0.0, {kind, value, extra, 0}});
  }
  void OnChartEvent44(int32_t tick, double value, const int32_t words[4]) override {
    chartCalls.push_back({ChartCall::kEvent44, tick, value, {words[0], words[1], words[2], words[3]}});
  }
  std::vector<ChartCall> chartCalls;
};

// The work from GetGameSceneWork() outlives the test and is only lent nd_. A work deletes the note
// data it still holds, so TearDown takes the pointer back before nd_ goes with the fixture.
class dataCursor : public ::testing::Test {
 protected:
  void SetUp() override {
    nd_.version = 10;
    GetGameSceneWork()->noteData = &nd_;
  }
  void TearDown() override {
    GetGameSceneWork()->noteData = nullptr;
    SetChartScoreAdjustment(0);
    SetTargetTick(-1);
  }

  // 4/4 at 120 from measure 1, scroll factor 4, to measure 20.
  void SimpleMap() {
    nd_.AddTempoChange(1, 1, 0, 120, 4, false);
    nd_.AddBeatChange(1, 1, 0, 4, 4);
    Finish();
  }
  // The order matters: the end segment has to be in the map before the times are rebuilt, and
  // TickOf needs those times. With SimpleMap's 120 ticks a measure, endTick is 19 x 120 = 2280.
  void Finish() {
    nd_.AddEndSegment(20, 1);
    nd_.RebuildSegmentTimes();
    nd_.endTick = nd_.TickOf(20, 1, 0);
  }
  // Events use the same record: a negative kind marks them, -99 being a measure line, and count
  // comes out of the queue as the event's parameter.
  NoteRecord Note(int32_t tick, double position, int16_t kind = 0, uint16_t count = 1) {
    NoteRecord r;
    r.tick = tick;
    r.position = position;
    r.kind = kind;
    r.count = count;
    return r;
  }
  ParamControllerRecord Controller(int32_t kind, int32_t mode, int32_t start, int32_t duration,
                                   float a, float b, float c = 0, float d = 0) {
    ParamControllerRecord r;
    r.kind = kind;
    r.mode = mode;
    r.startTick = start;
    r.duration = duration;
    r.values[0].f = a;
    r.values[1].f = b;
    r.values[2].f = c;
    r.values[3].f = d;
    return r;
  }
  // FX notes the lane holds on lane value 0 (FX-L) or 2 (FX-R).
  size_t FxNotes(int32_t fxLane) const {
    size_t count = 0;
    for (const FxSlot &slot : buttons_.fxSlots) count += slot.lane == fxLane;
    return count;
  }
  // Call this once the map is finished. Constructing a cursor also stops the target tick, and it
  // works on the fixture's frame and lanes, so it must not outlive them.
  std::unique_ptr<cNoteCursor> Cursor() {
    return std::make_unique<cNoteCursor>(&frame_, &buttons_, &lasers_);
  }

  // Declared first, so the core is up before the members below are built and is destroyed after
  // them.
  kzm_test::booted_core core_;
  cNoteData nd_;
  RecordingFrame frame_;
  cGameGeoTex buttons_;
  cGameAirTex lasers_;
};

TEST_F(dataCursor, OneObjectPerListPerFrame) {
  SimpleMap();
  // Nearness goes by position, not tick: at scroll position 0 the reach is 2850, so notes due at
  // tick 10 are already handed over at tick 1.
  nd_.bt[1] = {Note(10, 100), Note(20, 200), Note(900, 5000)};
  nd_.fx[0] = {Note(10, 2850)};
  nd_.fx[1] = {Note(10, 2851)};
  LaserSegment segment;
  segment.position = 300;
  nd_.lasers[1] = {segment};
  nd_.measureLines = {Note(0, 0, -99), Note(120, 1000, -99), Note(240, 4000, -99)};
  auto cursor = Cursor();
  cursor->Advance(1);
  EXPECT_EQ((size_t)buttons_.CountActiveButtonNotes(1), 1u);
  EXPECT_EQ(FxNotes(0), 1u);  // FX-L, exactly at reach
  EXPECT_EQ(FxNotes(2), 0u);  // FX-R, just beyond
  EXPECT_EQ(lasers_.CountActiveLasers(), 1);
  EXPECT_EQ(buttons_.measureLineNext, 2);  // lines go as many as are near
  cursor->Advance(2);
  ASSERT_EQ((size_t)buttons_.CountActiveButtonNotes(1), 2u);
  EXPECT_EQ(buttons_.slots[1][1].time, nd_.bt[1][1].tick);
  cursor->Advance(3);
  EXPECT_EQ((size_t)buttons_.CountActiveButtonNotes(1), 2u);
  // 5000 - 2150 = 2850 brings the third note exactly to the reach, FX-R to 701 and the last line
  // to 1850.
  buttons_.scrollPosition = 2150;
  cursor->Advance(4);
  EXPECT_EQ((size_t)buttons_.CountActiveButtonNotes(1), 3u);
  EXPECT_EQ(FxNotes(2), 1u);
  EXPECT_EQ(buttons_.measureLineNext, 3);
}

TEST_F(dataCursor, SeventeenthNegativeEventDropped) {
  SimpleMap();
  // Parameters 0 to 16 tell the events apart: the queue keeps the earlier ones and loses number
  // 16.
  for (int i = 0; i < 17; ++i) nd_.events.push_back(Note(5, 0, -13, (uint16_t)i));
  nd_.events.push_back(Note(5, 700, -99));  // a measure line still in the list
  nd_.events.push_back(Note(6, 0, -14, 77));
  auto cursor = Cursor();
  const DueEvent *due = nullptr;
  cursor->Advance(4);
  EXPECT_EQ(cursor->TakeEvents(&due), 0);
  cursor->Advance(5);
  ASSERT_EQ(cursor->TakeEvents(&due), kDueEventSlots);
  for (int i = 0; i < kDueEventSlots; ++i) EXPECT_EQ(due[i].parameter, i);
  EXPECT_EQ(buttons_.measureLineNext, 1);
  EXPECT_DOUBLE_EQ(buttons_.measureLines[0], 700);
  // The next tick brings only its own event: neither those already taken nor the dropped one turns
  // up again.
  cursor->Advance(6);
  ASSERT_EQ(cursor->TakeEvents(&due), 1);
  EXPECT_EQ(due[0].kind, -14);
  EXPECT_EQ(due[0].parameter, 77);
}

// Measure 3 has a note tempo but no scroll, measure 5 a scroll factor but no note tempo, and both
// keep the scroll tempo of 120. Frames per beat follow the scroll tempo, not the note tempo: 3600
// / 120 = 30, 3600 / 90 = 40.
TEST_F(dataCursor, NoScrollOrTempoKeepsThePrevious) {
  nd_.AddTempoChange(1, 1, 0, 120, 4, false);
  nd_.AddBeatChange(1, 1, 0, 4, 4);
  nd_.AddTempoChange(3, 1, 0, 150, 0, false);   // no scroll
  nd_.AddTempoChange(5, 1, 0, 180, 4, true);    // no note tempo
  nd_.AddTempoChange(7, 1, 0, 90, 4, false);
  Finish();
  auto cursor = Cursor();
  struct Row {
    int32_t measure;
    double tempo, scroll, framesPerBeat;
  } rows[] = {
      {1, 120, 120, 30},
      {3, 150, 120, 30},
      {5, 0, 120, 30},
      {7, 90, 90, 40},
  };
  for (const Row &r : rows) {
    cursor->Advance((int32_t)nd_.TickOf(r.measure, 1, 10));
    EXPECT_DOUBLE_EQ(cursor->GetCurrentTempo(), r.tempo) << r.measure;
    EXPECT_DOUBLE_EQ(cursor->GetScrollTempo(), r.scroll) << r.measure;
    EXPECT_DOUBLE_EQ(cursor->GetFramesPerBeat(), r.framesPerBeat) << r.measure;
  }
}

TEST_F(dataCursor, ControllerCurves) {
  SimpleMap();
  // Linear curves send their start value at the start tick and the end value at start + duration:
  // the second gives 0 at 10, 8 x 1 / 4 = 2 at 11 and 8 at 14.
  nd_.params = {
      Controller(1, 2, 10, 1, 5, 9),     // linear over one frame
      Controller(2, 2, 10, 4, 0, 8),     // linear over four
      Controller(3, 1, 12, 0, 0, 6),     // a step
      Controller(4, 3, 10, 2, 0, 10),    // approach from the current value
      Controller(5, 0x21, 10, 5, 1, 2),  // waits for the left laser's word
      Controller(6, 5, 10, 2, 1, 1),     // no laser cursor: nothing sent
  };
  GetGameSceneWork()->SetChartParameter(4, 4.0f);
  // Markers that differ from the controllers' own values: finding -1 and -2 unchanged at the end
  // shows that nothing was sent.
  GetGameSceneWork()->SetChartParameter(5, -1.0f);
  GetGameSceneWork()->SetChartParameter(6, -2.0f);
  auto cursor = Cursor();
  struct Row {
    int32_t tick;
    float p1, p2, p3, p4;
  } rows[] = {
      {9, 0, 0, 0, 4},
      {10, 5, 0, 0, 7},  // 10 + (4 - 10) x 1 / 2
      {11, 9, 2, 0, 10},
      {12, 9, 4, 6, 10},
      {14, 9, 8, 6, 10},
  };
  for (const Row &r : rows) {
    cursor->Advance(r.tick);
    EXPECT_FLOAT_EQ(GetGameSceneWork()->GetChartParameter(1), r.p1) << r.tick;
    EXPECT_FLOAT_EQ(GetGameSceneWork()->GetChartParameter(2), r.p2) << r.tick;
    EXPECT_FLOAT_EQ(GetGameSceneWork()->GetChartParameter(3), r.p3) << r.tick;
    EXPECT_FLOAT_EQ(GetGameSceneWork()->GetChartParameter(4), r.p4) << r.tick;
  }
  // Done controllers send nothing more.
  GetGameSceneWork()->SetChartParameter(1, 0.5f);
  cursor->Advance(15);
  EXPECT_FLOAT_EQ(GetGameSceneWork()->GetChartParameter(1), 0.5f);
  EXPECT_FLOAT_EQ(GetGameSceneWork()->GetChartParameter(5), -1.0f);
  EXPECT_FLOAT_EQ(GetGameSceneWork()->GetChartParameter(6), -2.0f);
  // With a cursor on the left laser: k x (A..B) + (C..D) along the way.
  lasers_.cursors[0].expectedX = 64;
  nd_.params = {Controller(6, 5, 20, 2, 2, 4, 1, 3)};
  // The list was swapped under a live cursor, so it has to start over. Tick 21 is halfway: 2..4
  // gives 3 and 1..3 gives 2, hence 64 x 3 + 2 = 194.
  cursor->Rewind();
  cursor->Advance(21);
  EXPECT_FLOAT_EQ(GetGameSceneWork()->GetChartParameter(6), 64.0f * 3 + 2);
  // The parameters live in the shared work, and the first row above counts on 1 to 3 being 0.
  for (int32_t k = 1; k <= 6; ++k) GetGameSceneWork()->SetChartParameter(k, 0.0f);
}

TEST_F(dataCursor, ChartEventsReachThePlayFrame) {
  SimpleMap();
  // The first three values arrive as integers for kind, value and extra, so 1.9 becomes kind 1.
  // The first controller waits for tick 50 and must not hold back the two behind it, which go out
  // early.
  nd_.params = {
      Controller(14, 0, 50, 0, 1.9f, -2, 3),  // at its tick
      Controller(13, 0, 50, 0, 4, 5, 6),      // ahead by the lead ticks
      Controller(44, 0, 60, 0, 1, 2, 3, 4),
  };
  nd_.params[2].scrollPosition = 123.5;
  auto cursor = Cursor();
  // 69120 / 120 + 20 = 596 ticks ahead.
  cursor->Advance(0);
  ASSERT_EQ(frame_.chartCalls.size(), 2u);
  EXPECT_EQ(frame_.chartCalls[0].what, ChartCall::kEvent);
  EXPECT_EQ(frame_.chartCalls[0].args[0], 4);
  EXPECT_EQ(frame_.chartCalls[1].what, ChartCall::kEvent44);
  EXPECT_EQ(frame_.chartCalls[1].tick, 60);
  EXPECT_DOUBLE_EQ(frame_.chartCalls[1].value, 123.5);
  // The words carry the floats' bits, not converted numbers, so 4.0f is compared through its
  // integer view.
  EXPECT_EQ(frame_.chartCalls[1].args[3], nd_.params[2].values[3].i);
  cursor->Advance(49);
  EXPECT_EQ(frame_.chartCalls.size(), 2u);
  cursor->Advance(50);
  ASSERT_EQ(frame_.chartCalls.size(), 3u);
  EXPECT_EQ(frame_.chartCalls[2].args[0], 1);
  EXPECT_EQ(frame_.chartCalls[2].args[1], -2);
  EXPECT_EQ(frame_.chartCalls[2].args[2], 3);
  cursor->Advance(51);
  EXPECT_EQ(frame_.chartCalls.size(), 3u);
}

TEST_F(dataCursor, TickGoingBackFindsTheEarlierSegment) {
  SetChartScoreAdjustment(30.0);  // the first segment starts at tick 30
  nd_.AddTempoChange(1, 1, 0, 120, 4, false);
  nd_.AddBeatChange(1, 1, 0, 4, 4);
  nd_.AddTempoChange(3, 1, 0, 240, 4, false);
  nd_.AddTempoChange(5, 1, 0, 60, 4, false);
  Finish();
  auto cursor = Cursor();
  cursor->Advance((int32_t)nd_.TickOf(6, 1, 0));
  EXPECT_EQ(cursor->GetCurrentSegment(), &nd_.segments[2]);
  cursor->Advance((int32_t)nd_.TickOf(2, 1, 0));
  EXPECT_EQ(cursor->GetCurrentSegment(), &nd_.segments[0]);
  cursor->Advance(10);
  EXPECT_EQ(cursor->GetCurrentSegment(), &nd_.segments[0]);
  // Ticks beyond either end give the first or last index, so the result can be used on segments
  // directly.
  EXPECT_EQ(cursor->FindSegment(-5, 2), 0);
  EXPECT_EQ(cursor->FindSegment(1 << 30, 0), nd_.segmentCount - 1);
}

TEST_F(dataCursor, RewindStopsTheClockAndCountsFrames) {
  SimpleMap();
  SetTargetTick(40);
  auto cursor = Cursor();
  EXPECT_EQ(GetTargetTick(), -1);
  ResetTargetTick();
  EXPECT_EQ(GetTargetTick(), 0);
  // The steps to 3, 5 and 9 skip ticks, and each counts once however far it jumps. 3 and 5 form a
  // run of two that starts at 3, 9 is a run of its own, and the second 6 is the stall.
  for (int32_t t : {0, 1, 3, 5, 6, 6, 9}) cursor->Advance(t);
  EXPECT_EQ(cursor->jumpFrames, 3);
  EXPECT_EQ(cursor->runCount, 2);
  EXPECT_EQ(cursor->longestRun, 2);
  EXPECT_EQ(cursor->longestRunTick, 3);
  EXPECT_EQ(cursor->stallFrames, 1);
  // The beat counter at 120: 30 frames a beat, 4 beats a measure.
  cursor->Advance(65);
  // Tick 65 is in measure 1 with two whole beats passed (65 / 30), so 4 + 2 + 1 = 7. The
  // statistics are checked earlier because the step to 65 is itself a jump.
  EXPECT_EQ(cursor->GetBeatCount(), 4 * 1 + 2 + 1);
}

}  // namespace
