// What the engine's tests share: the log lines the code under test writes.
#ifndef TL2D_TESTS_FIXTURE_H
#define TL2D_TESTS_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzm-log.h"

namespace tl2d_test {

// Captures log lines (without their time stamp) for one test.
class LogCapture {
 public:
  LogCapture() { log_boot_early(&LogCapture::write, this, LOG_LEVEL_ALL); }
  ~LogCapture() { log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL); }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;

  // Lines that contain text.
  int Count(const std::string &text) const {
    int n = 0;
    for (const std::string &line : lines)
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
  std::vector<std::string> lines;

 private:
  static void write(const void *data, uint32_t size, void *context) {
    std::string line(static_cast<const char *>(data), size);
    size_t stamp_end = line.find("] ");
    if (stamp_end != std::string::npos) line.erase(0, stamp_end + 2);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    static_cast<LogCapture *>(context)->lines.push_back(line);
  }
};

}  // namespace tl2d_test

#endif
