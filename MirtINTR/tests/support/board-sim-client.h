// Starts the board simulator with a script, points the serial ports at its
// pseudo-terminals, and reads back its log.
#ifndef MIRT_TEST_BOARD_SIM_CLIENT_H
#define MIRT_TEST_BOARD_SIM_CLIENT_H

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mirt_test {

struct SimEvent {
  long ms;
  int port;
  std::string what;              // "open", "close" or "frame"
  std::vector<uint8_t> frame;    // for "frame"
};

class BoardSim {
 public:
  explicit BoardSim(const std::string &script);
  ~BoardSim();
  BoardSim(const BoardSim &) = delete;
  BoardSim &operator=(const BoardSim &) = delete;

  // The board stops answering from now on.
  void Silence();
  // A byte on the simulator's input: the script's "on" messages of it.
  void Input(char byte);
  // The log so far.
  std::vector<SimEvent> Events() const;
  // Ends the simulator; its complete log.
  std::vector<SimEvent> Stop();

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int input_ = -1;
};

// Polls `done` until it holds or `limit` passes; whether it held.
bool WaitFor(const std::function<bool()> &done, std::chrono::seconds limit = std::chrono::seconds(60));

}  // namespace mirt_test

#endif
