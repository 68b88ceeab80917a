// Collects the logger's lines for one test; fatal lines also go to stderr so
// death tests can match them.
#ifndef KZM_TESTS_TIME_LOG_CAPTURE_H
#define KZM_TESTS_TIME_LOG_CAPTURE_H

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "kzm-log.h"

// While installed, the logger holds this object's address as its callback context, so the object
// must stay put; the mutex member also rules out copying. The destructor installs a null callback
// before the members are destroyed.
class TimeLogCapture {
 public:
  TimeLogCapture() { log_boot_early(capture, this, LOG_LEVEL_ALL); }
  ~TimeLogCapture() { log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL); }

  // Looks for the text inside single captured lines, so a match cannot span two of them. Lines
  // keep their newline, which lets a test pin the end of a message by ending its text with "\n".
  bool has(const std::string &text) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const std::string &line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  void clear() {
    std::lock_guard<std::mutex> guard(lock_);
    lines_.clear();
  }

  static void to_stderr(const void *data, uint32_t size, void *) {
    std::fwrite(data, 1, size, stderr);
  }

 private:
  // A static function because the logger takes a plain callback; the object comes back through the
  // context. The length is passed on explicitly, so the data needs no terminator.
  static void capture(const void *data, uint32_t size, void *context) {
    TimeLogCapture *self = static_cast<TimeLogCapture *>(context);
    std::lock_guard<std::mutex> guard(self->lock_);
    self->lines_.emplace_back(static_cast<const char *>(data), size);
  }

  std::mutex lock_;
  std::vector<std::string> lines_;
};

// Runs a statement that must end in a fatal log line containing `pattern`.
#define EXPECT_TIME_FATAL(statement, pattern)                            \
  do {                                                                   \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                      \
    EXPECT_DEATH(                                                        \
        {                                                                \
          log_boot_early(TimeLogCapture::to_stderr, nullptr, LOG_LEVEL_ALL); \
          statement;                                                     \
        },                                                               \
        pattern);                                                        \
  } while (0)

#endif
