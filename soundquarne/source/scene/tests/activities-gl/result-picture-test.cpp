// The track result drawn by the 2D engine on the graphics layer's GL
// executor (headless, over Mesa) at the portrait screen's size, over the
// packages of its manifest and the booted store, without the entry's work:
// once the reveal has played a class change of the rating, the new
// class's emblem stands beside the grade panel and the change's plate at
// its end, and crew 1's illustration from its result picture shows in its
// place on the main layer. The side-monitor plates show the player's name
// in its letters, a partner's creator-title floor over its card and the
// level plate of the chart the partner played.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app-shutter.h"
#include "gamedata-manager.h"
#include "gamehelper-jacket.h"
#include "gamehelper-player.h"
#include "gl/tl2d-gl-fixture.h"
#include "network-answers.h"
#include "picture-check.h"
#include "gamedata-music-info.h"
#include "result-layout-names.h"
#include "result-scene.h"
#include "support/entry-fixture.h"
#include "support/picture-data-folder.h"
#include "support/screen-picture.h"
#include "tl2d-package-loader.h"
#include "tl2d-texture-loader.h"
#include "tl2d-texture-managers.h"
#include "ui-default-font-set.h"
#include "ui-holder-stars.h"

namespace {

using picture_check::Check;
using picture_check::Measure;

const std::initializer_list<const char *> kResultPictureManifests = {"result.xml",  "menu-frame.xml", "crew.xml",
                                                                     "shutter.xml", "windows.xml",    "card-entry.xml"};

void ResultPicturePackages(std::vector<layoutgen::Package> *out) {
  entry_test::ManifestPackages(kResultPictureManifests, out);
}

class ResultPictureTest : public tl2d_test::GlEngineTest {
 protected:
  ResultPictureTest() : GlEngineTest(1080, 1920) {}
  void SetUp() override {
    GlEngineTest::SetUp();
    folder_.Open("track-result-gl", ResultPicturePackages);
    ASSERT_TRUE(folder_.IsLoaderRunning());
    CreateAllGameData();
    std::string error;
    for (const char *manifest : kResultPictureManifests) {
      picture_check::Layout one;
      ASSERT_TRUE(picture_check::ReadLayout(std::string(APP_CONTENT_GRAPHICS) + "/" + manifest, &one, &error)) << error;
      layout_.packages.insert(layout_.packages.end(), one.packages.begin(), one.packages.end());
    }
  }
  void TearDown() override {
    folder_.Close(
        [] {
          GetIndividualJacketLoader().ReleaseAll();
          CShutter::Destroy();
          DestroyAllGameData();
        },
        [] {
          ThreadedTextureLoader::ReleaseTextureLoaderPool();
          // The appeal cards drawn are cached against this test's device.
          ThreadedTextureLoader::ReleaseTextureManagers();
          ReleaseMusicFontSet();
          ReleaseHudFontSet();
          ReleaseDefaultFontSet();
        });
    GlEngineTest::TearDown();
  }
  void Expect(const picture_check::Picture &picture, const std::vector<Check> &checks, int x = 0, int y = 0) {
    entry_test::ExpectRegions(picture, layout_, checks, x, y);
  }

  uint32_t ImageMean(const char *name) {
    uint32_t colour = 0;
    std::string error;
    EXPECT_TRUE(picture_check::NamedImageMean(layout_, name, picture_check::Options().font, &colour, &error)) << error;
    return colour;
  }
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
    ASSERT_TRUE(scene.IsInMainState()) << "the reveal played out";
    scene.MoveMain(false);
    scene.OnRender();
    entry_test::RenderScreenFrame(device);
  }

  entry_test::PictureDataFolder folder_;
  picture_check::Layout layout_;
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
  ASSERT_TRUE(scene.OnAttachScene(0));
  scene.LoadInThread();
  scene.OnLoaded();
  ASSERT_EQ(scene.GetForceChange(), kForceClassUp);
  for (int frames = 0; frames < 1200 && !scene.IsInMainState(); ++frames) {
    scene.MoveMain(false);
    scene.OnRender();
    TL2D::Period(1.0f / 60.0f);
  }
  ASSERT_TRUE(scene.IsInMainState()) << "the reveal and the change played out";
  scene.MoveMain(false);
  scene.OnRender();
  entry_test::RenderScreenFrame(device);
  const picture_check::Picture picture = entry_test::ReadScreen(device);
  Expect(picture, {{"play_date_emblem_1/play_date_emblem", Measure::Mean, std::nullopt, 24}}, kForceX, kForceY);
  Expect(picture, {{"class_up/force_change_pic", Measure::Mean, std::nullopt, 24}});
  uint32_t illustration = 0;
  std::string error;
  ASSERT_TRUE(
      picture_check::NamedImageMean(layout_, "chara_illust", picture_check::Options().font, &illustration, &error))
      << error;
  Expect(picture, {{"result_all3/chara_illust_usr", Measure::Mean, illustration, 24}});
  scene.OnDetachScene();
}

TEST_F(ResultPictureTest, ThePlatesShowTheNameAPartnersTitleFloorAndItsChartsLevel) {
  constexpr int kOwnX = 720, kOwnY = 740, kPartnerX = 380, kPartnerY = 0;  // "moni_side_result_usr", "monitor02_usr"
  constexpr int kCardX = 272, kCardY = 120, kLevelX = 196, kLevelY = 96;    // the plates' "card_usr", "level_usr"
  constexpr uint32_t kArtistTitle = 1u << 5;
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
  MusicInfoData record;
  InitMusicInfoData(&record);
  record.music_id = 1;
  record.level[1] = 12;
  record.level[2] = 7;
  GetMusicInfo()->AddMusic(record);
  GetStageResultGameData()->AddStage(stage);
  const MusicInfoData *music = GetMusicInfo()->FindMusic(1);
  ASSERT_NE(music, nullptr);
  ASSERT_GE(music->GetLevelNumber(2), 0);
  const char *level = ResultMonitorLevelPlate(music->GetDifficultyKind(2));
  ASSERT_NE(level, nullptr);
  // The title floors and the level plates, which stay loaded
  // from the boot on.
  const int32_t kResident[] = {68, 178};
  for (int32_t id : kResident)
    ASSERT_NE(GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey),
              nullptr)
        << id;
  CResultScene scene;
  RunToMainState(scene);
  const picture_check::Picture picture = entry_test::ReadScreen(device);
  // "GUEST" and a blank after it.
  Expect(picture,
         {{"moni_side_result/name_01_usr", Measure::Mean, ImageMean("name_g"), 24},
          {"moni_side_result/name_05_usr", Measure::Mean, ImageMean("name_t"), 24},
          {"moni_side_result/name_06_usr", Measure::Mean, ImageMean("moji_sp"), 24}},
         kOwnX, kOwnY);
  Expect(picture, {{"qrne_artist/ap_floor_title_pic", Measure::Mean, std::nullopt, 24}}, kPartnerX + kCardX,
         kPartnerY + kCardY);
  Expect(picture, {{"level_s/level_usr", Measure::Mean, ImageMean(level), 24}}, kPartnerX + kLevelX,
         kPartnerY + kLevelY);
  scene.OnDetachScene();
  GraphicUtility::ReleasePackages(kResident, (int32_t)std::size(kResident));
}

}  // namespace
