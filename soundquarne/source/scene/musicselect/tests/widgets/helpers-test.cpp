// The widgets' shared rules: sort and difficulty steps, the range and
// wrap arithmetic, the state runner as the widgets use it, the selection's
// fill rule and the play settings.
#include <gtest/gtest.h>

#include "app-state-func.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "genmusic-params.h"
#include "model/grid-fixture.h"
#include "musicselect-helpers.h"

namespace musicselect_test {
namespace {

TEST(WidgetHelpers, SortAndDifficultySteps) {
  struct Case {
    int32_t current, step, expected;
  };
  for (const Case &c : {Case{5, 1, 0}, Case{0, -1, 5}, Case{0, -7, 5}, Case{2, 13, 3}}) {
    EXPECT_EQ(StepSortOrder(c.current, c.step), c.expected) << c.current << " + " << c.step;
  }
  EXPECT_EQ(PreviousDifficulty(0), 4);
  EXPECT_EQ(PreviousDifficulty(3), 2);
  EXPECT_TRUE(IsDifficultyIndex(4));
  EXPECT_FALSE(IsDifficultyIndex(5));
  // The auto-start's next chart: after difficulty 4 the next music, and
  // past the last id music 0.
  MusicSelection next = NextAutoStartChart(MakeSelection(7, 4));
  EXPECT_EQ(next, MakeSelection(8, 0));
  EXPECT_EQ(NextAutoStartChart(MakeSelection(kMusicIdCount - 1, 4)), MakeSelection(0, 0));
  EXPECT_EQ(NextAutoStartChart(MakeSelection(7, 1)), MakeSelection(7, 2));
}

TEST(WidgetHelpers, Ranges) {
  EXPECT_EQ(ClampIndex(9, 0, 5), 4);
  EXPECT_EQ(ClampIndex(-2, 0, 5), 0);
  EXPECT_EQ(ClampIndex(3, 0, 5), 3);
  int32_t value = 9;
  EXPECT_FALSE(ClampIndexInPlace(&value, 0, 5));
  EXPECT_EQ(value, 4);
  EXPECT_TRUE(ClampIndexInPlace(&value, 0, 5));
  EXPECT_EQ(ValueOrDefault(64, 0, 65, 1), 64);
  EXPECT_EQ(ValueOrDefault(65, 0, 65, 1), 1);
  value = -1;
  EXPECT_FALSE(KeepIfInRange(&value, 0, 3, 2));
  EXPECT_EQ(value, 2);
  struct Wrap {
    int32_t value, count, expected;
  };
  for (const Wrap &w : {Wrap{-1, 5, 4}, Wrap{7, 5, 2}, Wrap{3, 0, 0}, Wrap{-11, 5, 4}}) {
    EXPECT_EQ(WrapIndex(w.value, w.count), w.expected) << w.value << " mod " << w.count;
  }
  EXPECT_EQ(WrapAdd(4, 5, 3), 2);
  int32_t index = 1;
  EXPECT_EQ(WrapAddInPlace(&index, 5, -7), -2);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(WrapAddInPlace(&index, 5, 11), 3);
  EXPECT_EQ(index, 0);
  const int32_t pair[2] = {3, 8};
  EXPECT_EQ(IndexOfPair(pair, 8), 1);
  EXPECT_EQ(IndexOfPair(pair, 5), -1);
}

// A widget's states as member functions, counting their runs.
struct Widget {
  CStateFuncHolder<Widget> state;
  int32_t first = 0, second = 0, framesSeen = -1;
  void First() { ++first; }
  void Second() {
    ++second;
    framesSeen = state.GetFramesInState();
  }
};

TEST(WidgetHelpers, StateRunner) {
  Widget w;
  w.state.Init(&w, &Widget::First);
  w.state.Step();
  EXPECT_EQ(w.first, 1);
  // A pending state runs first at the next step, with no frames in it yet.
  w.state.SetNextState(&Widget::Second);
  EXPECT_TRUE(w.state.IsState(&Widget::First));
  w.state.Step();
  EXPECT_EQ(w.second, 1);
  EXPECT_EQ(w.framesSeen, 0);
  EXPECT_EQ(w.state.GetPreviousState(), &Widget::First);
  // Disabled: the pending state is taken, nothing runs.
  w.state.SetEnabled(false);
  w.state.SetNextState(&Widget::First);
  w.state.Step();
  EXPECT_TRUE(w.state.IsState(&Widget::First));
  EXPECT_EQ(w.first, 1);
  EXPECT_TRUE(w.state.IsFirstFrame());
  // Without an owner likewise.
  CStateFuncHolder<Widget> orphan;
  orphan.SetNextState(&Widget::Second);
  orphan.Step();
  EXPECT_TRUE(orphan.IsState(&Widget::Second));
  EXPECT_EQ(w.second, 1);
}

TEST(WidgetHelpers, SelectionFillRule) {
  struct Case {
    int32_t music, difficulty;
    MixId mix;
    int32_t music_out, difficulty_out;
    MixId mix_out;
  };
  const Case cases[] = {
      {1259, 2, MixId(7), 1259, 2, MixId(7)},
      {100, 2, MixId(7), 100, 2, MixId()},
      {2000, 9, MixId(), 4, 0, MixId()},
      {-1, 6, MixId(), -1, 6, MixId()},
  };
  for (const Case &c : cases) {
    MusicSelection s = MakeSelection(c.music, c.difficulty, c.mix);
    EXPECT_EQ(s.music_id, c.music_out) << c.music;
    EXPECT_EQ(s.difficulty, c.difficulty_out) << c.music;
    EXPECT_EQ(s.mix_id, c.mix_out) << c.music;
  }
  EXPECT_EQ(MakeSelection(-1, 6), MusicSelection());
  // The setters and the assignment keep the same rule field by field.
  for (const Case &c : cases) {
    MusicSelection s;
    s.SetMusicId(c.music);
    s.SetDifficulty(c.difficulty);
    s.SetMixNumber(c.mix);
    EXPECT_EQ(s, MakeSelection(c.music, c.difficulty, c.mix)) << c.music;
    MusicSelection assigned = MakeSelection(1259, 3, MixId(9));
    assigned.Assign(s);
    EXPECT_EQ(assigned, s) << c.music;
  }
  MusicSelection raw;
  raw.music_id = 2000, raw.difficulty = 9, raw.mix_id = MixId(5);
  MusicSelection assigned;
  assigned.Assign(raw);
  EXPECT_EQ(assigned, MakeSelection(4, 0)) << "an assigned record out of range";
  EXPECT_TRUE(IsGeneratedMixChoice(MakeSelection(1259, 0, MixId(3))));
  EXPECT_FALSE(IsGeneratedMixChoice(MakeSelection(1259, 0)));
}

TEST_F(GridTest, PlaySettings) {
  GetPlayerSettingRecord()->hispeed = 0;
  EXPECT_DOUBLE_EQ(GetHiSpeed(true), 1.0);
  EXPECT_DOUBLE_EQ(GetHiSpeed(false), 0.0);
  SetHiSpeed(2.5);
  EXPECT_EQ(GetPlayerSettingRecord()->hispeed, 250000000);
  EXPECT_DOUBLE_EQ(GetHiSpeed(false), 2.5);
  GetPlayerSettingRecord()->eff_c_left = 3;
  GetPlayerSettingRecord()->eff_c_right = 5;
  EXPECT_EQ(GetEffectorChannel(0), 3);
  EXPECT_EQ(GetEffectorChannel(1), 5);
  SetPlayerParam(1, 50, -7);
  EXPECT_EQ(GetParam50(), -7) << "the sound timing";
}

// The grid's music 11 has no fourth difficulty and no music 999 exists.
TEST_F(GridTest, MixSourceLevel) {
  AutomationParams params;
  params.musics = {{10, 2}, {11, 3}, {999, 0}, {14, 4}};
  AutomaMusicData mix = MakeAutomaMusicData(params);
  struct Case {
    int32_t index, expected;
  };
  for (const Case &c : {Case{0, 10}, Case{1, 0}, Case{2, 0}, Case{3, 18}, Case{4, 0}, Case{-1, 0}}) {
    EXPECT_EQ(GetMixSourceLevel(mix, c.index), c.expected) << "source " << c.index;
  }
  EXPECT_EQ(GetMixSourceLevel(AutomaMusicData(), 0), 0);
}

}  // namespace
}  // namespace musicselect_test
