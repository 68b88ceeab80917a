// The module booted as the cabinet boots, one credit through the flows to
// the total result, START pressed every 10 frames, and no game server to
// reach: the entered player holds a 60-square stamp card at square 28 and
// a weekly sheet of four squares whose second is open this week, and a
// track liberation event runs. The weekly, harvest and stamp states show
// their windows over frames and the chain reaches its end; the card moves
// on by one square and the weekly sheet gets this week's bit, each
// square's packets reach the player once (a harvest field without its
// movies ends at once and still pays), the failed event save is told,
// what the play earned is in the card-out save document, and the shutdown
// leaves no object of the device alive.
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-main.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamedata-readers.h"
#include "gamehelper-player.h"
#include "kzm-property.h"
#include "ovm-serv.h"
#include "picture-check.h"
#include "stub-scene-table.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kStampRunFrames = 36000;
constexpr int32_t kCardId = 21, kWeeklyId = 22, kCardProgress = 27, kSquarePackets = 120, kSquareBlocks = 35;
constexpr int32_t kWeeklyPackets = 40;
// A harvest field whose package holds none of its movies: its state must
// still end, and its square still pay.
constexpr int32_t kFieldId = 23, kFieldPackets = 9;
// Frames after a state's start at which its sheet stands, its stamp made.
constexpr int kSheetStandsAfter = 30;
const char kWeeklyPicture[] = "stamps-weekly.png", kCardPicture[] = "stamps-card.png";
// The event items that hold a card's progress.
constexpr int32_t kStampCardItemType = 2;

const std::vector<StubSceneRow> kStampCredit = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0},
    {28, 0, 0, 0, -1}, {41, 0, 0}, {30, 0, 0}, {8, 0, 0}, {17, 0, 0}, {15, 0, 0, -1, 1}, {33, 0, 0}, {9, 0, 0}};

std::string StampRunHour(time_t t) {
  struct tm local = {};
  localtime_r(&t, &local);
  char text[48];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour);
  return text;
}

std::string StampRunEntry(int32_t id, int32_t type, const std::vector<int32_t> &numbers, const std::vector<std::string> &texts) {
  std::string xml = "<info><extend_id __type=\"u32\">" + std::to_string(id) + "</extend_id><extend_type __type=\"u32\">" +
                    std::to_string(type) + "</extend_type>";
  for (size_t i = 0; i < numbers.size(); ++i)
    xml += "<param_num_" + std::to_string(i + 1) + " __type=\"s32\">" + std::to_string(numbers[i]) + "</param_num_" +
           std::to_string(i + 1) + ">";
  for (size_t i = 0; i < texts.size(); ++i)
    xml += "<param_str_" + std::to_string(i + 1) + " __type=\"str\">" + texts[i] + "</param_str_" +
           std::to_string(i + 1) + ">";
  return xml + "</info>";
}

// The entered player as the card entry leaves them, with the service's
// cards among the extend entries and the card's progress in the items.
void EnterPlayerWithStampCards() {
  PlayerInfoData *profile = GetPlayerInfoRecord();
  profile->entered = 1;
  std::strcpy(profile->code, "C0DE12345678");
  std::string square = std::to_string(kCardProgress + 1);
  std::string card = square + ":p:" + std::to_string(kSquarePackets) + " " + square + ":b:" +
                     std::to_string(kSquareBlocks) + " 30:p:5 40:a:4001";
  time_t now = std::time(nullptr);
  std::string weekly = "1:t:" + StampRunHour(now - 8 * 86400) + " 2:t:" + StampRunHour(now - 3600) + " 2:p:" +
                       std::to_string(kWeeklyPackets) + " 3:t:" + StampRunHour(now + 8 * 86400);
  const std::string entries[] = {
      StampRunEntry(kCardId, 3, {5, 60, 0, 12, 1}, {"CARD", "CARD", "EXPLAIN", "EXPLAIN", card}),
      StampRunEntry(kWeeklyId, 3, {8, 4, 50, 1, 1}, {"WEEK", "WEEK", "EXPLAIN", "EXPLAIN", weekly}),
      StampRunEntry(31, 11, {3}, {"LIBERATION", "E:0", "NEW TRACK", "NEW TRACK"}),
      StampRunEntry(kFieldId, 3, {7, 5, 1, 12, 1},
                    {"FIELD", "FIELD", "EXPLAIN", "EXPLAIN", "1:p:" + std::to_string(kFieldPackets)})};
  for (const std::string &entry : entries) {
    std::string xml = "<common><extend>" + entry + "</extend></common>";
    std::vector<uint64_t> memory(1 << 14);
    property doc = property_mem_read(xml.data(), (uint32_t)xml.size(), PROP_FLAG_READ | PROP_FLAG_CREATE,
                                     memory.data(), (uint32_t)(memory.size() * sizeof(uint64_t)));
    ASSERT_NE(doc, nullptr) << xml;
    GetExtendGameData()->ReadExtend(property_node_traversal(property_search(doc, nullptr, "/"), PROP_TRAVERSE_FIRST));
    property_destroy(doc);
  }
  PlayerItemData *progress = GetPlayerItemGameData()->FindItem(kStampCardItemType, kCardId);
  ASSERT_NE(progress, nullptr);
  progress->MarkObtained();
  progress->param = progress->loaded_param = kCardProgress;
  PlayerItemData *field = GetPlayerItemGameData()->FindItem(kStampCardItemType, kFieldId);
  ASSERT_NE(field, nullptr);
  field->MarkObtained();
}

int32_t StampRunItemParam(int32_t id) {
  const PlayerItemData *item = GetPlayerItemGameData()->FindItem(kStampCardItemType, id);
  return item ? item->param : -1;
}

int64_t StampRunSavedPackets() {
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

bool StampTraceHolds(const std::string &text) {
  for (const std::string &line : ReadDebugTrace())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class TotalStampsRunTest : public app_test::PlatformTest {};

TEST_F(TotalStampsRunTest, TheStampWindowsShowOverFramesAndTheirRewardsComeOnce) {
  GameConfig config;
  ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
  config.recording_executor = false;
  UseStubScenes(kStampCredit);
  std::ofstream("input.txt") << app_test::StartPresses(5, kStampRunFrames);
  config.input_file = "input.txt";
  ClearQuitRequest();
  uint32_t packetsBefore = 0, packetsAfter = 0, blocksBefore = 0, blocksAfter = 0;
  int32_t cardAfter = -1, weeklyAfter = -1;
  int64_t saved = -1;
  std::map<std::string, int> firstFrame;
  const char *const states[] = {"TR.StateFuncWeeklyStampBonus", "TR.StateFuncIkiikiStampBonus",
                                "TR.StateFuncStampBonus", "TR.StateFuncAchievement", "TR.StateFuncEnd"};
  {
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start()) << Logged();
    bool entered = false, done = false;
    for (int frame = 0; frame < kStampRunFrames; ++frame) {
      app.RunFrame();
      std::string log = Logged();
      if (!entered && log.find("StubScene: process 17") != std::string::npos) {
        EnterPlayerWithStampCards();
        packetsBefore = GetPlayerPackets();
        blocksBefore = GetPlayerBlocks();
        entered = true;
      }
      for (const char *state : states) {
        if (!entered || firstFrame.count(state) || !StampTraceHolds(state)) continue;
        firstFrame[state] = frame;
        if (std::string(state) == "TR.StateFuncWeeklyStampBonus")
          config.png_at.push_back({app.GetFrameCount() + kSheetStandsAfter, kWeeklyPicture});
        if (std::string(state) == "TR.StateFuncStampBonus")
          config.png_at.push_back({app.GetFrameCount() + kSheetStandsAfter, kCardPicture});
      }
      if (!done && log.find("Flow: 5: 16 returned 0 -> 33") != std::string::npos) {
        done = true;
        packetsAfter = GetPlayerPackets();
        blocksAfter = GetPlayerBlocks();
        cardAfter = StampRunItemParam(kCardId);
        weeklyAfter = StampRunItemParam(kWeeklyId);
        saved = StampRunSavedPackets();
      }
      if (log.find("Flow: 5: 9 returned 0") != std::string::npos) break;
    }
    app.Term();
    SetApp(nullptr);
  }
  ClearQuitRequest();
  const std::string log = Logged();
  size_t at = 0;
  for (const char *line : {"Flow: 5: -1 returned 0 -> 16", "the event save failed", "Flow: 5: 16 returned 0 -> 33",
                           "shutdown: graphics objects alive: 0"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
  }
  for (const char *state : states) ASSERT_TRUE(firstFrame.count(state)) << state;
  // Each show runs over frames: the weekly sheet waits for START, the card
  // stamps one square.
  EXPECT_GT(firstFrame["TR.StateFuncIkiikiStampBonus"] - firstFrame["TR.StateFuncWeeklyStampBonus"], 30);
  EXPECT_GT(firstFrame["TR.StateFuncAchievement"] - firstFrame["TR.StateFuncStampBonus"], 30);
  EXPECT_EQ(cardAfter, kCardProgress + 1);
  EXPECT_EQ(weeklyAfter & 0x2, 0x2);
  EXPECT_EQ(packetsAfter, packetsBefore + kSquarePackets + kWeeklyPackets + kFieldPackets);
  EXPECT_EQ(blocksAfter, blocksBefore + kSquareBlocks);
  EXPECT_GE(saved, kSquarePackets + kWeeklyPackets);

  // The weekly sheet with its squares and goal, and the card with the next
  // bonus, drawn where the manifest puts them (the card stands 32 lower).
  picture_check::Layout layout;
  std::string error;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  struct Shot {
    const char *file;
    std::vector<picture_check::Check> checks;
  } shots[] = {{kWeeklyPicture,
                {app_test::DrawnAsMade("stamp_weekly/weekly_goal_pic"), app_test::DrawnAsMade("stamp_weekly/weekly_square2"),
                 app_test::DrawnAsMade("stamp_weekly/weekly_square4")}},
               {kCardPicture,
                {app_test::Differing("stamp_every_1/next_usr", app_test::kBlack, 0.5, 1),
                 app_test::Differing("stamp_every_1/stamp_13", app_test::kBlack, 0.5, 1)}}};
  for (const Shot &shot : shots) {
    picture_check::Picture picture;
    ASSERT_TRUE(picture_check::ReadPng(shot.file, &picture, &error)) << error;
    for (const std::string &failure : picture_check::CheckRegions(picture, layout, shot.checks))
      ADD_FAILURE() << shot.file << ": " << failure;
  }
}

}  // namespace
