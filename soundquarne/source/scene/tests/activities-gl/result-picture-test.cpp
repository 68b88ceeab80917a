// The track result drawn by the 2D engine on the graphics layer's GL
// executor (headless, over Mesa) at the portrait screen's size, over the
// packages of its manifest and the booted store, without the entry's work:
// once the reveal has played a class change of the rating, the new
// class's emblem stands beside the grade panel and the change's plate at
// its end, and crew 1's illustration from its result picture shows in its
// place on the main layer. The side-monitor plates show the player's name
// in its letters, a partner's name, creator-title floor over its card,
// class emblem, crew frame and the level plate of the chart the partner
// played.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "gamedata-manager.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "network-answers.h"
#include "picture-check.h"
#include "result-gl-fixture.h"
#include "result-layout-names.h"
#include "result-scene.h"

namespace {

using picture_check::Measure;

const std::initializer_list<const char *> kResultPictureManifests = {"result.xml",  "menu-frame.xml", "crew.xml",
                                                                     "shutter.xml", "windows.xml",    "card-entry.xml",
                                                                     "crew-select.xml", "generator-select.xml"};

void ResultPicturePackages(std::vector<layoutgen::Package> *out) {
  entry_test::ManifestPackages(kResultPictureManifests, out);
}

class ResultPictureTest : public result_gl_test::ResultGlTest {
 protected:
  ResultPictureTest()
      : ResultGlTest("track-result-gl", ResultPicturePackages, kResultPictureManifests) {}
  // The scene from its load to the first frame of its main state.
  void RunToMainState(CResultScene &scene) {
    ASSERT_TRUE(scene.OnAttachScene(0));
    scene.LoadInThread();
    scene.OnLoaded();
    for (int32_t frames = 0; frames < 1200 && !scene.IsInMainState(); ++frames) {
      scene.MoveMain(false);
      scene.OnRender();
      TL2D::Period(1.0f / 60.0f);
    }
    ASSERT_TRUE(scene.IsInMainState()) << "the reveal and the change played out";
    scene.MoveMain(false);
    scene.OnRender();
    entry_test::RenderScreenFrame(device);
  }
};

TEST_F(ResultPictureTest, TheRatingsNewClassEmblemAndTheCrewsIllustration) {
  constexpr int kForceX = 420, kForceY = -136;  // the main layer's "force_usr"
  ASSERT_TRUE(network_testing::DeliverCommonAnswer(
      "<qn5_common><event><info><event_id __type=\"str\">ZEMTRA_ENABLE</event_id></info></event></qn5_common>"));
  SetPlayerCrewId(1);
  GetPlayerInfoRecord()->zemtra_class = 1;  // the play's records sum to class 0: a class change
  StageResultData stage;
  ClearStageResult(&stage);
  stage.music_id = 1;
  stage.player.score = 9000000;
  stage.player.score_grade = 4;
  GetStageResultGameData()->AddStage(stage);
  CResultScene scene;
  RunToMainState(scene);
  ASSERT_EQ(scene.GetForceChange(), kForceClassUp);
  const picture_check::Picture picture = entry_test::ReadScreen(device);
  Expect(picture, {{"play_date_emblem_1/play_date_emblem", Measure::Mean, std::nullopt, 24}}, kForceX, kForceY);
  Expect(picture, {{"class_up/force_change_pic", Measure::Mean, std::nullopt, 24}});
  Expect(picture, {Shows("result_all3/chara_illust_usr", "chara_illust")});
  scene.OnDetachScene();
}

TEST_F(ResultPictureTest, ThePlatesShowTheNameAPartnersTitleFloorAndItsChartsLevel) {
  constexpr int kOwnX = 720, kOwnY = 740, kPartnerX = 380, kPartnerY = 0;  // "moni_side_result_usr", "monitor02_usr"
  constexpr int kCardX = 272, kCardY = 120, kLevelX = 196, kLevelY = 96;    // the plates' "card_usr", "level_usr"
  constexpr double kCardScaleX = 0.2667, kCardScaleY = 0.2656;
  constexpr int kEmblemX = 28, kEmblemY = -572;  // the partner plate's "icon_usr"
  constexpr uint32_t kArtistTitle = 1u << 5;
  constexpr int32_t kPartnerCrew = 2;
  StageResultData stage;
  ClearStageResult(&stage);
  stage.music_id = 1;
  stage.player.difficulty = 1;
  stage.player.score = 9000000;
  stage.player.score_grade = 4;
  stage.partner_count = 1;
  stage.partners[0].difficulty = 2;
  stage.partners[0].score = 8000000;
  stage.partners[0].settings.status_word = kArtistTitle;
  stage.partners[0].settings.kind = 1;
  std::strcpy(stage.partners[0].settings.player_name, "ALICE");
  stage.partners[0].settings.rating_class = 2;
  stage.partners[0].settings.crew = kPartnerCrew;
  GetStageResultGameData()->AddStage(stage);
  const CrewLevelInfo *crew = GetCrewLevelInfo(kPartnerCrew, 0);
  ASSERT_NE(crew, nullptr);
  const char *frame = GetCrewRarityFrameName(kPartnerCrew);
  ASSERT_TRUE(frame && frame[0]) << "a crew whose rarity has a frame";
  const MusicInfoData *music = AddLevelledMusic();
  ASSERT_NE(music, nullptr);
  const char *level = ResultMonitorLevelPlate(music->GetDifficultyKind(2));
  ASSERT_NE(level, nullptr);
  // The title floors and the level plates, which stay loaded from the
  // boot on.
  const int32_t kResident[] = {68, 178};
  LoadPackages(kResident, (int32_t)std::size(kResident));
  CResultScene scene;
  RunToMainState(scene);
  const picture_check::Picture picture = entry_test::ReadScreen(device);
  // The player's "GUEST" and the partner's "ALICE" from its entry, each
  // with a blank after it.
  const struct {
    std::string plate;
    const char *first, *fifth;
    int x, y;
  } kNames[] = {{"moni_side_result/", "name_g", "name_t", kOwnX, kOwnY},
                {"moni_usr_result/", "name_a", "name_e", kPartnerX, kPartnerY}};
  for (const auto &name : kNames)
    Expect(picture,
           {Shows(name.plate + "name_01_usr", name.first), Shows(name.plate + "name_05_usr", name.fifth),
            Shows(name.plate + "name_06_usr", "moji_sp")},
           name.x, name.y);
  // The floor lies over the card's place at the place's scale, which
  // brings the card face down to the place.
  picture_check::Rect floor;
  std::string why;
  ASSERT_TRUE(picture_check::FindRegion(layout_, "qrne_artist/ap_floor_title_pic", &floor, &why)) << why;
  floor = {kPartnerX + kCardX + (int)(floor.x * kCardScaleX), kPartnerY + kCardY + (int)(floor.y * kCardScaleY),
           (int)(floor.width * kCardScaleX), (int)(floor.height * kCardScaleY)};
  const uint32_t shown = picture_check::MeanColour(picture, floor), drawn = ImageMean("ap_floor_title_pic");
  for (int shift : {0, 8, 16})
    EXPECT_NEAR((int)(shown >> shift & 0xFF), (int)(drawn >> shift & 0xFF), 24) << "the floor over the card's place";
  Expect(picture, {Shows("level_s/level_usr", level)}, kPartnerX + kLevelX, kPartnerY + kLevelY);
  // The partner's class emblem and its crew.
  Expect(picture, {{"play_date_emblem_3/play_date_emblem", Measure::Mean, std::nullopt, 24}}, kPartnerX + kEmblemX,
         kPartnerY + kEmblemY);
  Expect(picture, {Shows("moni_usr_result/icon_flame_usr", frame)}, kPartnerX, kPartnerY);
  scene.OnDetachScene();
  GraphicUtility::ReleasePackages(kResident, (int32_t)std::size(kResident));
}

}  // namespace
