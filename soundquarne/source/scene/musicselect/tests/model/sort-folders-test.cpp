// The six sort orders over the fixture, the folder tree, its rules and
// which charts each folder holds.
#include "gamedata-stage-result.h"
#include "gamehelper-music.h"
#include "gamehelper-play-mode.h"
#include "model/grid-fixture.h"
#include "musicselect-folders.h"
#include "musicselect-sort.h"

namespace musicselect_test {
namespace {

using IdList = std::vector<int32_t>;

TEST_F(GridTest, SortOrdersOverTheFixture) {
  const IdList expected[kSortOrderCount] = {
      {10, 11, 12, 13, 22, 14, 20, 15, 16, 17, 18, 19, 21},  // title; ｯ reads ﾂ, ASCII last
      {12, 13, 14, 15, 16, 17, 18, 22, 20, 19, 21, 10, 11},  // artist, then title
      {22, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 19, 21},  // level (22 has no exhaust: advanced)
      {22, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21},  // release, equal dates by title
      {13, 10, 11, 12, 21, 19, 20, 17, 18, 15, 16, 14, 22},  // clear mark; unplayed last
      {13, 12, 10, 11, 21, 19, 20, 17, 18, 15, 16, 14, 22},  // grade; unplayed last
  };
  for (int32_t order = 0; order < kSortOrderCount; ++order)
    EXPECT_EQ(Ids(BuildFolderSelections(0, order, 2, false, {})), expected[order]) << order;
  // Outside 0..5: the title order.
  EXPECT_EQ(Ids(BuildFolderSelections(0, 9, 2, false, {})), expected[0]);
}

TEST_F(GridTest, SortTiesAndFlags) {
  SortPredicate title = GetSortPredicate(kSortTitle);
  // Equal readings: the lower difficulty kind first.
  EXPECT_TRUE(title(MakeSelection(10, 0), MakeSelection(10, 4)));
  EXPECT_FALSE(title(MakeSelection(10, 4), MakeSelection(10, 0)));
  EXPECT_FALSE(title(MakeSelection(10, 2), MakeSelection(10, 2)));
  // Unplayed charts of equal level 17, maximum (kind 6) and a fourth
  // difficulty of kind 7: kind ascending in the clear mark order,
  // descending in the grade order.
  MusicSelection fourth = MakeSelection(16, 3), maximum = MakeSelection(14, 4);
  EXPECT_TRUE(GetSortPredicate(kSortClearMark)(maximum, fourth));
  EXPECT_FALSE(GetSortPredicate(kSortClearMark)(fourth, maximum));
  EXPECT_TRUE(GetSortPredicate(kSortGrade)(fourth, maximum));
  for (int32_t i : {-1, 0, 1, 2, 3, 4, 5, 6, 7})
    EXPECT_EQ(IsSortDifficultyDependent(i), i == 2 || i == 4 || i == 5 || i == -1 || i > 5) << i;
  EXPECT_EQ(GetSortPredicate(6), nullptr);
  EXPECT_STREQ(GetSortSelectLabel(5), "s_grade_all");
}

TEST_F(GridTest, NoPairIsMutuallyBefore) {
  std::vector<MusicSelection> charts;
  for (const GridMusic &m : GridMusics())
    for (int32_t d = 0; d < 5; ++d)
      if (m.levels[d] >= 0) charts.push_back(MakeSelection(m.id, d));
  for (int32_t order = 0; order < kSortOrderCount; ++order) {
    SortPredicate before = GetSortPredicate(order);
    for (const MusicSelection &a : charts)
      for (const MusicSelection &b : charts)
        EXPECT_FALSE(before(a, b) && before(b, a)) << order << " " << a.music_id << " " << b.music_id;
  }
}

TEST_F(GridTest, FolderTreeAndKinds) {
  std::vector<MusicFolder> &tree = GetFolderTree();
  ASSERT_EQ(tree.size(), 14u);
  EXPECT_EQ(tree[0].name, "ALL");
  EXPECT_EQ(tree[2].children.size(), 20u);
  EXPECT_EQ(tree[2].children[19].name, "Lv 20");
  EXPECT_EQ(tree[2].children[19].folderId, 27);
  EXPECT_EQ(tree[10].type, kFolderGeneratedTracks);
  EXPECT_EQ(tree[13].children.size(), 8u);
  EXPECT_EQ(GetFolderGroup(109), -1);
  EXPECT_EQ(GetFolderGroup(105), 16);
  for (int32_t id : {8, 27, 82, 87, 88, 91, 92}) EXPECT_TRUE(IsPerDifficultyFolder(id)) << id;
  for (int32_t id : {0, 7, 28, 86, 93, 103}) EXPECT_FALSE(IsPerDifficultyFolder(id)) << id;
  // An unknown folder lists what folder 0 lists.
  EXPECT_EQ(Ids(BuildFolderSelections(109, 0, 2, false, {})), Ids(BuildFolderSelections(0, 0, 2, false, {})));
}

TEST_F(GridTest, FolderMembership) {
  // Level folder "Lv 8" (0-based 7): music 22 twice, 15 and 16 on advanced.
  std::vector<MusicSelection> lv8 = BuildFolderSelections(15, kSortTitle, 2, false, {});
  ASSERT_EQ(lv8.size(), 4u);
  EXPECT_EQ(Ids(lv8), (IdList{22, 22, 15, 16}));
  EXPECT_EQ(lv8[0].difficulty, 0);
  EXPECT_EQ(lv8[1].difficulty, 1);
  // Genre folder 3 (bit 1): each music once, at the column or below it.
  std::vector<MusicSelection> genre = BuildFolderSelections(3, kSortTitle, 2, false, {});
  EXPECT_EQ(Ids(genre), (IdList{10, 11, 22}));
  EXPECT_EQ(genre[2].difficulty, 1);
  // Clear mark folder 31 (mark 3) and grade folder 44 (S).
  EXPECT_EQ(Ids(BuildFolderSelections(31, kSortTitle, 2, false, {})), (IdList{10, 11}));
  EXPECT_EQ(Ids(BuildFolderSelections(44, kSortTitle, 2, false, {})), (IdList{13}));
  // Edition 4 has no music; edition 0 has two.
  EXPECT_TRUE(BuildFolderSelections(49, kSortTitle, 2, false, {}).empty());
  EXPECT_EQ(Ids(BuildFolderSelections(45, kSortTitle, 2, false, {})), (IdList{10, 22}));
}

TEST_F(GridTest, GeneratedMusicsOnlyInTheirFolders) {
  AddMusic({kGeneratedMusicId, "\xB1", "\xB1", {3, -1, -1, -1, -1}, 20190101, 3, 1});
  AddMusic({kStyleOnlyMusicId, "\xB1", "\xB1", {3, -1, -1, -1, -1}, 20190101, 3, 1});
  GetMusicRecordGameData()->Reset();
  for (int32_t folder = 0; folder <= 108; ++folder) {
    if (folder == 103 || folder == 86 || (folder >= 105 && folder <= 107)) continue;
    for (const MusicSelection &s : BuildFolderSelections(folder, kSortTitle, 0, true, {}))
      EXPECT_TRUE(s.music_id != kGeneratedMusicId && s.music_id != kStyleOnlyMusicId) << folder;
  }
  EXPECT_EQ(Ids(BuildFolderSelections(103, kSortTitle, 0, true, {})),
            (IdList{kGeneratedMusicId, kStyleOnlyMusicId}));
}

TEST_F(GridTest, Selectability) {
  MusicFolder mix;
  mix.folderId = 105;
  SetStartKind(0);
  FolderSelectability light = CheckFolderSelectable(mix);
  EXPECT_FALSE(light.selectable);
  // "ライトスタートでは[br:]選択できません。" in code page 932.
  EXPECT_EQ(light.message.substr(0, 4), "\x83\x89\x83" "C");
  EXPECT_NE(light.message.find("[br:]"), std::string::npos);
  SetStartKind(1);
  EXPECT_TRUE(CheckFolderSelectable(mix).selectable);
  mix.folderId = 104;
  EXPECT_FALSE(CheckFolderSelectable(mix).selectable);  // the select MIX needs start kind 3
  SetStartKind(3);
  EXPECT_TRUE(CheckFolderSelectable(mix).selectable);
  SetStartKind(-1);
  for (int32_t id = 94; id <= 102; ++id) {
    mix.folderId = id;
    EXPECT_FALSE(CheckFolderSelectable(mix).selectable) << id;
    EXPECT_FALSE(IsFolderAvailable(mix)) << id;
  }
  mix.folderId = 7;
  FolderSelectability plain = CheckFolderSelectable(mix);
  EXPECT_TRUE(plain.selectable);
  EXPECT_TRUE(plain.message.empty());
}

// The extra-track folder is offered only while the current stage is in
// state 3: here once a stored stage ended the game.
TEST_F(GridTest, ExtraTrackFolderOnlyInStageStateThree) {
  MusicFolder extra;
  extra.folderId = 108;
  ASSERT_NE(GetCurrentStageState(false), 3);
  EXPECT_FALSE(IsFolderAvailable(extra));
  StageResultData over = {};
  over.music_id = 10;
  over.stage_state = 1;
  GetStageResultGameData()->AddStage(over);
  ASSERT_EQ(GetCurrentStageState(false), 3);
  EXPECT_TRUE(IsFolderAvailable(extra));
}

}  // namespace
}  // namespace musicselect_test
