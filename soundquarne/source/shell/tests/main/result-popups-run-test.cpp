// The module booted as the cabinet boots, one credit of two tracks through
// the flows, with the real track and total results and no game server to
// reach, START pressed every 10 frames: the first track an event-folder
// track that it clears, the second a BLASTIVE play toward a blaster gate
// it fills. Both pop-ups take their frames, no music save reaches a
// server, and still the won chart, the gate's energy and the opened difficulties
// stay in the player's records and in the card-out save document. Drawn
// with GL on Mesa, the blaster pop-up's count shows the jacket, the title
// and the energy digits where the manifest puts them.
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app-main.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "kzm-property.h"
#include "ovm-serv.h"
#include "picture-check.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kPopUpFrameLimit = 36000;
constexpr int32_t kGate = 1, kGateMusic = 90, kGateChart = 2, kEventMusic = 91, kEventChart = 2;
constexpr float kBlasterScale = 1.5f;
const char kBlasterBefore[] = "blaster-before.png", kBlasterCount[] = "blaster-count.png";

// One credit of two tracks: the music select's and the play's stubs hand
// over nothing, the test leaves each track's stage before the play.
const std::vector<StubSceneRow> kPopUpTwoTracks = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0}, {28, 0, 0, 0, -1},
    {41, 0, 0}, {30, 0, 0}, {8, 0, 0},        {17, 0, 0},      {18, 0, 0}, {33, 0, 0}, {9, 0, 0}};

// The entered player of the credit, with the gate's and the event folder's
// tracks.
void EnterGatePlayer() {
  PlayerInfoData *profile = GetPlayerInfoRecord();
  profile->entered = 1;
  std::strcpy(profile->code, "C0DE12345678");
  // The gate's and the event folder's tracks in the music database, and
  // the gate 50 short of full.
  for (int32_t id : {kGateMusic, kEventMusic}) {
    MusicInfoData music;
    InitMusicInfoData(&music);
    music.music_id = id;
    music.inf_ver = 4;
    std::snprintf(music.title_name, sizeof music.title_name, "TRACK %d", id);
    const int32_t levels[5] = {4, 9, 14, 18, -1};
    for (int d = 0; d < 5; ++d) music.level[d] = levels[d], music.limited[d] = levels[d] >= 0 ? 3 : 0;
    GetMusicInfo()->AddMusic(music);
  }
  GetMusicRecordGameData()->Reset();
  GetBlasterInfoGameData()->Initialize();
  BlasterInfo *target = GetBlasterInfoGameData()->Find(kGate);
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(target->IsValid());
  ASSERT_TRUE(GetPlayerItemGameData()->SetItemParam(3, kGate, target->requiredAmount - 50, true));
}

StageResultData PopUpStage(int32_t music, int32_t difficulty) {
  StageResultData stage;
  ClearStageResult(&stage);
  stage.music_id = (uint32_t)music;
  stage.player.difficulty = difficulty;
  stage.player.clear_mark = 2;
  stage.player.score_grade = 6;
  stage.player.score = 9800000;
  stage.player.gauge_rate = stage.player.chosen_gauge_rate = 1.0f;
  stage.player.completion_ratio = 1.0f;
  return stage;
}

void LeaveGateStage() {
  StageResultData stage = PopUpStage(kGateMusic, kGateChart);
  stage.player.settings.gauge_option = 5;
  stage.blaster_gate = kGate;
  stage.stage_state = 1;  // the credit ends with it
  GetStageResultGameData()->AddStage(stage);
}

void LeaveEventFolderStage() {
  StageResultData stage = PopUpStage(kEventMusic, kEventChart);
  stage.report.is_omega = 1;
  GetStageResultGameData()->AddStage(stage);
}

// The card-out save document as text; empty when it cannot be made.
std::string PopUpSaveText() {
  std::vector<uint64_t> memory(1 << 17);
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                 memory.data(), (uint32_t)(memory.size() * sizeof(uint64_t)));
  property_node request = property_node_create(doc, nullptr, PROP_TYPE_VOID, "request");
  std::string text(1 << 20, '\0');
  bool made = OvmServ::FillSaveRequest(doc, request);
  int32_t size = made ? property_mem_write(doc, text.data(), (uint32_t)text.size()) : -1;
  property_destroy(doc);
  return size > 0 ? text.substr(0, (size_t)size) : "";
}

int PopUpLoggedCount(const std::string &log, const std::string &line) {
  int n = 0;
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
  return n;
}

std::string PopUpLinesOf(const std::string &log, const std::string &text) {
  std::string lines;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
    size_t start = log.rfind('\n', at), end = log.find('\n', at);
    lines += log.substr(start == std::string::npos ? 0 : start + 1, end - start) + "\n";
  }
  return lines;
}

// The region of the movie at the layer's placement (its scale about the
// screen's corner, then a move), where something new is drawn since the
// picture before.
void ExpectPopUpDrawnOver(const picture_check::Layout &layout, const std::string &region, float scale, int dy,
                     const picture_check::Picture &before, const picture_check::Picture &after, double share = 0.3,
                     const char *backdrop = nullptr) {
  picture_check::Rect rect;
  std::string error;
  ASSERT_TRUE(picture_check::FindRegion(layout, region, &rect, &error)) << error;
  rect = {(int)(rect.x * scale), (int)(rect.y * scale) + dy, (int)(rect.width * scale), (int)(rect.height * scale)};
  uint32_t was = picture_check::MeanColour(before, rect);
  if (backdrop) {
    ASSERT_TRUE(picture_check::ImageMean(layout, backdrop, picture_check::Options().font, &was, &error)) << error;
  }
  EXPECT_GE(picture_check::Coverage(after, rect, was, 12), share)
      << region << " at " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

class ResultPopUpsRunTest : public app_test::PlatformTest {};

TEST_F(ResultPopUpsRunTest, TheGateAndTheEventPopUpsRunAndNothingIsLostWithoutAServer) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  config.recording_executor = false;
  UseStubScenes(kPopUpTwoTracks);
  std::ofstream("input.txt") << app_test::StartPresses(5, kPopUpFrameLimit);
  config.input_file = "input.txt";
  ClearQuitRequest();
  std::string saved;
  bool gateOpen = false;
  std::vector<int32_t> eventOpen;
  int32_t gatePoints = 0, gateRequired = -1;
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start()) << Logged();
    int selects = 0;
    bool blasterPictured = false;
    for (int frame = 0; frame < kPopUpFrameLimit; ++frame) {
      app.RunFrame();
      std::string log = Logged();
      int now = PopUpLoggedCount(log, "StubScene: process 17");
      if (now > selects) {
        if (selects == 0) EnterGatePlayer();
        if (selects == 0) LeaveEventFolderStage();
        else LeaveGateStage();
        selects = now;
      }
      if (!blasterPictured && log.find("the blaster pop-up starts") != std::string::npos) {
        config.png_at.push_back({app.GetFrameCount() + 1, kBlasterBefore});
        config.png_at.push_back({app.GetFrameCount() + 120, kBlasterCount});
        blasterPictured = true;
      }
      if (log.find("Flow: 5: 16 returned 0 -> 33") != std::string::npos && saved.empty()) {
        saved = PopUpSaveText();
        BlasterInfo *target = GetBlasterInfoGameData()->Find(kGate);
        gateOpen = target && target->IsTargetOpen();
        gatePoints = target ? target->GetPoints() : 0;
        gateRequired = target ? target->requiredAmount : -1;
        for (int32_t d = 0; d <= kEventChart; ++d)
          if (GetMusicRecordGameData()->GetRecord(kEventMusic, d)->open_state == 2) eventOpen.push_back(d);
      }
      if (log.find("Flow: 5: 9 returned 0") != std::string::npos) break;
    }
    app.Term();
    SetApp(nullptr);
  }
  SetGameRuleHooks(nullptr);
  ClearQuitRequest();
  const std::string log = Logged();
  // Both pop-ups took their frames.
  std::smatch ran;
  for (const char *popUp : {"blaster", "event"}) {
    std::regex pattern(std::string("the ") + popUp + " pop-up ran ([0-9]+) frames");
    ASSERT_TRUE(std::regex_search(log, ran, pattern)) << popUp << "\n" << log;
    EXPECT_GT(std::stoi(ran[1]), 60) << popUp;
  }
  ASSERT_NE(log.find("Flow: 5: 33 returned 0 -> 9"), std::string::npos) << log;
  // What the play won stays with the player for card out's save.
  EXPECT_TRUE(gateOpen);
  EXPECT_EQ(gatePoints, gateRequired);
  EXPECT_EQ(eventOpen, (std::vector<int32_t>{0, 1, 2})) << PopUpLinesOf(log, "CResultOmegaPopUp");
  ASSERT_FALSE(saved.empty());
  std::regex gateItem("<id __type=\"u32\">1</id>\\s*<type __type=\"u32\">3</type>\\s*<param __type=\"u32\">" +
                      std::to_string(gateRequired) + "</param>");
  EXPECT_TRUE(std::regex_search(saved, gateItem)) << saved.substr(0, 4000);

  picture_check::Layout layout;
  std::string error;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  picture_check::Picture before, count;
  ASSERT_TRUE(picture_check::ReadPng(kBlasterBefore, &before, &error)) << error;
  ASSERT_TRUE(picture_check::ReadPng(kBlasterCount, &count, &error)) << error;
  // The jacket and the digits stand out of the pop-up's own backdrop.
  for (const char *region : {"blaster_popup/jacket_usr", "blaster_popup/c_life_1000_usr", "blaster_popup/c_life_1_usr",
                             "blaster_popup/life_1000_usr"})
    ExpectPopUpDrawnOver(layout, region, kBlasterScale, 0, before, count, 0.3, "blaster_popup/blaster_popup_pic");
  // A line of text covers a little of its box.
  ExpectPopUpDrawnOver(layout, "blaster_popup/title_usr", kBlasterScale, 0, before, count, 0.01);
}

}  // namespace
