// Shared set-up of the compress-stream, generator and finalize-hook tests:
// the global heap they allocate from.
#ifndef KZM_TESTS_CSTREAM_FIXTURE_H
#define KZM_TESTS_CSTREAM_FIXTURE_H

#include <gtest/gtest.h>

#include "kzm-heap.h"

inline void ensure_global_heap() {
  static char memory[0x20000];
  static const kzm_heap_config config = {nullptr, 0, 0, 0, 0, 0, 0, 1, 0};
  void *probe = kzm_heap_alloc(nullptr, 16, 0);
  if (probe) {
    kzm_heap_free(probe);
    return;
  }
  ASSERT_EQ(kzm_heap_boot(&config, memory, sizeof memory), 0);
}

#endif
