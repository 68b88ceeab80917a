// A simulated LCD monitor on the master side of a pseudo-terminal pair:
// its slave side is serial port 1. For every line it receives it echoes
// the line with '9' first and answers "?OK" (settings) or a value line
// (queries); other modes stay silent, split the echo over two writes,
// garble the echo or send 64 bytes without a line feed.
#ifndef DEVICE_TESTS_LCD_SIM_H
#define DEVICE_TESTS_LCD_SIM_H

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace device_test {

enum class LcdSimMode { kAnswer, kSilent, kSplitEcho, kGarbledEcho, kLongLine, kNotOk };

class LcdSim {
 public:
  // Sets KZM_SERIAL_PORTS to the slave's name; "COM1" opens it.
  LcdSim();
  ~LcdSim();
  void SetMode(LcdSimMode mode) { mode_ = mode; }
  void SetModel(const std::string &model);
  // Lines received so far, with their "\r\n".
  std::vector<std::string> Received();

 private:
  void Run();
  void Answer(const std::string &line);
  void Send(const std::string &bytes);

  int master_ = -1;
  std::atomic<LcdSimMode> mode_{LcdSimMode::kAnswer};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string model_ = "KTD2102";
  std::vector<std::string> received_;
  std::thread thread_;
};

}  // namespace device_test

#endif
