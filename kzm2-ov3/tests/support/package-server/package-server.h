// Starts the package server program beside the test binary and stops it by
// closing its standard input.
#ifndef OV3_TESTS_PACKAGE_SERVER_H
#define OV3_TESTS_PACKAGE_SERVER_H

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

extern char **environ;

namespace ov3test {

class PackageServer {
 public:
  PackageServer() = default;
  // A program elsewhere than beside the running binary.
  explicit PackageServer(std::string program) : program_(std::move(program)) {}
  PackageServer(const PackageServer &) = delete;
  PackageServer &operator=(const PackageServer &) = delete;
  ~PackageServer() { Stop(); }

  // faults: "PATH=KIND" as the program takes them. True when it listens.
  bool Start(const std::string &root, const std::string &log,
             const std::vector<std::string> &faults = {}, const std::string &address = "127.0.0.1",
             const std::vector<std::string> &options = {}) {
    log_ = log;
    address_ = address;
    std::vector<std::string> args = {program_, "--root", root, "--log", log, "--address", address};
    args.insert(args.end(), options.begin(), options.end());
    for (const std::string &f : faults) args.insert(args.end(), {"--fault", f});
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    int r = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    FILE *answer = fdopen(out[0], "r");
    unsigned port = 0;
    bool listening = r == 0 && answer && std::fscanf(answer, "port %u", &port) == 1;
    if (answer) std::fclose(answer);
    port_ = (uint16_t)port;
    return listening;
  }

  void Stop() {
    if (pid_ <= 0) return;
    close(stdin_);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  uint16_t port() const { return port_; }
  std::string Url(const std::string &path) const {
    return "http://" + address_ + ":" + std::to_string(port_) + path;
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  static std::string Program() {
    char exe[4096] = {};
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string self = n > 0 ? std::string(exe, (size_t)n) : std::string();
    return self.substr(0, self.rfind('/') + 1) + "kzm2-ov3-package-server";
  }

  std::string program_ = Program();
  pid_t pid_ = 0;
  int stdin_ = -1;
  uint16_t port_ = 0;
  std::string log_;
  std::string address_ = "127.0.0.1";
};

}  // namespace ov3test

#endif
