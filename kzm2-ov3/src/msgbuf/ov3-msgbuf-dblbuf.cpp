// Double buffer: two halves, each with its own bump allocator and item
// list. Readers and the writer meet only at the mutex; the switch to the
// freshly written half is one assignment under it.
#include "kzm-thread.h"
#include "msgbuf.h"
#include "ov3-core.h"

struct dblbuf_half {
  std_memlist *heap;
  void *head;
  int32_t readers;
  int32_t writers;
};

struct dblbuf {
  dblbuf_half half[2];
  int32_t current;
  int32_t mutex;
  uint32_t size;
};

namespace {

struct Locked {
  explicit Locked(dblbuf *b) : buf(b) { kzm_mutex_lock(buf->mutex); }
  ~Locked() { kzm_mutex_unlock(buf->mutex); }
  dblbuf *buf;
};

uint8_t *half_memory(dblbuf *buf, int32_t half) {
  return reinterpret_cast<uint8_t *>(buf + 1) + (uint32_t)half * buf->size;
}

void empty_half(dblbuf *buf, int32_t half) {
  buf->half[half].heap = std_memlist_init(half_memory(buf, half), (int32_t)buf->size, 3);
  buf->half[half].head = nullptr;
}

}  // namespace

dblbuf *dblbuf_new(uint32_t size) {
  size = (size + 7) & ~7u;
  auto *buf = static_cast<dblbuf *>(ov3_malloc((uint32_t)sizeof(dblbuf) + 2 * size));
  if (!buf) return nullptr;
  buf->mutex = kzm_mutex_create();
  if (buf->mutex <= 0) {
    log_warning("dblbuf_new", "cannot create mutex(%x)", (unsigned)buf->mutex);
    ov3_free(buf);
    return nullptr;
  }
  buf->size = size;
  buf->current = 0;
  for (int32_t h = 0; h < 2; ++h) {
    buf->half[h].readers = buf->half[h].writers = 0;
    empty_half(buf, h);
  }
  return buf;
}

void dblbuf_free(dblbuf *buf) {
  if (!buf) return;
  kzm_mutex_destroy(buf->mutex);
  ov3_free(buf);
}

int32_t dblbuf_acquire(dblbuf *buf, bool writer) {
  Locked hold(buf);
  if (writer) {
    int32_t back = 1 - buf->current;
    dblbuf_half &h = buf->half[back];
    if (h.readers > 0 || h.writers > 0) return -1;
    empty_half(buf, back);
    ++h.writers;
    return back;
  }
  dblbuf_half &h = buf->half[buf->current];
  if (h.writers > 0) return -1;
  ++h.readers;
  return buf->current;
}

void dblbuf_release(dblbuf *buf, int32_t half, uint32_t flags) {
  if (half < 0 || half > 1) return;
  Locked hold(buf);
  dblbuf_half &h = buf->half[half];
  if (!(flags & DBLBUF_WRITER)) {
    if (h.readers > 0) --h.readers;
    return;
  }
  if (h.writers > 0) --h.writers;
  if (flags & DBLBUF_SWITCH) buf->current = half;
}

void *dblbuf_head(dblbuf *buf, int32_t half) { return buf->half[half].head; }
void dblbuf_set_head(dblbuf *buf, int32_t half, void *head) { buf->half[half].head = head; }

void *dblbuf_alloc(dblbuf *buf, int32_t half, uint32_t bytes) {
  if (!buf->half[half].heap) return nullptr;
  return std_memlist_alloc(buf->half[half].heap, (int32_t)bytes, 1, 1);
}

char *dblbuf_strdup(dblbuf *buf, int32_t half, const char *text) {
  if (!buf->half[half].heap) return nullptr;
  return std_memlist_strdup(buf->half[half].heap, text);
}
