// The loopback game server as tests start it: the program on two pipes,
// with what it printed at start (port, root digests, its "ca.pem") and its
// request log. The client trusts it with TrustedCertSet_Add(Sha1(), Md5())
// and WebRequest::SetCertificateAuthorityFile(CaFile()). Link
// kzm-gameserver-process and depend on kzm-gameserver.
#ifndef KZM_GAMESERVER_PROCESS_H
#define KZM_GAMESERVER_PROCESS_H

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace kzm_gameserver {

class GameServerProcess {
 public:
  // answers: the XML answer table ("" for none); log: the request log file;
  // records: the demo mode's SQLite file ("" for none); options: more of
  // the program's options.
  GameServerProcess(const std::string &application_code, const std::string &token,
                    const std::string &private_value, const std::string &answers, const std::string &log,
                    const std::string &records = "", const std::vector<std::string> &options = {})
      : log_(log) {
    std::vector<std::string> arguments = {KZM_GAMESERVER};
    if (!records.empty()) arguments.insert(arguments.end(), {"--records", records});
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {application_code, token, private_value});
    arguments.push_back(answers);
    if (!log.empty()) arguments.push_back(log);
    Spawn(arguments);
    folder_ = Read("folder");
    port_ = std::atoi(Read("port").c_str());
    ReadDigest(Read("sha1"), sha1_, sizeof sha1_);
    ReadDigest(Read("md5"), md5_, sizeof md5_);
  }
  ~GameServerProcess() {
    if (input_ >= 0) close(input_);
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    if (output_) std::fclose(output_);
  }
  GameServerProcess(const GameServerProcess &) = delete;
  GameServerProcess &operator=(const GameServerProcess &) = delete;

  bool Started() const { return port_ > 0; }
  // Whether the program still runs.
  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
  pid_t Pid() const { return pid_; }
  const std::string &Folder() const { return folder_; }
  int Port() const { return port_; }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::string CaFile() const { return folder_ + "/ca.pem"; }
  const uint8_t *Sha1() const { return sha1_; }
  const uint8_t *Md5() const { return md5_; }

  // Replaces the answer table; true once the server took it.
  bool LoadAnswers(const std::string &path) {
    std::string line = "answers " + path + "\n";
    if (write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return false;
    return ReadLine() == "answers ok";
  }

  // The request log's JSON lines so far.
  std::vector<std::string> RequestLog() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  void Spawn(const std::vector<std::string> &arguments) {
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(in[1]);
      close(out[0]);
      std::vector<char *> argv;
      for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = fdopen(out[0], "r");
  }
  std::string ReadLine() {
    char line[1024];
    if (!output_ || !std::fgets(line, sizeof line, output_)) return "";
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // The value of the next printed line "NAME VALUE".
  std::string Read(const std::string &name) {
    std::string text = ReadLine();
    return text.compare(0, name.size() + 1, name + " ") == 0 ? text.substr(name.size() + 1) : "";
  }
  static void ReadDigest(const std::string &hex, uint8_t *out, size_t size) {
    for (size_t i = 0; i < size; ++i)
      out[i] = 2 * i + 1 < hex.size() ? static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16)) : 0;
  }

  std::string log_, folder_;
  pid_t pid_ = -1;
  int input_ = -1;
  FILE *output_ = nullptr;
  int port_ = 0;
  uint8_t sha1_[20] = {}, md5_[16] = {};
};

}  // namespace kzm_gameserver

#endif
