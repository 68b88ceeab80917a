#include "support/road-walk.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "app-debug-trace.h"
#include "device-mirtintr.h"
#include "gamedata-demo.h"
#include "ovm-serv.h"
#include "partner-board-requests.h"
#include "pwio-host.h"
#include "support/board-answer.h"
#include "support/headless-run-folder.h"

namespace app_test {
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
const char kRoadPlayerName[] = "DEMO";
const char kToken[] = "road-token-0123456789abcdef";
const char kSecret[] = "road-secret-0123456789abcdef";

// The payment service's answers of a board whose player pays by coin: no
// partner payment (channel 1), the player's name (2), the price of a play
// (3) and the player's balance (5).
std::string PaymentReplies() {
  const std::string name = kRoadPlayerName;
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
  for (int i = 0; i < 4; ++i) id[i] = static_cast<char>((kRoadPlayerId >> (8 * i)) & 0xFF);
  const std::string name = kRoadPlayerName;
  const std::string startPlay = std::string{3, 4, static_cast<char>(name.size() + 8), 0, 2} + id + name +
                                std::string{'\0', 1, 1};
  return "ports 1\nboard 1\nanswer 105 00\ntime " + std::to_string(now * 1000) +
         "\ntransp answer\nqr 1 DEMO-LOGIN\n" +
         partner_test::BoardAccessReplies(url, now + 86400, kToken, kSecret) + PaymentReplies() +
         "on q envelope {\"code\":\"Game\",\"message\":\"03030000\"}\n"
         "on p envelope {\"code\":\"Game\",\"message\":\"" + partner_test::HexOfBytes(startPlay) + "\"}\n";
}

// The build's data as the cabinet's data tree: the content's graphics
// and other files copied (the run folder's), the game's fonts as
// scripts/run installs them, everything else linked, with the data tool's
// music database and other data files.
bool PrepareRoadData(GameConfig *config, std::string *error) {
  if (!PrepareHeadlessRunFolder(config)) {
    *error = "the headless game configuration cannot be read";
    return false;
  }
  LinkPrintFonts();
  for (const auto &entry : std::filesystem::directory_iterator(APP_CONTENT_DATA)) {
    const std::string name = entry.path().filename().string();
    if (name == "graphics" || name == "others") continue;
    std::filesystem::create_directory_symlink(entry.path(), "data/" + name);
  }
  std::filesystem::copy(APP_CONTENT_DATA "/others", "data/others", std::filesystem::copy_options::recursive);
  return gamedata_demo_write_data_others("data/others", error) == 0;
}

bool Script(const std::string &lines) { return pwio_host_script_add(lines.c_str()) == PWIO_OK; }

// The my room's state the trace names last.
std::string LastMyRoomState() {
  std::string last;
  for (const std::string &line : ReadDebugTrace())
    if (line.rfind("MR.", 0) == 0) last = line;
  return last;
}

}  // namespace

struct RoadWalker::WalkState {
  bool coined = false;
  int board_input_at = -kBoardInputEvery;
  int start_held_until = 0;
  bool tutorial_turned = false;
  bool start_play_seen = false, logged_in = false;
  int select_pressed_at = -kSelectPressEvery;
  size_t requests_before = 0;
  bool script_refused = false;
};

RoadWalker::RoadWalker(const std::string &root, const std::string &answers)
    : server_(std::make_unique<kzm_gameserver::GameServerProcess>(MirtINTRDevice::GetModelCode(), kToken, kSecret,
                                                                  answers, root + "/requests.jsonl",
                                                                  root + "/records.sqlite")),
      walk_(std::make_unique<WalkState>()),
      rightKnob_(kKnobRest) {
  config_.draw_pictured_only = true;
  if (server_->Started()) sim_ = std::make_unique<mirt_test::BoardSim>(RoadBoardScript(server_->Url()));
}

RoadWalker::~RoadWalker() {
  if (app_) ShutDown();
  sim_.reset();
  server_.reset();
}

size_t RoadWalker::RequestsBefore() const { return walk_->requests_before; }

bool RoadWalker::Boot(bool gl, const RoadLog &log, std::string *error) {
  log_ = log;
  // The caller's choice of drawing and of the silent sound's clock stands
  // over the headless run's.
  const bool drawPicturedOnly = config_.draw_pictured_only;
  const float renderScale = config_.render_scale;
  const std::string nullClock = config_.sound.nullClock;
  if (!PrepareRoadData(&config_, error)) return false;
  config_.draw_pictured_only = drawPicturedOnly;
  config_.render_scale = renderScale;
  config_.sound.nullClock = nullClock;
  config_.recording_executor = !gl;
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
  ClearDebugTraces();
  ClearQuitRequest();
  app_ = std::make_unique<CApp>(&config_);
  SetApp(app_.get());
  app_->SetPacing(false);
  if (app_->Start()) return true;
  *error = "the module does not start:\n" + log_.read();
  return false;
}

void RoadWalker::ShutDown() {
  app_->Term();
  SetApp(nullptr);
  app_.reset();
  ClearQuitRequest();
}

bool RoadWalker::Walk(const Road &road, std::string *log, const std::function<void()> &frame_hook) {
  log_.reset();
  ClearDebugTraces();
  *walk_ = WalkState{};
  walk_->requests_before = server_->RequestLog().size();
  bool done = false;
  for (int frame = 0; frame < kRoadFrameLimit && !done && !walk_->script_refused; ++frame) {
    app_->RunFrame();
    if (frame_hook) frame_hook();
    if (frame % kDriveEvery != 0) continue;
    *log = log_.read();
    Drive(frame, road, *log);
    if (road.watch) road.watch(*log);
    done = log->find("Flow: 2: 5 returned 0 ->") != std::string::npos;
  }
  return done && !walk_->script_refused;
}

bool RoadWalker::RunFramesUntil(const std::function<bool()> &done) {
  for (int frame = 0; frame < kRoadFrameLimit; ++frame) {
    if (done()) return true;
    app_->RunFrame();
  }
  return done();
}

void RoadWalker::Drive(int frame, const Road &road, const std::string &log) {
  WalkState &walk = *walk_;
  auto script = [&walk](const std::string &lines) { walk.script_refused = walk.script_refused || !Script(lines); };
  // The coins end the attract loop's warning once its first logo has
  // passed, rather than after its whole show.
  if (!walk.coined && (log.find("-> 13") != std::string::npos ||
                       log.find("CTitleSceneQuarne::OnAttach") != std::string::npos)) {
    walk.coined = true;
    for (int coin = 0; coin < kCoinsPerRoad; ++coin) script(std::to_string(coin * 4) + " coin\n");
  }
  if (road.identified && LogIn(frame, log)) return;
  if (road.hold && road.hold(log)) return;
  // Once the game over's show has ended the road is back at the title:
  // no START begins another credit there.
  if (frame < walk.start_held_until || log.find("CGameoverScene: the show ends") != std::string::npos) return;
  // The card out's offer to continue is declined: every road is a credit
  // of its own. A START there takes the choice shown, so it waits for
  // the no; the save's result it skips.
  const bool atCardOut = log.find("Flow: 5: 16 returned 0 -> 33") != std::string::npos &&
                         log.find("Flow: 5: 33 returned") == std::string::npos;
  if (atCardOut && log.find("CCardOutScene: the save") == std::string::npos) {
    const size_t choice = log.rfind("CCardOutContinue: ");
    if (choice == std::string::npos) return;
    if (log.compare(choice, std::strlen("CCardOutContinue: no"), "CCardOutContinue: no") != 0) {
      TurnRightKnob(frame, script);
      return;
    }
  }
  // A new player is asked whether to take the tutorial first: the knob
  // turns the answer to no, and START confirms once the turn has shown.
  if (AskedForTheTutorial()) {
    TurnRightKnob(frame, script);
    return;
  }
  // The select's START leads to the question, which takes a START as its
  // "yes": the next press waits until the question has surely shown.
  if (LastMyRoomState().find("MR.Select") == 0) {
    if (frame - walk.select_pressed_at < kSelectPressEvery) return;
    walk.select_pressed_at = frame;
  }
  script("0 button 3 down\n1 button 3 up\n");
}

bool RoadWalker::LogIn(int frame, const std::string &log) {
  WalkState &walk = *walk_;
  const bool readingQr = CNetServ_ReadQRCode::GetInstance()->State() == kNetServStateRunning;
  const bool waitingStart = CNetServ_StartPlay::GetInstance()->State() == kNetServStateRunning;
  // From the card entry's start until the start-play has been answered
  // the player is logging in: a START there, before the QR read has
  // begun, would start a guest.
  walk.start_play_seen = walk.start_play_seen || waitingStart;
  walk.logged_in = walk.logged_in || (walk.start_play_seen && !waitingStart);
  const bool atCardEntry = log.find("-> 21") != std::string::npos;
  if (!readingQr && !waitingStart && (!atCardEntry || walk.logged_in)) return false;
  if (frame - walk.board_input_at >= kBoardInputEvery) {
    sim_->Input(readingQr ? 'q' : 'p');
    walk.board_input_at = frame;
  }
  return true;
}

// The right knob turned on by whole pad steps, and START held back until
// the turn has shown.
void RoadWalker::TurnRightKnob(int frame, const std::function<void(const std::string &)> &script) {
  std::string turn;
  for (int step = 1; step <= kKnobSteps; ++step) {
    rightKnob_ = (rightKnob_ + kKnobStep) % kKnobRange;
    turn += std::to_string(step * 4) + " knob 1 " + std::to_string(rightKnob_) + "\n";
  }
  script(turn);
  walk_->start_held_until = frame + kTurnFrames;
}

// The my room's question stands, and no answer was turned to yet.
bool RoadWalker::AskedForTheTutorial() {
  const bool asked = LastMyRoomState().find("MR.TutorialConfirm") == 0;
  const bool turn = asked && !walk_->tutorial_turned;
  walk_->tutorial_turned = asked;
  return turn;
}

}  // namespace app_test
