// The library-wide halt word: set at most once, read by every export.
#include <atomic>

#include "ov3-core.h"

namespace {
std::atomic<uint64_t> g_halt{0};
}

extern "C" {

void ov3_halt(int32_t code, int32_t sub) {
  uint64_t expected = 0;
  uint64_t word = 1u | ((uint64_t)(uint16_t)code << 16) | ((uint64_t)(uint32_t)sub << 32);
  g_halt.compare_exchange_strong(expected, word);
}

int32_t ov3_is_halted(void) { return (g_halt.load() & 0xffff) == 1; }

uint64_t ov3_halt_word(void) { return g_halt.load(); }

// A halt is never lifted while the process lives with the library booted;
// only a fresh boot after a shutdown starts clean.
void ov3_halt_reset_for_boot(void) { g_halt.store(0); }

int32_t ov3_assert_failed(const ov3_assert_record *record, const char *file, int32_t line,
                          const char *condition) {
  (void)file;
  (void)line;
  ov3_halt(record->code, record->sub);
  log_warning(record->module, "%s(%d): assertion failed in condition '%s'.", file, (int)line,
              condition);
  return 1;
}
}
