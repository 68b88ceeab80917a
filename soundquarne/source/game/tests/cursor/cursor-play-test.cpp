// A whole play of kzm-chartgen's dense demo chart, read by the chart
// loader: the cursor walks it frame by frame to its end and both lanes play
// it on auto-play, every object critical: the top score with no near and
// no error.
#include <algorithm>

#include "chartload/dense-chart.h"
#include "chartload/load-fixture.h"
#include "play-auto-play.h"
#include "play-button-lane.h"
#include "play-clock.h"
#include "play-cursor.h"
#include "play-laser-lane.h"
#include "play-pads.h"
#include "play-work.h"

namespace play_test {
namespace {

using dataCursorPlay = ChartLoadTest;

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
  SetAutoPlayMask(kAutoPlayAll);
  cGameGeoTex buttons(nd->fxSwapped);
  ASSERT_TRUE(buttons.Init(work));
  ASSERT_GT(nd->measureLines.size(), 0u);
  cPadVol left(0, 0, kLaserPlaceMax, 2, false), right(1, 0, kLaserPlaceMax, 2, false);
  right.SetPosition(kLaserPlaceMax);
  cGameAirTex lasers(&left, &right);
  ASSERT_TRUE(lasers.Init(work));
  {
    cNoteCursor cursor(nullptr, &buttons, &lasers);
    int32_t lastTick = (int32_t)nd->endTick + 120;
    for (int32_t t = 0; t <= lastTick; ++t) {
      work->playTick = t;
      buttons.UpdateScrollPosition();
      cursor.Advance(t);
      buttons.Update();
      lasers.Update();
      work->Update();
    }
    EXPECT_EQ(lasers.CountActiveLasers(), 0);
    for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(buttons.CountActiveButtonNotes(lane), 0) << lane;
    EXPECT_EQ(buttons.CountActiveFxNotes(), 0);
    EXPECT_EQ(cursor.stallFrames, 0);
    EXPECT_EQ(cursor.jumpFrames, 0);
  }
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
