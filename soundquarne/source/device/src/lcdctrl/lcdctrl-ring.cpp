// The receive ring. A fill asks only for the contiguous free piece and,
// when that ended at the buffer's end and came full, once more from the
// start.
#include "lcdctrl/lcdctrl-ring.h"

#include <cstring>

void LcdCtrlBufferClear(LcdCtrlRing *ring) { std::memset(ring, 0, sizeof *ring); }

bool LcdCtrlBufferIsFull(const LcdCtrlRing *ring) { return ring->exist >= LCDCTRL_RING_SIZE; }

void LcdCtrlBufferFill(LcdCtrlRing *ring, LcdCtrlReadFn read, void *source) {
  if (LcdCtrlBufferIsFull(ring)) return;
  size_t tail = (ring->cur + ring->exist) % LCDCTRL_RING_SIZE;
  bool to_end = ring->exist == 0 || ring->cur < tail;
  size_t piece = to_end ? LCDCTRL_RING_SIZE - tail : ring->cur - tail;
  size_t free_bytes = LCDCTRL_RING_SIZE - ring->exist;
  if (piece > free_bytes) piece = free_bytes;
  int got = read(source, ring->data + tail, static_cast<int>(piece));
  if (got <= 0) return;
  ring->exist += static_cast<size_t>(got);
  if (to_end && static_cast<size_t>(got) == piece && ring->exist < LCDCTRL_RING_SIZE) {
    size_t rest = LCDCTRL_RING_SIZE - ring->exist;
    int more = read(source, ring->data, static_cast<int>(rest));
    if (more > 0) ring->exist += static_cast<size_t>(more);
  }
}

int LcdCtrlBufferGetLine(LcdCtrlRing *ring, char *out, size_t size) {
  if (!out || size == 0) return -1;
  out[0] = '\0';
  size_t length = 0;
  for (size_t i = 0; i < ring->exist && length == 0; ++i) {
    if (ring->data[(ring->cur + i) % LCDCTRL_RING_SIZE] == '\n') length = i + 1;
  }
  if (length == 0 || length >= size) return -1;
  size_t first = LCDCTRL_RING_SIZE - ring->cur;
  if (first > length) first = length;
  std::memcpy(out, ring->data + ring->cur, first);
  std::memset(ring->data + ring->cur, 0, first);
  std::memcpy(out + first, ring->data, length - first);
  std::memset(ring->data, 0, length - first);
  ring->cur = (ring->cur + length) % LCDCTRL_RING_SIZE;
  ring->exist -= length;
  out[length] = '\0';
  return 0;
}
