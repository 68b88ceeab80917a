// What the engine's tests share: the log lines the code under test writes.
#ifndef TL2D_TESTS_FIXTURE_H
#define TL2D_TESTS_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzm-log.h"

namespace tl2d_test {

// Where the booted platform log writes its lines (null: nowhere).
void SetLogSink(log_writer writer, void *context);

// Captures log lines (without their time stamp) for one test.
class LogCapture {
 public:
  LogCapture() { SetLogSink(&LogCapture::write, this); }
  ~LogCapture() { SetLogSink(nullptr, nullptr); }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;

  // The lines so far, once the logger has written them.
  const std::vector<std::string> &Lines() {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    return lines_;
  }
  // Lines that contain text.
  int Count(const std::string &text) {
    int n = 0;
    for (const std::string &line : Lines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

 private:
  static void write(const void *data, uint32_t size, void *context) {
    std::string text(static_cast<const char *>(data), size);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      size_t stamp_end = line.find("] ");
      if (stamp_end != std::string::npos) line.erase(0, stamp_end + 2);
      if (!line.empty()) static_cast<LogCapture *>(context)->lines_.push_back(line);
      start = end + 1;
    }
  }
  std::vector<std::string> lines_;
};

}  // namespace tl2d_test

#endif
