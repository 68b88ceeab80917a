// The tutorial play's coaching: marks and messages only go up, the idle
// player is told what to do, a near says early or late, and the tutorial's
// chart lines land its animation cues on the event and join the chart's
// events in tick order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play-note-data.h"
#include "play-tutorial.h"

namespace {

class RecordingLayers : public TutorialLayers {
 public:
  void PlayMark(const char *label) override { log.push_back(std::string("mark ") + label); }
  void HideMark() override { log.push_back("hide"); }
  bool IsMarkPastGood() const override { return pastGood; }
  void RestartMessage() override { log.push_back("restart"); }
  void ShowMessageText(int32_t message) override { texts.push_back(message); }
  void PlayMessageOut() override { log.push_back("out"); }
  std::vector<std::string> log;
  std::vector<int32_t> texts;
  bool pastGood = false;
};

class tutorial_Checks : public ::testing::Test {
 protected:
  void SetUp() override { state_.layers = &layers_; }
  // One frame with the totals so far grown by the given counts.
  void Frame(int32_t criticals, int32_t nears, int32_t errors, uint32_t buttons = 0, int32_t left = 0,
             int32_t right = 0) {
    c_ += criticals;
    n_ += nears;
    e_ += errors;
    CheckTutorialInput(&state_, TutorialFrame{c_, n_, e_, nearOffset_, buttons, left, right, autoPlay_});
  }
  RecordingLayers layers_;
  TutorialPlayState state_;
  int32_t c_ = 0, n_ = 0, e_ = 0, nearOffset_ = 0, autoPlay_ = 0;
};

TEST_F(tutorial_Checks, CriticalAndErrorInOneFrameShowGood) {
  state_.step = kTutorialStepButtons;
  Frame(1, 0, 1, 1);
  EXPECT_EQ(state_.markLevel, kMarkGood);
  EXPECT_EQ(state_.message, kMessageGood);
  EXPECT_EQ(layers_.log, (std::vector<std::string>{"mark good", "restart"}));
  Frame(0, 0, 1, 1);  // the miss message never replaces the good one
  EXPECT_EQ(state_.message, kMessageGood);
}

TEST_F(tutorial_Checks, MissMarkWaitsWhileGoodPlays) {
  state_.step = 0;
  Frame(1, 0, 0);
  Frame(0, 0, 1);
  EXPECT_EQ(state_.markLevel, kMarkGood);
  layers_.pastGood = true;
  Frame(0, 0, 1);
  EXPECT_EQ(state_.markLevel, kMarkMiss);
  EXPECT_EQ(layers_.log.back(), "mark miss");
}

TEST_F(tutorial_Checks, IdlePlayerIsToldWhatToDo) {
  struct Row {
    int32_t step;
    int32_t idleFrames;
    int32_t message;
  } rows[] = {
      // The error's own frame counts as idle too.
      {kTutorialStepButtons, 29, kMessageMiss},  {kTutorialStepButtons, 30, kMessagePress},
      {kTutorialStepLeftKnob, 29, kMessageMiss}, {kTutorialStepLeftKnob, 30, kMessageTurn},
      {kTutorialStepRightKnob, 30, kMessageTurn},
  };
  for (const Row &row : rows) {
    TutorialPlayState fresh;
    state_ = fresh;
    state_.step = row.step;
    for (int32_t i = 0; i < row.idleFrames; ++i) Frame(0, 0, 0);
    Frame(0, 0, 1);
    EXPECT_EQ(state_.message, row.message) << row.step << " " << row.idleFrames;
    EXPECT_EQ(state_.markLevel, kMarkMiss) << row.step;
  }
}

TEST_F(tutorial_Checks, KnobStepsCountOnlyTheirTurn) {
  state_.step = kTutorialStepRightKnob;
  Frame(1, 0, 0, 0, 0, 5);  // a turn to the right does not count
  EXPECT_EQ(state_.markLevel, kMarkNone);
  EXPECT_EQ(state_.idleFrames, 1);
  Frame(1, 0, 0, 0, 0, -1);
  EXPECT_EQ(state_.markLevel, kMarkGood);
  EXPECT_EQ(state_.idleFrames, 0);
}

TEST_F(tutorial_Checks, NearSaysEarlyOrLate) {
  for (int32_t offset : {-3, 4}) {
    TutorialPlayState fresh;
    state_ = fresh;
    nearOffset_ = offset;
    Frame(0, 1, 0);
    EXPECT_EQ(state_.message, offset > 0 ? kMessageLate : kMessageEarly);
  }
}

TEST_F(tutorial_Checks, MessageShowsTenFramesAndGoesOutAtSixty) {
  state_.step = 0;
  Frame(1, 0, 0);
  for (int32_t i = 1; i < 60; ++i) Frame(0, 0, 0);
  EXPECT_EQ(layers_.texts, std::vector<int32_t>(10, kMessageGood));
  EXPECT_EQ(state_.message, kMessageGood);
  Frame(0, 0, 0);
  EXPECT_EQ(state_.message, kMessageNone);
  EXPECT_EQ(layers_.log.back(), "out");
}

TEST_F(tutorial_Checks, AutoPlayOnlyRemembersTheTotals) {
  autoPlay_ = 15;
  Frame(3, 0, 0);
  EXPECT_EQ(state_.markLevel, kMarkNone);
  autoPlay_ = 0;
  Frame(0, 0, 0);
  EXPECT_EQ(state_.markLevel, kMarkNone);
}

int32_t CueOfKind(int32_t kind) { return kind * 10; }

// A chart at 120 in 4/4 to measure 10.
void MakeTempoMap(cNoteData *chart) {
  chart->AddTempoChange(1, 1, 0, 120, 4, false);
  chart->AddBeatChange(1, 1, 0, 4, 4);
  chart->AddEndSegment(10, 1);
  chart->RebuildSegmentTimes();
}

TEST(tutorial_Events, LineCarriesTickKindAndMark) {
  cNoteData chart;
  MakeTempoMap(&chart);
  char buffer[64];
  int32_t tick = (int32_t)chart.TickOf(2, 1, 0);
  EXPECT_EQ(std::string(FormatTutorialEvent(chart, {2, 1, 0, 3}, CueOfKind, buffer, sizeof buffer)),
            std::to_string(tick - 30) + " 0 3 -14");
  EXPECT_EQ(std::string(FormatTutorialEvent(chart, {2, 1, 0, 12}, CueOfKind, buffer, sizeof buffer)),
            std::to_string(tick) + " 0 12 -14");
}

// Events given out of tick order join the chart's own events sorted, each
// a play-work callback carrying its code; a movie's comes its cue earlier.
TEST(tutorial_Events, AddedEventsAreCallbacksInTickOrder) {
  cNoteData chart;
  MakeTempoMap(&chart);
  chart.AddEventText("100 0 0 1");
  AddTutorialEvents(&chart, {{4, 1, 0, 23}, {2, 1, 0, 3}, {3, 1, 0, 14}}, CueOfKind);
  ASSERT_EQ(chart.events.size(), 4u);
  EXPECT_TRUE(std::is_sorted(chart.events.begin(), chart.events.end(),
                             [](const NoteRecord &a, const NoteRecord &b) { return a.tick < b.tick; }));
  struct Expected {
    int32_t tick, kind, count;
  } expected[] = {{(int32_t)chart.TickOf(2, 1, 0) - 30, kNoteKindWorkCallback, 3},
                  {100, 1, 0},
                  {(int32_t)chart.TickOf(3, 1, 0), kNoteKindWorkCallback, 14},
                  {(int32_t)chart.TickOf(4, 1, 0), kNoteKindWorkCallback, 23}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(chart.events[i].tick, expected[i].tick) << i;
    EXPECT_EQ(chart.events[i].kind, expected[i].kind) << i;
    EXPECT_EQ(chart.events[i].count, expected[i].count) << i;
  }
}

}  // namespace
