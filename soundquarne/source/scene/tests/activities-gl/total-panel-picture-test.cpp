// The total result's main panel drawn by the 2D engine on the graphics
// layer's GL executor (headless, over Mesa) at the portrait screen's size,
// over the packages of its manifest and the booted store: once its intro
// and count-up have played, a played track's slot shows its score in its
// digits, its clear mark and its level, its title's dark print on a light
// ground and its level plate, grade and clear mark in their words, the
// player's name stands in its letters, the packet boosters in their
// digits, and the skill frame of a recorded skill level stands over the
// badge.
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
  // The slot of a comp-super A on the level plate `plate` reads: the
  // ground under its title is light enough for the title's dark print,
  // and the plate, the grade and the clear mark show their words, each
  // read against its rivals (none a part of another: a part reads inside
  // the whole word).
  void ExpectSlotRead(const picture_check::Picture &picture, const std::string &slot, const std::string &plate) {
    constexpr uint32_t kTitleInk = 0xFF4B4B4Bu;
    constexpr int kTitleContrast = 96;
    picture_check::Rect song;
    std::string error;
    ASSERT_TRUE(picture_check::FindRegion(layout_, slot + "song_usr", &song, &error)) << error;
    const uint32_t ground = picture_check::MeanColour(picture, song);
    auto luma = [](uint32_t argb) {
      return (int)((argb >> 16 & 0xFF) * 3 + (argb >> 8 & 0xFF) * 6 + (argb & 0xFF)) / 10;
    };
    EXPECT_GE(luma(ground) - luma(kTitleInk), kTitleContrast)
        << "the title's ground " << std::hex << (ground & 0xFFFFFFu) << " is too dark for its print";
    const struct {
      std::string clip, shown;
      std::vector<std::string> rivals;
    } marks[] = {{"moni_usr/level_usr", plate, {plate, "moni_s_01_nov", "moni_s_02_adv", "moni_s_03_exh", "moni_s_04_max"}},
                 {"grade_usr", "grade_a", {"grade_a", "grade_b", "grade_c", "grade_d", "usr_sps"}},
                 {"icon_usr", "usr_comp_super", {"usr_comp_super", "usr_comp", "usr_p", "usr_clush"}}};
    for (const auto &mark : marks) {
      const layoutgen::Image *image = RegionImage(slot + mark.clip, mark.shown);
      ASSERT_NE(image, nullptr) << mark.shown;
      EXPECT_NE(image->caption.find_first_not_of(' '), std::string::npos) << mark.shown << " has no word";
      EXPECT_EQ(CaptionShown(picture, slot + mark.clip, mark.shown, mark.rivals), image->caption) << mark.clip;
    }
  }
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
  ExpectSlotRead(picture, slot, kind);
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
