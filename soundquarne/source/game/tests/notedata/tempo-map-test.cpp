// The tempo map: chart positions and lengths in play ticks, the segment
// searches, the long-tick rate rules, the main tempo, and the mended limits
// (note tempo 0, a full table, too many distinct tempi).
#include "notedata/note-fixture.h"

namespace play_test {
namespace {

using data_TempoMap = NoteDataTest;

// At tempo 120 a 4/4 measure lasts 120 ticks, so a beat is 30 ticks and holds 48 offset units.
// Offset 24 in beat 2 is 30 + 15 = 45, and offset 47 in beat 1 is 29.375, which comes out as 29.
TEST_F(data_TempoMap, PositionsBecomePlayTicks) {
  SimpleMap(10, 120);
  EXPECT_EQ(nd_->TickOf(1, 1, 0), 0u);
  EXPECT_EQ(nd_->TickOf(2, 1, 0), 120u);
  EXPECT_EQ(nd_->TickOf(1, 2, 24), 45u);
  EXPECT_EQ(nd_->TickOf(1, 1, 47), 29u);
  EXPECT_EQ(nd_->segments[1].startTick, 2280);
  // The new line lands between the start and the end segment, so index 1 now means measure 3 and
  // no longer the end. Measures from there on last 60 ticks, which puts measure 4 at 240 + 60.
  nd_->AddTempoChange(3, 1, 0, 240, 4, false);
  nd_->RebuildSegmentTimes();
  EXPECT_EQ(nd_->segments[1].startTick, 240);
  EXPECT_EQ(nd_->TickOf(4, 1, 0), 300u);
}

TEST_F(data_TempoMap, BeforeTheFirstSegment) {
  nd_->version = 10;
  nd_->AddTempoChange(2, 1, 0, 120, 4, false);
  nd_->AddBeatChange(2, 1, 0, 4, 4);
  nd_->AddEndSegment(9, 1);
  nd_->RebuildSegmentTimes();
  EXPECT_EQ(nd_->TickOf(1, 1, 0), 0u);  // -120 before the start
  // The two searches differ below the map: a measure before the first segment gives the last
  // segment, while a tick before it gives the first.
  EXPECT_EQ(&nd_->FindSegmentByMeasure(0), &nd_->segments[nd_->segmentCount - 1]);
  EXPECT_EQ(&nd_->FindSegmentByTick(-5), &nd_->segments[0]);
  EXPECT_EQ(&nd_->FindSegmentByMeasure(5), &nd_->segments[0]);
}

TEST_F(data_TempoMap, LengthsWalkTheMetre) {
  SimpleMap(10, 120);
  nd_->AddBeatChange(2, 1, 0, 3, 4);
  nd_->RebuildSegmentTimes();
  // Starts at a value that no length here returns, so the check for 0 proves that the call wrote
  // it.
  double c = 9;
  EXPECT_EQ(nd_->LengthToTicks(48, 1, 1, 0, &c), 30);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(nd_->LengthToTicks(192, 1, 1, 0, nullptr), 120);
  // Four beats end measure 1; the fifth is beat 2 of the 3/4 measure.
  EXPECT_EQ(nd_->LengthToTicks(240, 1, 1, 0, nullptr), 150);
  // 816 units are 192 for measure 1, four 3/4 measures of 144 and one beat of 48, which ends on
  // beat 2 of measure 6.
  EXPECT_EQ(nd_->LengthToTicks(192 * 4 + 48, 1, 1, 0, nullptr), (int)nd_->TickOf(6, 2, 0));
}

// At tempo 110 a beat is 32.73 ticks, so 16 units are 10.91. Versions 5 and 10 give 11 with
// nothing left to correct; versions 4 and 9 give 10 and report the missing tick as a correction of
// 1.
TEST_F(data_TempoMap, RoundedLengthsCarryACorrection) {
  struct Case {
    int version;
    int ticks;
    double correction;
  } cases[] = {{9, 10, 1}, {4, 10, 1}, {10, 11, 0}, {5, 11, 0}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.version);
    nd_ = std::make_unique<cNoteData>();
    SimpleMap(k.version, 110);
    double c = 9;
    EXPECT_EQ(nd_->LengthToTicks(16, 1, 1, 16, &c), k.ticks);
    EXPECT_EQ(c, k.correction);
  }
}

TEST_F(data_TempoMap, MeasuresOfTicks) {
  SimpleMap(10, 120);
  EXPECT_EQ(nd_->MeasureOfTick(119), 1);
  EXPECT_EQ(nd_->MeasureOfTick(130), 2);
  EXPECT_EQ(nd_->MeasureToTick(nd_->segments[0], 3), 240);
  // Segment 1 is the end at measure 20, so measure 3 lies before it and the answer is 0 instead of
  // a negative tick.
  EXPECT_EQ(nd_->MeasureToTick(nd_->segments[1], 3), 0);
  EXPECT_EQ(nd_->MeasureCount(), 20);
  EXPECT_EQ(nd_->MeasureStartTick(3), 240u);
  bool fresh = false;
  // The position is in thousandths of a measure, counted from measure 1: tick 60 is half of 120,
  // hence 1500.
  EXPECT_EQ(nd_->TickToMeasurePos(nd_->segments[0], 60, &fresh), 1500);
  EXPECT_FALSE(fresh);
  EXPECT_EQ(nd_->TickToMeasurePos(nd_->segments[1], 60, &fresh), 0);
}

TEST_F(data_TempoMap, LongTickRate) {
  struct Case {
    int version;
    int music;
    double highTempo;  // a second tempo line, 0 for none
    double tempo;
    double perTick;
  } cases[] = {
      {7, -1, 0, 120, 7.5},   {7, -1, 300, 120, 15},  // 255 or more halves the old rate
      {8, -1, 300, 120, 7.5}, {8, -1, 300, 300, 6},   // from version 8 by the tempo itself
      {10, 1269, 0, 120, 3.75}, {7, 1269, 0, 120, 3.75},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.version << " " << k.music << " " << k.highTempo);
    nd_ = std::make_unique<cNoteData>();
    nd_->musicId = k.music;
    SimpleMap(k.version, 120);
    // Added after SimpleMap has rebuilt the times, so the rate has to take this line into account
    // without another rebuild.
    if (k.highTempo > 0) nd_->AddTempoChange(5, 1, 0, k.highTempo, 4, false);
    EXPECT_EQ(nd_->PlayTicksPerJudgedTick(k.tempo), k.perTick);
  }
}

TEST_F(data_TempoMap, ScoreAdjustmentShiftsTheChart) {
  // The adjustment is kept outside the note data, so a new cNoteData does not clear it; the
  // fixture's TearDown sets it back to 0.
  SetChartScoreAdjustment(2.5);
  SimpleMap(10, 120);
  nd_->AddTempoChange(3, 1, 0, 240, 4, false);
  // The first start goes back to 0 before the second rebuild, which then shifts it by 2.5 once:
  // tick 2 and 500000 millionths. Measure 3 follows at 240 + 2.5.
  nd_->segments[0].startTick = 0;
  nd_->RebuildSegmentTimes();
  EXPECT_EQ(nd_->segments[0].startTick, 2);
  EXPECT_EQ(nd_->segments[0].startFraction, 500000);
  EXPECT_EQ(nd_->segments[1].startTick, 242);
  EXPECT_EQ(nd_->segments[1].startFraction, 500000);
  EXPECT_EQ(nd_->TickOf(2, 1, 0), 122u);
}

TEST_F(data_TempoMap, OldChartsDropTheFraction) {
  SetChartScoreAdjustment(2.5);
  SimpleMap(7, 120);
  EXPECT_EQ(nd_->segments[0].startFraction, 500000);
  EXPECT_EQ(nd_->segments[1].startFraction, 0);
  nd_ = std::make_unique<cNoteData>();
  // With this music id even a version 7 chart keeps the fraction past the first segment. It is set
  // before SimpleMap because the rebuild in there works out the starts.
  nd_->musicId = 122;
  SimpleMap(7, 120);
  EXPECT_EQ(nd_->segments[1].startFraction, 500000);
}

// Tempo 120 holds for measures 1 to 2 and 13 to 22, 240 + 1200 ticks, against 960 ticks for the
// ten measures at 150.
TEST_F(data_TempoMap, MainTempoLastsLongest) {
  nd_->version = 10;
  nd_->AddTempoChange(1, 1, 0, 120, 4, false);
  nd_->AddBeatChange(1, 1, 0, 4, 4);
  nd_->AddTempoChange(3, 1, 0, 150, 4, false);
  nd_->AddTempoChange(13, 1, 0, 120, 4, false);
  nd_->AddEndSegment(23, 1);
  nd_->RebuildSegmentTimes();
  EXPECT_EQ(nd_->mainTempo, 120);
  EXPECT_EQ(nd_->maxTempo, 150);
  EXPECT_EQ(nd_->minTempo, 120);
}

// A "-" line keeps its tempo for timing and has note tempo 0; what counts
// ticks in it takes the tempo before.
TEST_F(data_TempoMap, NoteTempoZeroCountsWithThePreviousTempo) {
  SimpleMap(10, 120, 10);
  nd_->AddTempoChange(3, 1, 0, 240, 4, true);
  nd_->RebuildSegmentTimes();
  ASSERT_EQ(nd_->segments[1].noteTempo, 0);
  EXPECT_EQ(nd_->segments[1].timingTempo, 240);
  EXPECT_EQ(nd_->segments[1].startTick, 240);
  EXPECT_EQ(nd_->TickOf(4, 1, 0), 300u);
  EXPECT_EQ(nd_->NoteTempoAt(300), 0);
  nd_->BeginTrack(kTrackBtA);
  nd_->NoteDecodeCheckShort(&nd_->bt[0], "300 60 1 0", true, 0);
  ASSERT_EQ(nd_->bt[0].size(), 1u);
  EXPECT_EQ(nd_->bt[0][0].count, 6);  // 60 / 7.5 = 8, less 2
  nd_->AddLaserPoint(0, 300, 0, 1, 0, 0, 0, 0);
  nd_->AddLaserPoint(0, 330, 60, 0, 0, 0, 0, 0);
  ASSERT_GE(nd_->lasers[0].size(), 2u);
  EXPECT_EQ(nd_->lasers[0][0].kind, kLaserLeadIn);
  EXPECT_EQ(nd_->lasers[0][0].tick, 240);  // two beats at 120 before 300
  EXPECT_EQ(nd_->lasers[0][0].length, 60);
  EXPECT_EQ(nd_->lasers[0][1].tickCount, 4);  // 30 / 7.5
}

TEST_F(data_TempoMap, A129thSegmentIsDroppedWithOneLine) {
  nd_->version = 10;
  nd_->AddBeatChange(1, 1, 0, 4, 4);
  // The line at measure 1 shares the segment of the beat change, so each measure up to 128 fills
  // one slot. Measures 129 and 130, the beat change at 140 and the end segment are then all
  // refused, yet only one line is logged.
  for (int m = 1; m <= 130; ++m) nd_->AddTempoChange(m, 1, 0, 100 + m, 4, false);
  nd_->AddBeatChange(140, 1, 0, 3, 4);
  nd_->AddEndSegment(150, 1);
  EXPECT_EQ(nd_->segmentCount, kTempoSegmentMax);
  EXPECT_EQ(nd_->segments[kTempoSegmentMax - 1].measure, 128);
  EXPECT_EQ(nd_->segments[kTempoSegmentMax].measure, 0);  // the sentinel slot untouched
  nd_->RebuildSegmentTimes();
  EXPECT_GT(nd_->segments[kTempoSegmentMax - 1].startTick, 0);
  // Waits for the line to reach the log first; a count taken earlier could miss it.
  ASSERT_TRUE(core_->wait_logged("tempo map full"));
  EXPECT_EQ(LoggedCount("tempo map full"), 1);
}

TEST_F(data_TempoMap, A65thDistinctTempoIsNotTallied) {
  nd_->version = 10;
  nd_->AddBeatChange(1, 1, 0, 4, 4);
  for (int m = 1; m <= 65; ++m) nd_->AddTempoChange(m, 1, 0, 100 + m, 4, false);
  nd_->AddTempoChange(66, 1, 0, 50, 4, false);  // the longest, but past the tally
  nd_->AddEndSegment(200, 1);
  nd_->RebuildSegmentTimes();
  // Among the tempi that last a single measure the slowest lasts longest, so 101 wins. Tempo 50
  // runs for 134 measures and would win if it were tallied.
  EXPECT_EQ(nd_->mainTempo, 101);
  ASSERT_TRUE(core_->wait_logged("distinct tempi"));
  EXPECT_EQ(LoggedCount("distinct tempi"), 1);
}

}  // namespace
}  // namespace play_test
