// The MIX information panel without its layer: the slides, what a MIX and
// the player's record of it show, and a MIX the store does not hold; and
// the MIX as the ID input folder lists it.
#include "graphics/graphics-fixture.h"
#include "musicselect-folders.h"
#include "musicselect-mix-info.h"

namespace musicselect_test {
namespace {

constexpr const char *kTitleStyle = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]";
constexpr const char *kIdStyle = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:16]";

class MixInfoTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // Music 10 at its third difficulty is level 10, 11 at its second 6,
    // 12 at its first 3.
    GridData::ReadDocument(
        "<player><automation><mix_id __type=\"s32\">5</mix_id><mix_code __type=\"str\">AB12CD34EF56</mix_code>"
        "<mix_name __type=\"str\">Mixed</mix_name><player_name __type=\"str\">PLAYER</player_name>"
        "<generate_param __type=\"str\">{\"musics\":[{\"id\":10,\"grade\":2},{\"id\":11,\"grade\":1},"
        "{\"id\":12,\"grade\":0}]}</generate_param></automation></player>",
        [](property_node top) { GetAutomationTrackGameData()->ReadAnswer(top); });
  }
  // Slides in and steps until it rests.
  void SlideIn(CAutomationMusicInfo *info) {
    info->SetShown(1);
    for (int frame = 0; frame < 20 && (frame == 0 || !info->IsIdle()); ++frame) info->Move();
    ASSERT_TRUE(info->IsIdle());
  }
  static std::string Text(const CAutomationMusicInfo &info, int32_t i) { return info.GetTexts()[i].GetText(); }
};

// A MIX entered by its id is listed at the highest difficulty of its
// parts, as the ID input's decision takes it; an id the store lacks is
// not listed.
TEST_F(MixInfoTest, TheIdInputFolderListsAMixAtItsPartsHighestDifficulty) {
  std::vector<MusicSelection> listed = CollectFolderSelections(107, 1, false, {MixId{5}, MixId{6}});
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], MakeSelection(kGeneratedMusicId, 1));
  EXPECT_EQ(listed[1], MakeSelection(kGeneratedMusicId, 2, MixId{5}));
}

TEST_F(MixInfoTest, SlidesTakeSixteenFramesEachWay) {
  CAutomationMusicInfo info;
  // The frames in which the panel moves, until it rests.
  auto slide = [&info](int32_t state) {
    info.SetShown(state);
    int moved = 0;
    for (int frame = 0; frame < 40 && (frame == 0 || !info.IsIdle()); ++frame) {
      int32_t y = info.GetY();
      info.Move();
      moved += info.GetY() != y;
    }
    return moved;
  };
  EXPECT_EQ(slide(1), 16);
  EXPECT_EQ(info.GetY(), -120);
  EXPECT_EQ(slide(0), 16);
  EXPECT_EQ(info.GetY(), -520);
  EXPECT_FALSE(info.IsShown());
}

TEST_F(MixInfoTest, HiddenPanelOnlyStoresTheMusicUntilItSlidesIn) {
  CAutomationMusicInfo info;
  info.SetMusic(MakeSelection(kGeneratedMusicId, 0, MixId{5}));
  EXPECT_TRUE(info.GetTexts().empty());
  SlideIn(&info);
  ASSERT_EQ(info.GetTexts().size(), 4u);
  EXPECT_EQ(Text(info, 0), std::string(kTitleStyle) + "Mixed");
  EXPECT_EQ(Text(info, 1), std::string(kTitleStyle) + "PLAYER");
  EXPECT_EQ(Text(info, 2), std::string(kIdStyle) + "AB12-CD34-EF56");
  EXPECT_EQ(Text(info, 3), std::string(kIdStyle) + "-");
  // Three parts: the fourth level is 0 and its label untouched.
  const int32_t levels[4] = {10, 6, 3, 0};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(info.GetNumber(4 + i).GetTargetValue(), levels[i]) << i;
  EXPECT_STREQ(info.GetPicture(18).GetTextureName(), "moni_s_03_exh");
  EXPECT_STREQ(info.GetPicture(21).GetTextureName(), "");
  EXPECT_TRUE(info.GetPicture(13).IsVisible());
  EXPECT_EQ(info.GetNumber(0).GetTargetValue(), 180);
  EXPECT_FALSE(info.GetNumber(1).IsDigitVisible());
}

TEST_F(MixInfoTest, MixTheStoreDoesNotHoldShowsDashesAndNoJacket) {
  CAutomationMusicInfo info;
  SlideIn(&info);
  info.SetMusic(MakeSelection(kGeneratedMusicId, 0, MixId{9}));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Text(info, i).back(), '-') << i;
  EXPECT_FALSE(info.GetPicture(13).IsVisible());
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(info.GetNumber(4 + i).GetTargetValue(), 0) << i;
}

TEST_F(MixInfoTest, RecordMarksTheMedalGradeAndScore) {
  struct Case {
    bool record;
    int32_t clear, grade;
    uint32_t score;
    const char *medal, *gradeBitmap;
    bool plus;
    int32_t high, low;
  };
  const Case cases[] = {
      {false, 0, 0, 0, "usr_no_medal", "usr_no_grade", false, 0, 0},
      {true, 2, 7, 9512345, "usr_comp", "usr_aa", true, 951, 2345},
      {true, 5, 10, 10000000, "usr_p", "usr_sps", false, 1000, 0},
      {true, 0, 3, 8000000, "usr_no_medal", "usr_b", false, 0, 0},  // not cleared: no score
  };
  for (const Case &c : cases) {
    GetAutomationRecordGameData()->Reset();
    if (c.record) {
      std::shared_ptr<AutomaRecordData> r = GetAutomationRecordGameData()->GetOrCreateRecord(MixId{5});
      r->best_clear_type = c.clear;
      r->best_score_grade = c.grade;
      r->best_score = c.score;
    }
    CAutomationMusicInfo info;
    SlideIn(&info);
    info.SetMusic(MakeSelection(kGeneratedMusicId, 0, MixId{5}));
    EXPECT_STREQ(info.GetPicture(8).GetTextureName(), c.medal) << c.grade;
    EXPECT_STREQ(info.GetPicture(9).GetTextureName(), c.gradeBitmap) << c.grade;
    EXPECT_EQ(info.GetPicture(10).IsVisible(), c.plus) << c.grade;
    EXPECT_EQ(info.GetNumber(2).GetTargetValue(), c.high) << c.grade;
    EXPECT_EQ(info.GetNumber(3).GetTargetValue(), c.low) << c.grade;
    EXPECT_EQ(GetAutomationRecordGameData()->HasRecord(MixId{5}), c.record);
  }
}

}  // namespace
}  // namespace musicselect_test
