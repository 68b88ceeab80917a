#include "support/lcd-sim.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace device_test {

LcdSim::LcdSim() {
  int slave = -1;
  char name[256];
  if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) return;
  termios mode;
  tcgetattr(slave, &mode);
  cfmakeraw(&mode);
  tcsetattr(slave, TCSANOW, &mode);
  close(slave);
  setenv("KZM_SERIAL_PORTS", name, 1);
  thread_ = std::thread([this] { Run(); });
}

LcdSim::~LcdSim() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (master_ >= 0) close(master_);
}

void LcdSim::SetModel(const std::string &model) {
  std::lock_guard<std::mutex> lock(mutex_);
  model_ = model;
}

std::vector<std::string> LcdSim::Received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void LcdSim::Send(const std::string &bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + sent, bytes.size() - sent);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void LcdSim::Answer(const std::string &line) {
  std::string echo = line;
  echo[0] = '9';
  std::string model;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(line);
    model = model_;
  }
  bool query = line.find('?') != std::string::npos || line.rfind("0INFO", 0) == 0;
  std::string reply = query ? "?VAL " + model + "\r\n" : "?OK\r\n";
  switch (mode_.load()) {
    case LcdSimMode::kSilent: return;
    case LcdSimMode::kSplitEcho:
      Send(echo.substr(0, 3));
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      Send(echo.substr(3) + reply);
      return;
    case LcdSimMode::kGarbledEcho:
      echo[1] = '#';
      Send(echo + reply);
      return;
    case LcdSimMode::kLongLine: Send(std::string(64, 'x')); return;
    case LcdSimMode::kNotOk: Send(echo + "?NG\r\n"); return;
    case LcdSimMode::kAnswer: Send(echo + reply); return;
  }
}

void LcdSim::Run() {
  std::string pending;
  while (!stop_) {
    pollfd ready = {master_, POLLIN, 0};
    if (poll(&ready, 1, 10) <= 0) continue;
    char buffer[256];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      // No slave side open yet: the master reports a hang-up.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      Answer(pending.substr(0, end + 1));
      pending.erase(0, end + 1);
    }
  }
}

}  // namespace device_test
