// What every fuzz target shares: a failed expectation aborts, so libFuzzer
// keeps the input, and the global heap the code under test allocates from.
#ifndef KZM_FUZZ_SUPPORT_H
#define KZM_FUZZ_SUPPORT_H

#include <cstdlib>

#include "kzm-heap.h"

inline void check(bool ok) {
  if (!ok) std::abort();
}

inline void boot_heap() {
  static char memory[0x20000];
  static const kzm_heap_config config = {nullptr, 0, 0, 0, 0, 0, 0, 1, 0};
  static bool booted = kzm_heap_boot(&config, memory, sizeof memory) == 0;
  check(booted);
}

#endif
