// Charts of the current format into note data: every list, the measure
// lines with hidden ranges and untimed segments, slam effects by the
// slam's direction, mirror and random, parameter controllers, and the
// files that do not load.
#include <set>

#include "app-numbers.h"
#include "chartload/load-fixture.h"

namespace play_test {
namespace {

using data_ChartLoad = ChartLoadTest;

// Loads small chart texts through the fixture and compares the resulting note data with values
// worked out by hand. The two chart constants are shared: one puts something in nearly each list,
// the other is lopsided so that an exchange of sides shows. Chart positions are measure, beat and
// tick with 48 ticks to the beat, while the note data counts play ticks, 30 to the beat at tempo
// 120. The helpers reduce the event list to what a test compares.
int CountKind(const cNoteData &nd, int kind) {
  int n = 0;
  for (const NoteRecord &e : nd.events) n += e.kind == kind;
  return n;
}

std::vector<int> MeasureLines(const cNoteData &nd) {
  std::vector<int> measures;
  for (const NoteRecord &e : nd.events)
    if (e.kind == kNoteKindMeasureLine) measures.push_back(e.count);
  return measures;
}

// Tracks 1 and 8 are the left and right laser, 2 and 7 the left and right FX, 3 to 6 the BT lanes.
// At tempo 120 a measure is 120 play ticks, so 002,02,00 is 120 + 30 = 150 and a length of 96
// becomes 60.
const char *const kEveryList =
    "#TILT MODE INFO\n005,01,00\t2\n#END\n"
    "#TRACK1\n004,01,00\t0\t1\t0\t0\t0\t0\n004,03,00\t127\t2\t0\t0\t0\t0\n#END\n"
    "#TRACK2\n002,01,00\t0\t0\n#END\n"
    "#TRACK3\n002,01,00\t0\t0\n#END\n"
    "#TRACK4\n002,02,00\t96\t0\n#END\n"
    "#TRACK5\n003,01,00\t0\t0\n#END\n"
    "#TRACK6\n#END\n"
    "#TRACK7\n003,01,00\t0\t3\n#END\n"
    "#TRACK8\n#END\n";

TEST_F(data_ChartLoad, EveryListOfACurrentChart) {
  auto nd = LoadText(CurrentChart(kEveryList));
  EXPECT_TRUE(nd->IsLoaded());
  EXPECT_EQ(nd->version, 11);
  // Nine measures of 120 play ticks; the end is the start of measure 10, which gets no line below.
  EXPECT_EQ(nd->endTick, 1080u);
  EXPECT_EQ(nd->referenceTempo, 120);
  ASSERT_EQ(nd->bt[0].size(), 1u);
  EXPECT_EQ(nd->bt[0][0].tick, 120);
  // The chip shares its tick with the one of track 2, the FX on its side.
  EXPECT_EQ(nd->bt[0][0].flags, kNoteFlagWithFx);
  ASSERT_EQ(nd->bt[1].size(), 1u);
  EXPECT_EQ(nd->bt[1][0].tick, 150);
  EXPECT_EQ(nd->bt[1][0].length, 60);
  EXPECT_EQ(nd->bt[1][0].count, 6);
  ASSERT_EQ(nd->bt[2].size(), 1u);
  EXPECT_EQ(nd->bt[2][0].flags, kNoteFlagWithFx);  // FX-R is on the side of BT C
  EXPECT_TRUE(nd->bt[3].empty());
  ASSERT_EQ(nd->fx[1].size(), 1u);
  // The 3 in the track's last column comes out as 2003.
  EXPECT_EQ(nd->fx[1][0].kind, 2003);
  ASSERT_EQ(nd->lasers[0].size(), 2u);
  EXPECT_EQ(nd->lasers[0][0].kind, kLaserLeadIn);
  EXPECT_EQ(nd->lasers[0][1].tick, 360);
  EXPECT_EQ(nd->lasers[0][1].tickCount, 8);
  EXPECT_EQ(nd->chipCount, 4);
  EXPECT_EQ(nd->longTickCount, 6);
  EXPECT_EQ(nd->laserTickCount, 8);
  // 4 chips, 6 ticks of the hold and 8 of the laser.
  EXPECT_EQ(nd->objectCount, 18);
  // The laser's end: measure 4 starts at 360 and its third beat is 60 later.
  EXPECT_EQ(nd->lastObjectTick, 420);
  EXPECT_EQ(CountKind(*nd, kNoteKindMusicStart), 1);
  EXPECT_EQ(CountKind(*nd, kNoteKindTilt), 1);
  EXPECT_EQ(MeasureLines(*nd), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Equal ticks are allowed, as several events can share a position.
  for (size_t i = 1; i < nd->events.size(); ++i) EXPECT_LE(nd->events[i - 1].tick, nd->events[i].tick);
  // The sentinel after the last counted segment.
  EXPECT_EQ(nd->segments[nd->segmentCount].startTick, INT32_MAX);
  EXPECT_EQ(nd->segments[nd->segmentCount].measure, INT32_MAX);
}

TEST_F(data_ChartLoad, HiddenMeasuresGetNoLine) {
  const char *controls =
      "#SPCONTROLER\n"
      "003,01,00\tBAROFF\t0\t0\t1\t0\t0\t0\n"
      "005,01,00\tBAROFF\t0\t0\t0\t0\t0\t0\n"
      "008,01,00\tBAROFF\t0\t0\t1\t0\t0\t0\n"
      "#END\n";
  auto nd = LoadText(CurrentChart(controls, 12));
  // The first range runs from 3 up to but not including 5, so 3 and 4 are missing and 5 is back.
  EXPECT_EQ(MeasureLines(*nd), (std::vector<int>{1, 2, 5, 6, 7}));  // the open range hides the rest
}

TEST_F(data_ChartLoad, AnUntimedSegmentGetsOneLine) {
  auto nd = LoadText(CurrentChart("", 8, "001,01,00\t120.0\t4\n003,01,00\t240.0\t4-\n005,01,00\t120.0\t4\n"));
  ASSERT_EQ(nd->segments[1].noteTempo, 0);
  // The segment covers measures 3 and 4: the line at its start stays and measure 4 gets none.
  EXPECT_EQ(MeasureLines(*nd), (std::vector<int>{1, 2, 3, 5, 6, 7}));
}

// A slam's effect event takes the kind of the slam's direction: the odd
// kind of its pair to the left, the even kind to the right.
TEST_F(data_ChartLoad, SlamEffectsFollowTheSlam) {
  // In the first and third case both points share a position, which makes a slam: 60 to 0 goes
  // left, 100 to 127 right. In the other two the points are a measure apart, so there is no slam
  // to follow; an effect of the pair is still made, with a warning.
  struct Case {
    const char *track;
    const char *points;
    int kind;
    bool warns;
  } cases[] = {
      {"#TRACK8", "002,01,00\t60\t1\t1\t0\t0\t0\n002,01,00\t0\t2\t0\t0\t0\t0\n", -1, false},
      {"#TRACK8", "002,01,00\t60\t1\t1\t0\t0\t0\n003,01,00\t60\t2\t0\t0\t0\t0\n", -2, true},
      {"#TRACK1", "002,01,00\t100\t1\t2\t0\t0\t0\n002,01,00\t127\t2\t0\t0\t0\t0\n", -6, false},
      {"#TRACK1", "002,01,00\t100\t1\t2\t0\t0\t0\n003,01,00\t100\t2\t0\t0\t0\t0\n", -5, true},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.points);
    // The log would otherwise still hold the warnings of the case before.
    core_->reset_logged();
    auto nd = LoadText(CurrentChart(std::string(k.track) + "\n" + k.points + "#END\n"));
    std::vector<int> kinds;
    for (const NoteRecord &e : nd->events)
      if (e.kind >= kSlamEffectFirst && e.kind <= kSlamEffectLast) kinds.push_back(e.kind);
    // Comparing the whole list also catches a missing or doubled effect.
    EXPECT_EQ(kinds, std::vector<int>{k.kind});
    EXPECT_EQ(LoggedCount("対応する垂直エフェクトを見つけられない"), k.warns ? 1 : 0);
  }
}

// The BT lanes hold 1, 2, 0 and 1 notes, and only the left FX and the left laser are used, so most
// exchanges show in the sizes alone.
const char *const kSidedChart =
    "#TRACK1\n002,01,00\t10\t1\t0\t0\t0\t0\n002,03,00\t40\t2\t0\t0\t0\t0\n#END\n"
    "#TRACK2\n002,01,00\t0\t0\n#END\n"
    "#TRACK3\n002,01,00\t0\t0\n#END\n"
    "#TRACK4\n002,02,00\t0\t0\n002,03,00\t0\t0\n#END\n"
    "#TRACK5\n#END\n"
    "#TRACK6\n003,01,00\t96\t0\n#END\n"
    "#TRACK7\n#END\n"
    "#SPCONTROLER\n002,01,00\tAIRL_PosX\ti34\t96\t0.5\t1.5\t0\t0\n"
    "002,01,00\tCAM_PosY\t2\t96\t0.5\t1.5\t0\t0\n#END\n";

TEST_F(data_ChartLoad, MirrorExchangesTheSides) {
  auto plain = LoadText(CurrentChart(kSidedChart));
  auto mirrored = LoadText(CurrentChart(kSidedChart), true);
  for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(mirrored->bt[lane].size(), plain->bt[3 - lane].size());
  // The outer lanes hold one note each, so their sizes cannot tell them apart; the ticks, 120 and
  // 240, can.
  EXPECT_EQ(mirrored->bt[3][0].tick, plain->bt[0][0].tick);
  EXPECT_EQ(mirrored->fx[1].size(), 1u);
  EXPECT_TRUE(mirrored->fx[0].empty());
  ASSERT_TRUE(plain->lasers[1].empty());
  ASSERT_EQ(mirrored->lasers[1].size(), plain->lasers[0].size());
  // The last segment is the drawn one, as a lead-in can come before it.
  const LaserSegment &a = plain->lasers[0].back(), &b = mirrored->lasers[1].back();
  // Places run from 0 to 127, so 10 becomes 117 and 40 becomes 87.
  EXPECT_EQ(b.startPlace, 127 - a.startPlace);
  EXPECT_EQ(b.endPlace, 127 - a.endPlace);
  EXPECT_EQ(b.direction, -a.direction);
  EXPECT_TRUE(mirrored->mirror);
  EXPECT_TRUE(mirrored->fxSwapped);  // no shuffle: the mirror alone exchanged them
  // "AIRL_PosX" on curve 2 with the left-laser condition: the right one, values negated.
  ASSERT_EQ(mirrored->params.size(), 2u);
  // The low digit, the curve, stays 2; the high digit changes from the plain chart's 2 to 3.
  EXPECT_EQ(mirrored->params[0].mode, 0x30 | 2);
  EXPECT_EQ(mirrored->params[0].values[0].f, -0.5f);
  EXPECT_EQ(mirrored->params[0].values[1].f, -1.5f);
  EXPECT_EQ(mirrored->params[1].values[0].f, 0.5f);  // "CAM_PosY" has no side
}

TEST_F(data_ChartLoad, ParamControllersInPlayTicks) {
  auto nd = LoadText(CurrentChart(kSidedChart));
  ASSERT_EQ(nd->params.size(), 2u);
  const ParamControllerRecord &r = nd->params[0];
  EXPECT_EQ(r.kind, 8);
  EXPECT_EQ(r.startTick, 120);
  EXPECT_EQ(r.duration, 60);
  // The chart's i34 is decimal: 34 is 0x22.
  EXPECT_EQ(r.mode, 0x22);
  EXPECT_EQ(r.values[1].f, 1.5f);
}

TEST_F(data_ChartLoad, RandomShufflesTheButtonLanes) {
  auto nd = LoadText(CurrentChart(kSidedChart));
  size_t sizes[4];
  // Taken before the shuffle, which rearranges the lanes in place.
  for (int lane = 0; lane < 4; ++lane) sizes[lane] = nd->bt[lane].size();
  nd->ApplyLaneShuffle(0, 0);  // row 0 keeps the BT lanes and always exchanges FX
  EXPECT_STREQ(nd->laneOrder, "abcdf");
  EXPECT_TRUE(nd->fx[0].empty());
  EXPECT_EQ(nd->fx[1].size(), 1u);
  std::set<std::string> orders;
  for (int row = 0; row < 24; ++row) {
    // A fresh load for each row, or the shuffles would add up.
    auto shuffled = LoadText(CurrentChart(kSidedChart));
    shuffled->ApplyLaneShuffle(row, 1);
    orders.insert(shuffled->laneOrder);
    for (int lane = 0; lane < 4; ++lane)
      EXPECT_EQ(shuffled->bt[lane].size(), sizes[shuffled->laneOrder[lane] - 'a']) << "row " << row;
  }
  // Four lanes have 24 orders, so no two rows may give the same one.
  EXPECT_EQ(orders.size(), 24u);
  nd->ApplyLaneShuffle(5, 2);
  EXPECT_EQ(std::string(nd->laneOrder).back(), 'f');
  nd = LoadText(CurrentChart(kSidedChart));
  nd->ApplyLaneShuffle(5, 1);
  EXPECT_EQ(std::string(nd->laneOrder).size(), 4u);
}

// Mirror and a shuffle that exchanges FX put FX back where they were: the
// swap flag says the lanes sit exchanged from the mirror's view.
TEST_F(data_ChartLoad, MirrorAndRandomSwapFlag) {
  bool seen[2] = {false, false};
  // Tries fixed seeds until the shuffle has been seen both with and without the FX exchange.
  for (uint32_t seed = 1; seed < 200 && !(seen[0] && seen[1]); ++seed) {
    SeedRandom(seed);
    auto nd = LoadText(CurrentChart(kSidedChart), true, true);
    bool shuffled = std::string(nd->laneOrder).back() == 'f';
    seen[shuffled] = true;
    EXPECT_EQ(nd->fxSwapped, !shuffled);
    // The chart's one FX chip is on the left: the mirror alone moves it right, and a shuffle that
    // exchanges FX brings it back.
    EXPECT_EQ(nd->fx[0].size(), shuffled ? 1u : 0u);
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(data_ChartLoad, FilesThatDoNotLoad) {
  // A chart that loads in the first test, so it is the place and not the content that makes the
  // last two paths fail.
  folder_->write("other/chart.qel", CurrentChart(kEveryList));
  struct Case {
    const char *path;
  } cases[] = {{"/data/music/missing.qel"}, {"/data/other/chart.qel"}, {"/data/music/../other/chart.qel"}};
  for (const Case &k : cases) {
    SCOPED_TRACE(k.path);
    cNoteData nd;
    EXPECT_FALSE(nd.Load(k.path, false, false));
    EXPECT_FALSE(nd.IsLoaded());
    EXPECT_TRUE(nd.bt[0].empty());
  }
  cNoteData empty;
  EXPECT_FALSE(empty.Load(WriteChart("empty.qel", "").c_str(), false, false));
  EXPECT_GE(LoggedCount("READ FAILED"), 1);
}

}  // namespace
}  // namespace play_test
