// The card entry's log-in headless as the cabinet boots, with its peers:
// the partner board simulated (it answers the game server's endpoint and
// token and the payment service's four requests, and sends the QR log-in
// and the start-play when asked) and the loopback game server. The player
// taps a card on the reader (the board script's card line) while the
// prompt waits and logs in with the QR code and the start-play: the server
// is asked the common data, the load of the tapped card for the
// start-play's player and the player's music records, in that order, the
// authentication shows the player-data screen with the card's code,
// and the entry goes on through the news, the mode select and the my room
// (stub scenes) to its end. A load the server answers with an error code
// ends in the first error and the error end, with no save asked of the
// server, so the player's stored record stays as it was; so does a load
// the server never answers in time. With the my room itself, the player
// changes the appeal card the first visit of the day opens with, leaves
// through the play panel and takes the tutorial the first play is asked
// about; the card and the recently used list are in the save document the
// card out would send. A known player who plays a credit through the stub
// scenes and continues at the card out has the save kept by the server's
// records, and the continued credit's load brings it back; a save the
// server answers with an error is told, the card is logged out, and the
// same card's next log-in loads the record from before the play. Each case
// boots the module once, in a process of its own.
#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app-cabinet-input.h"
#include "app-debug-trace.h"
#include "app-main.h"
#include "board-sim-client.h"
#include "device-card-id.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gameserver-process.h"
#include "network-answers.h"
#include "partner-board-requests.h"
#include "player-demo.h"
#include "pwio-host.h"
#include "support/board-answer.h"
#include "support/headless-run-folder.h"
#include "support/loopback-server-config.h"
#include "support/platform-fixture.h"

namespace {

constexpr int kLoginFrameLimit = 40000;
constexpr int kLoginDriveEvery = 8;
constexpr int kLoginBoardInputEvery = 30;
constexpr int32_t kLoginBootPassMs = 16;
constexpr uint32_t kLoginPlayerId = 20002;
const char kLoginPlayerName[] = "LOGIN";
const char kLoginCode[] = "L-095";
const char kLoginToken[] = "login-token-0123456789abcdef";
const char kLoginSecret[] = "login-secret-0123456789abcdef";
const char kLoginCardUid[] = "E004010012345678";

// Up to the card entry as the entry's other runs go; after it the news,
// the mode select and the my room are stub scenes, and the main flow's
// next scene holds the run.
const std::vector<GameConfig::StubSceneRow> kLoginRows = {
    {1, 0, 0},  {11, 0, 0}, {13, 0, INT_MAX}, {13, 100000, 0}, {28, 0, 0, 0, -1},
    {41, 0, 0}, {8, 100000, 0}, {9, 100000, 0}};
// The same, then credits played by the stub scenes, each up to the card
// out, which is real; the attract lets a second log-in through.
const std::vector<GameConfig::StubSceneRow> kLoginToTheCardOutRows = {
    {1, 0, 0}, {11, 0, 0}, {13, 0, INT_MAX}, {13, 0, INT_MAX}, {13, 100000, 0}, {28, 0, 0, 0, -1},
    {41, 0, 0}, {8, 0, 0}, {17, 0, 0},      {15, 0, 0, -1, 1}, {16, 0, 0},      {9, 0, 0}};

// The same with the my room itself; the caution hands over to the
// tutorial, whose stub holds the run.
const std::vector<GameConfig::StubSceneRow> kLoginToTheMyRoomRows = {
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
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(kLoginCode, kLoginToken, kLoginSecret, "",
                                                                   root_ + "/requests.jsonl", records);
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
  // in every later join; until `until` is logged `times` times.
  void Run(const std::string &rows, const std::string &until, int times = 1,
           const std::vector<GameConfig::StubSceneRow> &stubs = kLoginRows,
           const std::function<std::string()> &drive = nullptr) {
    std::ofstream(root_ + "/answers.xml") << "<answers>" << rows << "</answers>";
    ASSERT_TRUE(server_->LoadAnswers(root_ + "/answers.xml"));
    GameConfig config;
    ASSERT_TRUE(app_test::PrepareHeadlessRunFolder(&config));
    // The my room itself lists the demo's appeal cards.
    if (std::none_of(stubs.begin(), stubs.end(), [](const GameConfig::StubSceneRow &row) { return row.id == 41; })) {
      std::filesystem::create_directories("data/others");
      std::ofstream("data/others/appeal_card.xml") << appeal_card_file_demo();
    }
    config.stub_scenes = stubs;
    config.boot_pass_ms = kLoginBootPassMs;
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
    bool startPlaySeen = false, loggedIn = false, cardTapped = false;
    for (int frame = 0; frame < kLoginFrameLimit && !reached; ++frame) {
      app.RunFrame();
      if (frame % kLoginDriveEvery != 0) continue;
      const std::string log = Logged();
      reached = Count(log, until) >= times;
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
    trace_ = ReadDebugTrace();
    playMode_ = GetPlayMode();
    playKind_ = GetPlayStyle();
    shownCard_ = GetPlayerInfoRecord()->card_id;
    appealCard_ = GetPlayerInfoRecord()->appeal_id;
    saved_ = network_testing::SaveRequestText();
    playCount_ = GetPlayerInfoRecord()->play_count;
    app.Term();
    SetApp(nullptr);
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
    StartServer(root_ + "/records.db");
    std::ofstream(root_ + "/known-player.json") << "{\"result\": 0}";
    Run(saveRow +
            "<answer method=\"qn5_load\" load=\"profile\" form=\"player\" key=\"player_id\" "
            "data=\"known-player.json\" times=\"0\"/>",
        "StubScene: process 8 CAUTION", 2, kLoginToTheCardOutRows);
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
  static bool Holds(const std::vector<std::string> &lines, const std::string &text) {
    for (const std::string &line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // The error end publishes no play, the news never comes.
  void ExpectTheErrorEndWithNoPlay() const {
    EXPECT_EQ(playMode_, 7);
    EXPECT_EQ(playKind_, 5);
    EXPECT_FALSE(Holds(crash_, "CCardEntryInformationScene::OnAttach"));
  }
  void ExpectNothingSaved() const {
    for (const std::string &method : ReceivedMethods())
      EXPECT_EQ(method.rfind("qn5_save", 0), std::string::npos) << method;
  }

  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
  std::unique_ptr<mirt_test::BoardSim> sim_;
  std::vector<std::string> trace_, crash_;
  std::string shownCard_, saved_;
  int32_t appealCard_ = 0;
  int32_t playMode_ = -1, playKind_ = -1;
  uint32_t playCount_ = 0;
};

TEST_F(EntryLoginRunTest, ATappedCardAndAQrLogInLoadThePlayerShowThePlayerDataAndGoOnToTheEnd) {
  Run("", "StubScene: process 8 CAUTION");
  app_test::ExpectLoggedInOrder(Logged(), {"Flow: 2: 4 returned 2147483647 -> 21",
                                           "StubScene: process 28 CARD_ENTRY_MODE_SELECT_SCENE",
                                           "StubScene: process 41 MYROOM_SCENE", "Flow: 2: 21 returned 0 -> 8"});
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
// entry, where START every 8 frames types "A" eight times and confirms; the
// server receives the name and then the second pass loads the player and
// the music records.
TEST_F(EntryLoginRunTest, ANewPlayersNameReachesTheServerBeforeTheSecondLoad) {
  std::ofstream(root_ + "/new-player.json") << "{\"result\": 1}";
  std::ofstream(root_ + "/named-player.json") << "{\"result\": 0}";
  Run("<answer method=\"qn5_load\" data=\"new-player.json\"/>"
      "<answer method=\"qn5_load\" data=\"named-player.json\"/>",
      "StubScene: process 8 CAUTION");
  EXPECT_EQ(ReceivedMethods(),
            (std::vector<std::string>{"qn5_common", "qn5_load", "qn5_new", "qn5_load", "qn5_load_m"}));
  EXPECT_TRUE(Holds(crash_, "CNameEntryScene::OnAttach"));
  EXPECT_TRUE(Holds(server_->RequestLog(), "\"name\":\"AAAAAAAA\"")) << "the typed name";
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

}  // namespace
