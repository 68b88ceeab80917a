// A descriptor table booted in a test buffer, with the log lines captured.
#ifndef KZM_TESTS_DESC_FIXTURE_H
#define KZM_TESTS_DESC_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "kzm-desc.h"
#include "kzm-log.h"
#include "boot/desc-boot.h"

class LogCapture {
 public:
  LogCapture() { log_boot_early(&LogCapture::write, this, LOG_LEVEL_ALL); }
  ~LogCapture() { log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL); }

  // Lines without their time stamp, e.g. "W:desc: free: invalid desc 00000005".
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> guard(lock_);
    return lines_;
  }
  void clear() {
    std::lock_guard<std::mutex> guard(lock_);
    lines_.clear();
  }
  size_t count(const std::string &line) {
    size_t n = 0;
    for (const std::string &l : lines()) n += l == line;
    return n;
  }

 private:
  static void write(const void *data, uint32_t size, void *context) {
    auto *self = static_cast<LogCapture *>(context);
    std::string line(static_cast<const char *>(data), size);
    size_t stamp_end = line.find("] ");
    if (stamp_end != std::string::npos) line.erase(0, stamp_end + 2);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::lock_guard<std::mutex> guard(self->lock_);
    self->lines_.push_back(line);
  }

  std::mutex lock_;
  std::vector<std::string> lines_;
};

// Writes log lines to stderr, where death tests look for them.
inline void log_to_stderr() {
  log_boot_early([](const void *data, uint32_t size, void *) { fwrite(data, 1, size, stderr); },
                 nullptr, LOG_LEVEL_ALL);
}

class DescTable {
 public:
  explicit DescTable(uint32_t count) : memory_(kzm_desc_memsize(count) / 16 + 1) {
    end_ = kzm_desc_boot(memory_.data(), count);
  }
  void *begin() { return memory_.data(); }
  void *end() const { return end_; }

 private:
  struct alignas(16) block {
    unsigned char bytes[16];
  };
  std::vector<block> memory_;
  void *end_;
};

#endif
