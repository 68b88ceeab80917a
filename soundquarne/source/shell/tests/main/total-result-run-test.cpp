// The module booted as the cabinet boots, one credit through the flows to
// the total result, START pressed every 10 frames: the player entered with
// a first-play bonus waiting and a block booster (which the panel cannot
// show while the festival is closed), and no game server to reach. The
// event save fails; the chain still runs its 24 states in order, the
// failure is told on the screen, the scene returns 0 and the flow goes on
// to card out and game over, and what the play granted is in the player's
// profile and the card-out save document; the stamp windows, made though
// the play has no card to show, leave no object of the device alive at
// shutdown. The campaign's answer drew two draws, packets and blocks and
// a blank: the knob turning every 40 frames starts the lottery's draw, and
// what it won is granted with the rest. Drawn with GL on Mesa over the
// content's graphics, the frame after the panel's intro shows the title,
// the track slot of the credit's stage and the rolled blocks, and the
// frame after the draws are revealed the board's count, the draws'
// results and marks, where the manifests put them; the festival energy of
// the day that the entry gave comes in on the festival bonus cut-in, its
// total and its card drawn on the panel.
#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-main.h"
#include "gamedata-manager.h"
#include "gamedata-readers.h"
#include "gamehelper-player.h"
#include "kzm-property.h"
#include "picture-check.h"
#include "result-campaign-lottery.h"
#include "ovm-serv.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kFrameLimit = 24000;
const char kIntroPicture[] = "total-intro.png", kBoardPicture[] = "campaign-board.png",
           kSpecialBonusPicture[] = "total-special-bonus.png";
// A frame of the cut-in's opening, before START can close it.
constexpr int kSpecialBonusOpenFor = 8;
constexpr int32_t kDailyFestivalEnergy = 0;
constexpr int32_t kBonusPackets = 300, kBonusBlocks = 40, kBoostedBlocks = 50;
constexpr int32_t kCampaignPackets = 30, kCampaignBlocks = 2;

// One credit: the card entry's mode select leaves play mode 0, the music
// select's stub hands over no chart, so the play returns at once, and the
// track result's stub leaves a stage that ends the credit; only the total
// result is a real scene here.
const std::vector<StubSceneRow> kOneCredit = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0},
    {28, 0, 0, 0, -1}, {41, 0, 0}, {30, 0, 0}, {8, 0, 0}, {17, 0, 0}, {15, 0, 0, -1, 1}, {33, 0, 0}, {9, 0, 0}};

// The entered player as the card entry would leave them, with the
// server's first-play bonus of the day among the extend entries.
void EnterPlayerWithBonus() {
  PlayerInfoData *profile = GetPlayerInfoRecord();
  profile->entered = 1;
  std::strcpy(profile->code, "C0DE12345678");
  profile->block_booster = 2;
  AddPlayerBlocks(kBoostedBlocks, true);
  ASSERT_TRUE(AddLiveEnergyBonus(kDailyFestivalEnergy));
  std::vector<uint64_t> memory(1 << 14);
  const std::string xml =
      "<common><extend><info><extend_id __type=\"u32\">7</extend_id><extend_type __type=\"u32\">3</extend_type>"
      "<param_num_1 __type=\"s32\">1</param_num_1><param_num_2 __type=\"s32\">" + std::to_string(kBonusPackets) +
      "</param_num_2><param_num_3 __type=\"s32\">" + std::to_string(kBonusBlocks) +
      "</param_num_3></info></extend></common>";
  property doc = property_mem_read(xml.data(), (uint32_t)xml.size(), PROP_FLAG_READ | PROP_FLAG_CREATE,
                                   memory.data(), (uint32_t)(memory.size() * sizeof(uint64_t)));
  ASSERT_NE(doc, nullptr);
  GetExtendGameData()->ReadExtend(property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST));
  property_destroy(doc);
  // The campaign's draws as its answer would leave them.
  GetCampaignLotteryTable()->draws[0] = {1, 1, 0, 0, kCampaignPackets, kCampaignBlocks};
  GetCampaignLotteryTable()->draws[1] = {2, 1, 0, 0, 0, 0};
}

// START every 10 frames, a knob turn every 40.
std::string StartPressesAndKnobTurns(int first, int limit) {
  std::string lines = app_test::StartPresses(first, limit);
  for (int frame = first; frame < limit; frame += 40)
    lines += std::to_string(frame + 2) + " knob 0 " + (frame / 40 % 2 ? "600" : "512") + "\n";
  return lines;
}

// The region shows the package image the game set on it (with a text
// over it: the wider tolerance).
picture_check::Check Showing(const picture_check::Layout &layout, const std::string &region, const char *image,
                             int tolerance = 12) {
  picture_check::Check check = app_test::DrawnAsMade(region);
  check.tolerance = tolerance;
  uint32_t mean = 0;
  std::string error;
  EXPECT_TRUE(picture_check::NamedImageMean(layout, image, picture_check::Options().font, &mean, &error)) << error;
  check.colour = mean;
  return check;
}

// The packets this play earned as the card-out save sends them; -1 when
// the document cannot be made.
int64_t SavedEarnedPackets() {
  std::vector<uint64_t> memory(1 << 16);
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                 memory.data(), (uint32_t)(memory.size() * sizeof(uint64_t)));
  property_node request = property_node_create(doc, nullptr, PROP_TYPE_VOID, "request");
  uint32_t earned = 0;
  bool read = OvmServ::FillSaveRequest(doc, request) &&
              ReadPropertyU32(doc, request, "earned_gamecoin_packet", &earned) >= 0;
  property_destroy(doc);
  return read ? earned : -1;
}

class TotalResultRunTest : public app_test::PlatformTest {};

bool TraceHolds(const std::string &text) {
  for (const std::string &line : ReadDebugTrace())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(TotalResultRunTest, AFailedEventSaveIsToldAndTheChainEndsWithNothingLost) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  // The cut-in's texts are drawn in the default font set's faces.
  app_test::LinkPrintFonts();
  config.recording_executor = false;
  UseStubScenes(kOneCredit);
  std::ofstream("input.txt") << StartPressesAndKnobTurns(5, kFrameLimit);
  config.input_file = "input.txt";
  ClearQuitRequest();
  uint32_t packetsBefore = 0, packetsAfter = 0, blocksBefore = 0, blocksAfter = 0;
  int32_t boostersLeft = -1;
  bool failureShown = false;
  std::vector<std::string> trace;
  int64_t saved = -1;
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start()) << Logged();
    bool entered = false, pictured = false, boardPictured = false, bonusPictured = false;
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      app.RunFrame();
      std::string log = Logged();
      if (!entered && log.find("StubScene: process 17") != std::string::npos) {
        EnterPlayerWithBonus();
        packetsBefore = GetPlayerPackets();
        blocksBefore = GetPlayerBlocks();
        entered = true;
      }
      // The intro has ended once the booster's state began.
      if (entered && !pictured && TraceHolds("TR.StateFuncBoosterBonus")) {
        config.png_at.push_back({app.GetFrameCount() + 1, kIntroPicture});
        pictured = true;
      }
      if (!boardPictured && log.find("campaign lottery: 2 draws shown") != std::string::npos) {
        config.png_at.push_back({app.GetFrameCount() + 1, kBoardPicture});
        boardPictured = true;
      }
      if (entered && !bonusPictured && TraceHolds("TR.StateFuncSpecialBonus")) {
        config.png_at.push_back({app.GetFrameCount() + kSpecialBonusOpenFor, kSpecialBonusPicture});
        bonusPictured = true;
      }
      failureShown = failureShown || log.find("the event save failed") != std::string::npos;
      if (log.find("Flow: 5: 16 returned 0 -> 33") != std::string::npos && trace.empty()) {
        trace = ReadDebugTrace();
        packetsAfter = GetPlayerPackets();
        blocksAfter = GetPlayerBlocks();
        boostersLeft = GetPlayerBlockBooster();
        saved = SavedEarnedPackets();
      }
      if (log.find("Flow: 5: 9 returned 0") != std::string::npos) break;
    }
    app.Term();
    SetApp(nullptr);
  }
  ClearQuitRequest();
  const std::string log = Logged();
  size_t at = 0;
  for (const char *line : {"Flow: 5: -1 returned 0 -> 16", "CTotalResultScene: event save queued",
                           "the event save failed", "Flow: 5: 16 returned 0 -> 33", "Flow: 5: 33 returned 0 -> 9",
                           "shutdown: graphics objects alive: 0"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
  EXPECT_TRUE(failureShown);

  static const char *const kChain[] = {
      "InitialCommunication", "Intro",          "BoosterBonus",    "SkillAnalyzerResult", "EventBonus",
      "TrackLiberation",      "WeeklyStampBonus", "IkiikiStampBonus", "StampBonus",         "Achievement",
      "RankingWindow",        "VpGetWindow",    "TicketGetWindow", "PBInfection",         "FloorInfection",
      "AfterFloorInfection",  "CampaignLottery", "SpecialBonus",   "MemorialSetup",       "MemorialSelect",
      "GeneratorPrint",       "End"};
  size_t line = 0;
  for (const char *state : kChain) {
    std::string wanted = std::string("TR.StateFunc") + state;
    while (line < trace.size() && trace[line].find(wanted) == std::string::npos) ++line;
    ASSERT_LT(line, trace.size()) << "no " << wanted << " in its place";
  }
  // The bonuses stay with the player for card out's save: the first play's,
  // the booster's over what the play earned boosted, one booster used, and
  // the campaign's.
  EXPECT_EQ(packetsAfter, packetsBefore + kBonusPackets + kCampaignPackets);
  EXPECT_EQ(blocksAfter, blocksBefore + kBonusBlocks + kBoostedBlocks + kCampaignBlocks);
  EXPECT_EQ(boostersLeft, 1);

  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kIntroPicture, &picture, &error)) << error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  const std::vector<picture_check::Check> checks = {
      app_test::DrawnAsMade("top_title_totalresult/top_title_totalresult_pic"), app_test::Lit("total_all/fuda01_usr"),
      app_test::Lit("result_num/num_b01_usr"), app_test::Lit("result_num/num_b02_usr")};
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, checks)) ADD_FAILURE() << failure;
  EXPECT_GE(saved, kBonusPackets + kCampaignPackets);

  ASSERT_TRUE(picture_check::ReadPng(kBoardPicture, &picture, &error)) << error;
  const std::vector<picture_check::Check> board = {
      Showing(layout, "chusen_top/chu_num_usr", "chu_num_02"), Showing(layout, "chusen_top/eff_01_usr", "tosen_03"),
      Showing(layout, "chusen_top/eff_02_usr", "tosen_04"),
      Showing(layout, "chusen_top/tosen_01_usr", "kekka_3_pic", 24)};
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, board)) ADD_FAILURE() << failure;

  // The cut-in's strip as made; the total and the card written on the
  // panel's plain ground. A centred text stands about its clip's corner in
  // the generated layouts, so only a part of it lies in the clip's box.
  ASSERT_TRUE(picture_check::ReadPng(kSpecialBonusPicture, &picture, &error)) << error;
  uint32_t ground = 0;
  ASSERT_TRUE(picture_check::ImageMean(layout, "sp_bonus_2/sp_bonus_2_panel", picture_check::Options().font, &ground,
                                       &error))
      << error;
  const std::vector<picture_check::Check> bonusChecks = {
      app_test::DrawnAsMade("sp_bonus_2/sp_bonus_2_title"),
      app_test::Differing("sp_bonus_2/bonus_bar_usr/bonus_le_usr", ground, 0.002, 0.8),
      app_test::Differing("sp_bonus_2/fes_bd_usr", ground, 0.002, 0.8)};
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, bonusChecks)) ADD_FAILURE() << failure;
}

}  // namespace
