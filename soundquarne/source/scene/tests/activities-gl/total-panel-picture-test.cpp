// The total result's main panel drawn by the 2D engine on the graphics
// layer's GL executor (headless, over Mesa) at the portrait screen's size,
// over the packages of its manifest and the booted store: once its intro
// and count-up have played, a played track's slot shows its score in its
// digits, its clear mark and its level, the player's name stands in its
// letters, the packet boosters in their digits, and the skill frame of a
// recorded skill level stands over the badge.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "ixa-layer.h"
#include "picture-check.h"
#include "result-gl-fixture.h"
#include "result-layout-names.h"
#include "total-result-panel.h"

namespace {

const std::initializer_list<const char *> kTotalPanelManifests = {"total-result.xml", "result.xml", "card-entry.xml"};

void TotalPanelPackages(std::vector<layoutgen::Package> *out) { entry_test::ManifestPackages(kTotalPanelManifests, out); }

class TotalPanelPictureTest : public result_gl_test::ResultGlTest {
 protected:
  TotalPanelPictureTest() : ResultGlTest("total-panel-gl", TotalPanelPackages, kTotalPanelManifests) {}
};

TEST_F(TotalPanelPictureTest, ATracksScoreMarkAndLevelThePlayersNameBoostersAndSkillFrame) {
  constexpr int kPacketBoosters = 2, kSkillFrameX = 80, kSkillFrameY = 440;  // play data's "skill_usr"
  StageResultData stage;
  ClearStageResult(&stage);
  stage.music_id = 1;
  stage.player.difficulty = 1;
  stage.player.score = 9876543;
  stage.player.score_grade = 4;
  stage.player.clear_mark = 3;
  GetStageResultGameData()->AddStage(stage);
  PlayerInfoData *loaded = GetPlayerInfoRecordAtLoad();
  ASSERT_NE(loaded, nullptr);
  loaded->skill_level = 3;
  const MusicInfoData *music = AddLevelledMusic();
  ASSERT_NE(music, nullptr);
  const int32_t level = music->GetLevelNumber(1);
  const char *kind = ResultMonitorLevelPlate(music->GetDifficultyKind(1));
  ASSERT_NE(kind, nullptr);
  // The panel's packages, as the scene's load thread asks for them.
  const int32_t kPackages[] = {43, 167, 72, 190, 68};
  LoadPackages(kPackages, (int32_t)std::size(kPackages));

  CTotalResultComponent panel;
  ASSERT_TRUE(panel.Setup(0, kPacketBoosters));
  panel.StartIntro();
  for (int32_t frames = 0; frames < 1200 && !panel.IsIdle(); ++frames) {
    panel.Update();
    panel.Draw();
    TL2D::Period(1.0f / 60.0f);
  }
  ASSERT_TRUE(panel.IsIdle()) << "the intro and the count-up played out";
  for (int32_t frames = 0; frames < 2; ++frames) {
    panel.Update();
    panel.Draw();
  }
  entry_test::RenderScreenFrame(device);
  const picture_check::Picture picture = entry_test::ReadScreen(device);
  const std::string slot = "total_all/fuda01_usr/track_usr/";
  // 9876 thousands and 543 on the two strips, the units at "01".
  Expect(picture, {Shows(slot + "score_b05_usr", "score_0"), Shows(slot + "score_b01_usr", "score_6"),
                   Shows(slot + "score_s03_usr", "score_5"), Shows(slot + "score_s01_usr", "score_3"),
                   Shows(slot + "icon_usr", "usr_comp_super"), Shows(slot + "moni_usr/level_usr", kind),
                   Shows(slot + "moni_usr/level_00_usr", "level_no_0" + std::to_string(level / 10) + "_i_eab"),
                   Shows(slot + "moni_usr/level_0_usr", "level_no_0" + std::to_string(level % 10) + "_i_eab"),
                   Shows("play_data/name_01_usr", "name_moji_g"), Shows("play_data/name_05_usr", "name_moji_t")});
  // The booster's digits have no ground of their own: read by their shape.
  std::string booster, why;
  EXPECT_TRUE(picture_check::ReadRegionGlyphs(picture, layout_, "booster_#", {"play_data/booster_pcb_usr/bo_pcb_001_usr"},
                                              {}, &booster, &why))
      << why;
  EXPECT_EQ(booster, "2");
  // The frame lies behind the play data's picture, in its place over the
  // badge at full strength.
  TL2D::CLayer *frame = panel.GetLayer(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsVisible());
  ixa_layer_info info = {};
  ASSERT_EQ(ixa_layer_get_info(frame->GetLayerId(), &info), 0);
  EXPECT_EQ((int32_t)info.matrix[4], kSkillFrameX);
  EXPECT_EQ((int32_t)info.matrix[5], kSkillFrameY);
  EXPECT_EQ(panel.GetSkillFades().frame, (int32_t)kTotalSkillFrameFadeTop);
  panel.Release();
  GraphicUtility::ReleasePackages(kPackages, (int32_t)std::size(kPackages));
}

}  // namespace
