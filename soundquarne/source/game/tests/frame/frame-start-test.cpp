// The play frame's start: the lane speed of the play settings outside its
// range is cleared, and the hi-speed comes from the lane speed or the
// stored hi-speed, 1.0 when that is outside 0.5..8.0; the music flag; and
// where the chart's text events go.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "kzm-test-core.h"
#include "play-frame.h"
#include "play-hud.h"
#include "play-laser-lane.h"
#include "play-note-data.h"
#include "play-work.h"

namespace {

class judge_FrameStart : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ = std::make_unique<kzm_test::booted_core>();
    CreateAllGameData();
    work_ = GetGameSceneWork();
    work_->noteData = new cNoteData;
    cNoteData *nd = work_->noteData;
    nd->version = 6;
    nd->AddTempoChange(1, 1, 0, 120, 4, false);
    nd->AddBeatChange(1, 1, 0, 4, 4);
    nd->AddEndSegment(10, 1);
    nd->RebuildSegmentTimes();
    nd->endTick = nd->TickOf(10, 1, 0);
  }
  void TearDown() override {
    work_->Release();
    DestroyAllGameData();
    core_.reset();
  }
  // Builds a frame over the settings given; answers its HUD's lane speed.
  int32_t Start(uint32_t laneSpeed, int32_t storedHiSpeed) {
    GetPlayerSettingRecord()->lanespeed = laneSpeed;
    GetPlayerSettingRecord()->hispeed = storedHiSpeed;
    cPlayHud *hud = new cPlayHud(work_);
    cSGame2 frame(hud);
    return hud->GetSpeedTarget();
  }

  std::unique_ptr<kzm_test::booted_core> core_;
  cGameSceneWork *work_ = nullptr;
};

TEST_F(judge_FrameStart, LaneSpeedOutsideItsRangeIsCleared) {
  const struct {
    uint32_t set, kept;
  } cases[] = {{7992, 0}, {9000, 0}, {1, 0}, {14, 0}, {15, 15}, {7991, 7991}, {0, 0}};
  for (const auto &c : cases) {
    EXPECT_EQ(Start(c.set, 100000000), (int32_t)c.kept) << c.set;
    EXPECT_EQ(GetPlayerSettingRecord()->lanespeed, c.kept) << c.set;
  }
}

TEST_F(judge_FrameStart, HiSpeedFromTheLaneSpeedOrTheStoredValue) {
  const struct {
    uint32_t laneSpeed;
    int32_t stored;
    double hiSpeed;
  } cases[] = {
      {0, 0, 1.0},               // nothing stored
      {0, 250000000, 2.5},       // 2.5 stored
      {0, 40000000, 1.0},        // 0.4, below the range
      {0, 900000000, 1.0},       // 9.0, above it
      {300, 0, 300.01 / 120.0},  // lane speed 300 at 120
      {1200, 250000000, 8.0},    // the lane speed's hi-speed is clamped
      {7992, 250000000, 2.5},    // a cleared lane speed leaves the stored value
  };
  for (const auto &c : cases) {
    Start(c.laneSpeed, c.stored);
    EXPECT_DOUBLE_EQ(work_->hiSpeed, c.hiSpeed) << c.laneSpeed << " " << c.stored;
  }
}

TEST_F(judge_FrameStart, MusicFlagFromTheMarkedMusicList) {
  // The list starts with music 47 at every difficulty.
  const struct {
    int32_t music, difficulty;
    bool marked;
  } cases[] = {{47, 0, true}, {47, 4, true}, {47, 5, false}, {1, 2, false}, {-1, 0, false}};
  for (const auto &c : cases) {
    work_->musicId = c.music;
    work_->difficulty = c.difficulty;
    Start(0, 0);
    EXPECT_EQ(work_->musicFlag, c.marked) << c.music << " " << c.difficulty;
  }
}

TEST_F(judge_FrameStart, ChartEventsReachTheirTargets) {
  cPlayHud *hud = new cPlayHud(work_);
  cSGame2 frame(hud);
  frame.OnChartEvent(1, 1, 0);
  frame.OnChartEvent(2, 0, 0);
  EXPECT_EQ(frame.GetLaserLane()->widthMapping[0], 1);
  EXPECT_EQ(frame.GetLaserLane()->widthMapping[1], 0);
  frame.OnChartEvent(11, 5, 0);
  EXPECT_TRUE(work_->cameraSwitch);
  frame.OnChartEvent(12, 3, 0);
  EXPECT_TRUE(hud->flag);
  // The HUD's background events: the cover over a hidden background, the
  // part's speed in hundredths, the lane frame's visibility.
  frame.OnChartEvent(3, 0, 0);
  EXPECT_TRUE(hud->IsCoverShown());
  frame.OnChartEvent(3, 7, 9);
  EXPECT_FALSE(hud->IsCoverShown());
  frame.OnChartEvent(15, 50, 0);
  EXPECT_FLOAT_EQ(hud->BackgroundSpeed(), 0.5f);
  frame.OnChartEvent(15, 250, 0);
  EXPECT_FLOAT_EQ(hud->BackgroundSpeed(), 2.5f);
  frame.OnChartEvent(22, 0, 8);
  EXPECT_FALSE(hud->IsLaneFrameShown());
  frame.OnChartEvent(22, 3, 8);
  EXPECT_TRUE(hud->IsLaneFrameShown());
  for (int32_t kind : {0, 5, 6, 17, 24, 99}) frame.OnChartEvent(kind, 0, 0);
  EXPECT_FALSE(hud->IsCoverShown());
  EXPECT_FLOAT_EQ(hud->BackgroundSpeed(), 2.5f);
  EXPECT_TRUE(hud->IsLaneFrameShown());
}

}  // namespace
