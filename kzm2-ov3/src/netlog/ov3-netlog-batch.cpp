// The sender's side of a channel: taking queued blocks as a batch, reading
// their records, and giving sent or dropped blocks back to the pool.
#include <cstring>

#include "netlog.h"

namespace {

uint32_t word(const netlog_block *b, uint32_t offset) {
  uint32_t w;
  std::memcpy(&w, b->ring + offset, sizeof w);
  return w;
}

void give_back(netlog_channel *ch, netlog_block *b) {
  b->next = ch->free;
  ch->free = b;
  kzm_cond_state_broadcast(ch->cs);
}

}  // namespace

bool netlog_record_at(const netlog_block *b, uint32_t offset, netlog_record *r) {
  uint32_t header = word(b, offset);
  if (header == 0) return false;
  r->level = (header >> 24) & 0x7f;
  r->length = header & kNetlogLengthMask;
  r->time = word(b, offset + 4);
  r->offset = offset;
  return true;
}

uint32_t netlog_record_next(const netlog_block *b, const netlog_record *r) {
  return (r->offset + 8 + netlog_pad8(r->length)) % b->size;
}

void netlog_record_text(const netlog_block *b, const netlog_record *r, uint8_t *out,
                        uint32_t size) {
  uint32_t n = size < r->length ? size : r->length;
  uint32_t at = (r->offset + 8) % b->size;
  uint32_t first = n < b->size - at ? n : b->size - at;
  std::memcpy(out, b->ring + at, first);
  std::memcpy(out + first, b->ring, n - first);
}

bool netlog_batch_take(netlog_channel *ch) {
  netlog_locked hold(ch->cs);
  netlog_block **tail = &ch->batch;
  while (*tail) tail = &(*tail)->next;
  // Only blocks whose records are all complete: the record that queued a
  // block is still being copied until its writer commits.
  while (ch->queue_head && ch->queue_head->writers == 0) {
    netlog_block *b = ch->queue_head;
    ch->queue_head = b->next;
    if (!ch->queue_head) ch->queue_tail = nullptr;
    b->next = nullptr;
    *tail = b;
    tail = &b->next;
  }
  for (netlog_block *b = ch->batch; b; b = b->next)
    if (word(b, b->read) != 0) return true;
  return false;
}

void netlog_batch_release(netlog_channel *ch, const netlog_block *upto, uint32_t offset) {
  netlog_locked hold(ch->cs);
  while (ch->batch && ch->batch != upto) {
    netlog_block *b = ch->batch;
    ch->batch = b->next;
    give_back(ch, b);
  }
  if (!ch->batch) return;
  ch->batch->read = offset;
  if (word(ch->batch, offset) == 0) {
    netlog_block *b = ch->batch;
    ch->batch = b->next;
    give_back(ch, b);
  }
}

void netlog_batch_drop(netlog_channel *ch) {
  netlog_locked hold(ch->cs);
  while (ch->batch) {
    netlog_block *b = ch->batch;
    ch->batch = b->next;
    give_back(ch, b);
  }
}

bool netlog_channel_finished(netlog_channel *ch) {
  netlog_locked hold(ch->cs);
  if (!ch->closed || ch->batch || ch->queue_head) return false;
  ch->done = 1;
  kzm_cond_state_broadcast(ch->cs);
  return true;
}
