// The message buffer of an RPC context: two equal halves behind a small
// header; every stage of an exchange reads one half and writes the other.
#include "ov3-core.h"
#include "wtrp.h"

namespace {
constexpr uint32_t kHeader = 16;
constexpr uint32_t kMinimum = 512;
}

extern "C" wtrp_buf *ov3_wtrp_buffer_create(uint32_t size) {
  uint32_t capacity = size < kMinimum ? kMinimum : (size + 15) & ~15u;
  if (capacity < size) return nullptr;
  auto *buf = static_cast<wtrp_buf *>(ov3_malloc(kHeader + 2 * capacity));
  if (!buf) return nullptr;
  buf->data_length = 0;
  buf->work_length = 0;
  buf->capacity = (int32_t)capacity;
  buf->selector = 1;
  return buf;
}

static uint8_t *half(wtrp_buf *buf, bool first) {
  uint8_t *base = reinterpret_cast<uint8_t *>(buf) + kHeader;
  return first ? base : base + buf->capacity;
}

uint8_t *wtrp_buf_data(wtrp_buf *buf) { return half(buf, buf->selector == 1); }
uint8_t *wtrp_buf_work(wtrp_buf *buf) { return half(buf, buf->selector != 1); }

void wtrp_buf_swap(wtrp_buf *buf) {
  int32_t length = buf->data_length;
  buf->data_length = buf->work_length;
  buf->work_length = length;
  buf->selector = buf->selector == 1 ? 0 : 1;
}
