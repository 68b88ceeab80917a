// The demo music selector over a small music list: it reacts only at the
// special locations, its mode outlives the demo scene, the difficulty
// wraps both ways, and the walks stop after one pass when nothing plays.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "play-demo-selector.h"

namespace {

// Music ids with the difficulties each can play.
class FakeList : public DemoMusicList {
 public:
  struct Music {
    int32_t id;
    uint32_t playable;  // bit per difficulty
  };
  explicit FakeList(std::vector<Music> music) : music_(std::move(music)) {}
  int32_t Count() const override { return (int32_t)music_.size(); }
  // i is a place in the list, not a music id, and is not checked against Count().
  int32_t IdAt(int32_t i) const override { return music_[i].id; }
  bool IsPlayable(int32_t i, int32_t d) const override { return (music_[i].playable >> d) & 1; }
  const char *TitleAt(int32_t, int32_t) const override { return "TITLE"; }

 private:
  std::vector<Music> music_;
};

constexpr DemoSelectorInput kModeKey{true, true, false, 0, 0};
constexpr DemoSelectorInput kOrderKey{false, false, true, 0, 0};
// left steps through the music and right through the difficulty; the amount is the number of steps
// and the sign their direction.
DemoSelectorInput Knobs(int32_t left, int32_t right) { return DemoSelectorInput{false, false, false, left, right}; }

// The mode and the shared selector outlive a test, so both are reset here. The order is not, so a
// test that switches it has to switch it back.
class demo_Selector : public ::testing::Test {
 protected:
  void SetUp() override { SetDemoSelectorMode(kDemoModeOff); }
  void TearDown() override {
    SetDemoSelectorMode(kDemoModeOff);
    ClearDemoMusicSelector();
  }
  // Music 2 plays just difficulties 0 and 1, which makes it the gap that the walks have to skip; 1
  // and 3 play 0 to 4.
  FakeList list_{{{1, 0x1f}, {2, 0x03}, {3, 0x1f}}};
};

TEST_F(demo_Selector, OtherLocationsNeverReact) {
  for (int32_t kind : {0, 1, 3, 5}) {
    // The mode is switched on first to show that building a selector at such a location turns it
    // off.
    SetDemoSelectorMode(2);
    DemoMusicSelector selector(kind, list_);
    EXPECT_EQ(GetDemoSelectorMode(), kDemoModeOff) << kind;
    selector.Step(kModeKey);
    EXPECT_EQ(GetDemoSelectorMode(), kDemoModeOff) << kind;
    int32_t music = 7, difficulty = 2;
    EXPECT_FALSE(ApplyDemoMusicSelection(&selector, &music, &difficulty));
    EXPECT_EQ(music, 7);
    // A refused request still leaves its music id in the selector.
    EXPECT_EQ(selector.requestedMusicId, 7);
  }
}

TEST_F(demo_Selector, ModeCyclesAndTheRequestTakesTheSelection) {
  DemoMusicSelector selector(2, list_);
  selector.Step(DemoSelectorInput{true, false, false, 0, 0});  // FX-L without SERVICE
  EXPECT_EQ(GetDemoSelectorMode(), kDemoModeOff);
  for (int32_t expected : {1, 2, 3, 0, 1}) {
    selector.Step(kModeKey);
    EXPECT_EQ(GetDemoSelectorMode(), expected);
  }
  char status[512];
  selector.FormatStatus(status, sizeof status);
  EXPECT_STREQ(status, "LOAD M>G[br:0]1n TITLE");
  // 9 and 4 are the caller's own request; the selection, 1 and 0, replaces them, and only then
  // does the selector move on.
  int32_t music = 9, difficulty = 4;
  EXPECT_TRUE(ApplyDemoMusicSelection(&selector, &music, &difficulty));
  EXPECT_EQ(music, 1);
  EXPECT_EQ(difficulty, 0);
  EXPECT_EQ(selector.selectedMusicId, 2);  // music first: the next one
  selector.Step(kOrderKey);
  EXPECT_EQ(GetDemoSelectorOrder(), 1);
  selector.FormatStatus(status, sizeof status);
  EXPECT_STREQ(status, "LOAD G>M[br:0]2n TITLE");
  selector.Step(kOrderKey);
}

TEST_F(demo_Selector, ModeKeepsTheSelectorAcrossDemoScenes) {
  // 42 marks this very object: a selector made afresh starts at music 1, so the checks below can
  // tell a kept one from a new one.
  GetDemoMusicSelector()->selectedMusicId = 42;
  SetDemoSelectorMode(1);
  ReleaseDemoMusicSelectorUnlessKept();  // the demo scene ends with a mode on
  EXPECT_TRUE(HasDemoMusicSelector());
  EXPECT_EQ(GetDemoMusicSelector()->selectedMusicId, 42);
  SetDemoSelectorMode(kDemoModeOff);
  ReleaseDemoMusicSelectorUnlessKept();
  // This check has to come before the next GetDemoMusicSelector(), which makes a new selector when
  // there is none.
  EXPECT_FALSE(HasDemoMusicSelector());
  EXPECT_EQ(GetDemoMusicSelector()->selectedMusicId, 1);
  ReleaseDemoMusicSelectorUnlessKept();
}

TEST_F(demo_Selector, DifficultyWrapsBothWays) {
  SetDemoSelectorMode(1);
  DemoMusicSelector selector(2, list_);
  selector.Step(Knobs(0, -1));
  EXPECT_EQ(selector.selectedDifficulty, 4);
  selector.Step(Knobs(0, 1));
  EXPECT_EQ(selector.selectedDifficulty, 0);
  selector.Step(Knobs(1, 0));  // music 2 plays difficulty 0
  EXPECT_EQ(selector.selectedMusicId, 2);
  selector.Step(Knobs(0, -1));  // 4, 3, 2 not on music 2: back round to 1
  EXPECT_EQ(selector.selectedDifficulty, 1);
  // From music 2 at difficulty 1, two steps back: music 1, then round the start of the list to 3.
  selector.Step(Knobs(-2, 0));
  EXPECT_EQ(selector.selectedMusicId, 3);
}

TEST_F(demo_Selector, WalksSkipWhatCannotPlay) {
  SetDemoSelectorMode(1);
  DemoMusicSelector selector(2, list_);
  selector.selectedMusicId = 3;
  selector.selectedDifficulty = 1;
  selector.NextByMusic();  // past the end: difficulty 2, music 1
  EXPECT_EQ(selector.selectedMusicId, 1);
  EXPECT_EQ(selector.selectedDifficulty, 2);
  selector.NextByMusic();  // music 2 lacks 2
  EXPECT_EQ(selector.selectedMusicId, 3);
  selector.selectedMusicId = 1;
  selector.selectedDifficulty = 3;
  // From difficulty 3 the walk goes on to the next music at 0 without stopping at 4; from 4,
  // below, it returns to 0 on the same music.
  selector.NextByDifficulty();
  EXPECT_EQ(selector.selectedMusicId, 2);
  EXPECT_EQ(selector.selectedDifficulty, 0);
  selector.selectedDifficulty = 4;
  selector.NextByDifficulty();
  EXPECT_EQ(selector.selectedDifficulty, 0);
  EXPECT_EQ(selector.selectedMusicId, 2);
  selector.NextByDifficulty();
  EXPECT_EQ(selector.selectedDifficulty, 1);
}

TEST_F(demo_Selector, NothingToPlayKeepsTheSelection) {
  SetDemoSelectorMode(1);
  // One list has music that plays at no difficulty, the other has no music. On both a walk has to
  // give up after one pass, and on the empty one it must not read an entry, as FakeList does not
  // check the index.
  FakeList none{{{5, 0}, {6, 0}}}, empty{{}};
  for (const FakeList *list : {&none, &empty}) {
    DemoMusicSelector selector(2, *list);
    selector.selectedMusicId = 6;
    selector.selectedDifficulty = 2;
    selector.Step(Knobs(1, 1));
    selector.NextByMusic();
    selector.NextByDifficulty();
    EXPECT_EQ(selector.selectedMusicId, 6);
    EXPECT_EQ(selector.selectedDifficulty, 2);
  }
}

}  // namespace
