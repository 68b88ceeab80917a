// Sample timelines: the laser sweep over one or both lasers and the FX
// ranges with the active effect between FX note events.
#include <gtest/gtest.h>

#include "chart-fixture.h"

namespace {

using chart_test::ChartText;
using chart_test::Parse;
using TLSoundLib2017::LaserSweep;
using TLSoundLib2017::SampleRange;

// At 120 beats a minute a quarter (48 ticks) is 22050 samples.
constexpr uint32_t kQuarter = 22050;

void Build(CQelFile *chart, const std::string &body) {
  ASSERT_TRUE(Parse(&chart->GetData(), ChartText(11, body)));
  chart->BuildSampleTimelines();
}

std::vector<std::vector<int64_t>> Sweeps(const std::vector<LaserSweep> &sweep) {
  std::vector<std::vector<int64_t>> out;
  for (const LaserSweep &s : sweep)
    out.push_back({s.start, s.end, s.startValue, s.endValue, s.tabEffect});
  return out;
}

std::vector<std::vector<int64_t>> Ranges(const std::vector<SampleRange> &ranges) {
  std::vector<std::vector<int64_t>> out;
  for (const SampleRange &r : ranges) out.push_back({r.start, r.end, r.effect});
  return out;
}

TEST(ChartTimelines, NoLasersLeaveTheSweepEmpty) {
  CQelFile chart;
  Build(&chart, "#TRACK3\n001,01,00\t0\t0\n#END\n");
  EXPECT_TRUE(chart.GetData().timelines.sweep.empty());
  ASSERT_EQ(chart.GetData().timelines.tempo.size(), 1u);
  EXPECT_EQ(chart.GetData().timelines.tempo[0].tempo, 120.0);
  EXPECT_EQ(chart.GetData().timelines.chartVersion, 11);
  ASSERT_EQ(chart.GetData().beatSamples.size(), 1u);
}

TEST(ChartTimelines, RightLaserAloneIsMirrored) {
  CQelFile chart;
  Build(&chart, "#TRACK8\n001,01,00\t0\t1\t0\t2\t0\t0\n001,02,00\t100\t2\t0\t0\t0\t0\n#END\n");
  EXPECT_EQ(Sweeps(chart.GetData().timelines.sweep),
            (std::vector<std::vector<int64_t>>{{0, kQuarter, 127, 27, 2}}));
}

TEST(ChartTimelines, SweepFollowsTheLaserThatReachesFurther) {
  CQelFile chart;
  // The left laser rises 0 -> 127 over two quarters; the right one stays
  // at value 64 (63 mirrored) from the start: the left takes over past the
  // middle.
  Build(&chart,
        "#TRACK1\n001,01,00\t0\t1\t0\t1\t0\t0\n001,03,00\t127\t2\t0\t0\t0\t0\n#END\n"
        "#TRACK8\n001,01,00\t64\t1\t0\t3\t0\t0\n001,03,00\t64\t2\t0\t0\t0\t0\n#END\n");
  const std::vector<LaserSweep> &sweep = chart.GetData().timelines.sweep;
  ASSERT_EQ(sweep.size(), 2u);
  EXPECT_EQ(sweep[0].startValue, 63);
  EXPECT_EQ(sweep[0].tabEffect, 3);
  EXPECT_EQ(sweep[1].tabEffect, 1);
  EXPECT_EQ(sweep[1].end, 2 * kQuarter);
  EXPECT_EQ(sweep[1].endValue, 127);
  EXPECT_EQ(sweep[0].end, sweep[1].start);
  EXPECT_GT(sweep[1].start, kQuarter * 9 / 10);
  EXPECT_LT(sweep[1].start, kQuarter * 11 / 10);
}

TEST(ChartTimelines, FxNotesGiveRangesAndTheActiveEffect) {
  CQelFile chart;
  Build(&chart,
        "#TRACK2\n001,01,00\t96\t3\n#END\n#TRACK7\n001,02,00\t96\t5\n#END\n"
        "#TRACK AUTO TAB\n002,01,00\t48\t254\n#END\n");
  const TLSoundLib2017::EffectTimelines &t = chart.GetData().timelines;
  using Table = std::vector<std::vector<int64_t>>;
  EXPECT_EQ(Ranges(t.leftFx), (Table{{0, 2 * kQuarter, 3}}));
  EXPECT_EQ(Ranges(t.rightFx), (Table{{kQuarter, 3 * kQuarter, 5}}));
  EXPECT_EQ(Ranges(t.autoTab), (Table{{4 * kQuarter, 5 * kQuarter, 14}}));
  EXPECT_EQ(Ranges(t.activeFx),
            (Table{{0, kQuarter, 3}, {kQuarter, 2 * kQuarter, 5}, {2 * kQuarter, 3 * kQuarter, 5}}));
}

TEST(ChartTimelines, ActiveEffectReturnsToTheNoteStillHeld) {
  CQelFile chart;
  // The right note starts inside the left one and ends first.
  Build(&chart, "#TRACK2\n001,01,00\t144\t3\n#END\n#TRACK7\n001,02,00\t48\t5\n#END\n");
  using Table = std::vector<std::vector<int64_t>>;
  EXPECT_EQ(Ranges(chart.GetData().timelines.activeFx),
            (Table{{0, kQuarter, 3}, {kQuarter, 2 * kQuarter, 5}, {2 * kQuarter, 3 * kQuarter, 3}}));
}

}  // namespace
