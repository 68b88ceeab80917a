// A whole play of kzm-chartgen's dense demo chart, read by the chart
// loader: the cursor walks it frame by frame to its end, the button lane
// plays its BT and FX notes on auto-play, every laser segment reaches its
// lane once and in order, and with the lasers judged critical the play
// gets the top score with no near and no error.
#include <algorithm>

#include "chartgen.h"
#include "chartload/load-fixture.h"
#include "play-auto-play.h"
#include "play-button-lane.h"
#include "play-clock.h"
#include "play-cursor.h"
#include "play-work.h"

namespace play_test {
namespace {

using dataCursorPlay = ChartLoadTest;

std::string DenseChartText() {
  synth::Content content;
  std::vector<chartgen::ChartDesc> charts;
  std::string error;
  EXPECT_TRUE(synth::LoadContent(KZM_CONTENT_SOUND, &content, &error)) << error;
  EXPECT_TRUE(chartgen::LoadChartBlock(KZM_CHART_BLOCK, content, &charts, &error)) << error;
  auto desc =
      std::find_if(charts.begin(), charts.end(), [](const chartgen::ChartDesc &d) { return d.track == 104; });
  auto track = std::find_if(content.tracks.begin(), content.tracks.end(),
                            [](const synth::TrackDesc &t) { return t.id == 104; });
  if (desc == charts.end() || track == content.tracks.end()) return std::string();
  chartgen::Chart chart;
  EXPECT_TRUE(chartgen::BuildChart(content, *track, *desc, 2, 30, &chart, &error)) << error;
  return chartgen::ChartText(chart, "dense");
}

// Each handed object, once, in list order, before its tick.
template <class Record>
void ExpectHandedInOrder(const std::vector<Record> &list, const std::vector<const Record *> &handed) {
  ASSERT_EQ(handed.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(handed[i], &list[i]) << i;
}

// The critical judgements a laser segment is worth, booked against the work.
void JudgeCritical(cGameSceneWork *work, const LaserSegment &segment) {
  if (segment.kind == kLaserSlam) work->AddCritical(3, 0);
  for (int i = 0; i < segment.tickCount; ++i) work->AddCritical(2, 0);
}

TEST_F(dataCursorPlay, DenseChartPlayedToTheEnd) {
  std::string text = DenseChartText();
  ASSERT_FALSE(text.empty());
  cGameSceneWork *work = GetGameSceneWork();
  work->noteData = LoadText(text).release();
  cNoteData *nd = work->noteData;
  ASSERT_GT(nd->objectCount, 500);

  work->stageIndex = 0;
  work->gaugeKind = 0;
  work->SetupGaugeRates(1.0);
  SetAutoPlayMask(kAutoPlayButtons | kAutoPlayFx);
  cSGame2 frame;
  cGameGeoTex buttons(nd->fxSwapped);
  ASSERT_TRUE(buttons.Init(work));
  ASSERT_GT(nd->measureLines.size(), 0u);
  for (auto &side : nd->lasers)
    for (LaserSegment &segment : side) segment.position = buttons.TickToPosition(segment.tick);
  cGameAirTex lasers;
  {
    cNoteCursor cursor(&frame, &buttons, &lasers);
    int32_t lastTick = (int32_t)nd->endTick + 120;
    for (int32_t t = 0; t <= lastTick; ++t) {
      work->playTick = t;
      buttons.UpdateScrollPosition();
      cursor.Advance(t);
      buttons.Update();
      work->Update();
    }
    for (int side = 0; side < 2; ++side)
      ExpectHandedInOrder(nd->lasers[side], lasers.received[side]);
    for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(buttons.CountActiveButtonNotes(lane), 0) << lane;
    EXPECT_EQ(buttons.CountActiveFxNotes(), 0);
    EXPECT_EQ(cursor.stallFrames, 0);
    EXPECT_EQ(cursor.jumpFrames, 0);
  }
  for (const auto &side : lasers.received)
    for (const LaserSegment *segment : side) JudgeCritical(work, *segment);
  work->Update();
  SetAutoPlayMask(0);
  EXPECT_EQ(work->nearCount, 0);
  EXPECT_EQ(work->errorCount, 0);
  EXPECT_EQ(work->criticalCount, nd->objectCount);
  EXPECT_EQ(work->score, kScoreMax);
  EXPECT_EQ(work->GetGauge(kGaugeNormal), kGaugeMax);
  EXPECT_EQ(work->maxChain, nd->objectCount);
  work->Release();
  SetTargetTick(-1);
}

}  // namespace
}  // namespace play_test
