// kzm-chartgen's dense chart, every lane busy and slams on both sides, as
// chart text: the chart of track 104 at the hardest use, 30 s long.
#ifndef PLAY_TESTS_CHARTLOAD_DENSE_CHART_H
#define PLAY_TESTS_CHARTLOAD_DENSE_CHART_H

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chartgen.h"

namespace play_test {

// Empty when the descriptions lack the track.
inline std::string DenseChartText() {
  synth::Content content;
  chartgen::ChartBlock block;
  std::string error;
  EXPECT_TRUE(synth::LoadContent(KZM_CONTENT_SOUND, &content, &error)) << error;
  EXPECT_TRUE(chartgen::LoadChartBlock(KZM_CHART_BLOCK, content, &block, &error)) << error;
  auto desc = std::find_if(block.charts.begin(), block.charts.end(),
                           [](const chartgen::ChartDesc &d) { return d.track == 104; });
  auto track = std::find_if(content.tracks.begin(), content.tracks.end(),
                            [](const synth::TrackDesc &t) { return t.id == 104; });
  if (desc == block.charts.end() || track == content.tracks.end()) return std::string();
  chartgen::Chart chart;
  EXPECT_TRUE(chartgen::BuildChart(content, *track, *desc, 2, 30, &chart, &error)) << error;
  return chartgen::ChartText(chart, "dense");
}

}  // namespace play_test

#endif
