/*
 * Runs the board simulator as a child process for the tests. The constructor writes the script to
 * a new temporary directory, starts the child on two pipes and waits for the line with its port
 * paths, which it passes on through the environment; a link must therefore be opened after that.
 * From then on the child is steered by bytes on its input and observed through its log file, and
 * closing the input ends it.
 */
#include "board-sim-client.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char **environ;

namespace mirt_test {

BoardSim::BoardSim(const std::string &script) {
  char pattern[] = "/tmp/mirt-board-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
  dir_ = pattern;
  std::ofstream(dir_ + "/script") << script;
  int toSim[2], fromSim[2];
  if (pipe(toSim) != 0 || pipe(fromSim) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toSim[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromSim[1], STDOUT_FILENO);
  // The child must not keep a copy of the writing end of its own input, or it would never see that
  // input close and Stop would wait forever.
  posix_spawn_file_actions_addclose(&actions, toSim[1]);
  posix_spawn_file_actions_addclose(&actions, fromSim[0]);
  std::string scriptPath = dir_ + "/script", logPath = dir_ + "/log";
  char *argv[] = {const_cast<char *>(MIRT_BOARD_SIM), scriptPath.data(), logPath.data(), nullptr};
  int rc = posix_spawn(&pid_, MIRT_BOARD_SIM, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(toSim[0]);
  close(fromSim[1]);
  if (rc != 0) throw std::runtime_error("board-sim did not start");
  input_ = toSim[1];
  FILE *out = fdopen(fromSim[0], "r");
  // Blocks until the child has opened its ports and printed them, so the paths exist before they
  // are published.
  char line[4096] = {};
  if (!fgets(line, sizeof line, out)) throw std::runtime_error("board-sim gave no ports");
  fclose(out);
  std::string paths(line);
  if (!paths.empty() && paths.back() == '\n') paths.pop_back();
  setenv("KZM_SERIAL_PORTS", paths.c_str(), 1);
}

BoardSim::~BoardSim() {
  Stop();
  std::filesystem::remove_all(dir_);
}

void BoardSim::Silence() { Input('s'); }

void BoardSim::Input(char byte) {
  if (pid_ > 0 && write(input_, &byte, 1) != 1) throw std::runtime_error("board-sim input");
}

std::vector<SimEvent> BoardSim::Events() const {
  std::vector<SimEvent> events;
  std::ifstream in(dir_ + "/log");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    SimEvent event;
    std::string hex;
    if (!(words >> event.ms >> event.port >> event.what)) continue;
    words >> hex;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      event.frame.push_back((uint8_t)std::stoi(hex.substr(i, 2), nullptr, 16));
    events.push_back(std::move(event));
  }
  return events;
}

std::vector<SimEvent> BoardSim::Stop() {
  if (pid_ > 0) {
    // Closing comes before waiting, since the end of input is what makes the child finish. The pid
    // of -1 set afterwards lets the destructor call Stop again without a second wait.
    close(input_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  return Events();
}

bool WaitFor(const std::function<bool()> &done, std::chrono::seconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace mirt_test
