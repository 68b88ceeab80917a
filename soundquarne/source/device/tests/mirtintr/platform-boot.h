// The platform core booted once in its reduced form for the rest of the
// test program, its log lines captured: the partner device's mutexes,
// delays and callback logs need it. It is shut down only when the program
// exits, because devices of later tests still reach the core's heap.
#ifndef DEVICE_TESTS_MIRTINTR_PLATFORM_BOOT_H
#define DEVICE_TESTS_MIRTINTR_PLATFORM_BOOT_H

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "kzm-boot.h"
#include "kzm-log.h"

namespace device_test {

class PlatformBoot {
 public:
  static PlatformBoot &Get() {
    static PlatformBoot *boot = [] {
      PlatformBoot *booted = new PlatformBoot;
      std::atexit([] { kzm_shutdown(); });
      return booted;
    }();
    return *boot;
  }

  std::string Logged() {
    log_ctl(nullptr, LOG_CTL_FLUSH);
    std::lock_guard<std::mutex> guard(lock_);
    return text_;
  }

 private:
  PlatformBoot() {
    memory_.reset(new char[kBlockSize + 16]);
    char *block = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(memory_.get()) + 15) &
                                           ~uintptr_t{15});
    kzm_boot_mini(nullptr, block, (int32_t)kBlockSize, nullptr, Capture, this);
  }
  static constexpr size_t kBlockSize = 16u << 20;

  static void Capture(const void *data, uint32_t size, void *context) {
    auto *self = static_cast<PlatformBoot *>(context);
    std::lock_guard<std::mutex> guard(self->lock_);
    self->text_.append(static_cast<const char *>(data), size);
  }

  std::unique_ptr<char[]> memory_;
  std::mutex lock_;
  std::string text_;
};

}  // namespace device_test

#endif
