// The orglz decoder. Every place where the decoder can run out of input or
// output is a resume state, so a call with one byte of input or one byte of
// output space makes the same progress a whole-buffer call would:
//   0 not started, 1 literal waiting for output space, 2 ring copy under
//   way, 3 flag byte, 4 literal byte, 5 first and 6 second reference byte.
#include "lz/ixau-orglz.h"

#include <string.h>

#include "ixa-utils.h"
#include "log/ixau-log.h"

namespace {

enum {
  ORGLZ_START = 0,
  ORGLZ_PUT_LITERAL = 1,
  ORGLZ_COPY = 2,
  ORGLZ_NEED_FLAGS = 3,
  ORGLZ_NEED_LITERAL = 4,
  ORGLZ_NEED_FIRST = 5,
  ORGLZ_NEED_SECOND = 6,
  ORGLZ_RING_MASK = IXAU_ORGLZ_RING_SIZE - 1
};

struct orglz_state {
  uint8_t ring[IXAU_ORGLZ_RING_SIZE];
  uint32_t ring_pos;
  uint32_t flags;
  uint32_t resume;
  uint32_t match_pos;
  uint32_t match_length;
  uint32_t copied;
  uint8_t literal;
  uint8_t first;
  const uint8_t *in;
  uint32_t in_size;
  uint32_t in_pos;
  uint8_t *out;
  uint32_t out_capacity;
  uint32_t out_pos;
};

orglz_state lz;

bool input_left() { return lz.in_pos < lz.in_size; }
bool output_left() { return lz.out && lz.out_pos < lz.out_capacity; }
uint8_t take_byte() { return lz.in[lz.in_pos++]; }

void put_byte(uint8_t byte) {
  lz.out[lz.out_pos++] = byte;
  lz.ring[lz.ring_pos] = byte;
  lz.ring_pos = (lz.ring_pos + 1) & ORGLZ_RING_MASK;
}

// The flag step between items: the next flag bit chooses a literal or a
// reference; a used-up flag byte asks for the next.
uint32_t next_item() {
  lz.flags >>= 1;
  if (!(lz.flags & 0x100)) return ORGLZ_NEED_FLAGS;
  return (lz.flags & 1) ? ORGLZ_NEED_LITERAL : ORGLZ_NEED_FIRST;
}

// Whole items while the input holds a flag byte and a reference and the
// output a longest match: the same steps without a stop check per byte.
void decode_items(void) {
  constexpr uint32_t item_input = 3, item_output = 15 + IXAU_ORGLZ_MIN_MATCH;
  while (lz.in_size - lz.in_pos >= item_input && lz.out_capacity - lz.out_pos >= item_output) {
    if (lz.resume == ORGLZ_NEED_FLAGS) {
      lz.flags = take_byte() | 0xFF00u;
      lz.resume = (lz.flags & 1) ? ORGLZ_NEED_LITERAL : ORGLZ_NEED_FIRST;
    }
    if (lz.resume == ORGLZ_NEED_LITERAL) {
      put_byte(take_byte());
    } else if (lz.resume == ORGLZ_NEED_FIRST) {
      uint8_t first = take_byte(), second = take_byte();
      uint32_t from = first | (uint32_t)(second & 0xF0) << 4;
      uint32_t length = (second & 0x0Fu) + IXAU_ORGLZ_MIN_MATCH;
      for (uint32_t i = 0; i < length; i++) put_byte(lz.ring[(from + i) & ORGLZ_RING_MASK]);
    } else {
      return;
    }
    lz.resume = next_item();
  }
}

}  // namespace

void orglz_reset(void) { memset(&lz, 0, sizeof lz); }

void orglz_set_input(const void *data, uint32_t size) {
  lz.in = static_cast<const uint8_t *>(data);
  lz.in_size = data ? size : 0;
  lz.in_pos = 0;
}

void orglz_set_output(void *buffer, uint32_t capacity) {
  lz.out = static_cast<uint8_t *>(buffer);
  lz.out_capacity = buffer ? capacity : 0;
  lz.out_pos = 0;
}

bool orglz_input_done(void) { return !lz.out || !input_left(); }

uint32_t orglz_output_space(void) { return lz.out ? lz.out_capacity - lz.out_pos : 0; }

int32_t orglz_decode_mem(void) {
  for (;;) {
    if (lz.out) decode_items();
    switch (lz.resume) {
      case ORGLZ_START:
        memset(lz.ring, 0, IXAU_ORGLZ_RING_START);
        lz.ring_pos = IXAU_ORGLZ_RING_START;
        lz.flags = 0;
        lz.resume = next_item();
        break;
      case ORGLZ_NEED_FLAGS:
        if (!input_left()) return 0;
        lz.flags = take_byte() | 0xFF00u;
        lz.resume = (lz.flags & 1) ? ORGLZ_NEED_LITERAL : ORGLZ_NEED_FIRST;
        break;
      case ORGLZ_NEED_LITERAL:
        if (!input_left()) return 0;
        lz.literal = take_byte();
        lz.resume = ORGLZ_PUT_LITERAL;
        break;
      case ORGLZ_PUT_LITERAL:
        if (!output_left()) return IXAU_E_LZ_FULL;
        put_byte(lz.literal);
        lz.resume = next_item();
        break;
      case ORGLZ_NEED_FIRST:
        if (!input_left()) return 0;
        lz.first = take_byte();
        lz.resume = ORGLZ_NEED_SECOND;
        break;
      case ORGLZ_NEED_SECOND: {
        if (!input_left()) return 0;
        uint8_t second = take_byte();
        lz.match_pos = lz.first | (uint32_t)(second & 0xF0) << 4;
        lz.match_length = (second & 0x0Fu) + IXAU_ORGLZ_MIN_MATCH;
        lz.copied = 0;
        lz.resume = ORGLZ_COPY;
        break;
      }
      case ORGLZ_COPY:
        while (lz.copied < lz.match_length) {
          if (!output_left()) return IXAU_E_LZ_FULL;
          put_byte(lz.ring[(lz.match_pos + lz.copied) & ORGLZ_RING_MASK]);
          lz.copied++;
        }
        lz.resume = next_item();
        break;
      default:
        ixau_assert_fail(__FILE__, __LINE__, __func__);
    }
  }
}
