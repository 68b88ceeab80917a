// The track loading screen over the content's package, and the menus'
// shared background on the movie player.
#include <gtest/gtest.h>

#include "app-menu-bg2.h"
#include "app-stage-loading.h"
#include "component-fixture.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-jacket.h"
#include "media-movie-player.h"
#include "tl2d-texture-loader-fixture.h"
#include "movie-writer.h"

namespace app_component_test {
namespace {

// Tests the track loading screen and the menus' background, each a single shared instance reached
// through static calls. The loading screen's package must be in /data before Create, which
// otherwise gives null; Setup then fills in a track and shows it, Finish takes it off screen,
// Prepare resets it for another track and Release gives up its layer and texts. The background's
// tests write a small movie and create the video library before Open, then watch what the
// background does to the shared movie player. Both fixtures destroy their instance before the base
// class ends the package loader.
class StageLoadingTest : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    // The base SetUp has to come first, since the package is copied into the root that it
    // prepares.
    WriteContentPackages("stage-loading.xml");
  }
  void TearDown() override {
    CStageLoading::Destroy();
    ComponentTest::TearDown();
  }
};

TEST_F(StageLoadingTest, NullBeforeCreate) {
  EXPECT_EQ(GetStageLoading(), nullptr);
  CStageLoading *loading = CStageLoading::Create(10);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(GetStageLoading(), loading);
  // A second Create hands back the existing screen.
  EXPECT_EQ(CStageLoading::Create(10), loading);
}

// Set up, the screen is on screen and ready; the play takes it off
// screen and it stays set up until it is released.
TEST_F(StageLoadingTest, PrepareSetupFinishRelease) {
  CStageLoading *loading = CStageLoading::Create(10);
  ASSERT_NE(loading, nullptr);
  TL2D::CLayer *layer = loading->GetLayer()->GetLayer();
  EXPECT_EQ(loading->GetState(), kStageLoadingReset);
  EXPECT_FALSE(loading->IsReady());
  EXPECT_FALSE(loading->IsShown());
  // This test makes no music database, so the screen has to become ready without a record for the
  // track.
  loading->Setup(1200, 2, 0);
  EXPECT_EQ(loading->GetMusicId(), 1200);
  EXPECT_EQ(loading->GetDifficulty(), 2);
  EXPECT_TRUE(loading->IsReady());
  // No jacket is to be had: the placeholder's picture stays and the
  // screen is up and ready.
  EXPECT_EQ(loading->GetState(), kStageLoadingReady);
  EXPECT_TRUE(loading->IsShown());
  EXPECT_TRUE(layer->IsPlaying());
  EXPECT_TRUE(loading->GetFont(0)->GetFont()->IsVisible());
  Frame();
  loading->Update();
  EXPECT_EQ(loading->GetState(), kStageLoadingReady);

  // Finish changes only what is shown: the layer and the text disappear, while the state and
  // IsReady stay as they were.
  loading->Finish();
  EXPECT_FALSE(loading->IsShown());
  EXPECT_FALSE(loading->GetFont(0)->GetFont()->IsVisible());
  EXPECT_EQ(loading->GetState(), kStageLoadingReady);
  EXPECT_TRUE(loading->IsReady());

  // Prepare forgets the track and stops the layer, but the instance stays usable, as the next
  // Setup with another track shows.
  loading->Prepare();
  EXPECT_EQ(loading->GetState(), kStageLoadingReset);
  EXPECT_EQ(loading->GetMusicId(), kStageNoMusic);
  EXPECT_EQ(loading->GetDifficulty(), kStageNoDifficulty);
  EXPECT_FALSE(layer->IsVisible());
  EXPECT_FALSE(layer->IsPlaying());
  loading->Setup(1438, 3, kStageModeMix);
  EXPECT_EQ(loading->GetState(), kStageLoadingReady);
  EXPECT_TRUE(loading->IsShown());

  loading->Release();
  EXPECT_EQ(loading->GetState(), kStageLoadingNone);
  EXPECT_FALSE(loading->IsShown());
  // The object outlives its Release, so calls that arrive late must cope with the layer being
  // gone.
  loading->Finish();
  loading->SetPriority(62);
  EXPECT_FALSE(loading->IsShown());
}

// The music database names the chart and its level; the jacket comes
// through the game-wide loader. A difficulty the music lacks shows
// nothing of it.
TEST_F(StageLoadingTest, TheScreenShowsTheRecordsTextsLevelAndJacket) {
  // The database and its record must exist before Setup, which takes the texts and the level from
  // them.
  CreateAllGameData();
  MusicInfoData music;
  InitMusicInfoData(&music);
  music.music_id = 1207;
  std::snprintf(music.ascii, sizeof music.ascii, "stage");
  std::snprintf(music.title_name, sizeof music.title_name, "STAGE TITLE");
  std::snprintf(music.title_escaped, sizeof music.title_escaped, "STAGE TITLE");
  std::snprintf(music.artist_name, sizeof music.artist_name, "STAGE ARTIST");
  // Indexed by difficulty, with -1 where the music has no chart. The screen shows one more than
  // the stored level: difficulty 2 holds 11 and is shown as "12".
  const int32_t levels[5] = {2, 6, 11, -1, -1};
  for (int32_t d = 0; d < 5; ++d) music.level[d] = levels[d];
  GetMusicInfo()->AddMusic(music);
  // The folder joins the music id and the record's ascii text, and the number in the file name is
  // one above the difficulty, so difficulty 2 finds the picture ending in 3.
  ASSERT_TRUE(tl2d_test::WritePngFile(root, "/data/music/1207_stage/jk_1207_3.png", 16));

  CStageLoading *loading = CStageLoading::Create(10);
  ASSERT_NE(loading, nullptr);
  loading->Setup(1207, 2, 0);
  EXPECT_EQ(loading->GetState(), kStageLoadingReady);
  EXPECT_STREQ(loading->GetFont(0)->GetFont()->GetText(), "STAGE TITLE");
  EXPECT_STREQ(loading->GetFont(1)->GetFont()->GetText(), "STAGE ARTIST");
  EXPECT_STREQ(loading->GetFont(2)->GetFont()->GetText(), "12");
  EXPECT_TRUE(GetIndividualJacketLoader().IsLoaded(1207, 2, 2));

  loading->Prepare();
  // Difficulty 3 has level -1. The screen still becomes ready, but its title and level must be
  // empty, not left over from difficulty 2.
  loading->Setup(1207, 3, 0);
  EXPECT_EQ(loading->GetState(), kStageLoadingReady);
  EXPECT_STREQ(loading->GetFont(0)->GetFont()->GetText(), "");
  EXPECT_STREQ(loading->GetFont(2)->GetFont()->GetText(), "");
  EXPECT_FALSE(GetIndividualJacketLoader().IsLoaded(1207, 3, 2));
  loading->Release();
  // The jacket loader is game-wide and not part of the screen, so the test empties it itself.
  GetIndividualJacketLoader().ReleaseAll();
  DestroyAllGameData();
}

TEST_F(StageLoadingTest, ReleaseFreesItsLayerAndTexts) {
  int32_t free = FreeLayers();
  CStageLoading *loading = CStageLoading::Create(10);
  ASSERT_NE(loading, nullptr);
  // The whole screen takes one layer from the pool; its texts take none.
  EXPECT_EQ(FreeLayers(), free - 1);
  EXPECT_NE(loading->GetFont(0), nullptr);
  loading->Release();
  EXPECT_EQ(FreeLayers(), free);
  EXPECT_EQ(loading->GetFont(0), nullptr);
  EXPECT_EQ(loading->GetState(), kStageLoadingNone);
  // Setup does not revive a released screen: the state stays at none.
  loading->Setup(1200, 2, 0);
  EXPECT_EQ(loading->GetState(), kStageLoadingNone);
}

// Runs on the plain fixture, where the loading screen's package was not written.
TEST_F(ComponentTest, StageLoadingWithoutItsPackageIsNotMade) {
  EXPECT_EQ(CStageLoading::Create(10), nullptr);
  EXPECT_EQ(GetStageLoading(), nullptr);
}

// The real player over a small background movie the test writes.
class MenuBackgroundTest : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    // The movie folder has to exist before the movie is written into it.
    ASSERT_EQ(system(("mkdir -p '" + root + "/movie'").c_str()), 0);
    moviegen::MovieSpec spec;
    spec.width = 32;
    spec.height = 48;
    spec.frames = 6;
    std::string error;
    ASSERT_TRUE(moviegen::WriteMovie(root + "/movie/testbg2_fhd.wmv", spec, &error)) << error;
    CreateVideoLibrary();
  }
  void TearDown() override {
    // The background goes before the player it drives, and both go before the engine.
    CMenuBG2::Destroy();
    GetMoviePlayer()->Release();
    ComponentTest::TearDown();
  }
};

TEST_F(MenuBackgroundTest, OneInstanceOverTwoOpens) {
  EXPECT_EQ(CMenuBG2::GetInstance(), nullptr);
  CMenuBG2 *background = CMenuBG2::Open(1);
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->IsVisible());
  EXPECT_EQ(background->GetPriority(), kMenuBackgroundPriority);
  background->Show(false);
  // Opening again changes the kind from 1 to 3 on the same object and does not show it: it was
  // hidden before and stays hidden.
  EXPECT_EQ(CMenuBG2::Open(3), background);
  EXPECT_EQ(background->GetKind(), 3);
  EXPECT_FALSE(background->IsVisible());
  EXPECT_EQ(CMenuBG2::GetInstance(), background);
}

TEST_F(MenuBackgroundTest, MovieOfTheCabinetType) {
  EXPECT_STREQ(MenuBackgroundMovie(4), "testbg2_fhd_vip.wmv");
  // Type 4 has a movie of its own; the other types tried share one.
  for (int32_t type : {0, 1, 3, 5}) EXPECT_STREQ(MenuBackgroundMovie(type), "testbg2_fhd.wmv") << type;
  // Without the devices the cabinet is of no type.
  CMenuBG2::Open(0);
  EXPECT_TRUE(GetMoviePlayer()->IsLoaded("testbg2_fhd.wmv"));
}

TEST_F(MenuBackgroundTest, ShownLoopsHiddenRewinds) {
  CMenuBG2 *background = CMenuBG2::Open(0);
  CMoviePlayer *player = GetMoviePlayer();
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_TRUE(player->IsLooping());
  for (int i = 0; i < 3; i++) {
    background->Update();
    background->Draw();
    Frame();
  }
  // Visibility drives the player: hiding stops it and showing starts it again.
  background->Show(false);
  EXPECT_FALSE(player->IsPlaying());
  background->Draw();
  background->Show();
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(MenuBackgroundTest, RefreshMovieStartsAStoppedPlayer) {
  CMenuBG2 *background = CMenuBG2::Open(0);
  CMoviePlayer *player = GetMoviePlayer();
  // There is no such file, so the load fails. After this and the stop, the background's movie no
  // longer counts as loaded, which is the condition RefreshMovie must recover from.
  EXPECT_FALSE(player->Load("other.wmv", nullptr, 0));
  player->Stop();
  EXPECT_FALSE(player->IsLoaded("testbg2_fhd.wmv"));
  background->RefreshMovie();
  EXPECT_TRUE(player->IsLoaded("testbg2_fhd.wmv"));
  EXPECT_TRUE(player->IsPlaying());
  background->Show(false);
  // While the background is hidden, a refresh must leave the player stopped.
  background->RefreshMovie();
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(MenuBackgroundTest, WithoutItsMovieNothingPlays) {
  // SetUp wrote the movie, so it is removed again before Open looks for it. Open still gives an
  // object, and its Update and Draw must work with nothing playing.
  ASSERT_EQ(system(("rm '" + root + "/movie/testbg2_fhd.wmv'").c_str()), 0);
  CMenuBG2 *background = CMenuBG2::Open(0);
  EXPECT_FALSE(GetMoviePlayer()->IsPlaying());
  background->Update();
  background->Draw();
}

TEST_F(MenuBackgroundTest, DestroyAndClose) {
  CMenuBG2::Open(0);
  CMenuBG2::Destroy();
  EXPECT_EQ(CMenuBG2::GetInstance(), nullptr);
  EXPECT_FALSE(GetMoviePlayer()->IsPlaying());
  // Opened again to show that a destroyed background can be made anew, and so that Close has an
  // instance to end.
  CMenuBG2::Open(0);
  CMenuBG2::Close();
  EXPECT_EQ(CMenuBG2::GetInstance(), nullptr);
}

}  // namespace
}  // namespace app_component_test
