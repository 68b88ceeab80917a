// Conventional heap: first fit over fixed-size blocks in one buffer. Free
// runs form one circular list in address order through the block table; all
// bookkeeping lives in the buffer and nothing here locks.
#include <cstring>

#include "kzm-error.h"
#include "heap/heap.h"

namespace {

constexpr uint32_t kMaxBlocks = 0x1fffff;
constexpr uint32_t kUsedBit = 1u << 10;

const int32_t kNotPower2 = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_NOT_POWER2);
const int32_t kTooFewBlock = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_TOO_FEW_BLOCK);
const int32_t kTooLargeBlock = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_TOO_LARGE_BLOCK);
const int32_t kFoundLeak = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_FOUND_LEAK);
const int32_t kUnaligned = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_UNALIGNED);
const int32_t kInvalid = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_INVALID);
const int32_t kUnallocate = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_UNALLOCATE);
const int32_t kInsertValid = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_INSERT_VALID);
const int32_t kInsertUsed = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_INSERT_USED);
const int32_t kCurrentUsed = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_CURRENT_USED);
const int32_t kBadIndex = KZM_ERROR(KZM_EMOD_HEAP, KZM_HEAP_BAD_INDEX);

constexpr uint32_t kNone = 0xffffffff;

struct conv_heap {
  kzm_heap_log_func log;
  kzm_heap_conventional_stat stat;
  uint32_t data_offset;
  uint32_t free_head;  // index + 1, 0 = empty
  uint32_t largest;    // index + 1
  uint32_t used_blocks;
  uint8_t block_shift;
  uint8_t count_high;
  uint16_t count_low;
};

// word 0: length bits 11-20 in bits 0-9, used in bit 10, previous run in
// bits 11-31; word 1: length bits 0-10 in bits 0-10, next run in 11-31.
struct conv_entry {
  uint32_t w0;
  uint32_t w1;
};

conv_heap *heap_of(void *heap) { return (conv_heap *)heap; }
conv_entry *table(conv_heap *h) { return (conv_entry *)(h + 1); }
conv_entry *entry(conv_heap *h, uint32_t i) { return table(h) + i; }
uint32_t block_count(const conv_heap *h) { return (uint32_t)h->count_high << 16 | h->count_low; }
uint32_t block_size(const conv_heap *h) { return 1u << h->block_shift; }
char *data_start(conv_heap *h) { return (char *)h + h->data_offset; }
char *run_address(conv_heap *h, uint32_t i) {
  return data_start(h) + ((size_t)i << h->block_shift);
}

uint32_t length(conv_heap *h, uint32_t i) {
  conv_entry *e = entry(h, i);
  return (e->w0 & 0x3ff) << 11 | (e->w1 & 0x7ff);
}
bool used(conv_heap *h, uint32_t i) { return entry(h, i)->w0 & kUsedBit; }
uint32_t prev_of(conv_heap *h, uint32_t i) { return entry(h, i)->w0 >> 11; }
uint32_t next_of(conv_heap *h, uint32_t i) { return entry(h, i)->w1 >> 11; }

void set_run(conv_heap *h, uint32_t i, uint32_t len, bool in_use, uint32_t prev, uint32_t next) {
  entry(h, i)->w0 = prev << 11 | (in_use ? kUsedBit : 0) | (len >> 11 & 0x3ff);
  entry(h, i)->w1 = next << 11 | (len & 0x7ff);
}
void set_length(conv_heap *h, uint32_t i, uint32_t len) {
  set_run(h, i, len, used(h, i), prev_of(h, i), next_of(h, i));
}
void set_used(conv_heap *h, uint32_t i, bool in_use) {
  set_run(h, i, length(h, i), in_use, prev_of(h, i), next_of(h, i));
}
void set_prev(conv_heap *h, uint32_t i, uint32_t prev) {
  set_run(h, i, length(h, i), used(h, i), prev, next_of(h, i));
}
void set_next(conv_heap *h, uint32_t i, uint32_t next) {
  set_run(h, i, length(h, i), used(h, i), prev_of(h, i), next);
}

void say(conv_heap *h, uint32_t level, const char *fmt, ...) {
  if (!h->log) return;
  va_list ap;
  va_start(ap, fmt);
  h->log(level, "heap", fmt, ap);
  va_end(ap);
}

bool invalid_run(conv_heap *h, uint32_t i) {
  uint32_t count = block_count(h);
  if (i >= count) return true;
  uint32_t len = length(h, i);
  return len == 0 || len > count - i;
}

// A visited free run that is broken or in use stops the walk.
bool check_visited(conv_heap *h, const char *walker, uint32_t i, uint32_t request) {
  if (invalid_run(h, i)) {
    say(h, LOG_LEVEL_FATAL, "%s: invalid: %p,%p,%d", walker, (void *)h, (void *)run_address(h, i),
        (int)request);
    return false;
  }
  if (used(h, i)) {
    say(h, LOG_LEVEL_FATAL, "%s: used: %p,%p,%d", walker, (void *)h, (void *)run_address(h, i),
        (int)request);
    return false;
  }
  return true;
}

void unlink_run(conv_heap *h, uint32_t i) {
  uint32_t prev = prev_of(h, i), next = next_of(h, i);
  if (next == i) {
    h->free_head = 0;
  } else {
    set_next(h, prev, next);
    set_prev(h, next, prev);
    if (h->free_head == i + 1) h->free_head = next + 1;
  }
  h->stat.nr_free_run -= 1;
}

// The remainder of a run cut at its front takes the run's place.
void move_run(conv_heap *h, uint32_t from, uint32_t to, uint32_t len) {
  uint32_t prev = prev_of(h, from), next = next_of(h, from);
  if (next == from) {
    set_run(h, to, len, false, to, to);
  } else {
    set_run(h, to, len, false, prev, next);
    set_next(h, prev, to);
    set_prev(h, next, to);
  }
  if (h->free_head == from + 1) h->free_head = to + 1;
}

void rescan_largest(conv_heap *h) {
  uint32_t best = 0, best_len = 0;
  if (h->free_head) {
    uint32_t head = h->free_head - 1, i = head;
    do {
      if (length(h, i) > best_len) {
        best_len = length(h, i);
        best = i + 1;
      }
      i = next_of(h, i);
    } while (i != head);
  }
  h->largest = best;
  h->stat.largest_free = best_len << h->block_shift;
  if (h->stat.largest_free < h->stat.min_largest) h->stat.min_largest = h->stat.largest_free;
}

// Takes n blocks by first fit; the index or kNone.
uint32_t take_run(conv_heap *h, uint32_t n, bool from_head, const char *walker) {
  if (!h->free_head || n == 0) return kNone;
  uint32_t head = h->free_head - 1;
  uint32_t start = from_head ? head : prev_of(h, head);
  uint32_t i = start;
  do {
    if (!check_visited(h, walker, i, n)) return kNone;
    uint32_t len = length(h, i);
    if (len >= n) {
      bool was_largest = h->largest == i + 1;
      uint32_t taken = from_head ? i : i + len - n;
      if (len == n) unlink_run(h, i);
      else if (from_head) move_run(h, i, i + n, len - n);
      else set_length(h, i, len - n);
      set_run(h, taken, n, true, 0, 0);
      h->stat.free -= n << h->block_shift;
      if (was_largest) rescan_largest(h);
      return taken;
    }
    i = from_head ? next_of(h, i) : prev_of(h, i);
  } while (i != start);
  return kNone;
}

void count_alloc(conv_heap *h, uint32_t n, uint32_t requested) {
  h->stat.nr_alloc += 1;
  if (requested > h->stat.max_alloc) h->stat.max_alloc = requested;
  h->used_blocks += n;
  uint32_t bytes = h->used_blocks << h->block_shift;
  if (bytes > h->stat.max_used) h->stat.max_used = bytes;
}

// Finds where run b goes: the runs before and after it; the walk reports a
// broken list before anything changes.
int32_t find_neighbours(conv_heap *h, uint32_t b, uint32_t *before, uint32_t *after) {
  uint32_t head = h->free_head - 1, i = head;
  do {
    if (invalid_run(h, i)) {
      say(h, LOG_LEVEL_FATAL, "%s: invalid: %p,%p,%p", "heapblock_insert", (void *)h,
          (void *)run_address(h, i), (void *)run_address(h, b));
      return kInsertValid;
    }
    if (used(h, i)) {
      say(h, LOG_LEVEL_FATAL, "%s: used: %p,%p,%p", "heapblock_insert", (void *)h,
          (void *)run_address(h, i), (void *)run_address(h, b));
      return kInsertUsed;
    }
    if (i > b) break;
    i = next_of(h, i);
  } while (i != head);
  *after = i;
  *before = prev_of(h, i);
  return 0;
}

// Puts the unused run b back into the free list, merging with the runs that
// touch it. On failure nothing has changed.
int32_t heapblock_insert(conv_heap *h, uint32_t b) {
  uint32_t len = length(h, b);
  if (!h->free_head) {
    set_run(h, b, len, false, b, b);
    h->free_head = b + 1;
    h->stat.nr_free_run = 1;
  } else {
    uint32_t before, after;
    int32_t status = find_neighbours(h, b, &before, &after);
    if (status != 0) return status;
    uint32_t head = h->free_head - 1;
    uint32_t run = b;
    if (before < b && before + length(h, before) == b) {
      run = before;
      set_length(h, run, length(h, before) + len);
    } else {
      set_run(h, b, len, false, before, after);
      set_next(h, before, b);
      set_prev(h, after, b);
      h->stat.nr_free_run += 1;
      if (b < head) h->free_head = b + 1;
    }
    if (after > run && run + length(h, run) == after) {
      uint32_t merged = length(h, run) + length(h, after);
      if (h->largest == after + 1) h->largest = run + 1;
      unlink_run(h, after);
      set_length(h, run, merged);
    }
    b = run;
  }
  h->stat.free += len << h->block_shift;
  if (!h->largest || length(h, b) > length(h, h->largest - 1)) h->largest = b + 1;
  uint32_t bytes = length(h, b) << h->block_shift;
  if (bytes > h->stat.largest_free) h->stat.largest_free = bytes;
  return 0;
}

// Index of the block at p, or an error with the caller's message prefix.
int32_t index_of(conv_heap *h, void *p, const char *what, uint32_t *index) {
  uintptr_t address = (uintptr_t)p;
  if (address & (block_size(h) - 1)) {
    say(h, LOG_LEVEL_FATAL, "%s: unaligned memory(%p,%u)", what, p, block_size(h));
    return kUnaligned;
  }
  uint32_t i = (uint32_t)((address - (uintptr_t)data_start(h)) >> h->block_shift);
  if ((char *)p < data_start(h) ||
      address - (uintptr_t)data_start(h) >= ((uint64_t)block_count(h) << h->block_shift) ||
      length(h, i) > block_count(h)) {
    say(h, LOG_LEVEL_FATAL, "%s: invalid memory(%p)", what, p);
    return kInvalid;
  }
  if (!used(h, i)) {
    say(h, LOG_LEVEL_FATAL, "%s: unallocated memory(%p)", what, p);
    return kUnallocate;
  }
  *index = i;
  return 0;
}

uint32_t blocks_for(conv_heap *h, int32_t size) {
  uint32_t bytes = size ? (uint32_t)size : 1;
  return (uint32_t)(((uint64_t)bytes + block_size(h) - 1) >> h->block_shift);
}

void *conventional_alloc(conv_heap *h, int32_t size, bool from_head) {
  if (size < 0) return nullptr;
  uint32_t n = blocks_for(h, size);
  uint32_t i = take_run(
      h, n, from_head,
      from_head ? "heapblock_get_freeblock_from_head" : "heapblock_get_freeblock_from_tail");
  if (i == kNone) return nullptr;
  count_alloc(h, n, size ? (uint32_t)size : 1);
  return run_address(h, i);
}

// Free run that ends right before block b, or kNone.
uint32_t run_ending_at(conv_heap *h, uint32_t b) {
  if (!h->free_head) return kNone;
  uint32_t head = h->free_head - 1, i = head;
  do {
    if (invalid_run(h, i)) return kNone;
    if (i + length(h, i) == b) return i;
    i = next_of(h, i);
  } while (i != head);
  return kNone;
}

uint32_t room_around(conv_heap *h, uint32_t b, uint32_t c) {
  uint32_t room = c;
  uint32_t before = run_ending_at(h, b);
  if (before != kNone) room += length(h, before);
  uint32_t after = b + c;
  if (after < block_count(h) && !used(h, after) && !invalid_run(h, after)) {
    if (run_ending_at(h, after + length(h, after)) == after) room += length(h, after);
  }
  return room;
}

void *heapblock_realloc(conv_heap *h, void *p, int32_t size, bool from_head) {
  if (size < 0) return nullptr;
  if (!p) return conventional_alloc(h, size, from_head);
  uint32_t b;
  if (index_of(h, p, "reallocate", &b) != 0) return nullptr;
  uint32_t c = length(h, b), d = blocks_for(h, size);
  const char *walker = "heapblock_realloc";
  uint32_t fresh;
  bool released = true;
  if (d > c && room_around(h, b, c) < d) {
    fresh = take_run(h, d, from_head, walker);
    if (fresh == kNone) return nullptr;
    set_used(h, b, false);
    if (heapblock_insert(h, b) != 0) {
      set_used(h, b, true);
      released = false;
    }
  } else {
    set_used(h, b, false);
    if (heapblock_insert(h, b) != 0) {
      set_used(h, b, true);
      return nullptr;
    }
    fresh = take_run(h, d, from_head, walker);
    if (fresh == kNone) {
      say(h, LOG_LEVEL_FATAL, "%s: bad newblock is null: %p", walker, p);
      return nullptr;
    }
  }
  char *moved = run_address(h, fresh);
  if (moved != p) std::memmove(moved, p, (size_t)(c < d ? c : d) << h->block_shift);
  if (released) {
    h->stat.nr_free += 1;
    h->used_blocks -= c;
  }
  count_alloc(h, d, size ? (uint32_t)size : 1);
  return moved;
}

int32_t conventional_free(conv_heap *h, void *p) {
  if (!p) return 0;
  uint32_t b;
  int32_t status = index_of(h, p, "free", &b);
  if (status != 0) return status;
  uint32_t len = length(h, b);
  set_used(h, b, false);
  status = heapblock_insert(h, b);
  if (status != 0) {
    // Kept as used: the leak report at destroy still shows it.
    set_used(h, b, true);
    return status;
  }
  h->stat.nr_free += 1;
  h->used_blocks -= len;
  return 0;
}

void reset_stat(conv_heap *h) {
  h->stat.min_largest = h->stat.total;
  h->stat.max_alloc = 0;
  h->stat.max_used = 0;
}

void dump(conv_heap *h) {
  if (!h->log) return;
  say(h, LOG_LEVEL_INFO, "head=%p, mem=%p, sz_block=%06x, nr_block=%06x", (void *)h,
      (void *)data_start(h), block_size(h), block_count(h));
  say(h, LOG_LEVEL_INFO, "nr_alloc=%d, nr_free=%d, max_alloc=%08x, max_used=%08x",
      (int)h->stat.nr_alloc, (int)h->stat.nr_free, h->stat.max_alloc, h->stat.max_used);
  for (uint32_t i = 0; i < block_count(h) && !invalid_run(h, i); i += length(h, i))
    say(h, LOG_LEVEL_INFO, "stat=%s, addr=%p, size=%08x", used(h, i) ? "USED" : "FREE",
        (void *)run_address(h, i), length(h, i) << h->block_shift);
}

int32_t destroy(conv_heap *h, bool report) {
  const char *name = "kzm_heap_conventional_destroy";
  uint32_t count = block_count(h);
  if (h->stat.nr_free_run == 1 && h->free_head && length(h, h->free_head - 1) == count) {
    if (h->used_blocks) {
      say(h, LOG_LEVEL_WARNING, "%s: current used: %p,%u", name, (void *)h, h->used_blocks);
      return kCurrentUsed;
    }
    if (h->free_head != 1) {
      say(h, LOG_LEVEL_WARNING, "%s: bad index: %p,%u(%p)", name, (void *)h, h->free_head - 1,
          (void *)run_address(h, h->free_head - 1));
      return kBadIndex;
    }
    return 0;
  }
  uint32_t nr_leak = 0, sz_leak = 0;
  for (uint32_t i = 0; i < count && !invalid_run(h, i); i += length(h, i)) {
    if (!used(h, i)) continue;
    uint32_t bytes = length(h, i) << h->block_shift;
    say(h, LOG_LEVEL_WARNING, "shutdown: used memory: addr=%p, size=%08x",
        (void *)run_address(h, i), bytes);
    nr_leak += 1;
    sz_leak += bytes;
  }
  if (!nr_leak) return 0;
  say(h, LOG_LEVEL_WARNING, "shutdown: nr_leak=%u, sz_leak=%u(%x)", nr_leak, sz_leak, sz_leak);
  if (report) say(h, LOG_LEVEL_FATAL, "shutdown: found memory leak");
  return kFoundLeak;
}

// Largest n whose table and data fit in the buffer.
uint64_t fitting_blocks(uintptr_t table_start, uintptr_t end, uint32_t bs) {
  if (end <= table_start) return 0;
  uint64_t n = (end - table_start) / (8 + (uint64_t)bs);
  while (n > 0) {
    uintptr_t data = (table_start + 8 * n + bs - 1) & ~(uintptr_t)(bs - 1);
    if (data + n * bs <= end) break;
    --n;
  }
  return n;
}

int32_t create(void *buffer, uint32_t size, uint32_t bs) {
  if (bs == 0 || (bs & (bs - 1))) return kNotPower2;
  if (!buffer || size < sizeof(conv_heap)) return kTooFewBlock;
  conv_heap *h = heap_of(buffer);
  uintptr_t table_start = (uintptr_t)table(h);
  uintptr_t end = ((uintptr_t)buffer + size) & ~(uintptr_t)(bs - 1);
  uint64_t n = fitting_blocks(table_start, end, bs);
  if (n > kMaxBlocks) return kTooLargeBlock;
  std::memset(h, 0, sizeof *h + 8 * n);
  h->block_shift = (uint8_t)__builtin_ctz(bs);
  h->count_high = (uint8_t)(n >> 16);
  h->count_low = (uint16_t)n;
  uintptr_t data = (table_start + 8 * n + bs - 1) & ~(uintptr_t)(bs - 1);
  h->data_offset = (uint32_t)(data - (uintptr_t)buffer);
  h->stat.total = (uint32_t)(n * bs);
  h->stat.free = h->stat.largest_free = h->stat.min_largest = h->stat.total;
  if (n) {
    set_run(h, 0, (uint32_t)n, false, 0, 0);
    h->free_head = 1;
    h->largest = 1;
    h->stat.nr_free_run = 1;
  }
  return (int32_t)n;
}

int32_t control(conv_heap *h, uint32_t command, va_list ap) {
  switch (command) {
    case KZM_HEAP_CONV_CTL_GET_STAT: {
      kzm_heap_conventional_stat *out = va_arg(ap, kzm_heap_conventional_stat *);
      if (out) *out = h->stat;
      else reset_stat(h);
      return 0;
    }
    case KZM_HEAP_CONV_CTL_RESET:
      reset_stat(h);
      return 0;
    case KZM_HEAP_CONV_CTL_SET_LOG:
      h->log = va_arg(ap, kzm_heap_log_func);
      return 0;
    case KZM_HEAP_CONV_CTL_GET_LOG: {
      kzm_heap_log_func *slot = va_arg(ap, kzm_heap_log_func *);
      if (slot) *slot = h->log;
      return 0;
    }
    case KZM_HEAP_CONV_CTL_DUMP:
      dump(h);
      return 0;
    default:
      say(h, LOG_LEVEL_WARNING, "invalid command %x", command);
      return 0;
  }
}

}  // namespace

extern "C" {

int32_t kzm_heap_conventional_create(void *buffer, uint32_t size, uint32_t block_size) {
  return create(buffer, size, block_size);
}

int32_t kzm_heap_conventional_destroy(void *heap, int32_t report) {
  return destroy(heap_of(heap), report != 0);
}

void *kzm_heap_conventional_alloc(void *heap, int32_t size, int32_t from_head) {
  return conventional_alloc(heap_of(heap), size, from_head != 0);
}

void *kzm_heap_conventional_realloc(void *heap, void *block, int32_t size, int32_t from_head) {
  return heapblock_realloc(heap_of(heap), block, size, from_head != 0);
}

int32_t kzm_heap_conventional_free(void *heap, void *block) {
  return conventional_free(heap_of(heap), block);
}

int32_t kzm_heap_conventional_ctl(void *heap, uint32_t command, ...) {
  va_list ap;
  va_start(ap, command);
  int32_t result = control(heap_of(heap), command, ap);
  va_end(ap);
  return result;
}

uint32_t *heap_conventional_entry(void *heap, uint32_t index) {
  return &entry(heap_of(heap), index)->w0;
}

}  // extern "C"
