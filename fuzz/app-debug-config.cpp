// Feeds arbitrary bytes to the developer configuration reader: the bytes
// are not terminated, so nothing may be read past them, and whatever it
// reads must be in range (a mode 0..3, a date of eight digits or 0).
#include <cstdint>
#include <cstdlib>

#include "app-debug-config.h"
#include "fuzz-support.h"
#include "kzm-log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool quiet = (log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE), true);
  (void)quiet;
  DebugConfig config = ParseDebugConfig(reinterpret_cast<const char *>(data), size);
  check(config.present);
  check(config.auto_start_mode >= 0 && config.auto_start_mode <= 3);
  check(config.test_date == 0 || (config.test_date >= 19000101 && config.test_date <= 99991231));
  return 0;
}
