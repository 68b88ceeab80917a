// The reward tokens of the story missions: the letters, the merge of one
// step in token order, the halvings, the step count and the music masks.
// No story or music data is loaded: the current story's value is 0 and
// every music counts as owned.
#include <gtest/gtest.h>

#include <string>

#include "gamehelper-mission-reward.h"
#include "words/sjis.h"

namespace {

// Merges the tokens of one mission step into a fresh reward and returns it, so that each check
// starts from empty fields. A reward text is a list of tokens of the form step:letter:value, and
// the merge reads them in order, takes those of the wanted step and stops at the first one it
// cannot read. Halvings and the rule for owned music are applied on the way to the result. The
// later tests also call the single-token parser, the step counter and the music merge directly.
StoryMissionReward Merge(int32_t step, const char *text, int32_t halvings = 0, bool e_only = false,
                         bool force = false) {
  StoryMissionReward r;
  MergeStoryMissionStep(step, text, &r, halvings, e_only, force);
  return r;
}

TEST(StoryMissionRewardTest, CardsKeepTokenOrder) {
  // The first card token fills the first field and the next one the second, whatever their numbers
  // are.
  StoryMissionReward r = Merge(1, "1:A:2567 1:A:2566");
  EXPECT_EQ(r.appeal_card1, 2567);
  EXPECT_EQ(r.appeal_card2, 2566);
  EXPECT_EQ(r.kind, kMissionRewardAppealCard);
  // Tokens of other steps are passed over.
  r = Merge(2, "1:A:145 2:B:200 2:A:2547");
  EXPECT_EQ(r.appeal_card1, 2547);
  EXPECT_EQ(r.blocks, 200);
}

TEST(StoryMissionRewardTest, CrewIsTheLastTokensOwn) {
  StoryMissionReward r = Merge(1, "1:P:300 1:B:300 1:I:4");
  EXPECT_EQ(r.packets, 300);
  EXPECT_EQ(r.blocks, 300);
  EXPECT_EQ(r.first_clear_crew, 4);
  EXPECT_EQ(r.kind, kMissionRewardFirstClearCrew);
  // The crew number is lost as soon as other tokens of the step follow, but the kind stays.
  r = Merge(1, "1:I:4 1:P:300 1:B:300");
  EXPECT_EQ(r.first_clear_crew, 0);
  EXPECT_EQ(r.kind, kMissionRewardFirstClearCrew);
}

TEST(StoryMissionRewardTest, OwnedMusicGivesBlocksUnlessForced) {
  // Owned music turns into blocks, 100 or 1000 depending on the music. The force flag keeps the
  // music itself.
  StoryMissionReward r = Merge(3, "3:E:62515");
  EXPECT_EQ(r.blocks, 100);
  EXPECT_EQ(r.music, 0);
  r = Merge(3, "3:E:62515", 0, false, true);
  EXPECT_EQ(r.music, 62515);
  EXPECT_EQ(r.kind, kMissionRewardMusic);
  EXPECT_EQ(Merge(3, "3:E:61001").blocks, 1000);
  EXPECT_EQ(Merge(3, "3:E:69301").blocks, 1000);
  EXPECT_EQ(Merge(3, "3:e:62501").blocks, 1000);
}

TEST(StoryMissionRewardTest, Halvings) {
  struct Case {
    const char *text;
    int32_t halvings, blocks, packets;
  } cases[] = {
      {"2:B:500", 3, 100, 0},  {"2:B:1200", 1, 600, 0}, {"2:B:90", 5, 90, 0},
      {"2:P:4000 2:B:4000", 2, 1000, 1000}, {"2:B:800 2:B:800", 40, 100, 0}, {"2:B:800", -2, 800, 0},
      // Sums past the int range stop at its end.
      {"2:P:3 2:P:99999999999 2:B:-99999999999 2:B:-5", 0, INT32_MIN, INT32_MAX},
  };
  for (const Case &c : cases) {
    StoryMissionReward r = Merge(2, c.text, c.halvings);
    EXPECT_EQ(r.blocks, c.blocks) << c.text << " " << c.halvings;
    EXPECT_EQ(r.packets, c.packets) << c.text << " " << c.halvings;
  }
}

TEST(StoryMissionRewardTest, TextsAndDefaultExplanation) {
  StoryMissionReward r = Merge(1, "");
  EXPECT_EQ(r.explanation, ui_test::Sjis("ミッションを達成し、新たなターゲット探索しよう"));
  EXPECT_EQ(r.step, 1);
  EXPECT_EQ(r.kind + r.blocks + r.packets + r.music + r.appeal_card1, 0);
  // The character after the colon opens the text and the same one closes it, so quotes and slashes
  // both work.
  r = Merge(1, "1:S:'find it' 1:X:/a prize/ 1:B:5");
  EXPECT_STREQ(r.explanation, "find it");
  EXPECT_STREQ(r.reward_text, "a prize");
  EXPECT_EQ(r.kind, kMissionRewardText);
  EXPECT_EQ(r.blocks, 5);
  // An unclosed or too long text fails the token and ends the list.
  EXPECT_EQ(Merge(1, "1:B:5 1:S:'open 1:B:7").blocks, 5);
  std::string long_text = "1:X:'" + std::string(255, 'x') + "' 1:B:9";
  // Here the bad token comes first, so even the valid 9 is lost.
  EXPECT_EQ(Merge(1, long_text.c_str()).blocks, 0);
}

TEST(StoryMissionRewardTest, TokenLengthsAndFailures) {
  struct Case {
    const char *text;
    int32_t length;
  } cases[] = {
      {"1:A:145 2:B:9", 7}, {"  12:b:300", 10}, {"1:Q:7 2:B:200", 4}, {"1:S:'ab'", 8},
      {"x:A:1", 0},        {"1A:1", 0},        {"1:A:", 0},          {"1:", 0}, {"1:A", 0}, {"", 0},
  };
  for (const Case &c : cases) {
    StoryMissionReward r;
    // A step no token carries, to show that a failed token does not write the step.
    r.step = -7;
    EXPECT_EQ(ParseStoryMissionToken(c.text, &r, false, false), c.length) << c.text;
    if (c.length == 0) {
      EXPECT_EQ(r.step, -7) << c.text;
    }
  }
}

TEST(StoryMissionRewardTest, StepCount) {
  struct Case {
    const char *text;
    int32_t steps;
  } cases[] = {
      {"", 0}, {"junk", 0}, {"1:A:145 3:B:200 2:A:2547", 3}, {"1:Q:7 2:B:200", 1}, {"5:T:1 x 9:B:1", 5},
  };
  for (const Case &c : cases) EXPECT_EQ(CountStoryMissionSteps(c.text), c.steps) << c.text;
  EXPECT_EQ(Merge(2, "1:Q:7 2:B:200").blocks, 0);
}

TEST(StoryMissionRewardTest, MusicMasks) {
  int32_t music = 0;
  EXPECT_FALSE(MergeMusicReward(&music, 0));
  EXPECT_FALSE(MergeMusicReward(&music, 7));
  EXPECT_EQ(music, 0);
  EXPECT_TRUE(MergeMusicReward(&music, 62501));
  // The last two digits are merged as bits: 1 and 12 share none and give 13, hence 62513.
  EXPECT_TRUE(MergeMusicReward(&music, 62512));
  EXPECT_EQ(music, 62513);
  // 626 is another music than 625, so it is refused and the merged value stays.
  EXPECT_FALSE(MergeMusicReward(&music, 62604));
  EXPECT_EQ(music, 62513);
}

}  // namespace
