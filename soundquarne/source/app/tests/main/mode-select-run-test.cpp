// The mode select headless as the cabinet boots, drawn with GL on Mesa
// over the content's graphics, its neighbours in the card entry the stub
// scenes the game configuration scripts, START pressed every 10 frames:
// with two coins in, the free-choice mode is chosen, its one plate paid
// with one play's credits, the play start queued and its light-start coin
// event reported, and the entry goes on to my room and the end; the
// payment plates' frame shows the panels, the cursor and the plates where
// the manifest puts them. Without a coin every START on the plate is
// refused with the buzzer and the mode select stays: nothing is charged,
// queued or reported, and the entry does not go on. In the paid matching
// mode a matching that fails is started again until the exit ends it; on
// the whole core the shop's search runs, finds no cabinet and the matching
// ends alone. Each case runs in a process of its own.
#include <arpa/inet.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-main.h"
#include "entry-mode-select.h"
#include "gamehelper-play-mode.h"
#include "network-entry.h"
#include "network-pcb-event.h"
#include "ovm-serv.h"
#include "picture-check.h"
#include "pwio-host.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "wbq.h"

namespace {

constexpr int kModeSelectFrameLimit = 48000;
constexpr uint32_t kIdle = 0xffff;
const char kPlatesPicture[] = "mode-select-plates.png";
// The payment plates lie on the first panel's "tessum_credit_usr".
constexpr int kPlatesX = 90, kPlatesY = 660;

std::vector<std::string> g_events;
int32_t RecordEvent(uint32_t, const char *path) {
  g_events.push_back(path);
  return 0;
}

// The play-start events among the reports ("/coin/jrm_game_s_...").
std::vector<std::string> GameStartEvents() {
  std::vector<std::string> starts;
  for (const std::string &path : g_events)
    if (path.rfind("/coin/jrm_game_s_", 0) == 0 || path.rfind("/coin/game_s_", 0) == 0) starts.push_back(path);
  return starts;
}

int CrashTraceCount(const std::string &text) {
  int count = 0;
  for (const std::string &line : ReadCrashTrace()) count += line.find(text) != std::string::npos;
  return count;
}

bool ModeSelectTraceHolds(const std::string &text) { return CrashTraceCount(text) > 0; }

class ModeSelectRunTest : public app_test::PlatformTest {
 protected:
  struct Seen {
    bool reached = false, reachedMyRoom = false, pictured = false;
    int32_t creditsBefore = -1, creditsAfter = -1, price = -1;
    int32_t playStart = -1;
  };

  // Boots with the card entry's neighbours stubbed (28 is the real mode
  // select), `coins` coins in early, START every 10 frames; runs until
  // `until` is logged or stands in the crash report's trace.
  // With `matching` the script holds no START: once the mode panels are
  // up the knob turns a little, one panel on to the in-store matching mode, and
  // START follows every 10 frames.
  Seen Run(int coins, const std::vector<GameConfig::StubSceneRow> &rows, const std::string &until,
           bool matching = false) {
    Seen seen;
    GameConfig config;
    EXPECT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    config.recording_executor = false;
    if (with_network_) {
      // The search listens on an ephemeral port and calls out to one where
      // no cabinet is.
      config.lan_bind = {htonl(INADDR_LOOPBACK), 0};
      config.lan_targets = {{htonl(INADDR_LOOPBACK), 9}};
    }
    config.stub_scenes = {{1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {22, 0, 0}, {27, 0, 0}};
    config.stub_scenes.insert(config.stub_scenes.end(), rows.begin(), rows.end());
    std::ofstream input("input.txt");
    for (int coin = 0; coin < coins; ++coin) input << 20 + 10 * coin << " coin\n";
    if (!matching) input << app_test::StartPresses(100, kModeSelectFrameLimit);
    input.close();
    bool turned = false;
    config.input_file = "input.txt";
    g_events.clear();
    ClearDebugTraces();
    SetPcbEventReporter(RecordEvent);
    ClearQuitRequest();
    {
      CApp app(&config);
      SetApp(&app);
      app.SetPacing(false);
      EXPECT_TRUE(app.Start()) << Logged();
      for (int frame = 0; frame < kModeSelectFrameLimit; ++frame) {
        app.RunFrame();
        const std::string log = Logged();
        if (seen.creditsBefore < 0 && log.find("StubScene: process 27") != std::string::npos) {
          seen.creditsBefore = Credits();
          seen.price = GetPriceByPaymentType(kCreditKindPlay);
        }
        if (matching && !turned && ModeSelectTraceHolds("CCardEntryModeSelectScene: modes up")) {
          const std::string lines = "30 knob 0 40\n" + app_test::StartPresses(70, 4000);
          turned = true;
          EXPECT_EQ(pwio_host_script_add(lines.c_str()), PWIO_OK);
        }
        if (!seen.pictured && ModeSelectTraceHolds("CoinConsume plates up")) {
          config.png_at.push_back({app.GetFrameCount() + 1, kPlatesPicture});
          seen.pictured = true;
        }
        if (!seen.reachedMyRoom && log.find("StubScene: process 41") != std::string::npos) {
          seen.reachedMyRoom = true;
          seen.creditsAfter = Credits();
          seen.playStart = static_cast<int32_t>(OvmServ::GetPlayStartState());
        }
        if (frame % 8 == 0 && (log.find(until) != std::string::npos || CrashTraceCount(until) >= 2)) {
          seen.reached = true;
          break;
        }
      }
      EXPECT_TRUE(seen.reached) << Logged();
      if (seen.creditsAfter < 0) seen.creditsAfter = Credits();
      seen.playStart = static_cast<int32_t>(OvmServ::GetPlayStartState());
      playMode_ = GetPlayMode();
      playKind_ = GetPlayStyle();
      app.Term();
      SetApp(nullptr);
    }
    SetPcbEventReporter(nullptr);
    ClearQuitRequest();
    return seen;
  }
  static int32_t Credits() {
    wbq_credit_status status = {};
    return wbq_credit_get_status(kCreditKindPlay, &status) == WBQ_OK ? status.credits : -1;
  }
  void ExpectInOrder(const std::vector<std::string> &lines) {
    const std::string log = Logged();
    size_t at = 0;
    for (const std::string &line : lines) {
      at = log.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
  }

  int32_t playMode_ = -1, playKind_ = -1;
};

TEST_F(ModeSelectRunTest, APaidPlayIsCommittedWithItsPlayStartAndCoinEvent) {
  const Seen seen = Run(2, {{41, 0, 0}, {30, 0, 0}, {8, 100000, 0}}, "StubScene: process 8 CAUTION");
  ExpectInOrder({"StubScene: process 22 CARD_ENTRY_JOIN_SCENE", "StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE",
                 "StubScene: process 41 MYROOM_SCENE", "StubScene: process 30 CARD_ENTRY_END_SCENE",
                 "Flow: 2: 21 returned 0 -> 8"});
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene::OnAttach"));
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: paid type 1, play kind 0"));
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns 0"));
  EXPECT_EQ(Logged().find("process 29 "), std::string::npos);
  ASSERT_TRUE(seen.reachedMyRoom);
  ASSERT_GT(seen.price, 0);
  EXPECT_EQ(seen.creditsAfter, seen.creditsBefore - seen.price) << "one play's credits";
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: play start queued"));
  EXPECT_EQ(GameStartEvents(), (std::vector<std::string>{"/coin/jrm_game_s_light"}));
  EXPECT_EQ(playMode_, 0);
  EXPECT_EQ(playKind_, 0);

  ASSERT_TRUE(seen.pictured);
  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(kPlatesPicture, &picture, &error)) << error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  auto lit = [](const char *region) {
    picture_check::Check check;
    check.region = region;
    check.measure = picture_check::Measure::Coverage;
    check.colour = 0xFF000000u;
    check.min_share = 0.9;
    return check;
  };
  for (const std::string &failure :
       picture_check::CheckRegions(picture, layout, {lit("mode_select/panel_01_usr"), lit("mode_select/panel_02_usr")}))
    ADD_FAILURE() << failure;
  picture_check::Options plates;
  plates.origin_x = kPlatesX, plates.origin_y = kPlatesY;
  for (const std::string &failure :
       picture_check::CheckRegions(picture, layout, {lit("tessum_credit/fuda_01_usr/payment_plate"), lit("tessum_credit/fuda_05_usr/payment_back")},
                                   plates))
    ADD_FAILURE() << failure;
}

// Booted in the test's process the core has no sockets for the shop's
// search: every start of the matching fails and is tried again, until the
// exit START asks ends it alone, and the paid play still goes on.
TEST_F(ModeSelectRunTest, AFailingMatchingIsRetriedUntilTheExitEndsItAndThePaidPlayGoesOn) {
  const Seen seen = Run(2, {{41, 0, 0}, {30, 0, 0}, {8, 100000, 0}}, "StubScene: process 8 CAUTION", true);
  ExpectInOrder({"StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE",
                 "CMatchingSelectScene: ローカルマッチングに失敗。マッチングをリトライします。",
                 "StubScene: process 41 MYROOM_SCENE", "Flow: 2: 21 returned 0 -> 8"});
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: paid type 1, play kind 0"));
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: matching ends in state 0, 1 in it"));
  EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: member "));
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns 0"));
  EXPECT_EQ(seen.creditsAfter, seen.creditsBefore - seen.price);
  EXPECT_EQ(GameStartEvents(), (std::vector<std::string>{"/coin/jrm_game_s_light"}));
}

// Booted on the whole core the shop's search runs, and with no other
// cabinet answering the matching ends alone once the exit is asked.
class ModeSelectShopRunTest : public ModeSelectRunTest {
 protected:
  ModeSelectShopRunTest() { with_network_ = true; }
};

TEST_F(ModeSelectShopRunTest, AMatchingNoCabinetJoinsEndsAloneAndThePaidPlayGoesOn) {
  const Seen seen = Run(2, {{41, 0, 0}, {30, 0, 0}, {8, 100000, 0}}, "StubScene: process 8 CAUTION", true);
  ExpectInOrder({"StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE", "StubScene: process 41 MYROOM_SCENE",
                 "Flow: 2: 21 returned 0 -> 8"});
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: matching ends in state 5, 1 in it"));
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns 0"));
  EXPECT_EQ(seen.creditsAfter, seen.creditsBefore - seen.price);
}

TEST_F(ModeSelectRunTest, WithoutCreditThePlateIsRefusedAndNothingIsCharged) {
  const Seen seen = Run(0, {}, "CoinConsume refused");
  ExpectInOrder({"StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE"});
  EXPECT_TRUE(ModeSelectTraceHolds("CoinConsume plates up (1)"));
  EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: paid type"));
  EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: play start"));
  EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns"));
  EXPECT_EQ(Logged().find("process 41 "), std::string::npos);
  EXPECT_EQ(seen.creditsAfter, seen.creditsBefore);
  EXPECT_EQ(seen.playStart, static_cast<int32_t>(kIdle)) << "no play start";
  EXPECT_TRUE(GameStartEvents().empty());
}

}  // namespace
