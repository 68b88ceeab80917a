// The road of one play in the module booted as the cabinet boots, with
// its peers: the partner board simulated (it links, answers the time, the
// game server's endpoint and token, and sends the QR log-in and the
// start-play of a demo player when asked) and the loopback game server in
// its demo mode, keeping the records in an SQLite file. One input script
// drives the road, answering what the game shows: coins when the title
// asks for them, the QR log-in while the card prompt waits for it, the
// start-play while the entry waits for that, and START every 8 frames
// otherwise, the knob turning the my room's tutorial question to no; every
// play is auto-played whole. Each road walks the attract loop, card entry,
// payment, mode select, my room, caution, music select, the play (the one
// stage the demo cabinet's mode gives), result and total result, card out
// and the game over, its play kept by the server; the saved game end then
// takes the cabinet on to the next card entry. A
// refused save and a guest's road keep nothing. Drawn with GL on Mesa, the road's frames are
// pictured (the README's strip) and checked where their manifests put the
// named parts. Each case boots the module once, in a process of its own.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-main.h"
#include "board-sim-client.h"
#include "gamedata-demo.h"
#include "gameserver-process.h"
#include "gameserver-records.h"
#include "network-pcb-event.h"
#include "partner-board-requests.h"
#include "picture-check.h"
#include "pwio-host.h"
#include "support/board-answer.h"
#include "support/headless-run-folder.h"
#include "support/platform-fixture.h"
#include "support/region-checks.h"

namespace {

constexpr int kRoadFrameLimit = 120000;
// The knob pads the scenes read step every 85 to 170 angle units.
constexpr int kKnobRest = 512, kKnobStep = 100, kKnobSteps = 3, kTurnFrames = 60;
// The road is looked at every 8 frames; START goes down each time it may.
constexpr int kDriveEvery = 8;
constexpr int kBoardInputEvery = 30;
constexpr int kSelectPressEvery = 240;
constexpr int kCoinsPerRoad = 2;
constexpr int32_t kBootPassMs = 16;
constexpr uint32_t kDemoPlayerId = 10001;
const char kDemoPlayerName[] = "DEMO";
const char kApplicationCode[] = "D-016";
const char kToken[] = "road-token-0123456789abcdef";
const char kSecret[] = "road-secret-0123456789abcdef";

std::vector<std::string> g_roadEvents;
int32_t RecordRoadEvent(uint32_t, const char *path) {
  g_roadEvents.push_back(path);
  return 0;
}

// The payment service's answers of a board whose player pays by coin: no
// partner payment (channel 1), the player's name (2), the price of a play
// (3) and the player's balance (5).
std::string PaymentReplies() {
  const std::string name = kDemoPlayerName;
  auto reply = [](int channel, const std::string &payload) {
    return "reply Payout 010" + std::to_string(channel) + " " +
           partner_test::HexOfBytes(std::string{1, static_cast<char>(channel), static_cast<char>(payload.size()), 0} + payload) +
           "\n";
  };
  return reply(1, std::string{0, 0}) + reply(2, std::string(1, '\0') + name + std::string(1, '\0')) +
         reply(3, std::string{0, 1, 2}) + reply(5, std::string{0, 100, 0, 0, 0});
}

// As scripts/run's peers play the board, with the QR read on the byte
// "q" and the start-play on "p": the board sends the start-play once the
// player has confirmed, after the read, never with it.
std::string RoadBoardScript(const std::string &url) {
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  std::string id(4, '\0');
  for (int i = 0; i < 4; ++i) id[i] = static_cast<char>((kDemoPlayerId >> (8 * i)) & 0xFF);
  const std::string name = kDemoPlayerName;
  const std::string startPlay = std::string{3, 4, static_cast<char>(name.size() + 8), 0, 2} + id + name +
                                std::string{'\0', 1, 1};
  return "ports 1\nboard 1\nanswer 105 00\ntime " + std::to_string(now * 1000) +
         "\ntransp answer\nqr 1 DEMO-LOGIN\n" +
         partner_test::BoardAccessReplies(url, now + 86400, kToken, kSecret) + PaymentReplies() +
         "on q envelope {\"code\":\"Game\",\"message\":\"03030000\"}\n"
         "on p envelope {\"code\":\"Game\",\"message\":\"" + partner_test::HexOfBytes(startPlay) + "\"}\n";
}

// The build's data as the cabinet's data tree: the content's graphics
// and other files copied (the run folder's), everything else linked, with
// the data tool's music database and other data files.
bool PrepareRoadData(GameConfig *config) {
  if (!app_test::PrepareHeadlessRunFolder(config)) return false;
  for (const auto &entry : std::filesystem::directory_iterator(APP_CONTENT_DATA)) {
    const std::string name = entry.path().filename().string();
    if (name == "graphics" || name == "others") continue;
    std::filesystem::create_directory_symlink(entry.path(), "data/" + name);
  }
  std::filesystem::copy(APP_CONTENT_DATA "/others", "data/others", std::filesystem::copy_options::recursive);
  std::string error;
  return gamedata_demo_write_data_others("data/others", &error) == 0;
}

// A frame pictured along the road: after the first log line (or crash
// trace line) holding `after_text`, `frames` later.
struct RoadPicture {
  const char *after_text;
  int frames;
  const char *file;
};

const std::vector<RoadPicture> kRoadPictures = {
    {"CTitleSceneQuarne::OnAttach", 240, "1-title.png"},
    {"CCardEntryJoinScene::OnAttach", 120, "2-card-entry.png"},
    {"CoinConsume plates up", 1, "3-mode-select.png"},
    {"MusicSelect: browsing", 60, "4-music-select.png"},
    {"CGameScene::DataLoad", 900, "5-play.png"},
    {"CResultScene::OnLoaded", 150, "6-result.png"},
    {"CTotalResultScene: event save", 90, "7-total-result.png"},
    {"CCardOutScene: the save", 20, "8-card-out.png"},
    {"CGameoverScene: shown at count", 100, "9-game-over.png"}};

struct RoadOptions {
  bool identified = true;       // the QR log-in, else a guest START
  bool pictures = false;  // drawn with GL and pictured, else only recorded
  std::string answers;     // rows the server answers before the demo table's
};

int Count(const std::string &text, const std::string &what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

bool CrashTraceHolds(const std::string &text) {
  for (const std::string &line : ReadCrashTrace())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class RoadRunTest : public app_test::PlatformTest {
 protected:
  void SetUp() override {
    app_test::PlatformTest::SetUp();
    server_ = std::make_unique<kzm_gameserver::GameServerProcess>(kApplicationCode, kToken, kSecret,
                                                                   KZM_DEMO_ANSWERS, root_ + "/requests.jsonl",
                                                                   root_ + "/records.sqlite");
    ASSERT_TRUE(server_->Started());
    sim_ = std::make_unique<mirt_test::BoardSim>(RoadBoardScript(server_->Url()));
  }
  void TearDown() override {
    sim_.reset();
    server_.reset();
    app_test::PlatformTest::TearDown();
  }

  // Adds script lines from the next frame on: the test's half of the one
  // input script.
  static void Script(const std::string &lines) { ASSERT_EQ(pwio_host_script_add(lines.c_str()), PWIO_OK) << lines; }

  // The road's inputs after this frame.
  void Drive(int frame, const RoadOptions &options, const std::string &log) {
    const int titles = Count(log, "CTitleSceneQuarne::OnAttach");
    if (titles > coinedTitles_ && coinedTitles_ == 0) {
      coinedTitles_ = titles;
      for (int coin = 0; coin < kCoinsPerRoad; ++coin) Script(std::to_string(coin * 4) + " coin\n");
    }
    const bool readingQr = CNetServ_ReadQRCode::GetInstance()->State() == kNetServStateRunning;
    const bool waitingStart = CNetServ_StartPlay::GetInstance()->State() == kNetServStateRunning;
    // From the card entry's start until the start-play has been answered
    // the player is logging in: a START there, before the QR read has
    // begun, would start a guest.
    startPlaySeen_ = startPlaySeen_ || waitingStart;
    loggedIn_ = loggedIn_ || (startPlaySeen_ && !waitingStart);
    const bool loggingIn = log.find("Flow: 2: 4 returned 2147483647 -> 21") != std::string::npos && !loggedIn_;
    if (options.identified && (readingQr || waitingStart || loggingIn)) {
      if (frame - boardInputAt_ >= kBoardInputEvery) {
        sim_->Input(readingQr ? 'q' : 'p');
        boardInputAt_ = frame;
      }
      return;
    }
    // Once the game over's show has ended the road is back at the title:
    // no START begins another credit there.
    if (frame < startHeldUntil_ || log.find("CGameoverScene: the show ends") != std::string::npos) return;
    // A new player is asked whether to take the tutorial first: the knob
    // turns the answer to no, and START confirms once the turn has shown.
    if (AskedForTheTutorial()) {
      std::string turn;
      for (int step = 1; step <= kKnobSteps; ++step)
        turn += std::to_string(step * 4) + " knob 1 " + std::to_string(kKnobRest + step * kKnobStep) + "\n";
      Script(turn);
      startHeldUntil_ = frame + kTurnFrames;
      return;
    }
    // The select's START leads to the question, which takes a START as its
    // "yes": the next press waits until the question has surely shown.
    if (LastMyRoomState().find("MR.Select") == 0) {
      if (frame - selectPressedAt_ < kSelectPressEvery) return;
      selectPressedAt_ = frame;
    }
    Script("0 button 3 down\n1 button 3 up\n");
  }

  // The my room's state the trace names last.
  static std::string LastMyRoomState() {
    std::string last;
    for (const std::string &line : ReadDebugTrace())
      if (line.rfind("MR.", 0) == 0) last = line;
    return last;
  }

  // The my room's question stands, and no answer was turned to yet.
  bool AskedForTheTutorial() {
    const bool asked = LastMyRoomState().find("MR.TutorialConfirm") == 0;
    const bool turn = asked && !tutorialTurned_;
    tutorialTurned_ = asked;
    return turn;
  }

  // The pictures taken, in the road's order.
  std::vector<std::string> Walk(const RoadOptions &options) {
    std::vector<std::string> taken;
    GameConfig config;
    EXPECT_TRUE(PrepareRoadData(&config));
    config.recording_executor = !options.pictures;
    if (!options.answers.empty()) LoadAnswersBefore(options.answers);
    // Paced, so that the simulated board answers before the link gives up.
    config.boot_pass_ms = kBootPassMs;
    config.autoplay = true;
    GameConfig::TrustedCertRow cert = {};
    std::memcpy(cert.sha1, server_->Sha1(), sizeof cert.sha1);
    std::memcpy(cert.md5, server_->Md5(), sizeof cert.md5);
    config.trusted_certs.push_back(cert);
    config.partner_ca_file = server_->CaFile();
    // The knobs at rest, the rest comes as the road shows what it waits for.
    std::ofstream("input.txt") << "0 knob 0 " << kKnobRest << "\n0 knob 1 " << kKnobRest << "\n";
    config.input_file = "input.txt";
    g_roadEvents.clear();
    ClearDebugTraces();
    SetPcbEventReporter(RecordRoadEvent);
    ClearQuitRequest();
    CApp app(&config);
    SetApp(&app);
    app.SetPacing(false);
    EXPECT_TRUE(app.Start()) << Logged();
    std::vector<bool> pictured(kRoadPictures.size(), !options.pictures);
    bool done = false;
    for (int frame = 0; frame < kRoadFrameLimit && !done; ++frame) {
      app.RunFrame();
      if (frame % kDriveEvery != 0) continue;
      const std::string log = Logged();
      Drive(frame, options, log);
      for (size_t i = 0; i < kRoadPictures.size(); ++i) {
        const RoadPicture &picture = kRoadPictures[i];
        if (pictured[i] || (log.find(picture.after_text) == std::string::npos && !CrashTraceHolds(picture.after_text)))
          continue;
        config.png_at.push_back({app.GetFrameCount() + picture.frames, picture.file});
        taken.push_back(picture.file);
        pictured[i] = true;
      }
      done = log.find("Flow: 5: 9 returned 0") != std::string::npos;
    }
    EXPECT_TRUE(done) << Logged();
    for (int more = 0; more < 8; ++more) app.RunFrame();
    app.Term();
    SetApp(nullptr);
    SetPcbEventReporter(nullptr);
    ClearQuitRequest();
    return taken;
  }

  // The demo table with rows that answer first.
  void LoadAnswersBefore(const std::string &rows) {
    std::ifstream in(KZM_DEMO_ANSWERS);
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    table.insert(table.find("<answers>") + 9, rows);
    std::ofstream(root_ + "/answers.xml") << table;
    ASSERT_TRUE(server_->LoadAnswers(root_ + "/answers.xml"));
  }

  // The methods of the requests the server received, in order.
  std::vector<std::string> ReceivedMethods() const {
    std::vector<std::string> methods;
    std::regex method("\"method\":\"([a-z0-9_]+)\"");
    std::smatch match;
    for (const std::string &line : server_->RequestLog())
      if (std::regex_search(line, match, method)) methods.push_back(match[1]);
    return methods;
  }

  // The records the server keeps of the demo player under `name`.
  std::vector<JsonValue> StoredRecords(const std::string &name) const {
    kzm_gameserver::RecordStore store;
    std::string error;
    std::vector<JsonValue> records;
    EXPECT_TRUE(store.Open(root_ + "/records.sqlite", &error)) << error;
    JsonObject key;
    key["player_id"] = JsonValue_FromInt64(kDemoPlayerId);
    EXPECT_TRUE(store.Find(name, {"player_id"}, JsonValue_FromObject(key), &records, &error)) << error;
    return records;
  }

  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
  std::unique_ptr<mirt_test::BoardSim> sim_;
  int coinedTitles_ = 0;
  int boardInputAt_ = -kBoardInputEvery;
  int startHeldUntil_ = 0;
  bool tutorialTurned_ = false;
  bool startPlaySeen_ = false, loggedIn_ = false;
  int selectPressedAt_ = -kSelectPressEvery;
};

// The request names the transport answers in place.
const char *const kAnsweredInPlace[] = {"qn5_save_e", "qn5_play_s", "qn5_play_e", "qn5_exception", "qn5_load_r",
                                        "qn5_frozen", "qn5_lounge", "qn5_entry_s", "qn5_entry_e", "qn5_save_ap"};

void ExpectSubsequence(const std::vector<std::string> &all, const std::vector<std::string> &wanted) {
  size_t at = 0;
  for (const std::string &name : all)
    if (at < wanted.size() && name == wanted[at]) ++at;
  std::string got;
  for (const std::string &name : all) got += name + " ";
  EXPECT_EQ(at, wanted.size()) << "received: " << got;
}

// The named parts of a road picture drawn in their layout regions.
void ExpectPictureParts(const std::string &png, const std::vector<picture_check::Check> &checks) {
  picture_check::Picture picture;
  std::string error;
  ASSERT_TRUE(picture_check::ReadPng(png, &picture, &error)) << error;
  picture_check::Layout layout;
  ASSERT_TRUE(picture_check::ReadLayout(APP_CONTENT_GRAPHICS_SOURCES, &layout, &error)) << error;
  for (const std::string &failure : picture_check::CheckRegions(picture, layout, checks))
    ADD_FAILURE() << png << ": " << failure;
}

// The road's pictures, for the README's strip, when KZM_ROAD_PICTURES
// names a folder.
void KeepRoadPictures(const std::vector<std::string> &pictures) {
  const char *folder = std::getenv("KZM_ROAD_PICTURES");
  if (folder == nullptr || *folder == '\0') return;
  std::filesystem::create_directories(folder);
  for (const std::string &picture : pictures)
    std::filesystem::copy_file(picture, std::string(folder) + "/" + picture,
                               std::filesystem::copy_options::overwrite_existing);
}

int64_t Member(const JsonValue &record, const char *name) {
  const JsonValue &value = JsonValue_Member(record, name);
  if (JsonValue_IsString(value)) return std::stoll(JsonValue_GetString(value));
  return JsonValue_IsInteger(value) ? JsonValue_GetInteger(value) : -1;
}

TEST_F(RoadRunTest, AnIdentifiedPlayerWalksTheRoadAndItsPlayIsKept) {
  RoadOptions options;
  options.pictures = true;
  const std::vector<std::string> pictures = Walk(options);
  const std::string log = Logged();
  app_test::ExpectLoggedInOrder(log, {"CTitleSceneQuarne: start: card entry follows", "Flow: 2: 4 returned 2147483647 -> 21",
                                      "Flow: 2: 21 returned 0 -> 8",
                                      "Flow: 2: 8 returned 0 -> 17", "MusicSelect: hand-over mid101-0",
                                      "CGameScene: stage 0: mid101 score 10000000", "Flow: 2: 18 returned 0 -> 15",
                                      "CResultScene: music save queued", "Flow: 2: 15 returned 0 -> 5",
                                      "Flow: 5: 16 returned 0 -> 33", "CCardOutScene: the save was answered",
                                      "Flow: 5: 33 returned 0 -> 9", "Flow: 5: 9 returned 0 -> 2147483647",
                                      "Flow: 2: 5 returned 0 -> 21"});
  EXPECT_EQ(Count(log, "-> 36"), 0) << "the player said no to the tutorial";
  EXPECT_EQ(Count(log, "StubScene: process "), 0) << "every screen of the road is the real one";
  const std::vector<std::string> methods = ReceivedMethods();
  ExpectSubsequence(methods, {"qn5_common", "qn5_load", "qn5_load_m", "qn5_save_m", "qn5_save"});
  for (const char *name : kAnsweredInPlace)
    EXPECT_EQ(std::count(methods.begin(), methods.end(), name), 0) << name << " reached the server";
  EXPECT_EQ(std::count(g_roadEvents.begin(), g_roadEvents.end(), "/coin/jrm_game_s_light"), 1);
  // The stage the road played, kept as its track save sent it, and the
  // player's one play.
  const std::vector<JsonValue> music = StoredRecords("music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(Member(music[0], "music_id"), 101);
  EXPECT_EQ(Member(music[0], "music_type"), 0);
  EXPECT_EQ(Member(music[0], "score"), 10000000);
  const std::vector<JsonValue> players = StoredRecords("player");
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(Member(players[0], "play_count"), 1);
  ASSERT_EQ(pictures.size(), kRoadPictures.size());
  ExpectPictureParts("3-mode-select.png", {app_test::Lit("mode_select/panel_01_usr")});
  ExpectPictureParts("9-game-over.png", {app_test::DrawnAsMade("game_over_all/go_floor_pic")});
  KeepRoadPictures(pictures);
}

// The server refuses the player's save with a canned error: the card out
// tells the player with the end text and still ends, and no player record
// is kept; the track save before it was kept.
TEST_F(RoadRunTest, ARefusedSaveIsToldTheCardOutEndsAndNothingIsKept) {
  RoadOptions options;
  options.answers = "<answer method=\"qn5_save\" code=\"110\" message=\"refused\" times=\"0\"/>";
  Walk(options);
  const std::string log = Logged();
  app_test::ExpectLoggedInOrder(log, {"CResultScene: music save queued", "Flow: 5: 16 returned 0 -> 33",
                                      "CCardOutScene: the save failed", "Flow: 5: 33 returned 0 -> 9",
                                      "Flow: 5: 9 returned 0 -> 2147483647"});
  ExpectSubsequence(ReceivedMethods(), {"qn5_load", "qn5_save_m", "qn5_save"});
  EXPECT_TRUE(StoredRecords("player").empty());
  EXPECT_EQ(StoredRecords("music").size(), 1u);
}

// A guest START at the card prompt: the road is walked with no load and
// no save, and nothing is kept.
TEST_F(RoadRunTest, AGuestWalksTheRoadWithNoLoadAndNoSave) {
  RoadOptions options;
  options.identified = false;
  Walk(options);
  app_test::ExpectLoggedInOrder(Logged(), {"Flow: 2: 21 returned", "CGameScene: stage 0:", "Flow: 5: 16 returned 0 -> 33",
                                           "Flow: 5: 33 returned 0 -> 9", "Flow: 5: 9 returned 0 -> 2147483647"});
  for (const std::string &method : ReceivedMethods())
    EXPECT_TRUE(method != "qn5_load" && method != "qn5_load_m" && method != "qn5_save" && method != "qn5_save_m")
        << method;
  EXPECT_TRUE(StoredRecords("player").empty());
  EXPECT_TRUE(StoredRecords("music").empty());
}

}  // namespace
