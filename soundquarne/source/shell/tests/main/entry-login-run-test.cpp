// The card entry's log-in headless as the cabinet boots, with its peers:
// the partner board simulated (it answers the game server's endpoint and
// token and the payment service's four requests, and sends the QR log-in
// and the start-play when asked) and the loopback game server. The player
// taps a card on the reader (the board script's card line) while the
// prompt waits and logs in with the QR code and the start-play: the server
// is asked the common data, the load of the tapped card for the
// start-play's player and the player's music records, in that order, the
// authentication shows the player-data screen with the card's code
// and, the online client booted against its scripted peer, the region's
// name the client has on its location line, and the entry goes on through the news to the mode select, where
// the two coins the player threw in pay one play's credits and the credit
// library logs one game start, and through the my room (a stub scene) to
// its end. A load the server answers with an error code
// ends in the first error and the error end, with no save asked of the
// server, so the player's stored record stays as it was; so does a load
// the server never answers in time. With the my room itself, the player
// changes the appeal card the first visit of the day opens with, leaves
// through the play panel and takes the tutorial the first play is asked
// about; the card and the recently used list are in the save document the
// card out would send. A known player walks the my room's crew panel and
// live station and plays the credit: the card out's save the server
// receives carries the crew, style and sub crew chosen, the items bought
// and the LE they took, and nothing of a purchase refused for want of LE.
// A known player who plays a credit through the stub
// scenes and continues at the card out has the save kept by the server's
// records, and the continued credit's load brings it back; a save the
// server answers with an error is told, the card is logged out, and the
// same card's next log-in loads the record from before the play. A new
// player types a name with the knobs; one the taboo list refuses is
// replaced on the wheel by the default before any reaches the server. A
// save the server holds for longer than the card out waits fails at the
// card out's bound with the same outcome; a stop signal while the server
// holds the save ends the run at once. Either way the next boot loads the stored
// state without a warning and the same card gets the record from before
// the play. Each case runs in a process of its own.
#include <algorithm>
#include <climits>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app-cabinet-input.h"
#include "app-debug-trace.h"
#include "app-ends.h"
#include "app-main.h"
#include "board-sim-client.h"
#include "device-card-id.h"
#include "device-mirtintr.h"
#include "entry-name-entry.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gameserver-process.h"
#include "network-answers.h"
#include "network-entry.h"
#include "ovm-serv.h"
#include "partner-board-requests.h"
#include "partner-web-request.h"
#include "player-demo.h"
#include "play-pads.h"
#include "pwio-host.h"
#include "scene-myroom.h"
#include "stub-scene-table.h"
#include "wbq-host.h"
#include "wbq.h"
#include "support/board-answer.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
#include "online-client.h"
#include "support/platform-fixture.h"
#include "taboo-demo.h"

namespace {

constexpr int kLoginFrameLimit = 40000;
constexpr int kLoginDriveEvery = 8;
constexpr int kLoginBoardInputEvery = 30;
constexpr int32_t kLoginBootPassMs = 16;
constexpr uint32_t kLoginPlayerId = 20002;
const char kLoginPlayerName[] = "LOGIN";
const char kLoginToken[] = "login-token-0123456789abcdef";
const char kLoginSecret[] = "login-secret-0123456789abcdef";
const char kLoginCardUid[] = "E004010012345678";
// Longer than the card out's minute takes in any run, and the client's
// bounds (the call's, and the connection's without a byte) as long: only
// the card out's frames, or the stop, end a held save.
constexpr uint32_t kLoginSaveHoldMs = 600000;
constexpr int32_t kLoginNameEntryProcess = 31;
constexpr int32_t kLoginMyRoomProcess = 41;
// The name wheel's letters, confirm and delete.
constexpr int32_t kLoginWheelPositions = kNameDeletePosition + 1;
// The pads' step at the wheel's sensitivity, and the calls the knob rests
// first, past the pads' 60 quiet frames.
constexpr int32_t kLoginKnobStep = 85;
constexpr int kLoginKnobRestCalls = 12;
constexpr uint32_t kLoginUsualCallTimeoutMs = 30000;
constexpr int32_t kLoginUsualIdleMs = 30000;

// Up to the card entry as the entry's other runs go; after it the news,
// the mode select and the my room are stub scenes, and the main flow's
// next scene holds the run.
const std::vector<StubSceneRow> kLoginRows = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {28, 0, 0, 0, -1},
    {41, 0, 0}, {8, 100000, 0}, {9, 100000, 0}};
// The same with the mode select itself.
const std::vector<StubSceneRow> kLoginModeSelectRows = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {41, 0, 0}, {8, 100000, 0}, {9, 100000, 0}};
// The same, then credits played by the stub scenes, each up to the card
// out, which is real; the attract lets a second log-in through.
const std::vector<StubSceneRow> kLoginToTheCardOutRows = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 0, INT_MAX}, {13, 100000, 0}, {28, 0, 0, 0, -1},
    {41, 0, 0}, {8, 0, 0}, {17, 0, 0},      {15, 0, 0, -1, 1}, {16, 0, 0},      {9, 0, 0}};

// The same with the my room itself; the caution hands over to the
// tutorial, whose stub holds the run.
const std::vector<StubSceneRow> kLoginToTheMyRoomRows = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {28, 0, 0, 0, -1}, {8, 0, 0}, {36, 100000, 0}};

// The board: the server's endpoint and token, the payment service's
// answers (no partner payment, the name, the price, the balance), the QR
// log-in on the byte "q" and the start-play on "p".
std::string LoginBoardScript(const std::string &url) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  auto reply = [](int channel, const std::string &payload) {
    return "reply Payout 010" + std::to_string(channel) + " " +
           partner_test::HexOfBytes(std::string{1, static_cast<char>(channel), static_cast<char>(payload.size()), 0} +
                                    payload) +
           "\n";
  };
  const std::string name = kLoginPlayerName;
  std::string id(4, '\0');
  for (int i = 0; i < 4; ++i) id[i] = static_cast<char>((kLoginPlayerId >> (8 * i)) & 0xFF);
  const std::string startPlay =
      std::string{3, 4, static_cast<char>(name.size() + 8), 0, 2} + id + name + std::string{'\0', 1, 1};
  return "ports 1\nboard 1\nanswer 105 00\ntime " + std::to_string(now * 1000) + "\ntransp answer\nqr 1 LOGIN\n" +
         partner_test::BoardAccessReplies(url, now + 86400, kLoginToken, kLoginSecret) +
         reply(1, std::string{0, 0}) + reply(2, std::string(1, '\0') + name + std::string(1, '\0')) +
         reply(3, std::string{0, 1, 2}) + reply(5, std::string{0, 100, 0, 0, 0}) +
         "on q envelope {\"code\":\"Game\",\"message\":\"03030000\"}\n"
         "on p envelope {\"code\":\"Game\",\"message\":\"" +
         partner_test::HexOfBytes(startPlay) + "\"}\n";
}

// The player at the name wheel: the knob rests, then turns one step of
// the pads (85 units) a call towards the next letter of the name, the
// shorter way round; START types it, and on the confirm position confirms.
// The first name is refused: its deletes clear the default the wheel
// shows instead, and the second name is typed and confirmed.
struct NameTyping {
  const std::string refused = "ADMIN", allowed = "KAZU";
  std::string shownAtRefusal, lastText;
  bool confirmedOnce = false, cleared = false, pressed = false;
  int rested = 0, knob = 512;

  std::string Next(const CNameEntryWindow &window) {
    if (rested < kLoginKnobRestCalls) return rested++ == 0 ? "0 knob 1 512\n" : "";
    const std::string text = window.GetBuffer().GetText();
    if (pressed && text == lastText) return "";  // the press not taken yet
    pressed = false;
    lastText = text;
    if (confirmedOnce && shownAtRefusal.empty()) shownAtRefusal = text;
    cleared = cleared || (confirmedOnce && text.empty());
    const std::string &name = confirmedOnce ? allowed : refused;
    int32_t target = kNameConfirmPosition;
    if (confirmedOnce && !cleared)
      target = kNameDeletePosition;
    else if (text.size() < name.size())
      for (int32_t position = 0; position < kNameLetterCount; ++position)
        if (GetNameLetter(position) == name[text.size()]) target = position;
    const int32_t ahead = (target - window.GetPosition() + kLoginWheelPositions) % kLoginWheelPositions;
    if (ahead != 0) {
      knob = (knob + (ahead <= kLoginWheelPositions / 2 ? kLoginKnobStep : -kLoginKnobStep) + kKnobAngleUnits) %
             kKnobAngleUnits;
      return "0 knob 1 " + std::to_string(knob) + "\n";
    }
    confirmedOnce = confirmedOnce || target == kNameConfirmPosition;
    pressed = true;
    return "0 button 3 down\n1 button 3 up\n";
  }
};

// Up to the card out of one credit with the my room itself; the stubs
// play the credit and the game over holds the run.
const std::vector<StubSceneRow> kLoginMyRoomToTheCardOutRows = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX},    {13, 100000, 0}, {28, 0, 0, 0, -1},
    {8, 0, 0},  {17, 0, 0}, {15, 0, 0, -1, 1}, {16, 0, 0},      {9, 100000, 0}};

// The my room walked through its crew panel and its live station, one
// input a drive call, each once its screen is ready for it. The knob pads
// step every 85, 128 and 170 units at levels 0, 1 and 2: the station reads
// level 0, the crew select level 1 and the menu level 2, so each turn is
// one step of its screen's level and leaves the pad no remainder.
class MyRoomWalk {
 public:
  // The station's purchases: a catalog row (kBackRow for the back row)
  // and the button pressed on it.
  static constexpr int32_t kBackRow = -1;
  struct StationStep {
    int32_t row, button;
  };
  static constexpr int kRestCalls = 12;
  static constexpr int32_t kMenuTurn = 170, kCrewTurn = 128, kStationTurn = 85;
  static constexpr int32_t kBtA = 4, kStart = 3;

  explicit MyRoomWalk(std::vector<StationStep> station) : station_(std::move(station)) {}

  std::string Next(const CMyRoomScene *room) {
    ++calls_;
    if (room == nullptr) return phase_ == kEntry || phase_ == kOut ? Press(kStart) : "";
    switch (phase_) {
      case kEntry:
        // Both knobs at rest, which the first turn waits past.
        phase_ = kAppealCard;
        lastTurn_ = calls_;
        return "0 knob 0 512\n0 knob 1 512\n";
      case kAppealCard:
        // The day's first visit opens the appeal-card select: its card as
        // it is.
        if (!room->IsInAppealCardSelect() || !Traced("AC.Select")) return "";
        phase_ = kMenuToCrew;
        return Press(kStart);
      case kMenuToCrew:
        return MenuTo(room, 1, kMenuTurn, kCrew);
      case kCrew:
        return Crew(room->GetCrewSelect());
      case kMenuToStation:
        // Left from the play panel wraps to the shop's.
        return MenuTo(room, 3, -kMenuTurn, kStation);
      case kStation:
        return Station(room->GetLiveStation());
      case kMenuToPlay:
        return MenuTo(room, 0, 0, kOut);
      default:
        return Press(kStart);
    }
  }

  std::vector<std::string> done;  // what the walk did, in order

 private:
  enum Phase { kEntry, kAppealCard, kMenuToCrew, kCrew, kMenuToStation, kStation, kMenuToPlay, kOut };

  static std::string Press(int32_t button) {
    return "0 button " + std::to_string(button) + " down\n1 button " + std::to_string(button) + " up\n";
  }
  static bool Traced(const char *line) {
    for (const std::string &traced : ReadDebugTrace())
      if (traced.find(line) != std::string::npos) return true;
    return false;
  }
  // A screen's first turn waits past the pads' 60 quiet frames, which
  // clear what another level's step left.
  bool Rested() const { return calls_ - lastTurn_ >= kRestCalls; }
  std::string Turn(int32_t knob, int32_t by) {
    lastTurn_ = calls_;
    int32_t &at = knobs_[knob];
    at = (at + by + kKnobAngleUnits) % kKnobAngleUnits;
    return "0 knob " + std::to_string(knob) + " " + std::to_string(at) + "\n";
  }
  // In the menu: one turn, then START on the panel once the cursor is on
  // it, while the menu takes it; `next` once the room left the menu.
  std::string MenuTo(const CMyRoomScene *room, int32_t panel, int32_t turn, Phase next) {
    if (!room->IsInMenu()) {
      if (pressedInMenu_) {
        menuTurned_ = pressedInMenu_ = false;
        phase_ = next;
        done.push_back("panel " + std::to_string(panel));
      }
      return "";
    }
    if (!menuTurned_ && turn != 0) {
      if (!Rested()) return "";
      menuTurned_ = true;
      return Turn(1, turn);
    }
    if (room->GetCursor() != panel) return "";
    pressedInMenu_ = true;
    return Press(kStart);
  }
  // The wheel one crew right, that crew's next style on the left knob, BT-A
  // opens sub-crew slot 1, the grid's next crew, BT-A closes it, START.
  std::string Crew(const CCharacterSelectComponent *select) {
    if (select == nullptr) return "";
    const CCharacterSelect *view = select->GetView();
    if (view == nullptr) {
      if (crewStep_ > 0 && select->IsDone()) {
        phase_ = kMenuToStation;
        done.push_back("crew decided");
      }
      return "";
    }
    const bool settled = view->IsIdle() && view->CanDecide() && !view->IsSliding();
    const CCharacterSelect::CSubCrewPanel *panel = view->GetPanel();
    switch (crewStep_) {
      case 0:
        if (!settled || !Rested()) return "";
        crewStep_ = 1;
        wheelFrom_ = view->GetCursor();
        return Turn(1, kCrewTurn);
      case 1:
        if (!settled || view->GetCursor() == wheelFrom_) return "";
        crewStep_ = 2;
        styleFrom_ = view->GetStyles().Current(view->GetSelectedCrew());
        return Turn(0, kCrewTurn);
      case 2:
        if (!settled || view->GetStyles().Current(view->GetSelectedCrew()) == styleFrom_) return "";
        crewStep_ = 3;
        return Press(kBtA);
      case 3:
        if (!view->IsSubPanelOpen()) return "";
        crewStep_ = 4;
        subFrom_ = panel->GetSubCrew(0);
        return Turn(1, kCrewTurn);
      case 4:
        if (panel->GetSubCrew(0) == subFrom_) return "";
        crewStep_ = 5;
        return Press(kBtA);
      default:
        return settled ? Press(kStart) : "";
    }
  }
  // Each step: the cursor turned onto its row, then its button; START's
  // windows answered yes (the knob left, then START) and closed by START.
  std::string Station(const CLiveStationComponent *station) {
    if (station == nullptr) return "";
    if (pressed_ && !station->IsSelecting()) left_ = true;
    if (station->IsConfirming()) {
      if (confirmCalls_++ == 1) return Turn(0, -kStationTurn);
      return confirmCalls_ > 2 ? Press(kStart) : "";
    }
    confirmCalls_ = 0;
    if (station->IsShowingResult() || station->IsShowingShortage()) return Press(kStart);
    if (stationStep_ >= station_.size()) {
      if (station->IsIdle()) {
        phase_ = kMenuToPlay;
        done.push_back("station left");
      }
      return "";
    }
    const StationStep &step = station_[stationStep_];
    // The press taken: a mark shows; START left the list, for a window or
    // for good.
    const bool selecting = station->IsSelecting();
    const std::vector<LiveStationItem> &rows = station->GetRows();
    const int32_t cursor = station->GetCursor();
    if (pressed_ && (step.button == kBtA ? selecting && rows[cursor].marked : left_ && (selecting || station->IsIdle()))) {
      pressed_ = left_ = false;
      done.push_back("row " + std::to_string(step.row) + " button " + std::to_string(step.button));
      ++stationStep_;
      return "";
    }
    if (pressed_ || !selecting) return "";
    int32_t target = 0;
    while (target < static_cast<int32_t>(rows.size()) &&
           !(step.row == kBackRow ? rows[target].category == kStationBack
                                  : rows[target].kind == kStationItemRow && rows[target].catalog_id == step.row))
      ++target;
    if (target == static_cast<int32_t>(rows.size())) return "";
    if (target != cursor) {
      if (!stationTurned_ && !Rested()) return "";
      stationTurned_ = true;
      return Turn(0, target > cursor ? kStationTurn : -kStationTurn);
    }
    pressed_ = true;
    return Press(step.button);
  }

 private:
  std::vector<StationStep> station_;
  Phase phase_ = kEntry;
  int32_t knobs_[2] = {512, 512};
  bool menuTurned_ = false, pressedInMenu_ = false;
  int crewStep_ = 0;
  int32_t wheelFrom_ = 0, styleFrom_ = 0, subFrom_ = 0;
  size_t stationStep_ = 0;
  bool pressed_ = false, left_ = false, stationTurned_ = false;
  int confirmCalls_ = 0;
  int calls_ = 0, lastTurn_ = 0;
};

class EntryLoginRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    app_test::PlatformTest::SetUp();
    StartServer("");
  }
  // A records file makes the server keep what it saves.
  void StartServer(const std::string &records) {
    sim_.reset();
    server_.reset();
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(MirtINTRDevice::GetModelCode(), kLoginToken,
                                                                   kLoginSecret, "", root_ + "/requests.jsonl", records);
    ASSERT_TRUE(server_->Started());
    sim_ = std::make_unique<mirt_test::BoardSim>(LoginBoardScript(server_->Url()));
  }
  void TearDown() override {
    sim_.reset();
    server_.reset();
    app_test::PlatformTest::TearDown();
  }

  // Boots with the server answering `rows` first, taps the card once the
  // prompt waits and logs in, START every 8 frames after (or, when given,
  // what `drive` adds to the board's script on those frames), and so again
  // in every later join; until `until` is logged `times` times or, with no
  // `until`, until a stop signal asks the run to quit, as the shell's main
  // loop ends.
  void Run(const std::string &rows, const std::string &until, int times = 1,
           const std::vector<StubSceneRow> &stubs = kLoginRows,
           const std::function<std::string()> &drive = nullptr) {
    std::ofstream(root_ + "/answers.xml") << "<answers>" << rows << "</answers>";
    ASSERT_TRUE(server_->LoadAnswers(root_ + "/answers.xml"));
    GameConfig config;
    ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    // The my room itself lists the demo's appeal cards.
    if (std::none_of(stubs.begin(), stubs.end(), [](const StubSceneRow &row) { return row.id == 41; })) {
      std::filesystem::create_directories("data/others");
      std::ofstream("data/others/appeal_card.xml") << appeal_card_file_demo();
    }
    UseStubScenes(stubs);
    config.boot_pass_ms = kLoginBootPassMs;
    running_ = &config;
    frameCap_ = config.max_fps;
    app_test::TrustLoopbackServer(&config, *server_);
    ClearDebugTraces();
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    ASSERT_TRUE(app.Start()) << Logged();
    bool reached = false;
    const std::string tap = std::string("0 card ") + kLoginCardUid + "\n";
    int boardInputAt = -kLoginBoardInputEvery;
    char calls[1 << 15];
    bool startPlaySeen = false, loggedIn = false, cardTapped = false;
    for (int frame = 0; frame < kLoginFrameLimit && !reached; ++frame) {
      app.RunFrame();
      if (frame % kLoginDriveEvery != 0) continue;
      if (wbq_host_take_calls(calls, sizeof calls) > 0) calls_ += calls;
      reached = until.empty() ? IsQuitRequested() : Count(Logged(), until) >= times;
      const bool readingQr = CNetServ_ReadQRCode::GetInstance()->State() == kNetServStateRunning;
      const bool waitingStart = CNetServ_StartPlay::GetInstance()->State() == kNetServStateRunning;
      // A later credit's join reads the QR code again: the player logs in
      // anew.
      if (loggedIn && readingQr) loggedIn = startPlaySeen = cardTapped = false;
      startPlaySeen = startPlaySeen || waitingStart;
      loggedIn = loggedIn || (startPlaySeen && !waitingStart);
      // Until the start-play came a START would begin a guest.
      if (!loggedIn) {
        if (readingQr && !cardTapped) cardTapped = pwio_host_script_add(tap.c_str()) == PWIO_OK;
        if ((readingQr || waitingStart) && frame - boardInputAt >= kLoginBoardInputEvery) {
          sim_->Input(readingQr ? 'q' : 'p');
          boardInputAt = frame;
        }
        continue;
      }
      const std::string input = drive ? drive() : "0 button 3 down\n1 button 3 up\n";
      if (!input.empty()) {
        ASSERT_EQ(pwio_host_script_add(input.c_str()), PWIO_OK);
      }
    }
    EXPECT_TRUE(reached) << Logged();
    if (wbq_host_take_calls(calls, sizeof calls) > 0) calls_ += calls;
    trace_ = ReadDebugTrace();
    playMode_ = GetPlayMode();
    playKind_ = GetPlayStyle();
    shownCard_ = GetPlayerInfoRecord()->card_id;
    appealCard_ = GetPlayerInfoRecord()->appeal_id;
    saved_ = network_testing::SaveRequestText();
    playCount_ = GetPlayerInfoRecord()->play_count;
    playStart_ = OvmServ::GetPlayStartState();
    app.Term();
    SetApp(nullptr);
    running_ = nullptr;
    ClearQuitRequest();
    crash_ = ReadCrashTrace();
  }
  std::vector<std::string> ReceivedMethods() const {
    std::vector<std::string> methods;
    const std::regex method("\"method\":\"([a-z0-9_]+)\"");
    std::smatch match;
    for (const std::string &line : server_->RequestLog())
      if (std::regex_search(line, match, method)) methods.push_back(match[1]);
    return methods;
  }
  bool LoadCarriedThePlayerAndTheCard() const {
    const std::string player = "\"player_id\":" + std::to_string(kLoginPlayerId);
    const std::string card = std::string("\"cardid\":\"") + kLoginCardUid + "\"";
    for (const std::string &line : server_->RequestLog())
      if (line.find("\"qn5_load\"") != std::string::npos && line.find(player) != std::string::npos &&
          line.find(card) != std::string::npos)
        return true;
    return false;
  }
  static std::string CodeOfTheCard() {
    CardIdRecord record = {};
    record.kind = kCardIdKindIso15693;
    if (ParseCardUid(record.uid, kLoginCardUid) != kCardIdOk || CardIdEncode(&record) != kCardIdOk) return "";
    return record.code;
  }
  // A known player, whose record the server keeps from its saves, logs in
  // and plays up to the second credit's caution; the server answers the
  // saves by `saveRow`.
  void RunTwoCredits(const std::string &saveRow) {
    Run(saveRow + ServeAKnownPlayer(), "StubScene: process 8 CAUTION", 2, kLoginToTheCardOutRows);
  }
  // The server, keeping its saves, answers the load with the known
  // player's record: the row of that load.
  std::string ServeAKnownPlayer() {
    StartServer(root_ + "/records.db");
    std::ofstream(root_ + "/known-player.json") << "{\"result\": 0}";
    return "<answer method=\"qn5_load\" load=\"profile\" form=\"player\" key=\"player_id\" "
           "data=\"known-player.json\" times=\"0\"/>";
  }
  // The known player plays a credit up to the card out, whose saves the
  // server holds, and the first boot runs up to `until` (none: up to the
  // stop's quit) with `drive`; then the cabinet boots again and the same
  // card logs in. The first boot's log and service calls are kept apart.
  void RunAHeldSaveThenBootAgain(const std::string &until, const std::function<std::string()> &drive) {
    const std::string load = ServeAKnownPlayer();
    OvmServ::SetCallTimeout(kLoginSaveHoldMs);
    ChinaOvWtrpLib::WebRequest::SetTimeouts(kLoginUsualIdleMs, kLoginSaveHoldMs);
    Run("<answer method=\"qn5_save\" save=\"profile\" form=\"player\" key=\"player_id\" times=\"0\" "
        "delay_ms=\"" +
            std::to_string(kLoginSaveHoldMs) + "\"/>" + load,
        until, 1, kLoginToTheCardOutRows, drive);
    OvmServ::SetCallTimeout(kLoginUsualCallTimeoutMs);
    ChinaOvWtrpLib::WebRequest::SetTimeouts(kLoginUsualIdleMs, kLoginUsualIdleMs);
    firstBoot_ = Logged();
    firstBootCalls_ = calls_;
    firstBootTrace_ = trace_;
    firstBootCrash_ = crash_;
    ResetLogged();
    calls_.clear();
    Run(load, "StubScene: process 8 CAUTION");
  }
  // The methods appear in this order, others between them allowed.
  bool ReceivedInOrder(const std::vector<std::string> &order) const {
    const std::vector<std::string> methods = ReceivedMethods();
    auto at = methods.begin();
    for (const std::string &method : order) {
      at = std::find(at, methods.end(), method);
      if (at == methods.end()) return false;
      ++at;
    }
    return true;
  }
  // The outside event log the credit layer writes.
  static std::string EventLog() {
    std::ifstream events(std::string(kCreditStateFolder) + "/eventlog.txt");
    return std::string((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
  }
  static int Count(const std::string &text, const std::string &what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }
  // The warnings of `later` that `earlier` never logged, one a line, their
  // time stamps left out; numbers (a boot's mount counts) match any number.
  static std::string NewWarnings(const std::string &earlier, const std::string &later) {
    const std::regex number("[0-9]+");
    const std::string logged = std::regex_replace(earlier, number, "#");
    std::string added;
    std::istringstream lines(later);
    for (std::string line; std::getline(lines, line);) {
      const size_t mark = line.find("] W:");
      if (mark == std::string::npos) continue;
      const std::string warning = std::regex_replace(line.substr(mark + 2), number, "#");
      if (logged.find(warning) == std::string::npos) added += line.substr(mark + 2) + "\n";
    }
    return added;
  }
  static bool Holds(const std::vector<std::string> &lines, const std::string &text) {
    for (const std::string &line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // The error end publishes no play, the news never comes.
  void ExpectTheErrorEndWithNoPlay() const {
    EXPECT_EQ(playMode_, 7);
    EXPECT_EQ(playKind_, 5);
    EXPECT_EQ(playStart_, kNoPlayStart) << "no play start queued";
    EXPECT_FALSE(Holds(crash_, "CCardEntryInformationScene::OnAttach"));
  }
  // The first boot ended without the save: the next boot's log has no
  // warning of the stored state, the same card loads the record from
  // before the play and no game end was logged.
  void ExpectTheRecordFromBeforeThePlay() {
    EXPECT_EQ(NewWarnings(firstBoot_, Logged()), "") << "the stored state loads as any boot's";
    EXPECT_TRUE(Holds(firstBootCrash_, "CCardOutScene::OnAttach"));
    EXPECT_TRUE(ReceivedInOrder({"qn5_load", "qn5_save", "qn5_load"}));
    EXPECT_TRUE(LoadCarriedThePlayerAndTheCard());
    EXPECT_EQ(shownCard_, CodeOfTheCard());
    EXPECT_EQ(playCount_, 0u) << "the record from before the play; a kept save would have counted it";
    const std::string eventLog = EventLog();
    EXPECT_EQ(eventLog.find(" game_end"), std::string::npos) << eventLog;
  }
  // While nothing loads against the clock (a wait on a thread or on the
  // player) a drive may let the frames run as fast as the machine gives.
  void Uncapped(bool uncapped) { running_->max_fps = uncapped ? 0 : frameCap_; }
  void ExpectNothingSaved() const {
    for (const std::string &method : ReceivedMethods())
      EXPECT_EQ(method.rfind("qn5_save", 0), std::string::npos) << method;
  }

  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
  std::unique_ptr<mirt_test::BoardSim> sim_;
  std::vector<std::string> trace_, crash_;
  std::string shownCard_, saved_, calls_;
  // The configuration of the boot that runs, for a drive to change, and
  // its frame cap.
  GameConfig *running_ = nullptr;
  int32_t frameCap_ = 0;
  std::string firstBoot_, firstBootCalls_;
  std::vector<std::string> firstBootTrace_, firstBootCrash_;
  int32_t appealCard_ = 0;
  int32_t playMode_ = -1, playKind_ = -1, playStart_ = -1;
  // The play start's state while none was ever queued.
  static constexpr int32_t kNoPlayStart = 0xffff;
  uint32_t playCount_ = 0;
};

// On the whole core, with the online client booted against its scripted
// peer, which tells it the shop's location and the region's name.
class EntryLoginOnlineRunTest : public EntryLoginRunTest {
 protected:
  EntryLoginOnlineRunTest() { with_network_ = true; }
  void SetUp() override {
    EntryLoginRunTest::SetUp();
    online_.emplace();
    online_->Boot(root_,
                  "<location><id __type=\"str\">OV004105</id><region __type=\"str\">JP-13</region>"
                  "<regionjname __type=\"str\">TOKYO</regionjname></location>");
    ASSERT_TRUE(WaitLogged("update done.")) << Logged();
  }
  void TearDown() override {
    online_.reset();
    EntryLoginRunTest::TearDown();
  }
  // Two coins once the player is in and START as the run's own drive,
  // keeping the player data screen's location line from the trace, which
  // later lines push out, and the play credits as the mode select begins
  // and as it has returned.
  std::string RunKeepingTheLocationLine() {
    std::string location, coins = "0 coin\n10 coin\n";
    Run("", "StubScene: process 8 CAUTION", 1, kLoginModeSelectRows, [&] {
      for (const std::string &line : ReadDebugTrace())
        if (line.find("CE.PlayerData location ") != std::string::npos) location = line;
      const std::string log = Logged();
      if (creditsBefore_ < 0 && log.find("CardEntry: 27 returned") != std::string::npos) {
        creditsBefore_ = Credits();
        price_ = GetPriceByPaymentType(kCreditKindPlay);
      }
      if (creditsAfter_ < 0 && log.find("CardEntry: 28 returned") != std::string::npos) creditsAfter_ = Credits();
      return std::exchange(coins, "") + "0 button 3 down\n1 button 3 up\n";
    });
    return location;
  }
  static int32_t Credits() {
    wbq_credit_status status = {};
    return wbq_credit_get_status(kCreditKindPlay, &status) == WBQ_OK ? status.credits : -1;
  }
  // The sub-scenes the card entry chose, in order.
  std::vector<int32_t> EntryChildren() {
    static const std::regex kChoice("CardEntry: -?[0-9]+ returned -?[0-9]+ -> ([0-9]+)");
    const std::string log = Logged();
    std::vector<int32_t> children;
    for (std::sregex_iterator it(log.begin(), log.end(), kChoice), end; it != end; ++it)
      children.push_back(static_cast<int32_t>(std::stol((*it)[1])));
    return children;
  }

  int32_t creditsBefore_ = -1, creditsAfter_ = -1, price_ = -1;

  std::optional<app_test::OnlineClient> online_;
};

TEST_F(EntryLoginOnlineRunTest, ATappedCardAndAQrLogInLoadThePlayerShowThePlayerDataAndGoOnToTheEnd) {
  const std::string location = RunKeepingTheLocationLine();
  EXPECT_NE(location.find("CE.PlayerData location [sz:16]TOKYO "), std::string::npos)
      << "the region's name as the online client has it: " << location;
  app_test::ExpectLoggedInOrder(Logged(), {"Flow: 2: 4 returned 2147483647 -> 21",
                                           "StubScene: process 41 MYROOM_SCENE", "Flow: 2: 21 returned 0 -> 8"});
  // The join, the authentication (no e-money: no check-in), the news, the
  // mode select, the my room and the end, then the chain's end.
  EXPECT_EQ(EntryChildren(), (std::vector<int32_t>{22, 25, 27, 28, 41, 30, INT_MAX}));
  ASSERT_GT(price_, 0);
  EXPECT_EQ(creditsAfter_, creditsBefore_ - price_) << "one play's credits";
  EXPECT_EQ(Count(EventLog(), " game_start"), 1) << "one game start in the credit library's log";
  EXPECT_EQ(ReceivedMethods(), (std::vector<std::string>{"qn5_common", "qn5_load", "qn5_load_m"}))
      << "the rival load and the frozen hold are answered in place";
  EXPECT_TRUE(LoadCarriedThePlayerAndTheCard()) << "the start-play's player and the tapped card";
  EXPECT_EQ(shownCard_, CodeOfTheCard()) << "the player data carries the card's code";
  EXPECT_FALSE(shownCard_.empty());
  for (const char *scene : {"CCardEntryJoinScene::OnAttach", "CCardEntryAuthScene::OnAttach",
                            "CCardEntryInformationScene::OnAttach", "CCardEntryEndScene::OnAttach"})
    EXPECT_TRUE(Holds(crash_, scene)) << scene;
  EXPECT_NE(playMode_, 7) << "the mode select's play, not the error end's";
}

// The load answered with an error code: the first error, the error end
// and the main flow's next scene, with no play and nothing saved.
TEST_F(EntryLoginRunTest, ALoadAnsweredWithAnErrorCodeEndsThroughTheErrorEndWithNothingSaved) {
  Run("<answer method=\"qn5_load\" code=\"110\" times=\"0\"/>", "Flow: 2: 21 returned 0 -> 9");
  ExpectTheErrorEndWithNoPlay();
  const std::vector<std::string> methods = ReceivedMethods();
  ASSERT_FALSE(methods.empty());
  EXPECT_EQ(methods.back(), "qn5_load");
  ExpectNothingSaved();
}

// The load withheld by the server past the authentication's bound: the
// wait ends (by the 3600 frames, or sooner by the client's own time-out)
// in the first error and the error end, and nothing is saved.
TEST_F(EntryLoginRunTest, ALoadTheServerWithholdsEndsThroughTheErrorEndWithNothingSaved) {
  Run("<answer method=\"qn5_load\" times=\"0\" delay_ms=\"40000\"/>", "Flow: 2: 21 returned 0 -> 9");
  ExpectTheErrorEndWithNoPlay();
  const std::vector<std::string> methods = ReceivedMethods();
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "qn5_load_m"), 0) << "no music load after a failed load";
  ExpectNothingSaved();
}

// A player the load answers as new: the first pass ends for the name
// entry, where the knob turns the wheel, one step every 8 frames, to each
// letter, START types it and, on the confirm position, confirms. "ADMIN",
// which the taboo list refuses, gives way to the default on the wheel; the
// six deletes clear it and "KAZU" is typed and confirmed. Only that name
// reaches the server, and then the second pass loads the player and the
// music records.
TEST_F(EntryLoginRunTest, ANewPlayersNameReachesTheServerBeforeTheSecondLoad) {
  std::ofstream(root_ + "/new-player.json") << "{\"result\": 1}";
  std::ofstream(root_ + "/named-player.json") << "{\"result\": 0}";
  std::filesystem::create_directories("data/others");
  std::ofstream("data/others/taboo", std::ios::binary) << taboo_file_demo();
  NameTyping typing;
  Run("<answer method=\"qn5_load\" data=\"new-player.json\"/>"
      "<answer method=\"qn5_load\" data=\"named-player.json\"/>",
      "StubScene: process 8 CAUTION", 1, kLoginRows, [&]() -> std::string {
        const auto *scene =
            dynamic_cast<const CNameEntryScene *>(GetApp()->GetDispatcher()->Find(kLoginNameEntryProcess));
        const CNameEntryWindow *window = scene != nullptr ? scene->GetWindow() : nullptr;
        Uncapped(window != nullptr && window->IsInInput());
        if (window == nullptr) return "0 button 3 down\n1 button 3 up\n";
        return window->IsInInput() ? typing.Next(*window) : "";
      });
  EXPECT_EQ(ReceivedMethods(),
            (std::vector<std::string>{"qn5_common", "qn5_load", "qn5_new", "qn5_load", "qn5_load_m"}));
  EXPECT_TRUE(Holds(crash_, "CNameEntryScene::OnAttach"));
  EXPECT_EQ(typing.shownAtRefusal, kDefaultPlayerName) << "the wheel shows the default for the refused name";
  EXPECT_TRUE(Holds(server_->RequestLog(), "\"name\":\"KAZU\"")) << "the typed name";
  EXPECT_FALSE(Holds(server_->RequestLog(), "\"name\":\"ADMIN\"")) << "the refused name";
  EXPECT_TRUE(Holds(crash_, "CCardEntryInformationScene::OnAttach")) << "the second pass went on";
  ExpectNothingSaved();
}

// The my room opens the appeal-card select on the day's first visit: the
// right knob turned left moves from the player's unowned card (4001, the
// default that sorts after 1001) to 1001, START confirms it; the menu's
// play panel and the question's yes follow. The server receives no save
// here: the card and the list wait for the card out's save.
TEST_F(EntryLoginRunTest, ACardChosenInTheMyRoomIsInTheSaveAndTheFirstPlayTakesTheTutorial) {
  // START until the select opens; the knob rests there for more than the
  // pads' 60 quiet frames, then, once the cards can be chosen, turns one
  // step of the pads (85 units) to the left; START again after it.
  int rested = 0, turned = 0;
  Run("", "StubScene: process 36", 1, kLoginToTheMyRoomRows, [&]() -> std::string {
    const std::string press = "0 button 3 down\n1 button 3 up\n";
    if (rested == 0 && !Holds(ReadDebugTrace(), "AC.Open")) return press;
    if (rested++ == 0) return "0 knob 1 512\n";
    if (turned == 0 && (rested < 12 || !Holds(ReadDebugTrace(), "AC.Select"))) return "";
    if (turned++ == 0) return "0 knob 1 412\n";
    return turned < 8 ? "" : press;
  });
  app_test::ExpectLoggedInOrder(Logged(), {"StubScene: process 28 CARD_ENTRY_MODE_SELECT_SCENE",
                                           "Flow: 2: 21 returned 1 -> 8", "Flow: 2: 8 returned 0 -> 36"});
  size_t line = 0;
  for (const char *state : {"AC.Open", "AC.Select", "MR.Select", "MR.TutorialConfirm", "MR.End"}) {
    while (line < trace_.size() && trace_[line].find(state) == std::string::npos) ++line;
    ASSERT_LT(line, trace_.size()) << "no " << state << " in its place";
  }
  EXPECT_EQ(ReceivedMethods(), (std::vector<std::string>{"qn5_common", "qn5_load", "qn5_load_m"}));
  EXPECT_EQ(appealCard_, 1001);
  EXPECT_NE(saved_.find("<appeal_id __type=\"u16\">1001</appeal_id>"), std::string::npos) << saved_;
  EXPECT_NE(saved_.find("<type __type=\"s32\">8</type><id __type=\"s32\">2</id><param __type=\"s32\" "
                        "__count=\"1\">1001</param>"),
            std::string::npos)
      << saved_;
}

// An item of a load answer's body, quoted for the answer row's attribute.
std::string Item(int32_t type, int32_t id, int32_t param) {
  return "{&quot;type&quot;: " + std::to_string(type) + ", &quot;id&quot;: " + std::to_string(id) +
         ", &quot;param&quot;: " + std::to_string(param) + "}";
}

// A known player with crews 1 (two styles), 2 and sub crew 12, crew 2
// chosen, and 300 LE, while the festival's shop sells crews 95 (100 LE)
// and 103 (900 LE) and discs 301 (60 LE) and 302 (70 LE). In the my room
// the crew panel turns the wheel to crew 1, takes its second style, puts
// crew 12 in sub-crew slot 1 and decides; the live station buys crew 95,
// then the two marked discs, refuses crew 103 for want of LE and is left;
// the play panel leads on to the credit and its card out. The save the
// server receives carries the crew, the style, the sub crew, the bought
// items and the LE spent, and nothing of the refused purchase.
TEST_F(EntryLoginRunTest, TheCrewPanelAndTheLiveStationsChangesReachTheServerInTheCardOutsSave) {
  std::string params = "0";
  for (int32_t index = 1; index < 29; ++index) params += index == 24 ? ",2" : ",0";
  // The load's data has several members, which a data file's single root
  // cannot give: the whole answer as the row's body.
  const std::string load =
      "{&quot;code&quot;: 0, &quot;data&quot;: {&quot;result&quot;: 0, &quot;play_count&quot;: 3, "
      "&quot;item&quot;: {&quot;info&quot;: [" +
      Item(11, 1, 5) + ", " + Item(11, 2, 1) + ", " + Item(11, 12, 1) +
      "]}, &quot;param&quot;: {&quot;info&quot;: [{&quot;type&quot;: 2, &quot;id&quot;: 1, &quot;param&quot;: [" + params +
      "]}]}, &quot;festival&quot;: {&quot;fes_id&quot;: 1, &quot;live_energy&quot;: 300}}}";
  auto entry = [](int32_t id, int32_t type, int32_t item, int32_t price) {
    return "{\"catalog_id\": " + std::to_string(id) + ", \"catalog_type\": 1, \"price\": " + std::to_string(price) +
           ", \"item_type\": " + std::to_string(type) + ", \"item_id\": " + std::to_string(item) +
           ", \"param\": 1, \"num\": 1}";
  };
  std::ofstream(root_ + "/myroom-common.json")
      << "{\"festival\": {\"fes_id\": 1, \"is_open\": true, \"is_shop\": true, \"catalog\": [" +
             entry(1, 11, 95, 100) + ", " + entry(2, 11, 103, 900) + ", " + entry(3, 15, 301, 60) + ", " +
             entry(4, 15, 302, 70) + "]}}";
  MyRoomWalk walk({{1, MyRoomWalk::kStart},
                   {3, MyRoomWalk::kBtA},
                   {4, MyRoomWalk::kBtA},
                   {4, MyRoomWalk::kStart},
                   {2, MyRoomWalk::kStart},
                   {MyRoomWalk::kBackRow, MyRoomWalk::kStart}});
  Run("<answer method=\"qn5_common\" data=\"myroom-common.json\"/>"
      "<answer method=\"qn5_load\" body=\"" + load + "\"/>",
      "CCardOutScene: the save was answered", 1, kLoginMyRoomToTheCardOutRows, [&walk] {
        return walk.Next(dynamic_cast<const CMyRoomScene *>(GetApp()->GetDispatcher()->Find(kLoginMyRoomProcess)));
      });
  EXPECT_EQ(walk.done, (std::vector<std::string>{"panel 1", "crew decided", "panel 3", "row 1 button 3",
                                                 "row 3 button 4", "row 4 button 4", "row 4 button 3",
                                                 "row 2 button 3", "row -1 button 3", "station left", "panel 0"}));
  std::string save;
  for (const std::string &line : server_->RequestLog())
    if (line.find("\"qn5_save\"") != std::string::npos) save = line;
  ASSERT_FALSE(save.empty()) << Logged();
  app_test::ExpectLoggedInOrder(Logged(), {"StubScene: process 28 CARD_ENTRY_MODE_SELECT_SCENE",
                                           "Flow: 2: 21 returned 0 -> 8", "StubScene: process 16",
                                           "CCardOutScene: the save was answered"});
  EXPECT_TRUE(ReceivedInOrder({"qn5_common", "qn5_load", "qn5_load_m", "qn5_save"}));
  for (const char *item : {"{\"id\":1,\"param\":2,\"type\":9}", "{\"id\":95,\"param\":1,\"type\":11}",
                           "{\"id\":301,\"param\":1,\"type\":15}", "{\"id\":302,\"param\":1,\"type\":15}"})
    EXPECT_NE(save.find(item), std::string::npos) << item << " in " << save;
  EXPECT_EQ(save.find("{\"id\":103,"), std::string::npos) << "the refused crew";
  EXPECT_NE(save.find("\"festival\":{\"earned_live_energy\":-230,"), std::string::npos)
      << "100 LE, then 60 and 70, once each: " << save;
  // The main parameters: the crew at index 24, the sub crews after it.
  std::smatch main;
  ASSERT_TRUE(std::regex_search(save, main, std::regex("\\{\"id\":1,\"param\":\\[([-0-9,]*)\\],\"type\":2\\}")))
      << save;
  std::vector<int64_t> values;
  std::istringstream numbers(main[1].str());
  for (std::string value; std::getline(numbers, value, ',');) values.push_back(std::stoll(value));
  values.resize(std::max<size_t>(values.size(), 29));
  EXPECT_EQ((std::vector<int64_t>(values.begin() + 24, values.begin() + 29)), (std::vector<int64_t>{1, 12, 0, 0, 0}));
}

// A known player plays a credit and continues: the card out's save is
// kept by the server, whose record then counts the play, the event log
// closes the game, and the continued credit's load brings the saved
// record back.
TEST_F(EntryLoginRunTest, AContinuedPlaysSaveIsWhatTheNextCreditsLoadBringsBack) {
  RunTwoCredits("<answer method=\"qn5_save\" save=\"profile\" form=\"player\" key=\"player_id\" times=\"0\"/>");
  EXPECT_TRUE(ReceivedInOrder({"qn5_load", "qn5_load_m", "qn5_save", "qn5_load"}));
  EXPECT_TRUE(Holds(crash_, "CCardOutScene::OnAttach"));
  EXPECT_EQ(playCount_, 1u) << "the continued credit loaded the saved record";
  const std::string eventLog = EventLog();
  EXPECT_NE(eventLog.find(" game_end"), std::string::npos) << eventLog;
}

// A save the server answers with an error: the player reads the end text,
// the card is logged out and no game end is logged; the same card logs in
// again and loads the record as it was before the play.
TEST_F(EntryLoginRunTest, AFailedSaveKeepsTheRecordTheSameCardLoadsNext) {
  RunTwoCredits("<answer method=\"qn5_save\" code=\"110\" times=\"0\"/>");
  EXPECT_TRUE(ReceivedInOrder({"qn5_load", "qn5_save", "qn5_load"}));
  EXPECT_NE(Logged().find("CCardOutScene: the save failed"), std::string::npos) << "the end text";
  EXPECT_EQ(playCount_, 0u) << "the record from before the play; a kept save would have counted it";
  const std::string eventLog = EventLog();
  EXPECT_EQ(eventLog.find(" game_end"), std::string::npos) << eventLog;
}

// The save the server holds past the card out's 3600 frames: the save
// fails with its trace, the player reads the end text and the card is
// logged out; the next boot's log-in of the same card brings the record
// from before the play.
TEST_F(EntryLoginRunTest, ASaveHeldPastTheCardOutsBoundKeepsTheRecordTheSameCardLoadsNext) {
  // The card out's minute runs uncapped while the server holds the save.
  RunAHeldSaveThenBootAgain("StubScene: process 9 GAMEOVER", [this]() -> std::string {
    Uncapped(ReceivedInOrder({"qn5_save"}) && Logged().find("CCardOutScene: the save") == std::string::npos);
    return "0 button 3 down\n1 button 3 up\n";
  });
  EXPECT_TRUE(Holds(firstBootTrace_, "CCardOutScene::StateFuncSave timeout"));
  EXPECT_NE(firstBoot_.find("CCardOutScene: the save failed"), std::string::npos) << "the end text";
  EXPECT_EQ(Count(firstBootCalls_, "wbq_cardmng_playerlogout()"), 1) << firstBootCalls_;
  ExpectTheRecordFromBeforeThePlay();
}

// The stop signals taken as the launcher takes them: blocked before any
// thread of the run starts, one thread waits for them and asks the run to
// quit.
class EntryStopRunTest : public EntryLoginRunTest {
 protected:
  void SetUp() override {
    StartStopSignalWaiter();
    EntryLoginRunTest::SetUp();
  }
  void TearDown() override {
    EntryLoginRunTest::TearDown();
    StopStopSignalWaiter();
  }
};

// SIGTERM to the process, as the launcher is stopped, once the server
// holds the save: the run quits there, the card out never told a result,
// and the next boot loads the stored state and the record from before the
// play.
TEST_F(EntryStopRunTest, ASigtermWhileTheSaveWaitsLeavesTheRecordTheNextBootLoads) {
  bool stopped = false;
  RunAHeldSaveThenBootAgain("", [&]() -> std::string {
    if (!stopped && ReceivedInOrder({"qn5_save"})) stopped = kill(getpid(), SIGTERM) == 0;
    return "0 button 3 down\n1 button 3 up\n";
  });
  ASSERT_TRUE(stopped);
  EXPECT_EQ(firstBoot_.find("CCardOutScene: the save"), std::string::npos) << "the run ended while the save waited";
  EXPECT_EQ(Count(firstBootCalls_, "wbq_cardmng_playerlogout()"), 0) << firstBootCalls_;
  ExpectTheRecordFromBeforeThePlay();
}

}  // namespace
