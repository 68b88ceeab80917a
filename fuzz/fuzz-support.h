// What every fuzz target shares: a failed expectation aborts, so libFuzzer
// keeps the input, and the global heap the code under test allocates from.
#ifndef KZM_FUZZ_SUPPORT_H
#define KZM_FUZZ_SUPPORT_H

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kzm-heap.h"
#include "heap/heap-boot.h"

inline void check(bool ok) {
  if (!ok) std::abort();
}

inline void boot_heap() {
  static char memory[0x20000];
  static const kzm_heap_config config = kzm_heap_plain_config(1, 0);
  static bool booted = kzm_heap_boot(&config, memory, sizeof memory) == 0;
  check(booted);
}

// The input of a document reader, handed out in pieces of at most `piece`
// bytes so that every refill path of the reader runs.
struct fuzz_input {
  const uint8_t *data;
  size_t size;
  size_t position;
  uint32_t piece;
};

inline fuzz_input g_fuzz_input;

inline int32_t fuzz_read_input(uint32_t, void *buffer, uint32_t size, void *) {
  size_t left = g_fuzz_input.size - g_fuzz_input.position;
  size_t n = size < left ? size : left;
  if (n > g_fuzz_input.piece) n = g_fuzz_input.piece;
  std::memcpy(buffer, g_fuzz_input.data + g_fuzz_input.position, n);
  g_fuzz_input.position += n;
  return (int32_t)n;
}

#endif
