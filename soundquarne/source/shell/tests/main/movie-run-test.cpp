// The application headless on the recording executor as the cabinet boots,
// over the content's graphics and demo movies: the flows over stub scenes
// reach the story movie after the caution, the input script skips it once
// the skip is allowed, its two story cards are shown, and the flow goes on
// to the track select; and the camera's capture the configuration names.
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app-main.h"
#include "device-rgb-camera.h"
#include "device-table.h"
#include "flow-stand-in-script.h"
#include "scene-stand-in-script.h"
#include "stub-scene-table.h"
#include "support/headless-game-config.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"

namespace {

// Up to the caution; the track select then waits.
const std::vector<StubSceneRow> kToTheTrackSelect = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0}, {28, 0, 0, 0, -1}, {41, 0, 0}, {30, 0, 0}, {8, 0, 0}, {17, 100000, 0}};

// The device boot runs on its own thread beside the frames: a bound, not a
// count, of the frames before the flow calls the movie scene.
constexpr int kBootFrames = 80000;

class MovieRunTest : public app_test::PlatformTest {
 protected:
  bool RunFramesUntilLogged(CApp *app, const std::string &text, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      app->RunFrame();
      if (Logged().find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The content's movies (without `leaveOut`) in data/; the run folder
  // adds the graphics.
  void WriteData(const std::string &leaveOut) {
    std::filesystem::create_directory("data");
    std::filesystem::copy(APP_CONTENT_DATA "/movie", "data/movie", std::filesystem::copy_options::recursive);
    if (!leaveOut.empty()) std::filesystem::remove("data/movie/" + leaveOut);
  }
  // The frames from the flow's call of the movie scene to its return, or,
  // with `quitAfter`, the stored files at the call and after a quit that
  // many frames into the scene.
  void Run(const std::string &until, int limit, int *sceneFrames = nullptr, int quitAfter = -1,
           std::map<std::string, std::string> *atCall = nullptr, std::map<std::string, std::string> *atQuit = nullptr) {
    GameConfig config;
    ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    UseStubScenes(kToTheTrackSelect);
    // Both FX held throughout, START pressed every 8 frames.
    std::ofstream input("input.txt");
    input << "0 button 8 down\n0 button 9 down\n";
    for (int frame = 4; frame < kBootFrames + limit; frame += 8)
      input << frame << " button 3 down\n" << frame + 2 << " button 3 up\n";
    input.close();
    config.input_file = "input.txt";
    app_flow::ScriptStoryMovieNumber(1);
    scene_standin::ScriptStoryMovieNumbers(2, 0);
    scene_standin::Journal().clear();
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start());
    EXPECT_TRUE(RunFramesUntilLogged(&app, "-> 14", kBootFrames)) << Logged();
    const int32_t called = app.GetFrameCount();
    if (quitAfter >= 0) {
      *atCall = app_test::KeptFiles();
      for (int frame = 0; frame < quitAfter; ++frame) app.RunFrame();
      RequestQuit();
      app.Term();
      *atQuit = app_test::KeptFiles();
    } else {
      EXPECT_TRUE(RunFramesUntilLogged(&app, until, limit)) << Logged();
      if (sceneFrames != nullptr) *sceneFrames = app.GetFrameCount() - called;
      app.Term();
    }
    SetApp(nullptr);
    ClearQuitRequest();
  }
};

TEST_F(MovieRunTest, TheStoryMovieSkipsShowsItsCardsAndTheFlowGoesOn) {
  WriteData("");
  int sceneFrames = 0;
  Run("Flow: 2: 14 returned 0 -> 17", 600, &sceneFrames);
  // The 4 s movie at 30 a second was skipped after its first two seconds;
  // each card's window then closes on the first START held 31 steps into
  // its show.
  EXPECT_GT(sceneFrames, 60);
  EXPECT_LT(sceneFrames, 110 + 2 * 80);
  const std::string log = Logged();
  EXPECT_NE(log.find("Flow: 2: 8 returned 0 -> 14"), std::string::npos) << log;
  const size_t first = log.find("CAppealCardGetWindow: card 2564");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find("CAppealCardGetWindow: card 2565", first), std::string::npos) << log;
}

TEST_F(MovieRunTest, WithoutTheMovieTheSceneReturnsAtOnce) {
  WriteData("last.wmv");
  int sceneFrames = 0;
  Run("Flow: 2: 14 returned 0 -> 17", 200, &sceneFrames);
  // The scene's load runs on its load thread, so a busy machine adds a few
  // frames; a movie that played would take two seconds before its skip.
  EXPECT_LE(sceneFrames, 60);
  EXPECT_NE(Logged().find("Not Exist File /data/movie/last.wmv"), std::string::npos);
  EXPECT_EQ(Logged().find("CAppealCardGetWindow: card"), std::string::npos);
}

TEST_F(MovieRunTest, AQuitMidMovieKeepsTheStoredDataAsAtTheScenesStart) {
  WriteData("");
  std::map<std::string, std::string> atCall, atQuit;
  // Forty frames: the movie plays, before its skip and its cards.
  Run("", 0, nullptr, 40, &atCall, &atQuit);
  EXPECT_EQ(Logged().find("Flow: 2: 14 returned"), std::string::npos) << Logged();
  // The credit library's state is what the cabinet keeps of a run.
  EXPECT_EQ(atCall.count("credit/credit.state"), 1u);
  std::vector<std::string> changed;
  for (const auto &[path, bytes] : atQuit) {
    auto before = atCall.find(path);
    if (before == atCall.end() || before->second != bytes) changed.push_back(path);
  }
  for (const auto &[path, bytes] : atCall)
    if (atQuit.count(path) == 0) changed.push_back(path);
  EXPECT_EQ(changed, std::vector<std::string>{});
  EXPECT_EQ(Logged().find("CAppealCardGetWindow: card"), std::string::npos);
}

}  // namespace

namespace {

// The configuration's camera capture: the moving pattern makes the camera
// ready; a file without a picture is logged and leaves no camera.
TEST_F(MovieRunTest, TheConfigurationNamesTheCameraCapture) {
  for (const char *folder : {"data", "prop", "g_drive"}) std::filesystem::create_directory(folder);
  std::ofstream("empty.mjpg") << "no pictures";
  for (const std::string capture : {"pattern", "empty.mjpg"}) {
    GameConfig config;
    std::ofstream("game.xml") << app_test::kHeadlessGameConfig;
    ASSERT_TRUE(ReadGameConfig("game.xml", &config));
    config.headless = true;
    config.frames = 1;
    config.camera_capture = capture;
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(GetRgbCameraDevice()->IsCameraReady(), capture == "pattern") << capture;
    app.Term();
    SetApp(nullptr);
    ClearQuitRequest();
  }
  EXPECT_NE(Logged().find("camera capture empty.mjpg holds no JPEG picture"), std::string::npos) << Logged();
}

}  // namespace
