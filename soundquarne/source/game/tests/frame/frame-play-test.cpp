// The play frame through whole headless plays: START with the knobs keeps
// the hi-speed in its range, the judge adjustment keys need their event
// flag, an emptied hard gauge fails the play or (with ARS) goes on with
// the normal gauge, and the end's chain mark follows the score and errors.
#include <algorithm>
#include <string>
#include <vector>

#include "app-debug-config.h"
#include "frame/frame-fixture.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "network-answers.h"
#include "play-button-lane.h"
#include "play-frame.h"
#include "play-hud.h"
#include "play-matching.h"
#include "play-note-data.h"
#include "play-objects.h"
#include "play-work.h"

namespace frame_test {
namespace {

// BT-A chips at the first beat of measures 2 to 5 (ticks 120, 240, 360,
// 480), and one at measure 9 that keeps a longer play going.
constexpr const char *kFourChips =
    "#TRACK3\n002,01,00\t0\t0\n003,01,00\t0\t0\n004,01,00\t0\t0\n005,01,00\t0\t0\n#END\n";
constexpr const char *kLateChip = "#TRACK3\n009,01,00\t0\t0\n#END\n";
constexpr int32_t kFourChipTicks[] = {120, 240, 360, 480};

enum { kButtonStart = 3, kButtonBtA = 4 };

std::string Press(int32_t frame, int32_t button) {
  return std::to_string(frame) + " button " + std::to_string(button) + " down\n" +
         std::to_string(frame + 1) + " button " + std::to_string(button) + " up\n";
}

class judge_Frame : public FrameTest {
 protected:
  // The flags arrive as the service's common answer.
  static void Events(const std::vector<std::string> &entries) {
    std::string answer = "<qn5_common><event>";
    for (const std::string &entry : entries)
      answer += "<info><event_id __type=\"str\">" + entry + "</event_id></info>";
    answer += "</event></qn5_common>";
    network_testing::DeliverCommonAnswer(answer);
  }
  // Steps to the end of the play; answers whether the HUD switched to the
  // normal gauge on the way.
  bool PlayOut() {
    bool switched = false;
    for (int32_t i = 0; i < 5000; ++i) {
      bool over = session_.Step();
      switched |= session_.Hud()->FallbackStep() > 0;
      if (over) break;
    }
    return switched;
  }
};

TEST_F(judge_Frame, StartWithTheKnobsKeepsTheHiSpeedInRange) {
  // Knob turns without START, then START held while VOL-L turns one way
  // for 150 frames and back for 300.
  std::string script = "5 button 3 down\n";
  int32_t angle = 0;
  for (int32_t f = 1; f < 5; ++f)
    script += std::to_string(f) + " knob 0 " + std::to_string(angle += 60) + "\n";
  for (int32_t f = 6; f < 456; ++f) {
    angle = (angle + (f < 156 ? 60 : -60) + 1024) % 1024;
    script += std::to_string(f) + " knob 0 " + std::to_string(angle) + "\n";
  }
  Open(kLateChip, script, false, 10);
  cGameSceneWork *work = GetGameSceneWork();
  for (int32_t i = 0; i < 5; ++i) session_.Step();
  EXPECT_DOUBLE_EQ(work->hiSpeed, 1.0);
  double lowest = 8.0, highest = 0.5;
  for (int32_t i = 5; i < 460; ++i) {
    session_.Step();
    EXPECT_GE(work->hiSpeed, kHiSpeedMin);
    EXPECT_LE(work->hiSpeed, kHiSpeedMax);
    lowest = std::min(lowest, work->hiSpeed);
    highest = std::max(highest, work->hiSpeed);
  }
  EXPECT_DOUBLE_EQ(highest, kHiSpeedMax);
  EXPECT_DOUBLE_EQ(lowest, kHiSpeedMin);
  EXPECT_EQ(GetPlayerSettingRecord()->hispeed, (int32_t)(work->hiSpeed * 1e8));
}

TEST_F(judge_Frame, JudgeAdjustKeysNeedTheEventFlag) {
  const std::string script =
      "5 button 3 down\n10 keypad 8 down\n11 keypad 8 up\n20 keypad 3 down\n"
      "21 keypad 3 up\n30 keypad 8 down\n31 keypad 8 up\n";
  for (bool flag : {false, true}) {
    Open(kLateChip, script, false, 10);
    if (flag) Events({"PLAYERJUDGEADJ_ENABLE"});
    SetPlayerParam(kJudgeAdjustParamList, kJudgeAdjustParamIndex, 0);
    for (int32_t i = 0; i < 40; ++i) session_.Step();
    EXPECT_EQ(GetPlayerParam(kJudgeAdjustParamList, kJudgeAdjustParamIndex), flag ? 2 : 0) << flag;
    // The draw adjustment needs no flag.
    EXPECT_EQ(GetPlayerSettingRecord()->draw_adjust, kDrawAdjustStep) << flag;
    session_.Close();
  }
}

TEST_F(judge_Frame, EmptiedHardGaugeFailsAtOnceOrSwitchesWithArs) {
  for (bool ars : {false, true}) {
    Open(kFourChips, "", true);
    cGameSceneWork *work = GetGameSceneWork();
    work->activeGauge = kGaugeHard;
    work->SetGaugeValue(kGaugeHard, 0);
    work->arsAllowed = ars;
    EXPECT_EQ(PlayOut(), ars);
    if (ars) {
      // Played to the end on the normal gauge, every chip critical.
      EXPECT_EQ(work->activeGauge, kGaugeNormal);
      EXPECT_EQ(work->criticalCount, 4);
      EXPECT_EQ(session_.Hud()->ChainMark(), kChainMarkPerfect);
      EXPECT_GE(work->finalTick, kFourChipTicks[3]);
    } else {
      EXPECT_EQ(session_.Hud()->ClearMark(), kClearMarkCrash);
      EXPECT_EQ(session_.Hud()->ChainMark(), -1);
      EXPECT_LT(work->finalTick, kFourChipTicks[0]);
      EXPECT_EQ(work->criticalCount, 0);
    }
    // Either end hands the matching its final record (alone, without a
    // network system: sub-state 9).
    int32_t subState = 0;
    EXPECT_EQ(GetPlayMatchingState(&subState), kMatchModeEnd) << ars;
    EXPECT_EQ(subState, 9) << ars;
    session_.Close();
  }
}

TEST_F(judge_Frame, ChainMarkFollowsTheScoreAndTheErrors) {
  // Each chip pressed 5 ticks late (past the lane's judge offset): near,
  // no error.
  std::vector<int32_t> lateTicks;
  for (int32_t tick : kFourChipTicks) lateTicks.push_back(tick + kDefaultJudgeOffset + 5);
  std::string late;
  for (int32_t frame : ScriptFramesOfTicks(kFourChips, lateTicks)) late += Press(frame, kButtonBtA);
  const struct {
    const char *name;
    bool autoplay;
    std::string script;
    int32_t chainMark;
  } cases[] = {
      {"auto-play", true, "", kChainMarkPerfect},
      {"late presses", false, late, kChainMarkUltimate},
      {"no presses", false, "", kChainMarkNone},
  };
  for (const auto &c : cases) {
    Open(kFourChips, c.script, c.autoplay);
    PlayOut();
    cGameSceneWork *work = GetGameSceneWork();
    EXPECT_EQ(session_.Hud()->ChainMark(), c.chainMark) << c.name;
    if (c.chainMark == kChainMarkUltimate) {
      EXPECT_EQ(work->nearCount, 4) << c.name;
      EXPECT_LT(work->score, kScoreMax) << c.name;
    }
    EXPECT_EQ(work->score == kScoreMax, c.chainMark == kChainMarkPerfect) << c.name;
    session_.Close();
  }
}

// The end position ends the play whatever objects the chart holds: one far
// past it (a negative measure reads as one) is never judged.
TEST_F(judge_Frame, PlayEndsAtTheEndPositionWithObjectsOutsideThePlay) {
  const struct {
    const char *name, *chip;
  } cases[] = {
      {"past the end", "60000,01,00"},
      {"a negative measure", "-001,01,00"},
  };
  for (const auto &c : cases) {
    Open(std::string(kFourChips) + "#TRACK4\n" + c.chip + "\t0\t0\n#END\n", "", true);
    int32_t steps = 0;
    while (steps < 5000 && !session_.Step()) ++steps;
    EXPECT_LT(steps, 5000) << c.name;
    EXPECT_GE(GetGameSceneWork()->playTick, (int32_t)GetGameSceneWork()->noteData->endTick) << c.name;
    session_.Close();
  }
}

// The developer auto-start's mode 3 ends the screen's play each time its
// countdown of 60 frames has run out, as an end of its own (the scene then
// returns as interrupted); the countdown goes on over the plays.
TEST_F(judge_Frame, AutoStartModeThreeEndsThePlayEverySixtyOneFrames) {
  Open(kFourChips, "");
  ASSERT_NE(session_.Frame(), nullptr);
  folder_->write("config.txt", "[DEBUGAUTOSTART]\n3\n");
  ASSERT_EQ(LoadDebugConfig(folder_->file("config.txt").c_str()), 1);
  cGSWork work;
  work.game = session_.Frame();
  std::vector<int32_t> ends;
  for (int32_t step = 0; step < 130; ++step)
    if (work.Step() == 2) ends.push_back(step);
  work.game = nullptr;  // the session's own
  LoadDebugConfig(folder_->file("absent.txt").c_str());
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_LE(ends[0], 60);
  EXPECT_EQ(ends[1] - ends[0], 61);
}

}  // namespace
}  // namespace frame_test
