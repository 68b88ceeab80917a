// Targets over code that needs the platform core: the core booted small,
// once per process, its log going nowhere.
#ifndef KZM_FUZZ_CORE_BOOT_H
#define KZM_FUZZ_CORE_BOOT_H

#include <cstddef>
#include <cstdint>

#include "kzm-boot.h"

inline void fuzz_quiet_log(const void *, uint32_t, void *) {}

// Never freed: the core's threads outlive the exit handlers.
inline void fuzz_boot_core(size_t heap_bytes) {
  char *memory = new char[heap_bytes + 16];
  char *block = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(memory) + 15) & ~uintptr_t{15});
  kzm_boot_mini(nullptr, block, static_cast<int32_t>(heap_bytes), nullptr, fuzz_quiet_log, nullptr);
}

inline void fuzz_boot_core_once(size_t heap_bytes) {
  static bool booted = (fuzz_boot_core(heap_bytes), true);
  (void)booted;
}

#endif
