// The LCD serial control's receive side: any bytes from the monitor, cut
// into reads of the sizes the first bytes give, through the ring into
// lines, each taken as an echo and a reply.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lcdctrl.h"
#include "lcdctrl/lcdctrl-ring.h"

namespace {

struct FuzzSource {
  const uint8_t *data;
  size_t size;
  size_t chunk;
};

int ReadFuzz(void *source, void *buffer, int count) {
  auto *s = static_cast<FuzzSource *>(source);
  size_t n = s->size < s->chunk ? s->size : s->chunk;
  if (n > static_cast<size_t>(count)) n = static_cast<size_t>(count);
  std::memcpy(buffer, s->data, n);
  s->data += n;
  s->size -= n;
  return static_cast<int>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  FuzzSource source = {data + 2, size - 2, static_cast<size_t>(data[0] % 70) + 1};
  size_t line_size = static_cast<size_t>(data[1] % LCDCTRL_LINE_SIZE) + 1;
  LcdCtrlRing ring;
  LcdCtrlBufferClear(&ring);
  while (source.size > 0) {
    LcdCtrlBufferFill(&ring, ReadFuzz, &source);
    char line[LCDCTRL_LINE_SIZE];
    while (LcdCtrlBufferGetLine(&ring, line, line_size) == 0) {
      char value[LCDCTRL_LINE_SIZE];
      LcdCtrlIsOk(line);
      LcdCtrlGetReplyValue(line, value, sizeof value);
    }
    if (ring.exist > LCDCTRL_RING_SIZE || ring.cur >= LCDCTRL_RING_SIZE) __builtin_trap();
    if (LcdCtrlBufferIsFull(&ring)) LcdCtrlBufferClear(&ring);
  }
  return 0;
}
