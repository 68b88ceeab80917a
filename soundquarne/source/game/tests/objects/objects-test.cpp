// The play-screen objects: the base slots of the lanes, what the play
// frame's base deletes, the live count over a teardown, and the auto-play
// mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play-auto-play.h"
#include "play-button-lane.h"
#include "play-laser-lane.h"
#include "play-frame.h"
#include "play-hud.h"
#include "play-objects.h"
#include "play-work.h"

namespace {

// A HUD that notes its own deletion.
struct NotedHud : cPlayHud {
  explicit NotedHud(std::vector<std::string> *log) : cPlayHud(nullptr), log_(log) {}
  ~NotedHud() override { log_->push_back("hud"); }
  std::vector<std::string> *log_;
};

template <class Lane>
void ExpectLaneBaseSlots(const char *name) {
  Lane lane;
  EXPECT_STREQ(lane.GetClassName(), name);
  EXPECT_TRUE(lane.Load());
  EXPECT_TRUE(lane.IsLoaded());
  EXPECT_TRUE(lane.Unload());
  EXPECT_FALSE(lane.IsFinished());
  lane.Finish();
  EXPECT_TRUE(lane.IsFinished());
  // Finish marks the lane done and nothing else: the slots answer as before.
  EXPECT_TRUE(lane.IsLoaded());
  EXPECT_EQ(lane.Update(), 0);
}

TEST(dataObjects, LaneFinishOnlySetsItsFlag) {
  ExpectLaneBaseSlots<cGameAirTex>("cGameAirTex");
  ExpectLaneBaseSlots<cGameGeoTex>("cGameGeoTex");
}

TEST(dataObjects, PlayFrameBaseDeletesItsHud) {
  // Without a device the backdrop is left out; the HUD is still built and
  // deleted with the base.
  std::vector<std::string> log;
  auto *back = new cSGameBack(new NotedHud(&log));
  EXPECT_EQ(back->GetBackdrop(), nullptr);
  EXPECT_FALSE(back->Update());
  delete back;
  EXPECT_EQ(log, std::vector<std::string>{"hud"});
}

TEST(dataObjects, LiveCountBackAfterTeardown) {
  cGameSceneWork *work = GetGameSceneWork();
  int32_t before = cUtBase::GetLiveCount();
  auto *screen = new cGameScreen;
  screen->work = new cGSWork;
  // The frame with its two lanes.
  screen->work->game = new cSGame2(new cPlayHud(work));
  screen->work->state = cGSWork::kRunning;
  EXPECT_EQ(cUtBase::GetLiveCount(), before + 5);
  screen->Finish();
  EXPECT_TRUE(screen->work->finished);
  EXPECT_EQ(screen->work->state, cGSWork::kFinishing);
  delete screen;
  EXPECT_EQ(cUtBase::GetLiveCount(), before);
}

// Without the play's packages the screen refuses, and the play is over at
// once: the scene goes on instead of waiting for ever.
TEST(dataObjects, ScreenWithoutPlayFrameMakesNoWork) {
  cGameScreen screen;
  EXPECT_FALSE(screen.Init(nullptr));
  EXPECT_EQ(screen.work, nullptr);
  EXPECT_EQ(screen.Update(), 1);
}

TEST(dataObjects, LaneScaleGrowsTowardTheTop) {
  cGameGeoTex lane;
  lane.SetPerspective(2.0);
  EXPECT_DOUBLE_EQ(lane.perspectiveSquared, 4.0);
  EXPECT_DOUBLE_EQ(lane.LaneScale(1536.0), 0.3);
  EXPECT_DOUBLE_EQ(lane.LaneScale(0.0), 2.0 * 4.0 + 0.3);
}

TEST(dataObjects, MeasureLineRingWraps) {
  cGameGeoTex lane;
  for (int i = 0; i < cGameGeoTex::kMeasureLineSlots + 2; ++i) lane.AddMeasureLine(i);
  EXPECT_EQ(lane.measureLineNext, 2);
  EXPECT_DOUBLE_EQ(lane.measureLines[0], cGameGeoTex::kMeasureLineSlots);
  EXPECT_DOUBLE_EQ(lane.measureLines[2], 2.0);
}

TEST(dataObjects, AutoPlayMask) {
  SetAutoPlayAll(true);
  EXPECT_EQ(GetAutoPlayMask(), kAutoPlayAll);
  SetAutoPlayMask(kAutoPlayFx | kAutoPlayLaserLeft);
  EXPECT_TRUE(IsAutoPlayAll(kAutoPlayFx));
  EXPECT_FALSE(IsAutoPlayAll(kAutoPlayFx | kAutoPlayButtons));
  EXPECT_TRUE(IsAutoPlayAny(kAutoPlayButtons | kAutoPlayLaserLeft));
  EXPECT_FALSE(IsAutoPlayAny(kAutoPlayLaserRight));
  SetAutoPlayAll(false);
  EXPECT_EQ(GetAutoPlayMask(), 0);
}

// The developer keys flip single bits; keypad 4 switches between none and
// all; a BT and an FX together flip the pair bit besides their own.
TEST(dataObjects, DeveloperKeysToggleAutoPlayBits) {
  struct Row {
    int32_t before;
    AutoPlayToggleKeys keys;
    int32_t after;
  } rows[] = {
      {0, {.allKey = true}, kAutoPlayAll},
      {kAutoPlayAll, {.allKey = true}, 0},
      {kAutoPlayFx, {.allKey = true}, kAutoPlayAll},
      {0, {.knobLeft = 2}, kAutoPlayLaserLeft},
      {0, {.knobLeft = 1, .knobRight = -3}, kAutoPlayLaserRight},
      {kAutoPlayButtons, {.btPressed = true}, 0},
      {0, {.fxPressed = true}, kAutoPlayFx},
      {0, {.btPressed = true, .fxHeld = true}, kAutoPlayButtons | kAutoPlayPairBit},
      {0, {.fxPressed = true, .btHeld = true}, kAutoPlayFx | kAutoPlayPairBit},
  };
  for (const Row &r : rows) {
    SetAutoPlayMask(r.before);
    ToggleAutoPlayBits(r.keys);
    EXPECT_EQ(GetAutoPlayMask(), r.after) << r.before;
  }
  SetAutoPlayMask(0);
}

// Held bits stay on through what a demo play's end or a take-over sets.
TEST(dataObjects, HeldAutoPlayStaysOn) {
  HoldAutoPlay(kAutoPlayAll);
  SetAutoPlayMask(0);
  EXPECT_EQ(GetAutoPlayMask(), kAutoPlayAll);
  SetAutoPlayAll(false);
  EXPECT_TRUE(IsAutoPlayAll(kAutoPlayButtons | kAutoPlayFx | kAutoPlayLaserLeft | kAutoPlayLaserRight));
  HoldAutoPlay(kAutoPlayFx);
  SetAutoPlayMask(kAutoPlayButtons);
  EXPECT_EQ(GetAutoPlayMask(), kAutoPlayButtons | kAutoPlayFx);
  EXPECT_FALSE(IsAutoPlayAny(kAutoPlayLaserLeft));
  HoldAutoPlay(0);
  SetAutoPlayMask(0);
  EXPECT_EQ(GetAutoPlayMask(), 0);
}

}  // namespace
