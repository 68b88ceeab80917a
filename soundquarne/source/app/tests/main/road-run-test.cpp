// The road of one play in the module booted as the cabinet boots, with
// its peers: the partner board simulated (it links, answers the time, the
// game server's endpoint and token, and sends the QR log-in and the
// start-play of a demo player when asked) and the loopback game server in
// its demo mode, keeping the records in an SQLite file. One input script
// drives the roads, answering what the game shows: coins when the title
// asks for them, the QR log-in while the card prompt waits for it, the
// start-play while the entry waits for that, and START every 8 frames
// otherwise, the knob turning the my room's tutorial question to no;
// every play is auto-played whole. A road walks card entry, payment, mode
// select, my room, caution, then the music select, the play and the result
// of every stage the standard mode gives, the total result, card out (its
// offer to continue left to run out) and the game over, back to the
// attract loop. Each program boots the module once and walks its roads one
// after the other: the first, drawn with GL on Mesa, pictures the road's
// frames (the README's strip) and checks where their manifests put the
// named parts.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app-debug-trace.h"
#include "app-main.h"
#include "board-sim-client.h"
#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "gameserver-process.h"
#include "gameserver-records.h"
#include "network-pcb-event.h"
#include "ovm-serv.h"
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
constexpr int kKnobRest = 512, kKnobStep = 100, kKnobSteps = 3, kTurnFrames = 60, kKnobRange = 1024;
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

// One road walked in the booted module: who plays, whether its frames are
// pictured, and what the test does to the peers along it.
struct Road {
  bool identified = true;  // the QR log-in, else a guest START
  bool pictures = false;
  // Called each time the road is looked at, with the road's log so far.
  std::function<void(const std::string &log)> watch;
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

// A stage as the play stored it, with the chart the music select handed
// over.
struct RoadStage {
  int64_t music_id, music_type, score, clear_mark;
};

std::vector<RoadStage> PlayedStages(const std::string &log) {
  std::vector<RoadStage> stages;
  const std::regex handOver("MusicSelect: hand-over mid([0-9]+)-([0-9]+)");
  const std::regex stored("CGameScene: stage [0-9]+: mid([0-9]+) score ([0-9]+)[^\n]* clear mark ([0-9]+)");
  std::vector<int64_t> types;
  for (std::sregex_iterator it(log.begin(), log.end(), handOver), none; it != none; ++it)
    types.push_back(std::stoll((*it)[2]));
  size_t index = 0;
  for (std::sregex_iterator it(log.begin(), log.end(), stored), none; it != none; ++it, ++index)
    stages.push_back({std::stoll((*it)[1]), index < types.size() ? types[index] : -1, std::stoll((*it)[2]),
                      std::stoll((*it)[3])});
  return stages;
}

int64_t Member(const JsonValue &record, const char *name) {
  const JsonValue &value = JsonValue_Member(record, name);
  if (JsonValue_IsString(value)) return std::stoll(JsonValue_GetString(value));
  return JsonValue_IsInteger(value) ? JsonValue_GetInteger(value) : -1;
}

// The chart records the server keeps are the stages' results: per chart
// the best score and clear mark, and one play per kept save.
void ExpectChartRecordsOf(const std::vector<JsonValue> &records, const std::vector<RoadStage> &stages) {
  std::map<std::pair<int64_t, int64_t>, RoadStage> expected;
  std::map<std::pair<int64_t, int64_t>, int64_t> plays;
  for (const RoadStage &stage : stages) {
    RoadStage &best = expected.try_emplace({stage.music_id, stage.music_type}, stage).first->second;
    best.score = std::max(best.score, stage.score);
    best.clear_mark = std::max(best.clear_mark, stage.clear_mark);
    ++plays[{stage.music_id, stage.music_type}];
  }
  ASSERT_EQ(records.size(), expected.size());
  for (const JsonValue &record : records) {
    const std::pair<int64_t, int64_t> chart = {Member(record, "music_id"), Member(record, "music_type")};
    ASSERT_EQ(expected.count(chart), 1u) << "mid" << chart.first << "-" << chart.second;
    EXPECT_EQ(Member(record, "score"), expected[chart].score);
    EXPECT_EQ(Member(record, "clear_mark"), expected[chart].clear_mark);
    EXPECT_EQ(Member(record, "play_count"), plays[chart]);
  }
}

// The request names the transport answers in place.
const char *const kAnsweredInPlace[] = {"qn5_save_e", "qn5_play_s", "qn5_play_e", "qn5_exception", "qn5_load_r",
                                        "qn5_frozen", "qn5_lounge", "qn5_entry_s", "qn5_entry_e", "qn5_save_ap"};

// The requests of a player's load and save.
bool IsPlayerRequest(const std::string &method) {
  return method == "qn5_load" || method == "qn5_load_m" || method == "qn5_save" || method == "qn5_save_m";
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
    if (app_) ShutDown();
    sim_.reset();
    server_.reset();
    app_test::PlatformTest::TearDown();
  }

  // Adds script lines from the next frame on: the test's half of the one
  // input script.
  static void Script(const std::string &lines) { ASSERT_EQ(pwio_host_script_add(lines.c_str()), PWIO_OK) << lines; }

  // The module booted once for the program's roads.
  void Boot(bool pictures) {
    ASSERT_TRUE(PrepareRoadData(&config_));
    config_.recording_executor = !pictures;
    // Paced, so that the simulated board answers before the link gives up.
    config_.boot_pass_ms = kBootPassMs;
    config_.autoplay = true;
    GameConfig::TrustedCertRow cert = {};
    std::memcpy(cert.sha1, server_->Sha1(), sizeof cert.sha1);
    std::memcpy(cert.md5, server_->Md5(), sizeof cert.md5);
    config_.trusted_certs.push_back(cert);
    config_.partner_ca_file = server_->CaFile();
    // The knobs at rest, the rest comes as the road shows what it waits for.
    std::ofstream("input.txt") << "0 knob 0 " << kKnobRest << "\n0 knob 1 " << kKnobRest << "\n";
    config_.input_file = "input.txt";
    g_roadEvents.clear();
    ClearDebugTraces();
    SetPcbEventReporter(RecordRoadEvent);
    ClearQuitRequest();
    app_ = std::make_unique<CApp>(&config_);
    SetApp(app_.get());
    app_->SetPacing(false);
    ASSERT_TRUE(app_->Start()) << Logged();
  }

  void ShutDown() {
    app_->Term();
    SetApp(nullptr);
    app_.reset();
    SetPcbEventReporter(nullptr);
    ClearQuitRequest();
  }

  // Walks one road, from the attract loop until the main flow leaves the
  // credit; the road's log.
  std::string Walk(const Road &road) {
    ResetLogged();
    ClearDebugTraces();
    walk_ = WalkState{};
    walk_.requests_before = server_->RequestLog().size();
    std::vector<bool> pictured(kRoadPictures.size(), !road.pictures);
    std::string log;
    bool done = false;
    for (int frame = 0; frame < kRoadFrameLimit && !done; ++frame) {
      app_->RunFrame();
      if (frame % kDriveEvery != 0) continue;
      log = Logged();
      Drive(frame, road, log);
      if (road.watch) road.watch(log);
      for (size_t i = 0; i < kRoadPictures.size(); ++i) {
        const RoadPicture &picture = kRoadPictures[i];
        if (pictured[i] || (log.find(picture.after_text) == std::string::npos && !CrashTraceHolds(picture.after_text)))
          continue;
        config_.png_at.push_back({app_->GetFrameCount() + picture.frames, picture.file});
        pictures_.push_back(picture.file);
        pictured[i] = true;
      }
      done = log.find("Flow: 2: 5 returned 0 ->") != std::string::npos;
    }
    EXPECT_TRUE(done) << log;
    return log;
  }

  // Runs the cabinet with no input until `done` holds.
  void RunFramesUntil(const std::function<bool()> &done) {
    bool held = false;
    for (int frame = 0; frame < kRoadFrameLimit && !(held = done()); ++frame) app_->RunFrame();
    EXPECT_TRUE(held) << Logged();
  }

  // The road's inputs after this frame.
  void Drive(int frame, const Road &road, const std::string &log) {
    if (!walk_.coined && log.find("CTitleSceneQuarne::OnAttach") != std::string::npos) {
      walk_.coined = true;
      for (int coin = 0; coin < kCoinsPerRoad; ++coin) Script(std::to_string(coin * 4) + " coin\n");
    }
    const bool readingQr = CNetServ_ReadQRCode::GetInstance()->State() == kNetServStateRunning;
    const bool waitingStart = CNetServ_StartPlay::GetInstance()->State() == kNetServStateRunning;
    // From the card entry's start until the start-play has been answered
    // the player is logging in: a START there, before the QR read has
    // begun, would start a guest.
    walk_.start_play_seen = walk_.start_play_seen || waitingStart;
    walk_.logged_in = walk_.logged_in || (walk_.start_play_seen && !waitingStart);
    const bool atCardEntry = log.find("-> 21") != std::string::npos;
    if (road.identified && (readingQr || waitingStart || (atCardEntry && !walk_.logged_in))) {
      if (frame - walk_.board_input_at >= kBoardInputEvery) {
        sim_->Input(readingQr ? 'q' : 'p');
        walk_.board_input_at = frame;
      }
      return;
    }
    // Once the game over's show has ended the road is back at the title:
    // no START begins another credit there. The card out's offer to
    // continue is left to run out: every road is a credit of its own.
    if (frame < walk_.start_held_until || log.find("CGameoverScene: the show ends") != std::string::npos ||
        (log.find("Flow: 5: 16 returned 0 -> 33") != std::string::npos &&
         log.find("Flow: 5: 33 returned") == std::string::npos))
      return;
    // A new player is asked whether to take the tutorial first: the knob
    // turns the answer to no, and START confirms once the turn has shown.
    if (AskedForTheTutorial()) {
      std::string turn;
      for (int step = 1; step <= kKnobSteps; ++step) {
        rightKnob_ = (rightKnob_ + kKnobStep) % kKnobRange;
        turn += std::to_string(step * 4) + " knob 1 " + std::to_string(rightKnob_) + "\n";
      }
      Script(turn);
      walk_.start_held_until = frame + kTurnFrames;
      return;
    }
    // The select's START leads to the question, which takes a START as its
    // "yes": the next press waits until the question has surely shown.
    if (LastMyRoomState().find("MR.Select") == 0) {
      if (frame - walk_.select_pressed_at < kSelectPressEvery) return;
      walk_.select_pressed_at = frame;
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
    const bool turn = asked && !walk_.tutorial_turned;
    walk_.tutorial_turned = asked;
    return turn;
  }

  // The demo table with rows that answer first.
  void LoadAnswersBefore(const std::string &rows) {
    std::ifstream in(KZM_DEMO_ANSWERS);
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    table.insert(table.find("<answers>") + 9, rows);
    const std::string path = root_ + "/answers-" + std::to_string(++tables_) + ".xml";
    std::ofstream(path) << table;
    ASSERT_TRUE(server_->LoadAnswers(path));
  }

  // The methods of the requests the server received since the road began.
  std::vector<std::string> ReceivedMethods() const {
    std::vector<std::string> methods;
    std::regex method("\"method\":\"([a-z0-9_]+)\"");
    std::smatch match;
    const std::vector<std::string> lines = server_->RequestLog();
    for (size_t i = walk_.requests_before; i < lines.size(); ++i)
      if (std::regex_search(lines[i], match, method)) methods.push_back(match[1]);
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

  // The player's plays the server counts, 0 with no player record.
  int64_t StoredPlays() const {
    const std::vector<JsonValue> players = StoredRecords("player");
    return players.empty() ? 0 : Member(players[0], "play_count");
  }

  struct WalkState {
    bool coined = false;
    int board_input_at = -kBoardInputEvery;
    int start_held_until = 0;
    bool tutorial_turned = false;
    bool start_play_seen = false, logged_in = false;
    int select_pressed_at = -kSelectPressEvery;
    size_t requests_before = 0;
  };

  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
  std::unique_ptr<mirt_test::BoardSim> sim_;
  GameConfig config_;
  std::unique_ptr<CApp> app_;
  WalkState walk_;
  // Where the right knob stands: a later road turns it on from there.
  int rightKnob_ = kKnobRest;
  std::vector<std::string> pictures_;
  int tables_ = 0;
};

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

// The processes of a credit the main flow ran, from the card entry's end
// on: every stage's music select, play and result, then the total result
// and the card out.
std::vector<std::string> CreditProcesses(int stages) {
  std::vector<std::string> lines = {"Flow: 2: 21 returned"};
  for (int stage = 0; stage < stages; ++stage) {
    lines.insert(lines.end(), {"-> 17", "MusicSelect: hand-over mid", "CGameScene: stage " + std::to_string(stage) + ":",
                               "Flow: 2: 18 returned 0 -> 15", "CResultScene::OnLoaded"});
    lines.push_back(stage + 1 < stages ? "Flow: 2: 15 returned 0 -> 17" : "Flow: 2: 15 returned 0 -> 5");
  }
  lines.insert(lines.end(), {"Flow: 5: -1 returned 0 -> 16", "Flow: 5: 16 returned 0 -> 33"});
  return lines;
}

// The best score the music select's panel reads for the demo's first
// chart, -1 before the records are there.
int64_t ShownBest() {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  const MusicRecordData *record = records ? records->GetRecord(101, 0) : nullptr;
  return record ? static_cast<int64_t>(record->score) : -1;
}

// The first result's line.
std::string FirstResult(const std::string &log) {
  const size_t at = log.find("CResultScene::OnLoaded");
  return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
}

constexpr int kStandardStages = 3;
// Past the requests' 30 s time-out; then the connection is dropped, so that
// no answer ever comes.
constexpr int kSilentMs = 35000;
// A request queued or on its way.
constexpr int32_t kRequestRunning = 1;

// The identified player walks every stage of the standard mode: each
// stage's play, result and track save, the total result, the card out's
// save and the game over, back to the attract loop; the server keeps the
// stages' results.
TEST_F(RoadRunTest, AnIdentifiedPlayerWalksEveryStageAndTheStagesAreKept) {
  Boot(true);
  Road first;
  first.pictures = true;
  int64_t bestOnFirstSelect = -2;
  first.watch = [&](const std::string &log) {
    if (bestOnFirstSelect == -2 && log.find("MusicSelect: browsing") != std::string::npos)
      bestOnFirstSelect = ShownBest();
  };
  const std::string log = Walk(first);
  std::vector<std::string> inOrder = {"CTitleSceneQuarne: start: card entry follows",
                                      "Flow: 2: 4 returned 2147483647 -> 21"};
  for (const std::string &line : CreditProcesses(kStandardStages)) inOrder.push_back(line);
  inOrder.insert(inOrder.end(), {"CCardOutScene: the save was answered", "Flow: 5: 33 returned 0 -> 9",
                                 "Flow: 5: 9 returned 0 -> 2147483647", "Flow: 2: 5 returned 0 -> 4"});
  app_test::ExpectLoggedInOrder(log, inOrder);
  EXPECT_NE(log.find("Flow: 2: 21 returned 0 -> 8"), std::string::npos) << "the card entry went on to the caution";
  EXPECT_EQ(Count(log, "CGameScene: stage "), kStandardStages);
  EXPECT_EQ(Count(log, "CResultScene: music save queued"), kStandardStages);
  EXPECT_EQ(Count(log, "-> 36"), 0) << "the player said no to the tutorial";
  EXPECT_EQ(Count(log, "StubScene: process "), 0) << "every screen of the road is the real one";
  EXPECT_LE(bestOnFirstSelect, 0) << "no best before the first play";
  EXPECT_NE(log.find("CResultScene::OnLoaded mid101 score 10000000 grade 10 clear mark"), std::string::npos);
  EXPECT_NE(FirstResult(log).find(" best 0"), std::string::npos) << "no best before the first play";
  std::vector<std::string> methods = ReceivedMethods();
  ExpectSubsequence(methods, {"qn5_common", "qn5_load", "qn5_load_m", "qn5_save_m", "qn5_save_m", "qn5_save_m",
                              "qn5_save"});
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "qn5_save_m"), kStandardStages);
  EXPECT_EQ(std::count(methods.begin(), methods.end(), "qn5_save"), 1);
  for (const char *name : kAnsweredInPlace)
    EXPECT_EQ(std::count(methods.begin(), methods.end(), name), 0) << name << " reached the server";
  EXPECT_EQ(std::count(g_roadEvents.begin(), g_roadEvents.end(), "/coin/jrm_game_s_light"), 1);
  const std::vector<RoadStage> stages = PlayedStages(log);
  ASSERT_EQ(stages.size(), static_cast<size_t>(kStandardStages));
  ExpectChartRecordsOf(StoredRecords("music"), stages);
  EXPECT_EQ(StoredPlays(), 1);
  ASSERT_EQ(pictures_.size(), kRoadPictures.size());
  ExpectPictureParts("3-mode-select.png", {app_test::Lit("mode_select/panel_01_usr")});
  ExpectPictureParts("9-game-over.png", {app_test::DrawnAsMade("game_over_all/go_floor_pic")});
  KeepRoadPictures(pictures_);
}

// The roads that go wrong, in one boot, each keeping what was stored: the
// server refuses the player's save with a canned error (the card out tells
// the player and still ends, the track saves before it were kept, no
// player record is); the server falls silent from the last stage's play
// on, past the request time-outs (the play ends as ever, the track save
// and the card out's save fail, the card out tells the player, nothing
// stored changes); once it answers again the same player's next card is
// loaded (its music select and first result show the best kept before)
// and saved; and a guest's road sends no load and no save.
TEST_F(RoadRunTest, TheRoadsThatGoWrongKeepWhatWasStored) {
  Boot(false);
  LoadAnswersBefore("<answer method=\"qn5_save\" code=\"102\" message=\"refused\" times=\"0\"/>");
  const std::string refused = Walk(Road{});
  app_test::ExpectLoggedInOrder(refused, CreditProcesses(kStandardStages));
  app_test::ExpectLoggedInOrder(refused, {"Flow: 5: 16 returned 0 -> 33", "CCardOutScene: the save failed",
                                          "Flow: 5: 33 returned 0 -> 9", "Flow: 5: 9 returned 0 -> 2147483647",
                                          "Flow: 2: 5 returned 0 -> 4"});
  ExpectSubsequence(ReceivedMethods(), {"qn5_load", "qn5_save_m", "qn5_save_m", "qn5_save_m", "qn5_save"});
  EXPECT_TRUE(StoredRecords("player").empty());
  std::vector<RoadStage> kept = PlayedStages(refused);
  ExpectChartRecordsOf(StoredRecords("music"), kept);

  // Silent from the last stage's play until the road is over.
  LoadAnswersBefore("");
  Road silent;
  bool quiet = false;
  silent.watch = [&](const std::string &log) {
    if (quiet || Count(log, "CGameScene::DataLoad") < kStandardStages) return;
    quiet = true;
    std::string rows;
    for (const char *method : {"qn5_common", "qn5_hiscore", "qn5_load", "qn5_load_m", "qn5_save", "qn5_save_m"})
      rows += std::string("<answer method=\"") + method + "\" delay_ms=\"" + std::to_string(kSilentMs) +
              "\" close=\"1\" times=\"0\"/>";
    LoadAnswersBefore(rows);
  };
  const std::string silence = Walk(silent);
  ASSERT_TRUE(quiet);
  // The card out gives up on its save after a minute of frames, which run
  // faster here than the request's time-out: the server stays silent until
  // the save's request has timed out too, so that no late answer keeps it.
  RunFramesUntil([] { return OvmServ::GetSaveState() != kRequestRunning; });
  app_test::ExpectLoggedInOrder(silence, CreditProcesses(kStandardStages));
  app_test::ExpectLoggedInOrder(silence, {"CGameScene: stage 2:", "Flow: 5: 16 returned 0 -> 33",
                                          "CCardOutScene: the save failed", "Flow: 5: 33 returned 0 -> 9",
                                          "Flow: 2: 5 returned 0 -> 4"});
  EXPECT_TRUE(StoredRecords("player").empty());
  // The two track saves before the silence were kept, the last was not.
  const std::vector<RoadStage> silentStages = PlayedStages(silence);
  ASSERT_EQ(silentStages.size(), static_cast<size_t>(kStandardStages));
  kept.insert(kept.end(), silentStages.begin(), silentStages.end() - 1);
  ExpectChartRecordsOf(StoredRecords("music"), kept);

  // The server answers again: the same player's next card is loaded, its
  // music select's panel and first result show the best the roads before
  // kept, and it is saved.
  LoadAnswersBefore("");
  Road again;
  int64_t bestOnSelect = -2;
  again.watch = [&](const std::string &log) {
    if (bestOnSelect == -2 && log.find("MusicSelect: browsing") != std::string::npos) bestOnSelect = ShownBest();
  };
  const std::string back = Walk(again);
  EXPECT_EQ(bestOnSelect, kept[0].score) << "the load brought the earlier roads' best";
  EXPECT_NE(FirstResult(back).find(" best " + std::to_string(kept[0].score)), std::string::npos)
      << "the first result shows the earlier roads' best";
  app_test::ExpectLoggedInOrder(back, CreditProcesses(kStandardStages));
  app_test::ExpectLoggedInOrder(back, {"CCardOutScene: the save was answered", "Flow: 2: 5 returned 0 -> 4"});
  ExpectSubsequence(ReceivedMethods(), {"qn5_load", "qn5_load_m", "qn5_save_m", "qn5_save_m", "qn5_save_m",
                                        "qn5_save"});
  EXPECT_EQ(StoredPlays(), 1);
  for (const RoadStage &stage : PlayedStages(back)) kept.push_back(stage);
  ExpectChartRecordsOf(StoredRecords("music"), kept);

  Road guest;
  guest.identified = false;
  const std::string guestLog = Walk(guest);
  app_test::ExpectLoggedInOrder(guestLog, CreditProcesses(kStandardStages));
  app_test::ExpectLoggedInOrder(guestLog, {"CResultScene: music save not sent for a guest",
                                           "Flow: 5: 33 returned 0 -> 9", "Flow: 5: 9 returned 0 -> 2147483647"});
  for (const std::string &method : ReceivedMethods()) EXPECT_FALSE(IsPlayerRequest(method)) << method;
  EXPECT_EQ(StoredPlays(), 1);
  ExpectChartRecordsOf(StoredRecords("music"), kept);
}

}  // namespace
