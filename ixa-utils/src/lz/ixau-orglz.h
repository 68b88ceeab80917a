// The library's own LZ decoder for texture images ("orglz"): an LZSS
// stream of flag bytes, literals and two-byte ring references into a
// 4096-byte ring that starts zeroed at position 4078. The decoder can stop
// at any byte of input or output and resume with new buffers, so images
// are decoded strip by strip. One instance; never two images at once.
#ifndef IXAU_ORGLZ_H
#define IXAU_ORGLZ_H

#include <stdint.h>

enum {
  IXAU_ORGLZ_RING_SIZE = 4096,
  IXAU_ORGLZ_RING_START = 4078,
  IXAU_ORGLZ_MIN_MATCH = 3
};

void orglz_reset(void);
void orglz_set_input(const void *data, uint32_t size);
void orglz_set_output(void *buffer, uint32_t capacity);
// 0 when the input is used up, -4 (IXAU_E_LZ_FULL) when the output is full.
int32_t orglz_decode_mem(void);
// True when the input is used up, or when no output buffer is set.
bool orglz_input_done(void);
// Capacity minus position; 0 without an output buffer.
uint32_t orglz_output_space(void);

#endif
