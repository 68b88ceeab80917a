// The information panel: its difficulty plates, the player's marks and
// score, the purchase text of a locked chart, the gauge and rate texts,
// the barrier level and the difficulty steps with their level labels.
#include "gamedata-catalog.h"
#include "model/grid-fixture.h"
#include "musicselect-music-info.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::CMusicInfo;

MusicInfoContent ContentOf(int32_t music, int32_t difficulty) {
  return MakeMusicInfoContent(MakeSelection(music, difficulty), MusicInfoMode());
}

TEST_F(GridTest, InfoPlatesFollowTheDifficultiesThatExist) {
  struct Case {
    int32_t music;
    int32_t difficulties[kMusicInfoSlots];  // -1: a shutter
  };
  const Case cases[] = {
      {13, {0, 1, 2, -1, -1}},  // three
      {12, {0, 1, 2, 3, -1}},   // and the fourth difficulty
      {11, {0, 1, 2, 4, -1}},   // maximum on the fourth plate
      {10, {0, 1, 2, 3, 4}},
  };
  for (const Case &c : cases) {
    MusicInfoContent content = ContentOf(c.music, 0);
    for (int32_t s = 0; s < kMusicInfoSlots; ++s) {
      EXPECT_EQ(content.slots[s].difficulty, c.difficulties[s]) << c.music << " slot " << s;
      EXPECT_EQ(content.slots[s].exists, c.difficulties[s] >= 0) << c.music << " slot " << s;
    }
  }
  MusicInfoContent maximum = ContentOf(11, 4);
  EXPECT_EQ(maximum.selectedSlot, 3);
  EXPECT_STREQ(maximum.slots[3].plate, "sel_max_i_eab");
  EXPECT_EQ(maximum.slots[3].level, 16);
  EXPECT_STREQ(maximum.slots[0].plate, "sel_nov_i_eab");
}

TEST_F(GridTest, InfoLockedChartAndItsPrice) {
  GetMusicRecordGameData()->GetRecord(15, 2)->status_word = kChartCatalogState3;
  MusicInfoContent enough = ContentOf(15, 2);
  EXPECT_TRUE(enough.purchaseLocked);
  EXPECT_FALSE(enough.playable);
  EXPECT_TRUE(enough.purchasable);
  EXPECT_STREQ(enough.conditionTexture, "input_tx1_i_eab");
  EXPECT_STREQ(enough.dataTitleTexture, "sel_input_tx");
  EXPECT_TRUE(enough.slots[2].locked);
  CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(0);
  ASSERT_NE(entry, nullptr);
  entry->kind = 0;
  entry->id = 1;
  ASSERT_TRUE(entry->AddItem(15, 2, 50, 0));
  MusicInfoContent short_of_blocks = ContentOf(15, 2);
  EXPECT_EQ(short_of_blocks.price, 50);
  EXPECT_FALSE(short_of_blocks.purchasable);
  EXPECT_STREQ(short_of_blocks.conditionTexture, "input_tx3_i_eab");
  // The chart fixed by the scene plays whatever its lock.
  MusicInfoMode fixed;
  fixed.fixedChart = true;
  MusicInfoContent supplied = MakeMusicInfoContent(MakeSelection(15, 2), fixed);
  EXPECT_FALSE(supplied.purchaseLocked);
  EXPECT_FALSE(supplied.slots[2].locked);
  EXPECT_FALSE(supplied.slots[1].selectable);
}

TEST_F(GridTest, InfoMarksAndScore) {
  struct Case {
    int32_t grade;
    const char *texture;
    bool plus;
  };
  for (const Case &c : {Case{6, "usr_aa", false}, Case{7, "usr_aa", true}, Case{14, "usr_sps", false}}) {
    Played(16, 1, 2, c.grade, 9876543, 0);
    MusicInfoContent content = ContentOf(16, 1);
    EXPECT_STREQ(content.gradeTexture, c.texture) << c.grade;
    EXPECT_EQ(content.gradePlus, c.plus) << c.grade;
  }
  MusicInfoContent played = ContentOf(16, 1);
  EXPECT_TRUE(played.hasScore);
  EXPECT_EQ(played.scoreHigh, 987);
  EXPECT_EQ(played.scoreLow, 6543);
  EXPECT_EQ(played.scoreAlpha, 100);
  EXPECT_STREQ(played.medalTexture, "usr_comp");
  MusicInfoContent unplayed = ContentOf(17, 1);
  EXPECT_FALSE(unplayed.hasScore);
  EXPECT_EQ(unplayed.scoreAlpha, 50);
  EXPECT_FALSE(ContentOf(999, 0).hasMusic);
}

TEST(InfoTexts, EnergyAndRate) {
  EXPECT_EQ(FormatBlasterEnergy(5678), "[c:FFFFFF][dsc:88000000:CC000000][ds:1][sz:10] 56.7%");
  EXPECT_EQ(FormatBlasterEnergy(10000), "[c:FFFFFF][dsc:88000000:CC000000][ds:1][sz:10]100.0%");
  EXPECT_EQ(FormatScoreRate(1234), "12.3");
  EXPECT_EQ(FormatScoreRate(1295), "13.0");
}

TEST_F(GridTest, InfoBarrierLevel) {
  GetMusicRecordGameData()->GetRecord(10, 4)->open_state = 2;
  CMusicInfo info;
  info.Setup({});
  info.SetMusic(MakeSelection(10, 4), true);
  EXPECT_EQ(info.GetBarrierLevel(), 6);
  struct Step {
    bool sound;
    int32_t level;
  };
  for (const Step &s : {Step{true, 7}, Step{true, 8}, Step{false, 8}}) {
    EXPECT_EQ(info.ChangeBarrierLevel(1), s.sound) << s.level;
    EXPECT_EQ(info.GetBarrierLevel(), s.level);
  }
  EXPECT_EQ(info.GetBarrierLabel(), "s8");
  // A chart without the record value keeps its level.
  info.SetMusic(MakeSelection(10, 3), false);
  EXPECT_FALSE(info.ChangeBarrierLevel(1));
}

TEST_F(GridTest, InfoDifficultyStepsThroughMaximumFirst) {
  CMusicInfo info;
  info.Setup({});
  info.SetMusic(MakeSelection(10, 2), true);
  EXPECT_FALSE(info.SetDifficulty(2));
  ASSERT_TRUE(info.ChangeDifficulty(1));
  EXPECT_EQ(info.GetSelectedMusic().difficulty, 4);
  EXPECT_EQ(info.GetLevelLabel(), "level_to04_05");
  info.Update();
  info.Update();
  EXPECT_TRUE(info.IsSteady());
  ASSERT_TRUE(info.ChangeDifficulty(1));
  EXPECT_EQ(info.GetSelectedMusic().difficulty, 3);
  EXPECT_EQ(info.GetLevelLabel(), "level_to05_04");
  EXPECT_EQ(info.GetContent().selectedSlot, 3);
  // The slide-in starts on the fourth plate's label and rests on its loop.
  info.PlayLevelIn();
  info.Update();
  EXPECT_EQ(info.GetLevelLabel(), "level_in_tal");
  info.Update();
  EXPECT_EQ(info.GetLevelLabel(), "level_4_loop");
}

// The record windows, without their layers, end on the frame after they
// start: the rivals' window before the best scores and after them on the
// way back, when there are rivals. Each step names the windows shown
// ("b" best, "r" rivals, "-" none) until the panel is steady.
std::vector<std::string> RunWindows(CMusicInfo *info, bool show) {
  std::vector<std::string> steps;
  info->ShowRecordWindows(show);
  for (int32_t frame = 0; frame < 8; ++frame) {
    info->Update();
    if (info->IsSteady()) return steps.push_back("steady"), steps;
    std::string shown = std::string(info->IsBestShown() ? "b" : "") + (info->IsRivalShown() ? "r" : "");
    steps.push_back(shown.empty() ? "-" : shown);
  }
  return steps;
}

TEST_F(GridTest, InfoRecordWindowsInTheirOrder) {
  struct Case {
    const char *rivals;
    std::vector<std::string> opening, closing;
  };
  const Case cases[] = {
      {"", {"b", "b", "steady"}, {"-", "-", "steady"}},
      {"<rival><no __type=\"s16\">1</no><seq __type=\"str\">S</seq><name __type=\"str\">R</name></rival>",
       {"r", "r", "br", "br", "steady"},
       {"r", "r", "-", "-", "steady"}},
  };
  for (const Case &c : cases) {
    GetRivalGameData()->Reset();
    ReadRivals(std::string("<qn5_rival>") + c.rivals + "</qn5_rival>");
    CMusicInfo info;
    info.Setup({});
    info.SetMusic(MakeSelection(13, 2), true);
    EXPECT_EQ(RunWindows(&info, true), c.opening) << c.rivals;
    EXPECT_EQ(RunWindows(&info, false), c.closing) << c.rivals;
  }
}

}  // namespace
}  // namespace musicselect_test
