// A whole play of kzm-chartgen's dense demo chart, read by the chart
// loader: the cursor walks it frame by frame to its end with the lanes'
// scroll at one tick ten units, every object reaches its lane once, in
// order and in time, and judging each one critical gives the top score.
#include <algorithm>

#include "chartgen.h"
#include "chartload/load-fixture.h"
#include "play-clock.h"
#include "play-cursor.h"
#include "play-work.h"

namespace play_test {
namespace {

using dataCursorPlay = ChartLoadTest;

constexpr double kUnitsPerTick = 10.0;
constexpr int32_t kReachTicks = 285;  // 2850 units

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

// Positions as the button lane writes them: ten units a tick.
template <class List>
void PlaceByTick(List *list) {
  for (auto &r : *list) r.position = r.tick * kUnitsPerTick;
}

// Each handed object, once, in list order, before its tick.
template <class Record>
void ExpectHandedInOrder(const std::vector<Record> &list, const std::vector<const Record *> &handed) {
  ASSERT_EQ(handed.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(handed[i], &list[i]) << i;
}

// The critical judgements an object is worth, booked against the work.
void JudgeCritical(cGameSceneWork *work, const NoteRecord &note) {
  if (note.length == 0) {
    work->AddCritical(0, 3);
    return;
  }
  for (int i = 0; i < note.count; ++i) work->AddCritical(1, 3);
}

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
  for (auto &lane : nd->bt) PlaceByTick(&lane);
  for (auto &lane : nd->fx) PlaceByTick(&lane);
  for (auto &side : nd->lasers) PlaceByTick(&side);
  PlaceByTick(&nd->events);
  int32_t lines = nd->ExtractMeasureLines();
  ASSERT_GT(lines, 0);
  ASSERT_GT(nd->objectCount, 500);

  work->stageIndex = 0;
  work->gaugeKind = 0;
  work->SetupGaugeRates(1.0);
  cSGame2 frame;
  cGameGeoTex buttons;
  cGameAirTex lasers;
  {
    cNoteCursor cursor(&frame, &buttons, &lasers);
    int32_t late = 0;
    size_t handed[4] = {};
    for (int32_t t = 0; t <= (int32_t)nd->endTick; ++t) {
      buttons.scrollPosition = t * kUnitsPerTick;
      cursor.Advance(t);
      for (int lane = 0; lane < 4; ++lane) {
        for (; handed[lane] < buttons.received[lane].size(); ++handed[lane]) {
          const NoteRecord *note = buttons.received[lane][handed[lane]];
          late += note->tick - kReachTicks > t;
          JudgeCritical(work, *note);
        }
      }
      work->Update();
    }
    for (int lane = 0; lane < 4; ++lane) ExpectHandedInOrder(nd->bt[lane], buttons.received[lane]);
    ExpectHandedInOrder(nd->fx[0], buttons.receivedFx[0]);
    ExpectHandedInOrder(nd->fx[1], buttons.receivedFx[2]);
    for (int side = 0; side < 2; ++side) ExpectHandedInOrder(nd->lasers[side], lasers.received[side]);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(buttons.measureLineNext, lines % cGameGeoTex::kMeasureLineSlots);
    EXPECT_EQ(cursor.stallFrames, 0);
    EXPECT_EQ(cursor.jumpFrames, 0);
  }
  for (const auto &lane : buttons.receivedFx)
    for (const NoteRecord *note : lane) JudgeCritical(work, *note);
  for (const auto &side : lasers.received)
    for (const LaserSegment *segment : side) JudgeCritical(work, *segment);
  work->Update();
  EXPECT_EQ(work->criticalCount, nd->objectCount);
  EXPECT_EQ(work->score, kScoreMax);
  EXPECT_EQ(work->GetGauge(kGaugeNormal), kGaugeMax);
  EXPECT_EQ(work->maxChain, nd->objectCount);
  work->Release();
  SetTargetTick(-1);
}

}  // namespace
}  // namespace play_test
