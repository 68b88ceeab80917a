// The road of one play in the module booted as the cabinet boots, with
// its peers: the partner board simulated (it links, answers the time, the
// game server's endpoint and token, and sends the QR log-in and the
// start-play of a demo player when asked) and the loopback game server in
// its demo mode, keeping the records in an SQLite file. The walker's half
// of the one input script answers what the game shows: coins when the
// attract loop shows, the QR log-in while the card prompt waits for it,
// the start-play while the entry waits for that, and START every 8 frames
// otherwise, the knob turning the my room's tutorial question and the card
// out's offer to continue to no. A road walks card entry, payment, mode
// select, my room, caution, the stages of the play mode, the total result,
// card out (the continue declined) and the game over, back to the attract
// loop.
// The booted runs and the soak benchmark walk it alike.
#ifndef APP_TESTS_ROAD_WALK_H
#define APP_TESTS_ROAD_WALK_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app-game-config.h"
#include "app-main.h"
#include "board-sim-client.h"
#include "gameserver-process.h"

namespace app_test {

constexpr uint32_t kRoadPlayerId = 10001;

// One road: who plays, and what the caller looks at along it.
struct Road {
  bool identified = true;  // the QR log-in, else a guest START
  // Called each time the road is looked at, with the road's log so far.
  std::function<void(const std::string &log)> watch;
  // While it holds for the road's log so far, the walker gives no input:
  // the caller's watch drives the cabinet.
  std::function<bool(const std::string &log)> hold;
};

// How the walker reads and restarts the log the module writes.
struct RoadLog {
  std::function<std::string()> read;
  std::function<void()> reset;
};

class RoadWalker {
 public:
  // The peers started, the server keeping its requests and records in
  // `root`.
  RoadWalker(const std::string &root, const std::string &answers);
  ~RoadWalker();
  RoadWalker(const RoadWalker &) = delete;
  RoadWalker &operator=(const RoadWalker &) = delete;

  bool PeersStarted() const { return server_->Started(); }
  // The module booted once, in the working folder, for the roads that
  // follow: drawn with GL on Mesa, or on the recording executor; only the
  // frames pictured drawn unless the config says otherwise
  // (draw_pictured_only, which may change between roads), the silent
  // sound on the clock unless it says "manual"; false with the reason.
  bool Boot(bool gl, const RoadLog &log, std::string *error);
  void ShutDown();
  bool Booted() const { return app_ != nullptr; }

  // Walks one road from the attract loop until the main flow leaves the
  // credit; whether it got there. `frame_hook` runs after every frame.
  bool Walk(const Road &road, std::string *log, const std::function<void()> &frame_hook = nullptr);
  // Runs the cabinet with no input until `done` holds; whether it did.
  bool RunFramesUntil(const std::function<bool()> &done);
  // The QR log-in looked at once, for a run that drives the cabinet
  // itself: the board sends the QR read or the start-play when their turn
  // comes. Whether the player is still logging in, when a START would
  // begin a guest.
  bool LogIn(int frame, const std::string &log);

  kzm_gameserver::GameServerProcess &Server() { return *server_; }
  CApp &App() { return *app_; }
  GameConfig &Config() { return config_; }
  // Where the walk's requests began in the server's log.
  size_t RequestsBefore() const;

 private:
  struct WalkState;
  void Drive(int frame, const Road &road, const std::string &log);
  void TurnRightKnob(int frame, const std::function<void(const std::string &)> &script);
  bool AskedForTheTutorial();

  std::unique_ptr<kzm_gameserver::GameServerProcess> server_;
  std::unique_ptr<mirt_test::BoardSim> sim_;
  GameConfig config_;
  std::unique_ptr<CApp> app_;
  RoadLog log_;
  std::unique_ptr<WalkState> walk_;
  // Where the right knob stands: a later road turns it on from there.
  int rightKnob_;
};

}  // namespace app_test

#endif
