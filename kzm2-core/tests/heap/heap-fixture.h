// Helpers shared by the heap tests: an aligned arena, a log capture and a
// settings record.
#ifndef KZM_TESTS_HEAP_FIXTURE_H
#define KZM_TESTS_HEAP_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kzm-error.h"
#include "kzm-heap.h"
#include "kzm-log.h"

// Gives the heap tests their common ground: error values in the form the heap returns them, memory
// to build a heap in, a record of logged lines and a basic configuration. The arena owns its
// memory, so a heap made in it must not be used after the arena is gone. The log record is the
// process's early log sink for as long as it lives.
inline int32_t heap_error(uint32_t code) { return KZM_ERROR(KZM_EMOD_HEAP, code); }

// Page-aligned memory of a given size.
class HeapArena {
 public:
  // The allocation is rounded up to whole pages, 5000 to 8192 bytes, while size() and contains()
  // keep to the 5000 asked for.
  explicit HeapArena(size_t size)
      : size_(size),
        bytes_(static_cast<char *>(std::aligned_alloc(4096, (size + 4095) & ~size_t{4095}))) {}
  ~HeapArena() { std::free(bytes_); }
  HeapArena(const HeapArena &) = delete;
  HeapArena &operator=(const HeapArena &) = delete;
  char *data() const { return bytes_; }
  size_t size() const { return size_; }
  bool contains(const void *p) const {
    const char *c = static_cast<const char *>(p);
    return c >= bytes_ && c < bytes_ + size_;
  }

 private:
  size_t size_;
  char *bytes_;
};

class HeapLog {
 public:
  HeapLog() { log_boot_early(capture, this, LOG_LEVEL_ALL); }
  // Takes the sink away before the lines go, so later logging cannot reach a destroyed object.
  ~HeapLog() { log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL); }

  size_t count(const std::string &text) {
    std::lock_guard<std::mutex> guard(lock_);
    size_t n = 0;
    for (const std::string &line : lines_) n += line.find(text) != std::string::npos;
    return n;
  }
  // Must not take the lock itself: count() does, and the mutex is not recursive.
  bool has(const std::string &text) { return count(text) > 0; }
  std::vector<std::string> lines() {
    std::lock_guard<std::mutex> guard(lock_);
    return lines_;
  }
  void clear() {
    std::lock_guard<std::mutex> guard(lock_);
    lines_.clear();
  }

 private:
  static void capture(const void *data, uint32_t size, void *context) {
    HeapLog *self = static_cast<HeapLog *>(context);
    std::lock_guard<std::mutex> guard(self->lock_);
    self->lines_.emplace_back(static_cast<const char *>(data), size);
  }

  std::mutex lock_;
  std::vector<std::string> lines_;
};

inline kzm_heap_config heap_settings(uint8_t type = 1) {
  // Fields not set here are zero, so cleaning, tracing, exclusive mode and the fallback are off
  // until a test turns them on.
  kzm_heap_config config{};
  config.nr_slot_base = 4;
  config.enable_stat = 1;
  config.type = type;
  return config;
}

#endif
