// The crew roster's lookups and what the player owns of the crews.
#include <cstring>

#include "gamehelper-player.h"
#include "story/story-fixture.h"

namespace gamedata_test {
namespace {

using CrewTest = StoryTest;

TEST_F(CrewTest, LevelRecordsByCrewAndLevel) {
  struct Row {
    int32_t crew, level;
    int32_t expect_crew, expect_level;  // -1: no record
  } rows[] = {
      {9, 0, -1, -1}, {9, 1, -1, -1}, {9, 2, -1, -1},  // crew 9 has none at all
      {4, 1, 4, 1},   {4, 2, -1, -1},                  // only crew 4 has a level-1 form
      {1, 2, 1, 2},   {3, 2, 3, 2},   {34, 2, 34, 2},  {2, 2, -1, -1},
      {200, 0, 0, 0}, {-1, 0, 0, 0},                   // outside the roster: crew 0
      {5, 7, 5, 0},   {5, 4, 5, 0},   {5, -3, 5, 0},   // levels outside 0..2 and 4: level 0
  };
  for (const Row &r : rows) {
    const CrewLevelInfo *info = GetCrewLevelInfo(r.crew, r.level);
    if (r.expect_crew < 0) {
      EXPECT_EQ(info, nullptr) << r.crew << "/" << r.level;
      continue;
    }
    ASSERT_NE(info, nullptr) << r.crew << "/" << r.level;
    EXPECT_EQ(info->crew, r.expect_crew);
    EXPECT_EQ(info->level, r.expect_level);
  }
  const CrewLevelInfo *none = GetCrewLevelInfo(0, 0);
  EXPECT_STREQ(none->icon, "icon_nocrew_i_eab");
  EXPECT_NE(none->live2d_model, 0);
  EXPECT_EQ(GetCrewLevelInfo(10, 0)->special, 1);
  EXPECT_EQ(GetCrewLevelInfo(11, 0)->special, 0);
  EXPECT_EQ(GetCrewLevelIndex(9, 0), 0);
  EXPECT_EQ(GetCrewLevelIndex(0, 0), 1);
}

TEST_F(CrewTest, RecordTableShape) {
  int32_t records = 0;
  for (int32_t crew = 0; crew < kCrewCount; ++crew)
    for (int32_t level = 0; level < kCrewLevels; ++level) {
      const CrewLevelInfo *info = GetCrewLevelInfo(crew, level);
      if (!info) continue;
      ++records;
      EXPECT_EQ(std::strncmp(info->icon, "icon_", 5), 0) << crew;
      EXPECT_EQ(std::strncmp(info->name_plate, "name0_", 6), 0) << crew;
      if (info->package_a[0]) {
        EXPECT_EQ(std::strncmp(info->package_a, "chara/chara_", 12), 0) << crew;
      }
    }
  EXPECT_EQ(records, kCrewRecordRows - 1);
}

TEST_F(CrewTest, RarityKindFramesAndModels) {
  EXPECT_EQ(GetCrewRarity(1), 1);
  EXPECT_STREQ(GetCrewRarityFrameName(1), "");
  EXPECT_EQ(GetCrewRarity(2), 3);
  EXPECT_STREQ(GetCrewRarityFrameName(2), "icon_flame_pur_i_eab");
  EXPECT_STREQ(GetRarityFrameName(2), "icon_flame_ur_i_eab");
  EXPECT_STREQ(GetRarityFrameName(4), "icon_flame_spur_i_eab");
  EXPECT_STREQ(GetRarityFrameName(9), "");
  EXPECT_EQ(GetCrewRarity(104), 0);
  EXPECT_EQ(GetCrewKind(11), 2);
  EXPECT_EQ(GetCrewKind(-5), 0);
  struct { int32_t crew, model; } models[] = {{0, 1}, {95, 2}, {96, 3}, {100, 4}, {103, 7}, {1, 0}, {9, 0}, {300, 1}};
  for (const auto &m : models) {
    EXPECT_EQ(GetCrewLive2DModelIndex(m.crew), m.model) << m.crew;
    EXPECT_EQ(IsLive2DCrew(m.crew), m.model != 0) << m.crew;
  }
}

TEST_F(CrewTest, ResultPackages) {
  EXPECT_EQ(GetCrewPackageIndex(1), 1);
  EXPECT_EQ(GetCrewPackageIndex(5), 0);
  EXPECT_EQ(GetCrewPackageIndex(200), 1);
  EXPECT_EQ(GetCrewPackageIndex(86), 42);
  EXPECT_STREQ(GetCrewPackagePath(0), "");
  EXPECT_STREQ(GetCrewPackagePath(43), "");
  EXPECT_NE(GetCrewPackagePath(42)[0], '\0');
}

TEST_F(CrewTest, OwnershipFromTheItems) {
  LoadAnswer(Answer("<item>" + Item(11, 4, 3) + Item(9, 4, 1) + Item(11, 7, 4) + Item(11, 12, 0) +
                    "</item><param><info><type __type=\"s32\">1</type><id __type=\"s32\">0</id>"
                    "<param __type=\"s32\" __count=\"5\">0 0 0 0 12</param></info></param>"));
  EXPECT_EQ(GetCrewOwnedLevel(4), 1);
  EXPECT_EQ(GetCrewOwnedLevel(300), GetCrewOwnedLevel(0));
  EXPECT_EQ(GetCrewLevelInfo(4, kCrewOwnedLevel)->level, 1);
  EXPECT_TRUE(IsCrewLevelOwned(GetCrewLevelInfo(4, 1)));
  EXPECT_TRUE(IsCrewLevelOwned(GetCrewLevelInfo(0, 0)));
  EXPECT_FALSE(IsCrewLevelOwned(GetCrewLevelInfo(7, 0)));  // only its level-2 bit
  EXPECT_EQ(GetCrewValue(4), 1);
  EXPECT_FALSE(IsCrewValuePositive(7));
  EXPECT_EQ(GetCrewValue(9), 0);
  // Owned: 1 plus the crew's counter, at most 10.
  EXPECT_EQ(GetCrewGrade(4), 10);
  EXPECT_EQ(GetCrewGrade(7), 0);
  // Crew 1 counts as owned once even when the player has none of it.
  EXPECT_EQ(GetCrewGrade(1), 1);
  EXPECT_EQ(GetCrewGrade(104), 0);

  EXPECT_FALSE(GrantCrewBaseForm(0));
  EXPECT_FALSE(GrantCrewBaseForm(104));
  EXPECT_FALSE(GrantCrewBaseForm(4));  // already owned
  EXPECT_TRUE(GrantCrewBaseForm(12));
  EXPECT_FALSE(GrantCrewBaseForm(12));
  EXPECT_TRUE(IsCrewValuePositive(12));
  // No catalogue loaded: no card names a crew.
  EXPECT_EQ(GrantCrewsFromPrintedCards(), 0);
  EXPECT_FALSE(IsCrewLinkedToGeneratorCard(GetCrewLevelInfo(4, 0), 4));
}

// Demo card n names crew n % 5; card 38's node has no "info" (crew 0).
TEST_F(CrewTest, CrewsGrantedFromPrintedCards) {
  LoadDemoCatalogue();
  // Cards 2 and 7 name crew 2, card 4 crew 4 (owned already), card 5 crew 0;
  // card 3 (crew 3) is held with a count of 0.
  LoadAnswer(Answer("<item>" + Item(4, 2, 1) + Item(4, 7, 2) + Item(4, 4, 1) + Item(4, 5, 1) +
                    Item(4, 3, 0) + Item(11, 4, 1) + "</item>"));
  ASSERT_FALSE(IsCrewValuePositive(2));
  EXPECT_EQ(GrantCrewsFromPrintedCards(), 2);
  EXPECT_TRUE(IsCrewValuePositive(2));
  EXPECT_TRUE(IsCrewValuePositive(4));
  EXPECT_FALSE(IsCrewValuePositive(3));
  EXPECT_EQ(GetPlayerItemGameData()->FindItem(11, 0)->param, 0);
  // Granting again changes nothing but still counts the crews.
  EXPECT_EQ(GrantCrewsFromPrintedCards(), 2);
  EXPECT_EQ(GetPlayerItemGameData()->FindItem(11, 2)->GetParam(true), 1);
}

TEST_F(CrewTest, CrewLinkedToAGeneratorCard) {
  LoadDemoCatalogue();
  const CrewLevelInfo *four = GetCrewLevelInfo(4, 0);
  struct { const CrewLevelInfo *record; int32_t row; bool linked; } rows[] = {
      {four, 4, true},   {four, 9, true},  {GetCrewLevelInfo(4, 1), 39, true},
      {four, 3, false},  {four, 41, false}, {four, -1, false},
      {GetCrewLevelInfo(0, 0), 5, false},   // crew 0 is no crew
      {GetCrewLevelInfo(0, 0), 38, false},  {nullptr, 4, false},
  };
  for (const auto &r : rows) EXPECT_EQ(IsCrewLinkedToGeneratorCard(r.record, r.row), r.linked) << r.row;
}

TEST_F(CrewTest, StoryUnlockOnlyForCrewFour) {
  EXPECT_FALSE(IsCrewStoryUnlocked(4));
  LoadAnswer(Answer("<story>" + Info(20, 0, 0, 1, 0) + "</story>"));
  EXPECT_TRUE(IsCrewStoryUnlocked(4));
  EXPECT_FALSE(IsCrewStoryUnlocked(1));
}

struct VoiceLog {
  static std::vector<std::pair<int32_t, int32_t>> played;
  static bool Play(int32_t bank, int32_t index) {
    played.push_back({bank, index});
    return true;
  }
};
std::vector<std::pair<int32_t, int32_t>> VoiceLog::played;

TEST_F(CrewTest, CrewVoices) {
  // Without a voice player nothing plays, and nothing claims it did.
  EXPECT_FALSE(PlayCrewSpecialVoice(1, 84));
  CrewVoiceHooks hooks = {VoiceLog::Play};
  SetCrewVoiceHooks(&hooks);
  VoiceLog::played.clear();
  EXPECT_TRUE(PlayCrewSpecialVoice(2, 84));
  EXPECT_TRUE(PlayCrewSpecialVoice(9, 84));
  EXPECT_FALSE(PlayCrewSpecialVoice(1, 83));
  LoadAnswer(Answer("<item>" + Item(4, 599, 2) + "</item>"));
  EXPECT_FALSE(PlayCrewRandomVoice(7, 3, 39));  // holds too few
  EXPECT_FALSE(PlayCrewRandomVoice(7, 1, 38));
  EXPECT_TRUE(PlayCrewRandomVoice(8, 2, 39));   // holding equals the need: the fixed voice
  EXPECT_TRUE(PlayCrewRandomVoice(12, 1, 39));  // no situation table, out of range: voice 2
  std::vector<std::pair<int32_t, int32_t>> expected = {{15, 2}, {15, 0}, {14, 3}, {14, 2}};
  EXPECT_EQ(VoiceLog::played, expected);
}

}  // namespace
}  // namespace gamedata_test
