// The card out headless as the cabinet boots, over the content's graphics:
// one credit of an entered player through the stub scenes to the end of
// the play, then the real card out with no game server to answer its
// save. The save fails, the player reads the end text where the manifest
// puts it, the card is logged out, no game end is logged, and the flow
// goes on to the game over.
#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app-cabinet-input.h"
#include "app-main.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "picture-check.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "wbq-host.h"

namespace {

constexpr int kCardOutFrameLimit = 32000;
const char kEndTextPicture[] = "card-out-end.png";
// Frames after the failure is told, when the end text has come in.
constexpr int kEndTextShownAfter = 40;

// One credit up to the card out: the card entry's guest way, a play the
// music select's stub hands nothing to, a track result that ends the
// credit and the total result; the game over waits.
const std::vector<StubSceneRow> kToTheCardOut = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0},        {27, 0, 0}, {28, 0, 0, 0, -1},
    {41, 0, 0}, {30, 0, 0}, {8, 0, 0},        {17, 0, 0},      {15, 0, 0, -1, 1}, {16, 0, 0}, {9, 100000, 0}};

class CardOutRunTest : public app_test::PlatformTest {};

int CountOf(const std::string &text, const std::string &what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST_F(CardOutRunTest, AFailedSaveIsToldTheCardIsLoggedOutAndNoGameEndIsLogged) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  config.recording_executor = false;
  UseStubScenes(kToTheCardOut);
  ClearQuitRequest();
  std::string calls;
  bool keptAfter = true;
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start()) << Logged();
    bool entered = false, pictured = false;
    char buffer[1 << 15];
    for (int frame = 0; frame < kCardOutFrameLimit; ++frame) {
      app.RunFrame();
      const std::string log = Logged();
      if (!entered && log.find("StubScene: process 17") != std::string::npos) {
        PlayerInfoData *profile = GetPlayerInfoRecord();
        profile->entered = 1;
        std::strcpy(profile->code, "C0DE12345678");
        entered = true;
      }
      if (!pictured && log.find("CCardOutScene: the save failed") != std::string::npos) {
        config.png_at.push_back({app.GetFrameCount() + kEndTextShownAfter, kEndTextPicture});
        pictured = true;
      }
      if (wbq_host_take_calls(buffer, sizeof buffer) > 0) calls += buffer;
      if (log.find("StubScene: process 9 GAMEOVER") != std::string::npos) break;
    }
    keptAfter = IsGameEndSaved();
    app.Term();
    SetApp(nullptr);
  }
  ClearQuitRequest();
  const std::string log = Logged();
  size_t at = 0;
  for (const char *line : {"Flow: 5: 16 returned 0 -> 33", "CCardOutScene: the save failed",
                           "Flow: 5: 33 returned 0 -> 9", "StubScene: process 9 GAMEOVER"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(log.find("HDD DATA ERROR"), std::string::npos) << "every package of the card out is there";
  EXPECT_EQ(CountOf(calls, "wbq_cardmng_playerlogout()"), 1) << calls;
  EXPECT_FALSE(keptAfter);
  std::ifstream events(std::string(kCreditStateFolder) + "/eventlog.txt");
  const std::string eventLog((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
  EXPECT_EQ(eventLog.find(" game_end"), std::string::npos) << eventLog;

  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kEndTextPicture, &picture, &error)) << error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  // The window lies behind its text: lit, whatever covers it.
  picture_check::Check window, endText;
  window.region = "window/window_frame";
  window.measure = picture_check::Measure::Coverage;
  window.colour = 0xFF000000u;
  window.min_share = 0.9;
  endText.region = "card_end/card_end_img";
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, {window})) ADD_FAILURE() << failure;
  // The end text sits in the window's text clip.
  picture_check::Rect text;
  ASSERT_TRUE(picture_check::FindRegion(layout, "window/text2_usr", &text, &error)) << error;
  picture_check::Options atText;
  atText.origin_x = text.x;
  atText.origin_y = text.y;
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, {endText}, atText))
    ADD_FAILURE() << failure;
}

}  // namespace
