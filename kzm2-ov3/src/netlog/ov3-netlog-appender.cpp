// Network log channels: a pool of history blocks per logger. Writers
// reserve a record under the channel's cond state, copy the text outside
// it and commit; a record at the trigger level queues its block.
#include <cstring>
#include <new>

#include "netlog.h"
#include "ov3-core.h"

namespace {

uint32_t &word_at(netlog_block *b, uint32_t offset) {
  return *reinterpret_cast<uint32_t *>(b->ring + offset);
}

void empty_block(netlog_block *b) {
  b->read = b->write = 0;
  b->writers = 0;
  b->level = 0;
  word_at(b, 0) = 0;
}

uint32_t free_space(const netlog_block *b) {
  if (b->read == b->write) return b->size;
  return b->read > b->write ? b->read - b->write : b->size - (b->write - b->read);
}

netlog_block *pop(netlog_block **list) {
  netlog_block *b = *list;
  if (b) *list = b->next;
  if (b) b->next = nullptr;
  return b;
}

// A block for the writer: a free one, else (keep clear) the oldest queued
// block once nothing in it is held.
bool take_current(netlog_channel *ch) {
  netlog_block *b = pop(&ch->free);
  if (!b && !ch->keep && ch->queue_head && ch->queue_head->writers == 0) {
    b = pop(&ch->queue_head);
    if (!ch->queue_head) ch->queue_tail = nullptr;
  }
  if (!b) return false;
  empty_block(b);
  ch->current = b;
  return true;
}

// Makes room for a record of rec bytes (plus the end mark) by dropping the
// oldest records; false when one of them is still held.
bool make_room(netlog_block *b, uint32_t rec) {
  while (free_space(b) <= rec) {
    uint32_t header = word_at(b, b->read);
    if (header == 0 || (header & kNetlogHeld)) return false;
    b->read = (b->read + 8 + netlog_pad8(header & kNetlogLengthMask)) % b->size;
  }
  return true;
}

void queue_block(netlog_channel *ch, netlog_block *b) {
  b->next = nullptr;
  if (ch->queue_tail) ch->queue_tail->next = b;
  else ch->queue_head = b;
  ch->queue_tail = b;
}

// Reserves the record; the block, or null with result 0 (dropped) or -1.
netlog_block *reserve(netlog_channel *ch, uint32_t level, uint32_t n, uint32_t *offset,
                      int32_t *result) {
  netlog_locked hold(ch->cs);
  for (;;) {
    if (ch->closed) {
      *result = -1;
      return nullptr;
    }
    if (!ch->current && !take_current(ch)) {
      *result = 0;
      return nullptr;
    }
    if (make_room(ch->current, 8 + netlog_pad8(n))) break;
    kzm_cond_state_wait(ch->cs, 0);
  }
  netlog_block *b = ch->current;
  *offset = b->write;
  ++b->writers;
  word_at(b, *offset) = kNetlogHeld | (level & 0x7f) << 24 | n;
  b->level = level;  // several writers fill at once: set while reserving
  b->write = (*offset + 8 + netlog_pad8(n)) % b->size;
  word_at(b, b->write) = 0;
  if (level <= ch->trigger_level) {
    queue_block(ch, b);
    ch->current = nullptr;
  }
  return b;
}

void fill(netlog_block *b, uint32_t offset, uint32_t time, const void *data, uint32_t n) {
  word_at(b, offset + 4) = time;
  uint32_t at = (offset + 8) % b->size;
  uint32_t first = n < b->size - at ? n : b->size - at;
  std::memcpy(b->ring + at, data, first);
  std::memcpy(b->ring, static_cast<const uint8_t *>(data) + first, n - first);
}

}  // namespace

netlog_channel *netlog_channel_create(const char *name, uint32_t sz_history, uint16_t nr_history,
                                      uint8_t trigger_level, uint8_t keep) {
  if (!name || std::strlen(name) >= sizeof(netlog_channel::name) || nr_history == 0) return nullptr;
  uint32_t ring = netlog_pad8(sz_history);
  if (ring < 16 || ring < sz_history) return nullptr;
  uint32_t stride = (uint32_t)sizeof(netlog_block) + ring;
  uint64_t bytes = sizeof(netlog_channel) + (uint64_t)stride * nr_history;
  if (bytes > 0x7fffffff) return nullptr;
  auto *ch = static_cast<netlog_channel *>(ov3_malloc((uint32_t)bytes));
  if (!ch) return nullptr;
  std::memset(ch, 0, sizeof *ch);
  ch->cs = kzm_cond_state_create();
  if (ch->cs <= 0) {
    ov3_free(ch);
    return nullptr;
  }
  std::strcpy(ch->name, name);
  ch->keep = keep;
  ch->trigger_level = trigger_level;
  auto *base = reinterpret_cast<uint8_t *>(ch + 1);
  for (uint16_t i = nr_history; i-- > 0;) {
    auto *b = reinterpret_cast<netlog_block *>(base + (uint32_t)i * stride);
    b->size = ring;
    empty_block(b);
    b->next = ch->free;
    ch->free = b;
  }
  return ch;
}

void netlog_channel_free(netlog_channel *ch) {
  if (!ch) return;
  kzm_cond_state_destroy(ch->cs);
  ov3_free(ch);
}

int32_t netlog_write(netlog_channel *ch, uint32_t time, uint32_t level, const void *data,
                     uint32_t size) {
  // Every block of the pool has the same ring; a record that could not fit
  // an empty one keeps its start.
  uint32_t most = reinterpret_cast<const netlog_block *>(ch + 1)->size - 16;
  uint32_t n = size < most ? size : most;
  if (n > kNetlogLengthMask) n = kNetlogLengthMask;
  int32_t result = 0;
  uint32_t offset = 0;
  netlog_block *b = reserve(ch, level, n, &offset, &result);
  if (!b) return result;
  fill(b, offset, time, data, n);
  {
    netlog_locked hold(ch->cs);
    word_at(b, offset) &= ~kNetlogHeld;
    --b->writers;
    kzm_cond_state_broadcast(ch->cs);
  }
  if (level <= ch->trigger_level) netlog_wake();
  return (int32_t)n;
}

void netlog_close(netlog_channel *ch) {
  netlog_locked hold(ch->cs);
  ch->closed = 1;
  kzm_cond_state_broadcast(ch->cs);
}
