// What a music cell shows: marks by clear mark and grade, the lock plate
// and purchase text, the question-mark level of the generated musics and
// the MIX id input cell.
#include "gamedata-music-records.h"
#include "model/grid-fixture.h"
#include "musicselect-panel.h"

namespace musicselect_test {
namespace {

TEST_F(GridTest, CellMarksByGrade) {
  struct {
    int32_t clear_mark, grade;
    const char *medal, *grade_texture;
    bool plus;
  } cases[] = {
      {0, 0, "usr_no_medal", "usr_no_grade", false}, {2, 4, "usr_comp", "usr_a", false},
      {2, 5, "usr_comp", "usr_a", true},             {3, 6, "usr_exc", "usr_aa", false},
      {3, 7, "usr_exc", "usr_aa", true},             {5, 10, "usr_p", "usr_sps", false},
  };
  for (const auto &c : cases) {
    Played(14, 2, c.clear_mark, c.grade, 9000000, 0);
    MusicPanelContent content = MakeMusicPanelContent(MakeSelection(14, 2), false, false);
    EXPECT_TRUE(content.shown);
    EXPECT_STREQ(content.medal, c.medal) << c.grade;
    EXPECT_STREQ(content.grade, c.grade_texture) << c.grade;
    EXPECT_EQ(content.grade_plus, c.plus) << c.grade;
  }
}

TEST_F(GridTest, CellHidesWithoutMusic) {
  EXPECT_FALSE(MakeMusicPanelContent(MakeEmptySelection(), false, false).shown);
  EXPECT_FALSE(MakeMusicPanelContent(MakeSelection(99, 0), false, false).shown);
}

TEST_F(GridTest, CellLockPlates) {
  MusicPanelContent open = MakeMusicPanelContent(MakeSelection(15, 2), false, false);
  EXPECT_TRUE(open.unlocked);
  EXPECT_FALSE(open.condition_shown);
  EXPECT_FALSE(open.lock_plate_shown);
  EXPECT_EQ(open.level_number, 14);
  EXPECT_STREQ(open.frame, "s_frame_exh");
  // Limit flag 2 shows its purchase text whatever the blocks.
  GetMusicRecordGameData()->GetRecord(15, 2)->status_word = kChartCatalogState2;
  MusicPanelContent locked = MakeMusicPanelContent(MakeSelection(15, 2), false, false);
  EXPECT_FALSE(locked.unlocked);
  EXPECT_TRUE(locked.condition_shown);
  EXPECT_STREQ(locked.condition, "input_tx2_i_eab");
  EXPECT_STREQ(locked.lock_label, "lock_loop");
  EXPECT_TRUE(locked.lock_plate_shown);
  // A level cap shows the limit plate and its guide text.
  GetMusicRecordGameData()->GetRecord(15, 2)->status_word = kChartCappedStage2;
  MusicPanelContent capped = MakeMusicPanelContent(MakeSelection(15, 2), false, false);
  EXPECT_STREQ(capped.lock_label, "limit_loop");
  EXPECT_EQ(capped.limit_kind, 2);
  EXPECT_GT(capped.limit_text.size(), std::string("[c:FFFFFFFF][sz:14]").size());
  // In the generated-track folders an existing chart counts as unlocked.
  EXPECT_TRUE(MakeMusicPanelContent(MakeSelection(15, 2), false, true).unlocked);
}

TEST_F(GridTest, CellQuestionMarkLevels) {
  AddMusic({kGeneratedMusicId, "\xB1", "\xB1", {3, -1, -1, -1, -1}, 20190101, 3, 1});
  AddMusic({kStyleOnlyMusicId, "\xB1", "\xB1", {3, -1, -1, -1, -1}, 20190101, 3, 1});
  EXPECT_TRUE(MakeMusicPanelContent(MakeSelection(kGeneratedMusicId, 0), false, true).level_question);
  EXPECT_TRUE(MakeMusicPanelContent(MakeSelection(kStyleOnlyMusicId, 0), false, true).level_question);
  EXPECT_FALSE(MakeMusicPanelContent(MakeSelection(kGeneratedMusicId, 0, MixId(3)), false, true).level_question);
  EXPECT_FALSE(MakeMusicPanelContent(MakeSelection(15, 0), false, false).level_question);
  MusicPanelContent input = MakeMusicPanelContent(MakeSelection(kGeneratedMusicId, 0), true, true);
  EXPECT_TRUE(input.mix_id_input);
  EXPECT_EQ(input.title, "[c:FF545754][sz:16]MIX ID INPUT");
  EXPECT_STREQ(input.jacket, "5_ap_id_jacket");
}

}  // namespace
}  // namespace musicselect_test
