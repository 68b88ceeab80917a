// The track result drawn by the 2D engine on the graphics layer's GL
// executor (headless, over Mesa) at the portrait screen's size, over the
// packages of its manifest and the booted store, without the entry's work:
// once the reveal has played a class change of the rating, the new
// class's emblem stands beside the grade panel and the change's plate at
// its end, and crew 1's illustration from its result picture shows in its
// place on the main layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app-shutter.h"
#include "gamedata-manager.h"
#include "gamehelper-jacket.h"
#include "gamehelper-player.h"
#include "gl/tl2d-gl-fixture.h"
#include "network-answers.h"
#include "picture-check.h"
#include "result-scene.h"
#include "support/entry-fixture.h"
#include "support/picture-data-folder.h"
#include "support/screen-picture.h"
#include "tl2d-texture-loader.h"
#include "ui-default-font-set.h"
#include "ui-holder-stars.h"

namespace {

using picture_check::Check;
using picture_check::Measure;

const std::initializer_list<const char *> kResultPictureManifests = {"result.xml", "menu-frame.xml", "crew.xml",
                                                                     "shutter.xml"};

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
          ReleaseMusicFontSet();
          ReleaseHudFontSet();
          ReleaseDefaultFontSet();
        });
    GlEngineTest::TearDown();
  }
  void Expect(const picture_check::Picture &picture, const std::vector<Check> &checks, int x = 0, int y = 0) {
    entry_test::ExpectRegions(picture, layout_, checks, x, y);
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

}  // namespace
