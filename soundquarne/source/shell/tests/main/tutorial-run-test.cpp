// The tutorial headless as the cabinet boots: the card entry (a stub
// here) returns that the player asked for the tutorial, as the my room's
// question leaves it, and after the caution the tutorial play (36) runs on
// its built-in music record and the demo content's tutorial chart: its
// lessons' events come in turn, the machine plays the opening, the player
// the lessons between and the machine the ending; then the music select
// follows. Drawn with GL on Mesa, the first lesson's explanation movie
// stands over the lanes.
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "app-main.h"
#include "picture-check.h"
#include "play-auto-play.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kTutorialRunFrames = 12000;
// Past the movie's way in.
constexpr int kTutorialMovieShownFrames = 40;
const char kTutorialMoviePicture[] = "tutorial-movie.png";

const std::vector<StubSceneRow> kTutorialCredit = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {21, 0, 1, 0, -1}, {8, 0, 0}, {17, 0, 0}};

class TutorialRunTest : public app_test::PlatformTest {};

TEST_F(TutorialRunTest, TheAskedTutorialRunsAfterTheCautionAndTheMusicSelectFollows) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  std::filesystem::create_directory_symlink(std::string(KZM_CONTENT_DATA) + "/music", "data/music");
  UseStubScenes(kTutorialCredit);
  config.recording_executor = false;
  ClearQuitRequest();
  std::vector<int32_t> autoPlay;  // the auto-play mask each time it changed
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start()) << Logged();
    bool pictured = false;
    for (int frame = 0; frame < kTutorialRunFrames; ++frame) {
      app.RunFrame();
      if (!pictured && Logged().find("event 1 from") != std::string::npos) {
        config.png_at.push_back({app.GetFrameCount() + kTutorialMovieShownFrames, kTutorialMoviePicture});
        pictured = true;
      }
      if (autoPlay.empty() || autoPlay.back() != GetAutoPlayMask()) autoPlay.push_back(GetAutoPlayMask());
      if (Logged().find("StubScene: process 17") != std::string::npos) break;
    }
    app.Term();
    SetApp(nullptr);
  }
  ClearQuitRequest();
  app_test::ExpectLoggedInOrder(
      Logged(), {"Flow: 2: 21 returned 1 -> 8", "Flow: 2: 8 returned 0 -> 36", "I:CGameScene: Game Attach 9001 0",
                 "event 1 from", "event 2 from", "event 3 from", "event 23 from", "event 14 from", "event 4 from",
                 "event 5 from", "event 24 from", "event 6 from", "event 25 from", "event 7 from", "event 8 from",
                 "event 16 from", "Flow: 2: 36 returned 0 -> 17", "StubScene: process 17"});
  for (const char *fault : {"no tutorial music record", "no tutorial events", "cannot be played", "LoadErr"})
    EXPECT_EQ(Logged().find(fault), std::string::npos) << fault;
  EXPECT_EQ(autoPlay, (std::vector<int32_t>{0, kAutoPlayAll, 0, kAutoPlayAll, 0}))
      << "the machine plays the opening and the ending, the player between; none after";

  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kTutorialMoviePicture, &picture, &error)) << error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  for (const std::string &failure :
       picture_check::CheckRegions(picture, layout, {app_test::DrawnAsMade("00_intro/panel_00_intro")}))
    ADD_FAILURE() << failure;
}

}  // namespace
