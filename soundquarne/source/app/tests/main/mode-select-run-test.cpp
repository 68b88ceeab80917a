// The mode select headless as the cabinet boots, drawn with GL on Mesa
// over the content's graphics, its neighbours in the card entry the stub
// scenes the game configuration scripts, START pressed every 10 frames:
// with two coins in, the free-choice mode is chosen, its one plate paid
// with one play's credits, the play start queued, its light-start coin
// event reported and one game start in the credit library's event log
// (none where nothing was paid), and the entry goes on to my room and the
// end; the payment plates' frame shows the panels, the cursor and the plates where
// the manifest puts them. Without a coin every START on the plate is
// refused with the buzzer and the mode select stays: nothing is charged,
// queued or reported, and the entry does not go on. In the paid matching
// mode a matching that fails is started again until the exit ends it; on
// the whole core the shop's search runs, finds no cabinet and the matching
// ends alone. A card player whose partner board refuses the payment of the
// partner plate is told so (the window's message 7): nothing is charged,
// no play start queued and the entry ends through the error end; so does a
// player whose e-money session asks the PIN again and who types three
// wrong PINs (messages 17 and 12). Each case runs in a process of its own.
#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app-cabinet-input.h"
#include "app-debug-trace.h"
#include "app-main.h"
#include "board-sim-client.h"
#include "entry-mode-select.h"
#include "gamedata-manager.h"
#include "gamedata-partner-player.h"
#include "gamehelper-player.h"
#include "gamehelper-play-mode.h"
#include "network-entry.h"
#include "network-pcb-event.h"
#include "ovm-serv.h"
#include "partner-service.h"
#include "picture-check.h"
#include "pwio-host.h"
#include "support/board-answer.h"
#include "support/entry-credit.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "wbq-host.h"
#include "wbq.h"

namespace {

constexpr int kModeSelectFrameLimit = 48000;
constexpr uint32_t kIdle = 0xffff;
const char kPlatesPicture[] = "mode-select-plates.png";
// The payment plates lie on the first panel's "tessum_credit_usr".
constexpr int kPlatesX = 90, kPlatesY = 660;
// The partner's card player, and the partner's price of the standard
// start (its first price number) on the partner plate.
constexpr uint32_t kPartnerPlayerId = 20002;
constexpr uint8_t kStandardPrice = 3;
// An e-money card past its session's first notch (3000 by default): its
// first charge costs one more, so the next charge asks for the PIN again.
const char kEmoneyCard[] = "E004010012345678";
const char kEmoneyPin[] = "8642";
constexpr int32_t kEmoneyBalance = 10000, kPastTheNotch = 3001;
constexpr int kFirstPriceByte = 4;
constexpr int32_t kBootPassMs = 16;
// Small turns of the knob to the left from its rest at 0, past the yes/no
// question's opening: its yes.
const char kKnobToYes[] = "30 knob 0 1000\n60 knob 0 960\n90 knob 0 920\n";

// The partner board: the payment on, the standard start's price and, for
// the payment itself, a result of 0 (not paid).
std::string PartnerBoardScript() {
  auto reply = [](int channel, const std::string &payload) {
    return "reply Payout 010" + std::to_string(channel) + " " +
           partner_test::HexOfBytes(std::string{1, static_cast<char>(channel), static_cast<char>(payload.size()), 0} +
                                    payload) +
           "\n";
  };
  return "ports 1\nboard 1\nanswer 105 00\ntime 1000\ntransp answer\n" + reply(1, std::string{0, 1}) +
         reply(3, std::string{0, 1, static_cast<char>(kStandardPrice), 2, 5}) + reply(4, std::string(6, '\0'));
}

// The partner payments the board received ("0104..." in lower case).
std::vector<std::string> PaymentRequests(const mirt_test::BoardSim &sim) {
  static const std::regex kPayment("\"message\"\\s*:\\s*\"(0104[0-9a-f]*)\"");
  std::vector<std::string> found;
  for (const mirt_test::SimEvent &event : sim.Events()) {
    std::string text(event.frame.begin(), event.frame.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    std::smatch match;
    if (event.what == "frame" && text.find("\"payout\"") != std::string::npos && std::regex_search(text, match, kPayment))
      found.push_back(match[1]);
  }
  return found;
}

// What the log-in of a card player whose board offers the partner's
// payment leaves: the player entered; the board is asked its payment flag
// and prices once it is linked (AskPartnerPrices, until it is).
void EnterPartnerPlayer() {
  GetPlayerInfoRecord()->entered = 1;
  GetPlayerMirtInfo()->SetPlayerValue(kPartnerPlayerId);
}

bool AskPartnerPrices() { return PartnerService_StartRequest1() && PartnerService_StartRequest3(); }

bool PartnerPricesIn() {
  return PartnerService_GetState1() == kPartnerServiceValid && PartnerService_GetState3() == kPartnerServiceValid;
}

// What a check-in at the card entry leaves: the card registered and its
// session checked in, then charged past its first notch.
void CheckInPastTheNotch() {
  ASSERT_NO_FATAL_FAILURE(entry_test::CheckInEmoneyCard(kEmoneyCard, kEmoneyPin));
  wbq_ovcoin_options options = {};
  ASSERT_EQ(wbq_ovcoin_get_option(&options), WBQ_OK);
  options.bytes[kFirstPriceByte] = kPastTheNotch & 0xff;
  options.bytes[kFirstPriceByte + 1] = kPastTheNotch >> 8;
  ASSERT_EQ(wbq_ovcoin_set_option(&options), WBQ_OK);
  ASSERT_EQ(wbq_ovcoin_consume(1), WBQ_OK);
  ASSERT_TRUE(IsOvcoinReauthNeeded());
}

// The keypad's presses of a PIN, from `first` frames on.
std::string KeypadDigits(const std::string &pin, int first) {
  std::string lines;
  for (size_t i = 0; i < pin.size(); ++i) {
    const int at = first + 3 * static_cast<int>(i);
    lines += std::to_string(at) + " keypad " + pin[i] + " down\n" + std::to_string(at + 1) + " keypad " + pin[i] + " up\n";
  }
  return lines;
}

int Occurrences(const std::string &text, const std::string &part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The payment window's messages in the order the player saw them.
std::vector<int> WindowMessages(const std::string &log) {
  static const std::regex kMessage("CoinConsume: window message ([0-9]+)");
  std::vector<int> messages;
  for (std::sregex_iterator it(log.begin(), log.end(), kMessage), end; it != end; ++it)
    messages.push_back(std::stoi((*it)[1]));
  return messages;
}

const char kWindowMessage[] = "CoinConsume: window message ";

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

// The game starts in the credit library's own event log.
int LoggedGameStarts() {
  std::ifstream events(std::string(kCreditStateFolder) + "/eventlog.txt");
  int starts = 0;
  for (std::string line; std::getline(events, line);) starts += line.find(" game_start") != std::string::npos;
  return starts;
}

int CrashTraceCount(const std::string &text) {
  int count = 0;
  for (const std::string &line : ReadCrashTrace()) count += line.find(text) != std::string::npos;
  return count;
}

bool ModeSelectTraceHolds(const std::string &text) { return CrashTraceCount(text) > 0; }

// What a case does beyond the coins and the START presses: `prepare`
// once the information (the stub before the mode select) is up, as the
// log-in would have left the player; `drive` every frame after it, the
// input lines it returns added to the script. Without `presses` START is
// pressed only as `drive` says.
struct Driver {
  std::function<void()> prepare;
  std::function<std::string(const std::string &log)> drive;
  bool presses = true;
};

class ModeSelectRunTest : public app_test::PlatformTest {
 protected:
  struct Seen {
    bool reached = false, reachedMyRoom = false, pictured = false, declined = false;
    int32_t creditsBefore = -1, creditsAfter = -1, price = -1;
    int32_t playStart = -1, gameStarts = -1;
    std::string calls;
  };

  // Boots with the card entry's neighbours stubbed (28 is the real mode
  // select), `coins` coins in early, START every 10 frames; runs until
  // `until` is logged or stands in the crash report's trace.
  // With `matching` the script holds no START: once the mode panels are
  // up the knob turns a little, one panel on to the in-store matching mode, and
  // START follows every 10 frames.
  Seen Run(int coins, const std::vector<GameConfig::StubSceneRow> &rows, const std::string &until,
           bool matching = false, const Driver &driver = {}) {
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
    if (!matching && driver.presses) input << app_test::StartPresses(100, kModeSelectFrameLimit);
    input.close();
    config.credit_emoney.start_balance = kEmoneyBalance;
    // A partner board links only while the boot's passes give it time.
    if (sim_ != nullptr) config.boot_pass_ms = kBootPassMs;
    bool turned = false, prepared = false;
    char calls[1 << 15];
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
          if (driver.prepare) driver.prepare();
          wbq_host_take_calls(calls, sizeof calls);
          prepared = true;
        }
        if (prepared && driver.drive) {
          const std::string lines = driver.drive(log);
          if (!lines.empty()) {
            EXPECT_EQ(pwio_host_script_add(lines.c_str()), PWIO_OK) << lines;
          }
        }
        if (prepared && frame % 8 == 0 && wbq_host_take_calls(calls, sizeof calls) > 0) seen.calls += calls;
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
      seen.declined = IsOvcoinDeclined() != 0;
      if (wbq_host_take_calls(calls, sizeof calls) > 0) seen.calls += calls;
      playMode_ = GetPlayMode();
      playKind_ = GetPlayStyle();
      app.Term();
      SetApp(nullptr);
    }
    seen.gameStarts = LoggedGameStarts();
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

  // Nothing paid: the credits as they were, no play committed, queued or
  // reported, and the entry not gone on to the my room.
  void ExpectNothingCharged(const Seen &seen) {
    EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: paid type"));
    EXPECT_EQ(Logged().find("process 41 "), std::string::npos);
    EXPECT_EQ(seen.creditsAfter, seen.creditsBefore);
    EXPECT_EQ(seen.playStart, static_cast<int32_t>(kIdle)) << "no play start";
    EXPECT_TRUE(GameStartEvents().empty());
    EXPECT_EQ(seen.gameStarts, 0);
  }

  int32_t playMode_ = -1, playKind_ = -1;
  std::unique_ptr<mirt_test::BoardSim> sim_;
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
  EXPECT_EQ(seen.gameStarts, 1) << "one game start in the credit library's log";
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
  EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: play start"));
  EXPECT_FALSE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns"));
  ExpectNothingCharged(seen);
}

// A card player whose board offers the partner's payment turns the knob
// twice on the payment plates, onto the partner plate, and presses START:
// the board is asked once for the standard start's price and answers it
// unpaid. The player is told, the coin credits stay, no play start is
// queued or reported, and the entry ends through the error end.
TEST_F(ModeSelectRunTest, APaymentThePartnerRefusesIsToldAndChargesNothing) {
  sim_ = std::make_unique<mirt_test::BoardSim>(PartnerBoardScript());
  bool asked = false, turned = false;
  int waited = 0;
  Driver driver;
  driver.presses = false;
  driver.prepare = EnterPartnerPlayer;
  // START on the first panel until the plates are up, then two turns of
  // the knob (the first shows the cursor on the first plate) and START.
  driver.drive = [&](const std::string &) -> std::string {
    asked = asked || AskPartnerPrices();
    if (turned || !asked) return "";
    if (ModeSelectTraceHolds("CoinConsume plates up (2)")) {
      turned = true;
      return "10 knob 0 40\n40 knob 0 80\n" + app_test::StartPresses(80, 4000);
    }
    if (!PartnerPricesIn() || !ModeSelectTraceHolds("CCardEntryModeSelectScene: modes up") || ++waited % 10 != 0)
      return "";
    return "0 button 3 down\n1 button 3 up\n";
  };
  const Seen seen = Run(2, {{29, 100000, 0}}, "StubScene: process 29", false, driver);
  ExpectInOrder({"StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE", "CoinConsume: window message 7",
                 "StubScene: process 29"});
  EXPECT_EQ(WindowMessages(Logged()), (std::vector<int>{5, 7})) << "paying, then not paid";
  std::string id(4, '\0');
  for (int i = 0; i < 4; ++i) id[i] = static_cast<char>((kPartnerPlayerId >> (8 * i)) & 0xFF);
  EXPECT_EQ(PaymentRequests(*sim_),
            (std::vector<std::string>{partner_test::HexOfBytes(std::string{1, 4, 6, 0} + id + std::string{1, 1})}))
      << "one payment of the player at the standard start's first price";
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns 1"));
  ExpectNothingCharged(seen);
}

// A player whose e-money session asks the PIN again says yes and types
// three wrong PINs: each is told wrong, the last as the end of the tries,
// and the charge is cancelled. The service is asked three times, the
// session checked out, and nothing is charged or queued.
TEST_F(ModeSelectRunTest, ThreeWrongPinsAreToldAndChargeNothing) {
  const std::vector<std::string> pins = {"1111", "2222", "3333"};
  size_t typed = 0;
  bool answered = false;
  Driver driver;
  driver.prepare = CheckInPastTheNotch;
  driver.drive = [&](const std::string &log) -> std::string {
    if (!answered && log.find(std::string(kWindowMessage) + "10") != std::string::npos) {
      answered = true;
      return kKnobToYes;
    }
    const size_t prompts = static_cast<size_t>(Occurrences(log, std::string(kWindowMessage) + "13"));
    if (prompts > typed && typed < pins.size()) return KeypadDigits(pins[typed++], 2);
    return "";
  };
  const Seen seen = Run(2, {{29, 100000, 0}}, "StubScene: process 29", false, driver);
  ExpectInOrder({"StubScene: process 27 CARD_ENTRY_INFORMATION_SCENE", "StubScene: process 29"});
  EXPECT_EQ(WindowMessages(Logged()), (std::vector<int>{10, 13, 14, 16, 13, 14, 16, 13, 14, 17, 12}));
  EXPECT_EQ(Occurrences(seen.calls, "wbq_ovcoin_reauth(****)"), 3) << seen.calls;
  EXPECT_EQ(Occurrences(seen.calls, "wbq_ovcoin_consume("), 0) << seen.calls;
  EXPECT_GE(Occurrences(seen.calls, "wbq_ovcoin_checkout"), 1) << seen.calls;
  EXPECT_TRUE(seen.declined) << "every later charge of the play is refused";
  EXPECT_TRUE(ModeSelectTraceHolds("CCardEntryModeSelectScene: returns 1"));
  ExpectNothingCharged(seen);
}

}  // namespace
