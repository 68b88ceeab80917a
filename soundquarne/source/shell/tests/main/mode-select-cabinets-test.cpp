// Two cabinets of one shop, each a launcher of its own running the module
// headless as the cabinet boots, each with its own folder, input script,
// player and shop address (127.0.0.2 and 127.0.0.3, whose in-store
// searches call each other on one port): each turns the knob to the
// in-store matching mode, pays it with its coins, shows the other's plate
// with the other's name, closes the group and returns 0 from its mode
// select, matched with the other. Both are started and ended by their
// process ids once both have returned; the test waits on their logs.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kzm-test-folder.h"

extern char **environ;

namespace {

constexpr int kLogWaitMs = 240000;
const char kReturned[] = "I:CCardEntryModeSelectScene: returns ";

struct Cabinet {
  const char *address;
  const char *player;
  std::string folder;
  pid_t pid = -1;
  int log = -1;  // the read end of its standard error
  std::string logged;
  bool ended = false;  // its log reached its end
};

std::string CabinetReadFile(const std::string &path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

void ReplaceOnce(std::string *text, const std::string &from, const std::string &to) {
  const size_t at = text->find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text->replace(at, from.size(), to);
}

std::string CabinetStubRow(int id, int frames, int result, const std::string &more = "") {
  return "<row><id __type=\"s32\">" + std::to_string(id) + "</id><frames __type=\"s32\">" + std::to_string(frames) +
         "</frames><result __type=\"s32\">" + std::to_string(result) + "</result>" + more + "</row>";
}

// A port both addresses can take for the in-store search.
uint16_t FreeSearchPort() {
  auto bound = [](const char *address, uint16_t port, int *fd) {
    *fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, address, &sa.sin_addr);
    socklen_t length = sizeof sa;
    if (bind(*fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 ||
        getsockname(*fd, reinterpret_cast<sockaddr *>(&sa), &length) != 0)
      return uint16_t{0};
    return ntohs(sa.sin_port);
  };
  int first = -1, second = -1;
  uint16_t port = bound("127.0.0.2", 0, &first);
  if (port != 0 && bound("127.0.0.3", port, &second) != port) port = 0;
  close(first);
  close(second);
  return port;
}

// The launcher's configuration for the cabinet: silent, unpainted, its
// boot unpaced, its shop address and search's endpoints, and the stand-ins
// around the mode select: the attract loop hands over to the card entry at
// once, the log-in leaves the player's name, the my room waits to be
// stopped.
std::string CabinetGameConfig(const Cabinet &own, const Cabinet &other, uint16_t port) {
  std::string config = CabinetReadFile(KZM_LAUNCHER_GAME_CONFIG);
  ReplaceOnce(&config, "<backend __type=\"str\">sdl</backend>", "<backend __type=\"str\">null</backend>");
  ReplaceOnce(&config, "<executor __type=\"str\">gl</executor>", "<executor __type=\"str\">recording</executor>");
  ReplaceOnce(&config, "<boot_pass_ms __type=\"u32\">16</boot_pass_ms>", "<boot_pass_ms __type=\"u32\">1</boot_pass_ms>");
  const std::string search = ":" + std::to_string(port);
  ReplaceOnce(&config, "<network>",
          std::string("<network><shop_address __type=\"str\">") + own.address + "</shop_address>" +
              "<lan_bind __type=\"str\">" + own.address + search + "</lan_bind>" + "<lan_targets __type=\"str\">" +
              other.address + search + "</lan_targets>");
  const std::string name = "<player_name __type=\"str\">" + std::string(own.player) + "</player_name>";
  ReplaceOnce(&config, "<mounttable>",
          "<stub_scenes>" + CabinetStubRow(1, 1, 0) + CabinetStubRow(11, 1, 0) + CabinetStubRow(13, 1, INT_MAX) + CabinetStubRow(13, 100000, 0) +
              CabinetStubRow(22, 1, 0) + CabinetStubRow(27, 1, 0, name) + CabinetStubRow(41, 100000, 0) + "</stub_scenes><mounttable>");
  return config;
}

// Two coins; once the mode panels are up the knob turns one panel on, to
// the in-store matching mode, and START chooses it; START on its one plate
// once the plates are up pays it; once the other's plate shows, START
// closes the group.
std::string CabinetInputScript(const Cabinet &other) {
  return std::string("20 coin\n30 coin\n") + "40 wait I:CCardEntryModeSelectScene: modes up\n" + "70 knob 0 40\n" +
         "100 button 3 down\n101 button 3 up\n" + "110 wait I:CoinConsume: plates up (1)\n" +
         "120 button 3 down\n121 button 3 up\n" + "130 wait I:CCardEntryModeSelectScene: paid type\n" +
         "140 wait I:CMatchingComponent: plate 1 shows " + other.player + "\n" +
         "150 button 3 down\n151 button 3 up\n";
}

void PrepareCabinetFolder(const Cabinet &own, const Cabinet &other, uint16_t port) {
  namespace fs = std::filesystem;
  for (const char *folder : {"data", "prop", "g_drive", "raw", "nvram/a", "nvram/b"})
    fs::create_directories(own.folder + "/" + folder);
  fs::create_directory_symlink(APP_CONTENT_DATA "/graphics", own.folder + "/data/graphics");
  fs::copy_file(KZM_LAUNCHER_OV3_TEST_CONFIG, own.folder + "/prop/ov3-config-JA.xml");
  std::ofstream(own.folder + "/raw/J.dest");
  std::ofstream(own.folder + "/game.xml") << CabinetGameConfig(own, other, port);
  std::ofstream(own.folder + "/input.txt") << CabinetInputScript(other);
}

// The launcher in the cabinet's folder, its standard error on a pipe.
void StartCabinet(Cabinet *cabinet) {
  int pipe_ends[2];
  ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  std::vector<std::string> args = {KZM_LAUNCHER, "--heap-size", "64", "--headless", "--max-fps", "60",
                                   "--frames", "30000", "--game-config", "game.xml", "--input", "input.txt"};
  std::vector<char *> argv;
  for (std::string &arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The launcher loads the module at run time, whose leaks the checker
  // cannot attribute; Mesa's workers would only spin beside it.
  std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0:handle_segv=0", "LP_NUM_THREADS=0"};
  for (char **e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*e);
  std::vector<char *> envp;
  for (std::string &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cabinet->folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 2);
  const int rc = posix_spawn(&cabinet->pid, KZM_LAUNCHER, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  cabinet->log = pipe_ends[0];
  ASSERT_EQ(rc, 0);
}

// Reads what the cabinets log until each has logged `text` (with none,
// until each log's end) or its log ended; false when the wait ran out.
bool ReadCabinetLogs(std::vector<Cabinet> *cabinets, const char *text) {
  for (;;) {
    std::vector<pollfd> waits;
    std::vector<Cabinet *> waiting;
    for (Cabinet &cabinet : *cabinets)
      if (!cabinet.ended && (text == nullptr || cabinet.logged.find(text) == std::string::npos)) {
        waits.push_back({cabinet.log, POLLIN, 0});
        waiting.push_back(&cabinet);
      }
    if (waits.empty()) return true;
    if (poll(waits.data(), waits.size(), kLogWaitMs) <= 0) return false;
    for (size_t i = 0; i < waits.size(); ++i) {
      if (waits[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(waits[i].fd, buffer, sizeof buffer);
      if (got > 0) waiting[i]->logged.append(buffer, static_cast<size_t>(got));
      else waiting[i]->ended = true;
    }
  }
}

// Stops the cabinet by its process id; its exit status.
int StopCabinet(Cabinet *cabinet) {
  if (cabinet->pid <= 0) return -1;
  kill(cabinet->pid, SIGTERM);
  int status = 0;
  const bool ended = waitpid(cabinet->pid, &status, 0) == cabinet->pid;
  cabinet->pid = -1;
  return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ModeSelectCabinetsRunTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (Cabinet &cabinet : cabinets_) {
      if (cabinet.pid > 0) {
        kill(cabinet.pid, SIGKILL);
        waitpid(cabinet.pid, nullptr, 0);
      }
      if (cabinet.log >= 0) close(cabinet.log);
    }
  }

  kzm_test::host_folder root_{"cabinets"};
  std::vector<Cabinet> cabinets_ = {{"127.0.0.2", "ALPHA", "", -1, -1, "", false},
                                    {"127.0.0.3", "BRAVO", "", -1, -1, "", false}};
};

TEST_F(ModeSelectCabinetsRunTest, TwoCabinetsMatchEachOtherPayAndShowEachOthersPlate) {
  ASSERT_FALSE(root_.path().empty());
  const uint16_t port = FreeSearchPort();
  ASSERT_NE(port, 0);
  for (size_t i = 0; i < cabinets_.size(); ++i) {
    cabinets_[i].folder = root_.path() + "/" + cabinets_[i].player;
    ASSERT_NO_FATAL_FAILURE(PrepareCabinetFolder(cabinets_[i], cabinets_[1 - i], port));
  }
  for (Cabinet &cabinet : cabinets_) ASSERT_NO_FATAL_FAILURE(StartCabinet(&cabinet));
  EXPECT_TRUE(ReadCabinetLogs(&cabinets_, kReturned)) << "the logs went silent";
  int exits[2];
  for (size_t i = 0; i < cabinets_.size(); ++i) exits[i] = StopCabinet(&cabinets_[i]);
  ReadCabinetLogs(&cabinets_, nullptr);
  for (size_t i = 0; i < cabinets_.size(); ++i) {
    const Cabinet &own = cabinets_[i], &other = cabinets_[1 - i];
    SCOPED_TRACE(own.player);
    const std::string &log = own.logged;
    size_t at = 0;
    for (const std::string &line :
         {std::string("I:P2PNetwork: in-store search on ") + own.address + ":" + std::to_string(port) + ", 1 targets",
          std::string("StubScene: process 27"), std::string("I:CCardEntryModeSelectScene: mode 1 chosen"),
          std::string("I:CCardEntryModeSelectScene: play start queued"),
          std::string("I:CCardEntryModeSelectScene: paid type 1, play kind 0"),
          std::string("I:CMatchingComponent: plate 0 shows ") + own.player,
          std::string("I:CMatchingComponent: plate 1 shows ") + other.player,
          std::string("I:CCardEntryModeSelectScene: matching ends in state 6, 2 in it"),
          std::string(kReturned) + "0"}) {
      at = log.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(exits[i], 0) << "stopped by its process id";
  }
}

}  // namespace
