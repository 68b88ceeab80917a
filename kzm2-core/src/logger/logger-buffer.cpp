// A ring of blocks in one heap block. Writers reserve space under the
// ring's lock and copy outside it; the writer thread takes closed blocks
// in ring order.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-thread.h"
#include "logger/logger.h"

namespace {

// Hands out space in a ring of equal blocks and moves each block from empty through filling,
// closed, queued and writing back to empty. logger_buffer_write reserves under the lock, copies
// without it, then locks again to drop its writer counts; the last writer out of a full block
// closes it, and queue_closed passes closed blocks on and wakes the waiting threads. The reading
// side calls logger_buffer_collect, puts the segments out and then calls logger_buffer_done, which
// empties the blocks and wakes writers that need room. Collecting and finishing take no lock
// themselves, so the caller holds it.
enum { kClosed = 1, kReleased = 2 };

// free counts the bytes not yet reserved, so block size minus free is the data length even while
// copies are running. writers counts reservations whose copy has not ended, readers counts
// collects not yet answered by a done.
struct block_desc {
  uint32_t state;
  uint32_t free;
  uint32_t readers;
  uint32_t writers;
};

struct reservation {
  uint32_t first;
  uint32_t offset;
  uint32_t count;
};

}  // namespace

// read is the oldest block that may still hold data, write the block the next reservation tries
// first. blocks and area point into the same allocation as this struct, so one free releases it
// all.
struct log_buffer {
  int32_t cond_state;
  uint16_t count;
  uint16_t read;
  uint16_t write;
  uint8_t exponent;
  uint8_t flags;
  block_desc *blocks;
  char *area;
};

namespace {

uint32_t block_size(const log_buffer *r) { return 1u << r->exponent; }
uint32_t next_block(const log_buffer *r, uint32_t i) { return i + 1 == r->count ? 0 : i + 1; }

// Bytes of need that do not fit into block i, or -1 if the block cannot be used. Only the first
// block of a reservation may already hold data; later ones must be empty. With 100 bytes free, a
// need of 300 gives 200.
int64_t spill(const log_buffer *r, uint32_t i, uint32_t need, bool first) {
  const block_desc *b = &r->blocks[i];
  bool usable = b->state == LOG_BLOCK_EMPTY ||
                (first && (b->state == LOG_BLOCK_FILLING || b->state == LOG_BLOCK_OPEN));
  if (!usable) return -1;
  return need > b->free ? need - b->free : 0;
}

uint32_t reserve_in(log_buffer *r, uint32_t i, uint32_t need) {
  block_desc *b = &r->blocks[i];
  ++b->writers;
  // An exact fit counts as full too, so a block this leaves in the filling state has at least one
  // free byte.
  if (need >= b->free) {
    uint32_t rest = need - b->free;
    b->state = LOG_BLOCK_FULL_FILLING;
    b->free = 0;
    return rest;
  }
  b->state = LOG_BLOCK_FILLING;
  b->free -= need;
  return 0;
}

// Ends a block early. While writers are still copying, it only becomes full and filling, and
// writer_done closes it later. False means the block was empty or already ended, and the write
// position must then stay.
bool close_block(log_buffer *r, uint32_t i) {
  block_desc *b = &r->blocks[i];
  if (b->state == LOG_BLOCK_FILLING) b->state = LOG_BLOCK_FULL_FILLING;
  else if (b->state == LOG_BLOCK_OPEN) b->state = LOG_BLOCK_CLOSED;
  else return false;
  return true;
}

void writer_done(log_buffer *r, uint32_t i) {
  block_desc *b = &r->blocks[i];
  // Others may still be copying outside the lock, so only the last writer may move the state on.
  if (--b->writers) return;
  if (b->state == LOG_BLOCK_FILLING) b->state = LOG_BLOCK_OPEN;
  else if (b->state == LOG_BLOCK_FULL_FILLING) b->state = LOG_BLOCK_CLOSED;
}

bool start_output(log_buffer *r, uint32_t i) {
  block_desc *b = &r->blocks[i];
  if (b->state != LOG_BLOCK_QUEUED && b->state != LOG_BLOCK_WRITING) return false;
  b->state = LOG_BLOCK_WRITING;
  ++b->readers;
  return true;
}

void output_done(log_buffer *r, uint32_t i) {
  block_desc *b = &r->blocks[i];
  if (b->state != LOG_BLOCK_WRITING || --b->readers) return;
  b->state = LOG_BLOCK_EMPTY;
  b->free = block_size(r);
}

// 1 reserved, 0 no room now, -1 closed.
int reserve(log_buffer *r, uint32_t need, reservation *out) {
  if (r->flags & kClosed) return -1;
  uint32_t d = r->write, b = block_size(r);
  if (need < b) {
    int64_t s = spill(r, d, need, true);
    if (s < 0) return 0;
    if (s == 0) {
      *out = {d, b - r->blocks[d].free, 1};
      reserve_in(r, d, need);
      if (r->blocks[d].free == 0) r->write = (uint16_t)next_block(r, d);
      return 1;
    }
    // A record smaller than a block is not split: if the rest is too short, it starts in the next
    // block, which must be empty. With 4096-byte blocks and 100 bytes free, 300 bytes go to offset
    // 0 of the next block and the 100 stay unused.
    uint32_t e = next_block(r, d);
    if (e == d || spill(r, e, need, false) != 0) return 0;
    close_block(r, d);
    *out = {e, 0, 1};
    reserve_in(r, e, need);
    r->write = (uint16_t)e;
    if (r->blocks[e].free == 0) r->write = (uint16_t)next_block(r, e);
    return 1;
  }
  uint32_t cur = d, rest = need;
  // A dry run comes first, so that running out of room returns 0 with nothing changed. With
  // 4096-byte blocks and 1096 bytes free, 10000 bytes leave 8904, 4808, 712 and then 0, which
  // takes four blocks.
  for (uint32_t step = 0;; ++step) {
    if (step == r->count) return 0;
    int64_t s = spill(r, cur, rest, step == 0);
    if (s == 0) break;
    if (s < 0) return 0;
    rest = (uint32_t)s;
    cur = next_block(r, cur);
  }
  *out = {d, b - r->blocks[d].free, 0};
  cur = d;
  rest = need;
  for (;;) {
    ++out->count;
    rest = reserve_in(r, cur, rest);
    if (rest == 0) break;
    cur = next_block(r, cur);
  }
  close_block(r, cur);
  r->write = (uint16_t)next_block(r, cur);
  return 1;
}

void copy_in(log_buffer *r, const reservation *at, const log_segment *segments, uint32_t count) {
  uint32_t total = (uint32_t)r->count << r->exponent;
  uint32_t pos = (at->first << r->exponent) + at->offset;
  for (uint32_t s = 0; s < count; ++s) {
    const char *src = segments[s].data;
    uint32_t left = segments[s].size;
    while (left) {
      // A reservation may run past the end of the area and go on at its start. With 16384 bytes in
      // total and pos at 16000, a 1000-byte segment is copied as 384 and 616 bytes.
      uint32_t run = total - pos < left ? total - pos : left;
      std::memcpy(r->area + pos, src, run);
      src += run;
      left -= run;
      pos = (pos + run) % total;
    }
  }
}

bool queue_closed(log_buffer *r) {
  bool queued = false;
  for (uint32_t i = 0; i < r->count; ++i) {
    if (r->blocks[i].state != LOG_BLOCK_CLOSED) continue;
    r->blocks[i].state = LOG_BLOCK_QUEUED;
    queued = true;
  }
  if (queued) kzm_cond_state_broadcast(r->cond_state);
  return queued;
}

bool commit_locked(log_buffer *r) {
  if (close_block(r, r->write)) r->write = (uint16_t)next_block(r, r->write);
  return queue_closed(r);
}

// The read position moves to the oldest block still holding data. Stopping
// at the write position is not enough: after a full ring wrapped, the write
// position equals the read position while newer blocks wait behind it.
void advance_read(log_buffer *r) {
  for (uint32_t step = 0; step < r->count; ++step) {
    if (r->blocks[r->read].state != LOG_BLOCK_EMPTY) return;
    r->read = (uint16_t)next_block(r, r->read);
  }
  r->read = r->write;
}

}  // namespace

extern "C" {

log_buffer *logger_buffer_create(uint16_t count, uint8_t exponent) {
  if (count == 0) return nullptr;
  uint32_t head = (uint32_t)((sizeof(log_buffer) + count * sizeof(block_desc) + 15) & ~15u);
  uint32_t size = head + ((uint32_t)count << exponent);
  char *memory = static_cast<char *>(kzm_heap_alloc(nullptr, size, 16));
  if (!memory) return nullptr;
  log_buffer *r = reinterpret_cast<log_buffer *>(memory);
  r->cond_state = kzm_cond_state_create();
  if (r->cond_state <= 0) {
    kzm_heap_free(memory);
    return nullptr;
  }
  r->count = count;
  r->read = r->write = 0;
  r->exponent = exponent;
  r->flags = 0;
  r->blocks = reinterpret_cast<block_desc *>(memory + sizeof(log_buffer));
  r->area = memory + head;
  for (uint32_t i = 0; i < count; ++i) r->blocks[i] = {LOG_BLOCK_EMPTY, 1u << exponent, 0, 0};
  return r;
}

void logger_buffer_free(log_buffer *ring) {
  kzm_cond_state_destroy(ring->cond_state);
  kzm_heap_free(ring);
}

int32_t logger_buffer_lock(log_buffer *ring) { return kzm_cond_state_lock(ring->cond_state); }
void logger_buffer_unlock(log_buffer *ring) { kzm_cond_state_unlock(ring->cond_state); }

int32_t logger_buffer_write(log_buffer *ring, const log_segment *segments, uint32_t count,
                            int commit) {
  uint32_t need = 0;
  for (uint32_t s = 0; s < count; ++s) need += segments[s].size;
  reservation at;
  kzm_cond_state_lock(ring->cond_state);
  for (;;) {
    // Tried again after each wake-up, since another writer may have taken the freed room or the
    // ring may have been closed meanwhile.
    int r = reserve(ring, need, &at);
    if (r < 0) {
      kzm_cond_state_unlock(ring->cond_state);
      return -1;
    }
    if (r > 0) break;
    // The writer thread itself cannot wait for room only it can free.
    if (logger_manager_is_writer()) {
      kzm_cond_state_unlock(ring->cond_state);
      return -1;
    }
    kzm_cond_state_wait(ring->cond_state, 0);
  }
  kzm_cond_state_unlock(ring->cond_state);
  copy_in(ring, &at, segments, count);
  kzm_cond_state_lock(ring->cond_state);
  for (uint32_t i = 0, b = at.first; i < at.count; ++i, b = next_block(ring, b)) writer_done(ring, b);
  // This ends whatever block is at the write position now, which can be a later one than this
  // record's and can hold other threads' records.
  if (commit && close_block(ring, ring->write)) ring->write = (uint16_t)next_block(ring, ring->write);
  bool queued = queue_closed(ring);
  kzm_cond_state_unlock(ring->cond_state);
  return queued ? 1 : 0;
}

int32_t logger_buffer_commit(log_buffer *ring) {
  kzm_cond_state_lock(ring->cond_state);
  bool queued = commit_locked(ring);
  kzm_cond_state_unlock(ring->cond_state);
  return queued ? 1 : 0;
}

void logger_buffer_close(log_buffer *ring) {
  kzm_cond_state_lock(ring->cond_state);
  commit_locked(ring);
  ring->flags |= kClosed;
  kzm_cond_state_broadcast(ring->cond_state);
  kzm_cond_state_unlock(ring->cond_state);
}

int32_t logger_buffer_collect(log_buffer *ring, log_segment *segments, uint32_t capacity) {
  uint32_t e = ring->read, b = block_size(ring);
  // The read position moves in logger_buffer_done, not here. -1 needs both a closed ring and a
  // block at the read position that is not ready for output.
  if (!start_output(ring, e)) return (ring->flags & kClosed) ? -1 : 0;
  uint32_t limit = ring->count < capacity ? ring->count : capacity;
  uint32_t n = 0;
  log_segment current = {ring->area + (e << ring->exponent), b - ring->blocks[e].free};
  for (uint32_t j = 1; j < limit; ++j) {
    e = next_block(ring, e);
    if (!start_output(ring, e)) break;
    const char *start = ring->area + (e << ring->exponent);
    // A full block merges with its right neighbour; unused bytes or the wrap to block 0 start a
    // new segment. Two full 4096-byte blocks give one segment of 8192.
    if (current.data + current.size == start) {
      current.size += b - ring->blocks[e].free;
    } else {
      segments[n++] = current;
      current = {start, b - ring->blocks[e].free};
    }
  }
  segments[n++] = current;
  return (int32_t)n;
}

void logger_buffer_done(log_buffer *ring, const log_segment *segments, uint32_t count) {
  uint32_t b = block_size(ring);
  for (uint32_t s = 0; s < count; ++s) {
    // The address gives the first block and the size the number of blocks, as only the last block
    // of a merged segment can be partly filled. With 4096-byte blocks, 9000 bytes give back three.
    uint32_t i = (uint32_t)(segments[s].data - ring->area) >> ring->exponent;
    uint32_t left = segments[s].size;
    do {
      output_done(ring, i);
      left = left > b ? left - b : 0;
      i = next_block(ring, i);
    } while (left > 0);
  }
  advance_read(ring);
  // Also when the read position stays: a full ring emptied whole leaves it
  // on the write position, and writers wait for that room.
  kzm_cond_state_broadcast(ring->cond_state);
}

uint32_t logger_buffer_block_state(log_buffer *ring, uint32_t index) {
  return ring->blocks[index].state;
}
uint32_t logger_buffer_block_free(log_buffer *ring, uint32_t index) {
  return ring->blocks[index].free;
}

void logger_buffer_wait(log_buffer *ring, uint64_t msec) {
  kzm_cond_state_wait(ring->cond_state, msec);
}

void logger_buffer_mark_released(log_buffer *ring) {
  ring->flags |= kReleased;
  kzm_cond_state_broadcast(ring->cond_state);
}

void logger_buffer_wait_released(log_buffer *ring) {
  kzm_cond_state_lock(ring->cond_state);
  while (!(ring->flags & kReleased)) kzm_cond_state_wait(ring->cond_state, 0);
  kzm_cond_state_unlock(ring->cond_state);
}

// Nothing is waiting for or in the writer thread (caller holds the lock).
// A committed block another thread is still copying into (full, filling)
// counts too: it holds the caller's lines and is queued when that copy ends.
int logger_buffer_is_drained(log_buffer *ring) {
  for (uint32_t i = 0; i < ring->count; ++i) {
    uint32_t s = ring->blocks[i].state;
    if (s == LOG_BLOCK_FULL_FILLING || s == LOG_BLOCK_CLOSED || s == LOG_BLOCK_QUEUED ||
        s == LOG_BLOCK_WRITING)
      return 0;
  }
  return 1;
}

}  // extern "C"
