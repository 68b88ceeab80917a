#include "netns.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char **environ;

namespace ov3lan {
namespace {

std::string g_reason = "network not set up";
std::string g_cabinet;

bool WriteFile(const std::string &path, const std::string &text) {
  std::ofstream out(path);
  out << text;
  out.close();
  return out.good();
}

std::string NetNs(pid_t pid) {
  char link[256] = {};
  std::string path = pid ? "/proc/" + std::to_string(pid) + "/ns/net" : "/proc/self/ns/net";
  ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
  return n > 0 ? std::string(link, (size_t)n) : std::string();
}

int Shell(const std::string &script) { return std::system(script.c_str()); }

}  // namespace

void SetUpNetwork() {
  char exe[4096] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string self = n > 0 ? std::string(exe, (size_t)n) : std::string();
  g_cabinet = self.substr(0, self.rfind('/') + 1) + "kzm2-ov3-cabinet";
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
    g_reason = std::string("the kernel refuses unprivileged user and network namespaces (") +
               std::strerror(errno) + ")";
    return;
  }
  WriteFile("/proc/self/setgroups", "deny");
  if (!WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
    g_reason = "cannot map the user into the new namespace";
    return;
  }
  if (Shell("ip link set lo up && ip link add br0 type bridge forward_delay 0 && "
            "ip addr add 10.77.0.1/24 dev br0 && ip link set br0 up") != 0) {
    g_reason = "cannot make the test bridge (is iproute2 installed?)";
    return;
  }
  g_reason.clear();
}

const std::string &SkipReason() { return g_reason; }

std::string Address(int n) { return "10.77.0." + std::to_string(n); }

void Cabinet::Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

Cabinet::Cabinet(int n, const std::string &dir) : dir_(dir + "/cab" + std::to_string(n)) {
  mkdir(dir_.c_str(), 0755);
  mkdir((dir_ + "/nvram").c_str(), 0755);
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
  std::string script =
      "ip link set lo up; "
      "while ! ip link show eth0 >/dev/null 2>&1; do sleep 0.02; done; "
      "ip addr add " + Address(n) + "/24 dev eth0 && ip link set eth0 up && "
      "cd \"$1\" && exec \"$0\" cabinet.log";
  std::string veth = "v" + std::to_string(n);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const char *argv[] = {"unshare", "--net", "--", "sh", "-c", script.c_str(), g_cabinet.c_str(),
                        dir_.c_str(), nullptr};
  pid_t pid = -1;
  int r = posix_spawnp(&pid, "unshare", &actions, nullptr, const_cast<char **>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  to_ = in[1];
  from_ = fdopen(out[0], "r");
  if (r != 0) return;
  pid_ = pid;
  std::string own = NetNs(0);
  for (int waited = 0; waited < 10000 && NetNs(pid) == own; waited += 10) Pause(10);
  Shell("ip link add " + veth + " type veth peer name eth0 netns " + std::to_string(pid) +
        " && ip link set " + veth + " master br0 && ip link set " + veth + " up");
}

Cabinet::~Cabinet() {
  if (pid_ > 0) {
    Call("quit");
    int status = 0;
    int waited = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (waited > 20000) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      Pause(20);
      waited += 20;
    }
  }
  if (to_ >= 0) close(to_);
  if (from_) std::fclose(from_);
}

void Cabinet::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::vector<std::string> Cabinet::Call(const std::string &line) {
  std::vector<std::string> lines;
  std::string text = line + "\n";
  if (to_ < 0 || write(to_, text.data(), text.size()) != (ssize_t)text.size()) return lines;
  char buffer[4096];
  while (from_ && std::fgets(buffer, sizeof buffer, from_)) {
    std::string l = buffer;
    while (!l.empty() && l.back() == '\n') l.pop_back();
    if (l == ".") break;
    lines.push_back(l);
  }
  return lines;
}

std::string Cabinet::One(const std::string &line) {
  std::vector<std::string> lines = Call(line);
  return lines.empty() ? std::string() : lines.front();
}

std::string Cabinet::Log() const {
  std::ifstream in(dir_ + "/cabinet.log");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Cabinet::LogShows(const std::string &text, int limit_ms) const {
  for (int waited = 0; waited <= limit_ms; waited += 50) {
    if (Log().find(text) != std::string::npos) return true;
    Pause(50);
  }
  return false;
}

}  // namespace ov3lan
