// The demo chooser in the module booted as the cabinet boots, at a shop
// whose location is a developer's (the online client, booted against its
// scripted peer, tells it), the partner board simulated and the attract's
// other scenes stand-ins, so the loop reaches the demo game at once. The
// first demo plays its own choice; SERVICE+FX-L turns the chooser's mode
// on, and from then on demo games follow one another with its selection:
// the first one, a music the database lacks, ends the demo at once; the
// next the music after it; the knobs choose the one after that, whose
// music and difficulty then play. Turning the mode off again lets the
// rotation go on. Drawn with GL on Mesa, the chooser's help and status
// show over the play, the words read from the picture.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app-main.h"
#include "board-sim-client.h"
#include "online-client.h"
#include "picture-check.h"
#include "play-demo-selector.h"
#include "play-work.h"
#include "pwio-host.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"

namespace {

constexpr int kChooserFrameLimit = 20000;
// Play ticks of a demo before its input goes in: its main step runs.
constexpr int32_t kPlayingTick = 30;
const char kDeveloperShopFacility[] = "<location><id __type=\"str\">OVRX0001</id></location>";
const char kRotationGoesOn[] = "Flow: 4: 19 returned 0 -> 42";
const char kStatusPicture[] = "demo-chooser.png";
// Frames from the knobs' input to the picture, after both turns.
constexpr int kStatusPictureFrames = 20;

// The network check, the warning, the title and the demo tutorial pass at
// once: the loop's first demo game follows.
const std::vector<StubSceneRow> kToTheDemoGame = {{1, 0, 0},  {11, 0, 0}, {42, 0, 0},
                                                  {13, 0, 0}, {12, 0, 0}, {20, 0, 0}};

// SERVICE held, FX-L pressed `times`; frames from the demo's playing.
std::string ModeKeyPresses(int times) {
  std::string lines = "0 button 1 down\n";
  for (int i = 0; i < times; ++i)
    lines += std::to_string(2 + 4 * i) + " button 8 down\n" + std::to_string(4 + 4 * i) + " button 8 up\n";
  return lines + std::to_string(4 + 4 * times) + " button 1 up\n";
}
// START ends the demo.
const char kStart[] = "40 button 3 down\n42 button 3 up\n";
// One step on each knob, up.
const char kKnobSteps[] = "2 knob 0 600\n6 knob 1 600\n";

// What goes in during each demo that plays, in turn: the mode on, the
// knobs, the mode off (three more presses).
const std::vector<std::string> kDemoInputs = {ModeKeyPresses(1) + kStart, std::string(kKnobSteps) + kStart,
                                              ModeKeyPresses(3) + kStart};

// The chooser's lines as the picture shows them, each read from its band
// among candidates that differ in what a fault would change.
struct PrintedLine {
  picture_check::Rect band;
  std::vector<std::string> candidates;
  std::string expected;
};
// The music font's face; its size 16 is the glyph cell, an em of 13.
const char kPrintFont[] = "data/graphics/font/0000";
constexpr int kPrintEm = 13;
const PrintedLine kStatusLines[] = {
    {{5, 996, 220, 22}, {"SERVICE+FX-L/R: MODE/SKIP"}, "SERVICE+FX-L/R: MODE/SKIP"},
    {{295, 996, 160, 22}, {"LOAD M>G", "LOAD G>M", "20SEC M>G", "FULL M>G"}, "LOAD M>G"},
    {{295, 1012, 160, 22}, {"104a Dense", "104n Dense", "103n Demo C", "103a Demo C"}, "104a Dense"},
};

class DemoChooserRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    with_network_ = true;
    app_test::PlatformTest::SetUp();
    sim_ = std::make_unique<mirt_test::BoardSim>("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
    online_ = std::make_unique<app_test::OnlineClient>();
    online_->Boot(root_, kDeveloperShopFacility);
    ASSERT_TRUE(WaitLogged("update done.")) << Logged();
  }
  void TearDown() override {
    SetDemoSelectorMode(kDemoModeOff);
    ReleaseDemoMusicSelectorUnlessKept();
    online_.reset();
    sim_.reset();
    app_test::PlatformTest::TearDown();
  }

  std::unique_ptr<mirt_test::BoardSim> sim_;
  std::unique_ptr<app_test::OnlineClient> online_;
};

TEST_F(DemoChooserRunTest, TheChosenMusicAndDifficultyPlayNextAndTheStatusShows) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  app_test::PlaceDemoMusic();
  app_test::LinkPrintFonts();
  config.recording_executor = false;
  UseStubScenes(kToTheDemoGame);
  std::ofstream("input.txt") << "0 knob 0 512\n0 knob 1 512\n";
  config.input_file = "input.txt";
  ClearQuitRequest();
  CApp app(&config);
  SetApp(&app);
  app.SetPacing(false);
  ASSERT_TRUE(app.Start()) << Logged();
  // Each demo's input goes in once its own play has run a while: the
  // play work keeps the last demo's tick until the new play starts.
  size_t given = 0, attached = 0;
  bool restarted = false;
  for (int frame = 0; frame < kChooserFrameLimit; ++frame) {
    app.RunFrame();
    const std::string log = Logged();
    if (log.find(kRotationGoesOn) != std::string::npos) break;
    const size_t playing = (size_t)app_test::CountOccurrences(log, "Game Attach ");
    const cGameSceneWork *work = GetGameSceneWork();
    if (playing > attached) {
      attached = playing;
      restarted = false;
    }
    const int32_t tick = work ? work->playTick : -1;
    restarted = restarted || tick < kPlayingTick;
    if (!restarted || tick < kPlayingTick || given >= attached || given >= kDemoInputs.size()) continue;
    ASSERT_EQ(pwio_host_script_add(kDemoInputs[given].c_str()), PWIO_OK);
    if (kDemoInputs[given].find("knob") != std::string::npos)
      config.png_at.push_back({app.GetFrameCount() + kStatusPictureFrames, kStatusPicture});
    ++given;
  }
  app.Term();
  SetApp(nullptr);
  ClearQuitRequest();
  app_test::ExpectLoggedInOrder(
      Logged(),
      {"Flow: 4: 12 returned 0 -> 19", "I:CGameScene: Game Attach 101 0", "Flow: 4: 19 returned 0 -> 19",
       "demo chooser: music 1 difficulty 0 is not playable", "no demo track", "Flow: 4: 19 returned 0 -> 19",
       "I:CGameScene: Game Attach 102 0", "Flow: 4: 19 returned 0 -> 19", "I:CGameScene: Game Attach 104 1",
       kRotationGoesOn});
  EXPECT_FALSE(HasDemoMusicSelector()) << "the mode is off: the last demo let the chooser go";
  for (const char *fault : {"cannot be played", "LoadErr"})
    EXPECT_EQ(Logged().find(fault), std::string::npos) << fault;

  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kStatusPicture, &picture, &error)) << error;
  for (const PrintedLine &line : kStatusLines) {
    std::string shown;
    ASSERT_TRUE(picture_check::ReadPrintedText(picture, line.band, kPrintFont, kPrintEm, line.candidates, &shown,
                                               &error))
        << error;
    EXPECT_EQ(shown, line.expected);
  }
}

}  // namespace
