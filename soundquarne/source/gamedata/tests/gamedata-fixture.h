// What the game data tests share: a property document in a test-owned
// buffer and the log lines the code under test writes.
#ifndef GAMEDATA_TESTS_FIXTURE_H
#define GAMEDATA_TESTS_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kzm-log.h"
#include "kzm-property.h"

namespace gamedata_test {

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

class Document {
 public:
  explicit Document(uint32_t size = 64 * 1024) : memory_(size / 8 + 1) {
    prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE, memory_.data(),
                           size);
  }
  Document(const Document &) = delete;
  Document &operator=(const Document &) = delete;
  ~Document() { property_destroy(prop); }

  property prop;

 private:
  std::vector<uint64_t> memory_;
};

}  // namespace gamedata_test

#endif
