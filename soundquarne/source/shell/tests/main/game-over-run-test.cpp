// The game over scene in the module booted as the cabinet boots: one
// credit through the flows (the total result real, card out a stub), the
// partner board simulated and the loopback game server behind the
// request machine. START goes down every 10 frames. The scene shows the
// service's entry, leaves on the first START after its first second,
// fades and returns 0, and the main flow goes back to the attract loop.
// The play-end request is queued and ended by the request machine without
// the scene waiting for it, and the game server receives it once: the
// online client, booted against its scripted peer, tells the shop's
// location the request carries. The player's record is as it was, and the
// credit library's event log has one game end; with the server failing the
// play end, the same. Drawn with GL on Mesa, the
// show's frame 130 has the backdrop, the characters with their balloons,
// the banner, the information window and the QR code where the game over
// manifest puts them. Back in the attract loop, a card tapped on the title
// hands over to card entry.
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app-cabinet-input.h"
#include "app-debug-trace.h"
#include "app-main.h"
#include "board-sim-client.h"
#include "gamedata-manager.h"
#include "gamedata-readers.h"
#include "gameserver-process.h"
#include "gamehelper-player.h"
#include "kzm-property.h"
#include "network-report-counters.h"
#include "ovm-serv.h"
#include "partner-jrpc.h"
#include "picture-check.h"
#include "pwio-host.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
#include "online-client.h"
#include "stub-scene-table.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kGameOverFrameLimit = 60000;
constexpr int kPictureCount = 130;
// The title's frames until a tapped card has closed its shutter, and the
// frames between looks at the log.
constexpr int kTitleFrameLimit = 600;
constexpr int kTitleLookEvery = 10;
constexpr int kBalloonTop = 580;
constexpr int32_t kBootPassMs = 16;
constexpr int32_t kRequestRunning = 1;
constexpr int32_t kRequestSucceeded = 0;
const char kShowPicture[] = "game-over-show.png";
const char kModel[] = "KZM";
const char kToken[] = "cabinet-token";
const char kSecret[] = "cabinet-secret-0123456789";
const char kQrUrl[] = "https://example.invalid/farewell?id=0123456789";
const char kFacilityBody[] = "<location><id __type=\"str\">OV004105</id></location>";
const char kTitleShown[] = "CTitleSceneQuarne::OnAttach";
const char kCardEntryFollows[] = "Flow: 2: 4 returned 2147483647 -> 21";
const char kCardTap[] = "0 card 012E4CD8A1B2C3D4 felica\n";

// As the total result's run, with the game over itself real; the warning
// after it passes at once, for the title.
const std::vector<StubSceneRow> kOneCredit = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 0, 0}, {22, 0, 0}, {27, 0, 0}, {28, 0, 0, 0, -1},
    {41, 0, 0}, {30, 0, 0}, {8, 0, 0},       {17, 0, 0},      {15, 0, 0, -1, 1}, {33, 0, 0}};

// The service's common answer as the play's start left it: two game-over
// entries (weights 0 and 5, so the second is always chosen) and the QR
// text.
void ReadServiceData() {
  auto entry = [](int id, int weight, const char *setting) {
    return "<info><extend_id __type=\"u32\">" + std::to_string(id) +
           "</extend_id><extend_type __type=\"s32\">1</extend_type><param_num_1 __type=\"s32\">3</param_num_1>"
           "<param_num_2 __type=\"s32\">0</param_num_2><param_num_3 __type=\"s32\">" + std::to_string(9 - id) +
           "</param_num_3><param_num_4 __type=\"s32\">" + std::to_string(weight) +
           "</param_num_4><param_num_5 __type=\"s32\">2</param_num_5>"
           "<param_str_2 __type=\"str\">THANK YOU</param_str_2><param_str_3 __type=\"str\">SEE YOU</param_str_3>"
           "<param_str_4 __type=\"str\">AGAIN</param_str_4><param_str_5 __type=\"str\">" + setting +
           "</param_str_5></info>";
  };
  const std::string document = "<qn5_common><extend>" + entry(1, 0, "thank: -") +
                               entry(2, 5, "characters: chara01 chara02/chara02 chara03/chara03@x") +
                               "</extend><setting><gameover_url __type=\"str\">" + kQrUrl +
                               "</gameover_url></setting></qn5_common>";
  std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = property_mem_read(document.data(), (uint32_t)document.size(),
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                    memory.data(), (uint32_t)(memory.size() * 8));
  ASSERT_NE(prop, nullptr);
  property_node top = property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
  ASSERT_TRUE(OvmServ::OnCommonAnswer(top));
  property_destroy(prop);
}

std::vector<std::string> PlayEndRequests(const kzm_gameserver::GameServerProcess &server) {
  std::vector<std::string> found;
  for (const std::string &line : server.RequestLog())
    if (line.find("\"method\":\"qn5_play_e\"") != std::string::npos) found.push_back(line);
  return found;
}

bool TraceHolds(const std::string &text) {
  for (const std::string &line : ReadDebugTrace())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

int GameEnds() {
  std::ifstream events(std::string(kCreditStateFolder) + "/eventlog.txt");
  int ends = 0;
  for (std::string line; std::getline(events, line);) ends += line.find(" game_end") != std::string::npos;
  return ends;
}

// The counts the scene logged for a line "<text> <count>".
std::vector<int> LoggedCounts(const std::string &log, const std::string &text) {
  std::vector<int> counts;
  std::regex pattern(text + " (\\d+)");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), pattern); it != std::sregex_iterator(); ++it)
    counts.push_back(std::stoi((*it)[1]));
  return counts;
}

// What a play-end answer could change of the player's record.
std::vector<int64_t> RecordFields() {
  const PlayerInfoData &p = *GetPlayerInfoRecord();
  return {p.currency[0],   p.currency[1], p.earned_currency[0], p.earned_currency[1], p.play_count,
          p.today_count,   p.play_chain,  p.week_play_count,    p.print_card_count,   p.print_result_count,
          p.report_value, p.live_energy};
}

struct RunResult {
  bool pictured = false, cardEntry = false;
  std::vector<int64_t> atShow, atEnd;
  int32_t playEndState = -1;
};

class GameOverRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    with_network_ = true;
    app_test::PlatformTest::SetUp();
    sim_ = std::make_unique<mirt_test::BoardSim>("ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp ignore\n");
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(kModel, kToken, kSecret, "",
                                                                   root_ + "/requests.jsonl");
    ASSERT_TRUE(server_->Started());
    BootOnlineClient();
    // The play end goes to the server rather than being answered in place.
    ovu_jrpc_send_canned(true);
  }
  void TearDown() override {
    ovu_jrpc_send_canned(false);
    online_.reset();
    server_.reset();
    sim_.reset();
    app_test::PlatformTest::TearDown();
  }

  // Back once the online client holds the shop's location.
  void BootOnlineClient() {
    online_.emplace();
    online_->Boot(root_, kFacilityBody);
    ASSERT_TRUE(WaitLogged("update done.")) << Logged();
  }

  // Until the main flow has left the game over, or the frame limit.
  // With `partner` the player comes from the partner service; with
  // `tap` the run goes on to the title, where a card is tapped, until
  // card entry follows.
  RunResult Run(bool partner, bool tap = false) {
    RunResult result;
    GameConfig config;
    EXPECT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    config.recording_executor = false;
    // Paced, so that the simulated board answers before the link gives up.
    config.boot_pass_ms = kBootPassMs;
    UseStubScenes(kOneCredit);
    app_test::TrustLoopbackServer(&config, *server_);
    std::ofstream("input.txt") << app_test::StartPresses(5, kGameOverFrameLimit);
    config.input_file = "input.txt";
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    EXPECT_TRUE(app.Start()) << Logged();
    bool entered = false, shown = false;
    for (int frame = 0; frame < kGameOverFrameLimit; ++frame) {
      app.RunFrame();
      if (!entered && Logged().find("StubScene: process 17") != std::string::npos) {
        // The service's endpoint and data, as the boot would have had them.
        OvmServ::SetJrpcEndpoint(kModel, server_->Url().c_str(), kToken, kSecret);
        ReadServiceData();
        if (partner) GetPlayerMirtInfo()->SetPlayerValue(1);
        entered = true;
      }
      if (entered && !shown && TraceHolds("GO.StateFuncShow")) {
        config.png_at.push_back({app.GetFrameCount() + kPictureCount, kShowPicture});
        result.atShow = RecordFields();
        shown = result.pictured = true;
      }
      if (Logged().find("Flow: 5: 9 returned 0") != std::string::npos) {
        result.atEnd = RecordFields();
        // The request ends on the request machine's own time.
        for (int more = 0; more < kGameOverFrameLimit && OvmServ::GetPlayEndState() == kRequestRunning; ++more)
          app.RunFrame();
        result.playEndState = OvmServ::GetPlayEndState();
        for (int more = 0; more < 8; ++more) app.RunFrame();
        if (tap) result.cardEntry = TapOnTheTitle(app);
        break;
      }
    }
    app.Term();
    SetApp(nullptr);
    ClearQuitRequest();
    return result;
  }

  // The frames until the title shows after the game over, a card tap
  // there, and the frames until card entry follows; false at the limit.
  bool TapOnTheTitle(CApp &app) {
    const size_t after = Logged().find("Flow: 5: 9 returned 0");
    bool tapped = false;
    for (int frame = 0; frame < kTitleFrameLimit; ++frame) {
      app.RunFrame();
      if (frame % kTitleLookEvery != 0) continue;
      const std::string log = Logged();
      if (!tapped && log.find(kTitleShown, after) != std::string::npos)
        tapped = pwio_host_script_add(kCardTap) == PWIO_OK;
      if (log.find(kCardEntryFollows, after) != std::string::npos) return true;
    }
    return false;
  }

  void ExpectInOrder(const std::vector<std::string> &lines) {
    const std::string log = Logged();
    size_t at = 0;
    for (const std::string &line : lines) {
      at = log.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
  }

  // START went down at a count of 60 or less and was ignored; the show
  // ended on the first press after it.
  void ExpectShowEndedByStart() {
    const std::string log = Logged();
    std::vector<int> presses = LoggedCounts(log, "START at count");
    std::vector<int> ends = LoggedCounts(log, "the show ends at count");
    ASSERT_EQ(ends.size(), 1u) << log;
    ASSERT_FALSE(presses.empty());
    EXPECT_LE(presses.front(), 60);
    int firstLate = -1;
    for (int count : presses)
      if (count > 60 && firstLate < 0) firstLate = count;
    EXPECT_EQ(ends[0], firstLate);
  }

  // The show's frame: backdrop, banner, information window and characters
  // always; the balloons and the QR code outside the partner edition, and
  // nothing where they would be in it.
  void CheckPicture(const RunResult &run, bool partner) {
    ASSERT_TRUE(run.pictured);
    picture_check::Picture picture;
    std::string error;
    ASSERT_TRUE(picture_check::ReadPng(kShowPicture, &picture, &error)) << error;
    picture_check::Layout layout;
    ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES "/game-over.xml", &layout, &error))
        << error;
    using app_test::DrawnAsMade;
    using app_test::Lit;
    // Modules of both colours: neither a flat balloon nor a flat square.
    auto code = [](uint32_t background) { return app_test::Differing("fuki_c03_mirt/qr_usr", background, 0.2, 0.8); };
    auto dark = [](const std::string &region) { return app_test::Differing(region, app_test::kBlack, 0, 0.02); };
    const std::vector<picture_check::Check> checks = {
        DrawnAsMade("game_over_all/go_floor_pic"), DrawnAsMade("info_win/info_win_pic"),
        DrawnAsMade("thank/thank_pic"),            Lit("chara01/chara_usr"),
        Lit("chara02/chara_usr"),                  Lit("chara03/chara_usr")};
    for (const std::string &failure : picture_check::CheckRegions(picture, layout, checks))
      ADD_FAILURE() << failure;
    // The balloon frames lie where each character's "fuki_usr" is.
    const int balloonLeft[] = {40, 390, 740};
    for (int i = 0; i < 3; ++i) {
      picture_check::Options at;
      at.origin_x = balloonLeft[i];
      at.origin_y = kBalloonTop;
      std::string frame = "fuki_c0" + std::to_string(i + 1) + "_mirt/fuki_c0" + std::to_string(i + 1);
      std::vector<picture_check::Check> balloon = {DrawnAsMade(frame + "_top"), DrawnAsMade(frame + "_tail")};
      if (i == 2) balloon.insert(balloon.end(), {code(app_test::kBlack), code(app_test::kWhite)});
      if (partner) balloon = {dark(frame + "_top"), dark(frame + "_tail"), dark("fuki_c03_mirt/qr_usr")};
      for (const std::string &failure : picture_check::CheckRegions(picture, layout, balloon, at))
        ADD_FAILURE() << failure;
    }
  }

  std::unique_ptr<mirt_test::BoardSim> sim_;
  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
  std::optional<app_test::OnlineClient> online_;
};

TEST_F(GameOverRunTest, TheFarewellShowsEndsOnStartAndTheFlowGoesBackToTheAttract) {
  int32_t ends_before = 0, ends_after = 0;
  GetReportPlayCounters(nullptr, nullptr, &ends_before);
  RunResult run = Run(false, true);
  GetReportPlayCounters(nullptr, nullptr, &ends_after);
  // No card-out save runs here: the game over's exit is the one play end
  // the state report counts.
  EXPECT_EQ(ends_after - ends_before, 1);
  ExpectInOrder({"Flow: 5: 33 returned 0 -> 9", "CGameoverScene: game-over entry 1 of 2",
                 "CGameoverScene: play-end request queued", "CGameoverScene: shown at count",
                 "Flow: 5: 9 returned 0 -> 2147483647", "Flow: 4: 42 returned 0 -> 12", kTitleShown,
                 "CTitleSceneQuarne: start: card entry follows", "Flow: 4: 12 returned 2147483647 -> 2147483647",
                 kCardEntryFollows});
  EXPECT_TRUE(run.cardEntry);
  ExpectShowEndedByStart();
  // The request machine took the play-end request and sent it, with the
  // shop's location, once; the scene waited for none of it and the
  // record is as it was.
  EXPECT_EQ(run.playEndState, kRequestSucceeded);
  std::vector<std::string> playEnds = PlayEndRequests(*server_);
  ASSERT_EQ(playEnds.size(), 1u) << Logged();
  EXPECT_NE(playEnds[0].find("\"locid\":\"OV004105\""), std::string::npos) << playEnds[0];
  EXPECT_EQ(run.atShow, run.atEnd) << "the player's record changed";
  EXPECT_EQ(GameEnds(), 1);
  std::vector<std::string> trace = ReadDebugTrace();
  size_t line = 0;
  for (const char *state : {"WaitShutter", "Show", "FadeOut", "Return"}) {
    std::string wanted = std::string("GO.StateFunc") + state;
    while (line < trace.size() && trace[line].find(wanted) == std::string::npos) ++line;
    ASSERT_LT(line, trace.size()) << "no " << wanted << " in its place";
  }

  CheckPicture(run, false);
}

// The partner edition: no balloons and no QR code, the rest as ever. The
// server fails the play end here: the scene, which never waits for it,
// fades and returns all the same, and the failure changes no record.
TEST_F(GameOverRunTest, ThePartnerEditionHidesTheBalloonsAndAFailedPlayEndChangesNothing) {
  std::ofstream(root_ + "/failing.xml")
      << "<answers><answer method=\"qn5_play_e\" times=\"0\" http_status=\"500\" body=\"down\"/></answers>";
  ASSERT_TRUE(server_->LoadAnswers(root_ + "/failing.xml"));
  RunResult run = Run(true);
  ExpectInOrder({"Flow: 5: 33 returned 0 -> 9", "CGameoverScene: play-end request queued",
                 "Flow: 5: 9 returned 0 -> 2147483647"});
  ExpectShowEndedByStart();
  EXPECT_EQ(Logged().find("CGameoverScene: no QR code"), std::string::npos) << "the partner edition asks for none";
  EXPECT_FALSE(PlayEndRequests(*server_).empty()) << "the play end never reached the server";
  EXPECT_EQ(run.playEndState, OvmServ::kStateIdle);
  EXPECT_EQ(run.atShow, run.atEnd) << "the failed play end changed the player's record";
  EXPECT_EQ(GameEnds(), 1);
  CheckPicture(run, true);
}

}  // namespace
