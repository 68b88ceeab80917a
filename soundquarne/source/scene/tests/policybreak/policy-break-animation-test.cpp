// The policy break: its fill arithmetic, and the animation over the
// content's packages on the 2D engine's recording device and the board's
// script: a break below the target ends on the white-out without the
// preview, one to the target shows both stage breaks and the last
// sequence, a stage already passed is shown broken and not replayed, and
// an unreadable entry fills 0 to 1 of 24000.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app-shutter.h"
#include "device-input.h"
#include "device-knob-steps.h"
#include "gamedata-manager.h"
#include "gamedata-policy-break.h"
#include "gamehelper-player.h"
#include "network-answers.h"
#include "scene-station.h"
#include "station/station-local.h"
#include "support/entry-fixture.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"

namespace {

using namespace station;

// Frames a fill from `before` to `after` takes at the speed set before it.
int FillFrames(int32_t before, int32_t after, int32_t target, int32_t *breaks) {
  const int32_t speed = StationPolicyBreakFillSpeed(before, after);
  int32_t current = before;
  *breaks = 0;
  for (int frame = 1;; ++frame)
    for (int32_t i = 0; i < speed; ++i) {
      const int32_t stage = StationPolicyBreakStep(&current, after, target);
      if (stage < 0) return frame;
      if (stage > 0) ++*breaks;
    }
}

TEST(PolicyBreakFillTest, AnyFillTakesAbout220FramesAndAtLeastOneStepAFrame) {
  struct Case {
    int32_t before, after, target;
    int minFrames, maxFrames, breaks;
  } cases[] = {
      {0, 24000, 24000, 215, 225, 2},    {0, 600, 600, 200, 601, 2},      {250, 300, 600, 51, 51, 0},
      {100, 450, 600, 200, 351, 2},      {0, 1, 24000, 2, 2, 0},          {0, 2000000, 2000000, 215, 225, 2},
      {0, 3000000, 3000000, 300, 301, 2},
  };
  for (const Case &c : cases) {
    int32_t breaks = 0;
    const int frames = FillFrames(c.before, c.after, c.target, &breaks);
    EXPECT_GE(frames, c.minFrames) << c.before << ".." << c.after;
    EXPECT_LE(frames, c.maxFrames) << c.before << ".." << c.after;
    EXPECT_EQ(breaks, c.breaks) << c.before << ".." << c.after;
  }
  EXPECT_EQ(StationPolicyBreakStageAt(600, 1), 190);
  EXPECT_EQ(StationPolicyBreakStageAt(600, 2), 390);
  EXPECT_EQ(StationPolicyBreakPercent(599, 600), 99);
  EXPECT_EQ(StationPolicyBreakPercent(600, 600), 100);
  EXPECT_EQ(StationPolicyBreakPercent(5, 0), 100) << "a target of 0 counts as 1";
}

std::string BreakTyped(const char *name, const char *type, int64_t value) {
  return std::string("<") + name + " __type=\"" + type + "\">" + std::to_string(value) + "</" + name + ">";
}

class PolicyBreakAnimationTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    CreateAllGameData();
    SetKnobStepReader([](int32_t knob, int32_t) { return GetKnobMovement(knob); });
    app_component_test::WriteCachedPackages(root, "policybreak-animation", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"policy-break.xml"}, out);
    });
    const int32_t packages[] = {81};
    ASSERT_TRUE(GraphicUtility::LoadPackages(packages, 1));
    // One event of target 1, a stage of 600 without a music.
    network_testing::AnswerDocument answer(
        "<qn5_load><pb><info>" + BreakTyped("id", "s32", 7) + BreakTyped("target_id", "s32", 1) +
        BreakTyped("exp", "s32", 0) + BreakTyped("start_date", "u64", 0) + BreakTyped("end_date", "u64", 1) +
        "<music>" + BreakTyped("no", "s32", 0) + BreakTyped("point", "s32", 600) +
        BreakTyped("music_id", "s32", -1) + "</music></info></pb></qn5_load>");
    GetPolicyBreakGameData()->ReadResponse(answer.top);
  }
  void TearDown() override {
    SetKnobStepReader(nullptr);
    DestroyAllGameData();
    EntryTest::TearDown();
  }
  // A knob turn at frame 60 starts the fill; START every 50 frames from 400
  // leaves the last sequence.
  void Script() {
    std::string script = "0 knob 0 512\n60 knob 0 540\n";
    for (int at = 400; at < 1400; at += 50)
      script += std::to_string(at) + " button 3 down\n" + std::to_string(at + 1) + " button 3 up\n";
    ScriptButtons(script);
  }
  struct Seen {
    bool middle = false, last = false;
    int frames = 0;
  };
  Seen RunBreak(CStationPolicyBreak *animation) {
    Seen seen;
    for (seen.frames = 1; seen.frames <= 1500 && !animation->IsDone(); ++seen.frames) {
      Run(animation, 1);
      seen.middle = seen.middle || animation->IsInMiddle();
      seen.last = seen.last || animation->IsInLast();
    }
    return seen;
  }
  void StartBreak(CStationPolicyBreak *animation, int32_t entry, int32_t before, int32_t after) {
    animation->Setup(entry, before, after);
    ASSERT_TRUE(animation->Create(41));
    animation->Start(nullptr);
    CShutter::GetInstance()->Open(false, true);
  }
};

TEST_F(PolicyBreakAnimationTest, TheFillBreaksEachStageItCrossesAndEndsOnTheWhiteOutOrTheLastSequence) {
  struct Case {
    const char *name;
    int32_t entry, before, after;
    const char *navigator;  // after the first frames
    bool middle, last;
    int32_t breaks, target, filled;
  } cases[] = {
      {"below the target", 0, 100, 300, "", true, false, 1, 600, 300},
      {"0 to the target", 0, 0, 600, "", false, true, 2, 600, 600},
      {"above stage 1", 0, 250, 300, "stage1", true, false, 0, 600, 300},
      {"unreadable entry", 5, 300, 450, "", true, false, 0, kStationPolicyBreakFallbackTarget, 1},
  };
  for (const Case &c : cases) {
    Script();
    CStationPolicyBreak animation;
    StartBreak(&animation, c.entry, c.before, c.after);
    EXPECT_EQ(animation.GetTarget(), c.target) << c.name;
    Run(&animation, 5);
    EXPECT_STREQ(animation.GetNavigatorLabel(), c.navigator) << c.name;
    const Seen seen = RunBreak(&animation);
    ASSERT_TRUE(animation.IsDone()) << c.name;
    EXPECT_EQ(seen.middle, c.middle) << c.name;
    EXPECT_EQ(seen.last, c.last) << c.name;
    EXPECT_FALSE(animation.HasPlayedPreview()) << c.name << ": no music known";
    EXPECT_EQ(animation.GetBreakCount(), c.breaks) << c.name;
    EXPECT_EQ(animation.GetCurrent(), c.filled) << c.name;
  }
}

}  // namespace
