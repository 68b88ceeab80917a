// Bitmap allocator: runs of 1 to 64 equal units from one area, kept in chunks
// of 64 units with a start-mark and an end-mark word each. Allocation bumps
// through the longest free run of the current chunk. No locking.
#include <cstring>

#include "kzm-heap.h"

namespace {

// One unit per bit, so a whole chunk fits in each 64-bit mark word and a run never crosses a chunk
// border.
constexpr uint32_t kChunkUnits = 64;
// Bytes kept for the header at the front of the bookkeeping. The chunk index starts at this
// offset, so the header may grow up to it but not past it.
constexpr uint32_t kFixedSize = 320;
// Bookkeeping bytes for one chunk: 8 for its index entry and 16 for its two mark words.
constexpr uint32_t kPerChunk = 24;
// The largest value a 24-bit link can hold, used as "none". Real chunk numbers stay below it
// because plan caps the unit count.
constexpr uint32_t kNoChunk = 0xffffff;
constexpr uint64_t kMaxChunks = kNoChunk;

struct chunk_bits {
  uint64_t starts;  // bit 63 - u: unit u begins a run
  uint64_t ends;    // bit 63 - u: unit u ends a run
};

// Chunk index entry: list × 64 + run start (16 bits), next and previous
// chunk of the list (24 bits each).
struct chunk_entry {
  // Bits 0 to 15 hold the list and run start, 16 to 39 the next chunk, 40 to 63 the previous one.
  // A wholly free chunk gives 64 × 64 + 0 = 4096, which still fits the low field.
  uint64_t word;
};

}  // namespace

struct kzm_heap_bitmap {
  uint64_t nonempty;  // bit L - 1 while list L is not empty
  // Chunk number plus one, so that zeroed memory means empty lists. List L holds chunks whose
  // longest free run is L units; full chunks sit on list 0, which has no bit in nonempty.
  uint32_t heads[kChunkUnits + 1];
  chunk_entry *index;
  chunk_bits *chunks;
  char *data;
  uint32_t nr_units;
  // The chunk that allocation bumps through. It is on no list, so list_remove must not be called
  // for it.
  uint32_t current;
  uint8_t position;
  // Units left in the bump run from position on. It may be 0 while the chunk still has free units
  // elsewhere.
  uint8_t remaining;
  uint8_t shift;
  void *area;
};

static_assert(sizeof(kzm_heap_bitmap) <= kFixedSize, "bitmap header");

namespace {

uint32_t nr_chunks(const kzm_heap_bitmap *b) {
  return (b->nr_units + kChunkUnits - 1) / kChunkUnits;
}
uint64_t unit_bit(uint32_t u) { return 1ull << (63 - u); }

uint32_t entry_info(const kzm_heap_bitmap *b, uint32_t c) {
  return (uint32_t)(b->index[c].word & 0xffff);
}
uint32_t entry_next(const kzm_heap_bitmap *b, uint32_t c) {
  return (uint32_t)(b->index[c].word >> 16 & 0xffffff);
}
uint32_t entry_prev(const kzm_heap_bitmap *b, uint32_t c) {
  return (uint32_t)(b->index[c].word >> 40 & 0xffffff);
}
void entry_set(kzm_heap_bitmap *b, uint32_t c, uint32_t info, uint32_t next, uint32_t prev) {
  b->index[c].word = (uint64_t)info | (uint64_t)next << 16 | (uint64_t)prev << 40;
}

struct free_run {
  uint32_t length;
  uint32_t start;
};

uint64_t free_units(const chunk_bits &k) {
  // For a run from a to b, twice its start bit minus its end bit sets every bit between them.
  // Units 2 to 4 have bits 61 and 59: 2^62 - 2^59 sets bits 61, 60 and 59. Runs do not overlap, so
  // one subtraction serves them all.
  uint64_t used = (uint64_t)((unsigned __int128)k.starts * 2 - k.ends);
  return ~used;
}

free_run longest_run(const chunk_bits &k) {
  uint64_t free = free_units(k);
  free_run run = {0, 0};
  // Each round keeps a unit only if the unit after it also survived, so after k rounds a set bit
  // starts k + 1 free units. With units 1, 2, 3 and 6 free, the sets are {1,2,3,6}, {1,2}, {1},
  // giving length 3 and start 1. The lowest start wins a tie.
  for (uint64_t x = free; x; x &= x << 1) {
    run.length += 1;
    run.start = (uint32_t)__builtin_clzll(x);
  }
  return run;
}

void list_push(kzm_heap_bitmap *b, uint32_t c, free_run run) {
  uint32_t l = run.length;
  uint32_t head = b->heads[l] ? b->heads[l] - 1 : kNoChunk;
  // Length 5 at unit 10 is stored as 5 × 64 + 10 = 330. The chunk must be on no list here, since
  // its old links are overwritten.
  entry_set(b, c, l * kChunkUnits + (run.start & 63), head, kNoChunk);
  if (head != kNoChunk) entry_set(b, head, entry_info(b, head), entry_next(b, head), c);
  b->heads[l] = c + 1;
  if (l) b->nonempty |= 1ull << (l - 1);
}

void list_remove(kzm_heap_bitmap *b, uint32_t c) {
  // The list number comes from the entry, not from the marks, so the marks may already have
  // changed when a chunk is taken off its list.
  uint32_t l = entry_info(b, c) / kChunkUnits;
  uint32_t next = entry_next(b, c), prev = entry_prev(b, c);
  if (prev != kNoChunk) entry_set(b, prev, entry_info(b, prev), next, entry_prev(b, prev));
  else b->heads[l] = next == kNoChunk ? 0 : next + 1;
  if (next != kNoChunk) entry_set(b, next, entry_info(b, next), entry_next(b, next), prev);
  if (!b->heads[l] && l) b->nonempty &= ~(1ull << (l - 1));
}

void relist(kzm_heap_bitmap *b, uint32_t c) {
  if (c == b->current) return;
  list_remove(b, c);
  list_push(b, c, longest_run(b->chunks[c]));
}

void make_current(kzm_heap_bitmap *b, uint32_t c, free_run run) {
  b->current = c;
  b->position = (uint8_t)run.start;
  b->remaining = (uint8_t)run.length;
}

// Chunk of the highest non-empty list, taken off its list; kNoChunk if none.
uint32_t take_best(kzm_heap_bitmap *b, uint32_t n, free_run *run) {
  if (!b->nonempty) return kNoChunk;
  // Bit L - 1 stands for list L: if bit 4 is the highest set, 64 - 59 gives list 5.
  uint32_t l = 64 - (uint32_t)__builtin_clzll(b->nonempty);
  if (l < n) return kNoChunk;
  uint32_t c = b->heads[l] - 1;
  run->length = l;
  run->start = entry_info(b, c) % kChunkUnits;
  list_remove(b, c);
  return c;
}

void mark(kzm_heap_bitmap *b, uint32_t c, uint32_t u, uint32_t n) {
  // Needs n of at least 1 and u + n of at most 64. A one-unit run has both marks on the same unit.
  b->chunks[c].starts |= unit_bit(u);
  b->chunks[c].ends |= unit_bit(u + n - 1);
}

char *unit_address(kzm_heap_bitmap *b, uint32_t c, uint32_t u) {
  return b->data + (((uint64_t)c * kChunkUnits + u) << b->shift);
}

// Zero becomes one because a run needs a first and a last unit; 64 is the longest run a chunk can
// hold.
uint32_t clamp_units(uint32_t n) { return n == 0 ? 1 : n > kChunkUnits ? kChunkUnits : n; }

void *allocate(kzm_heap_bitmap *b, uint32_t n) {
  if (b->current == kNoChunk) return nullptr;
  if (b->remaining < n) {
    // The bump run is too short, but frees or in-place moves may have left a longer run in the
    // same chunk.
    free_run run = longest_run(b->chunks[b->current]);
    if (run.length >= n) {
      make_current(b, b->current, run);
    } else {
      free_run best;
      uint32_t c = take_best(b, n, &best);
      // Nothing has been changed yet, so a failed call leaves the current chunk and the lists as
      // they were.
      if (c == kNoChunk) return nullptr;
      list_push(b, b->current, run);
      make_current(b, c, best);
    }
  }
  uint32_t u = b->position;
  mark(b, b->current, u, n);
  b->position = (uint8_t)(u + n);
  b->remaining = (uint8_t)(b->remaining - n);
  return unit_address(b, b->current, u);
}

struct located {
  uint32_t chunk;
  uint32_t unit;
  uint32_t length;
};

// The used run that starts at p.
bool locate(kzm_heap_bitmap *b, const void *p, located *at) {
  const char *q = (const char *)p;
  if (q < b->data) return false;
  uint64_t offset = (uint64_t)(q - b->data);
  if (offset & ((1ull << b->shift) - 1)) return false;
  uint64_t unit = offset >> b->shift;
  // Units past nr_units in a partial last chunk carry start marks too; this test keeps them from
  // being taken for blocks.
  if (unit >= b->nr_units) return false;
  at->chunk = (uint32_t)(unit / kChunkUnits);
  at->unit = (uint32_t)(unit % kChunkUnits);
  const chunk_bits &k = b->chunks[at->chunk];
  if (!(k.starts & unit_bit(at->unit))) return false;
  // Ends before the unit are masked off. As runs do not overlap, the first end left is this run's:
  // start 3 and end 5 give length 3.
  uint64_t ends = k.ends & (at->unit ? (~0ull >> at->unit) : ~0ull);
  at->length = (uint32_t)__builtin_clzll(ends) - at->unit + 1;
  return true;
}

void unmark(kzm_heap_bitmap *b, const located &at) {
  b->chunks[at.chunk].starts &= ~unit_bit(at.unit);
  b->chunks[at.chunk].ends &= ~unit_bit(at.unit + at.length - 1);
}

// An in-place move inside the current chunk may cover its bump run, which
// then has to be found again.
void place_in_chunk(kzm_heap_bitmap *b, uint32_t c, uint32_t u, uint32_t n) {
  mark(b, c, u, n);
  if (c == b->current) b->remaining = 0;
  else relist(b, c);
}

void *reallocate(kzm_heap_bitmap *b, void *p, uint32_t n) {
  located at;
  if (!locate(b, p, &at)) return nullptr;
  if (n <= at.length) {
    // The old end goes first: with an unchanged length both lines touch the same bit, and it must
    // stay set.
    b->chunks[at.chunk].ends &= ~unit_bit(at.unit + at.length - 1);
    b->chunks[at.chunk].ends |= unit_bit(at.unit + n - 1);
    relist(b, at.chunk);
    return p;
  }
  // Freeing the old run first lets the new one reuse its units, which is why the bytes are later
  // moved with memmove.
  unmark(b, at);
  free_run run = longest_run(b->chunks[at.chunk]);
  char *moved;
  if (run.length >= n) {
    place_in_chunk(b, at.chunk, run.start, n);
    moved = unit_address(b, at.chunk, run.start);
  } else {
    moved = (char *)allocate(b, n);
    if (!moved) {
      // The old block stays valid when no room is found. Its chunk's index entry was not touched,
      // so the marks are all there is to restore.
      mark(b, at.chunk, at.unit, at.length);
      return nullptr;
    }
    relist(b, at.chunk);
  }
  if (moved != p) std::memmove(moved, p, (size_t)at.length << b->shift);
  return moved;
}

uint32_t unit_shift(const kzm_heap_bitmap_settings *s) {
  uint32_t need = s->unit_size > s->align ? s->unit_size : s->align;
  // Smallest power of two that holds both sizes: 24 and 16 give a shift of 5, or 32-byte units.
  uint32_t shift = 0;
  while (shift < 31 && (1u << shift) < need) ++shift;
  return shift;
}

uint64_t units_for(uint64_t m, uint64_t unit) {
  // Needs m above kFixedSize. With 16-byte units a group is 1048 bytes, so m = 1472 leaves 1152:
  // one group of 64 units and 104 bytes, of which 24 go to bookkeeping and 80 make 5 more units.
  uint64_t u = m - kFixedSize;
  uint64_t group = kChunkUnits * unit + kPerChunk;
  uint64_t units = kChunkUnits * (u / group);
  uint64_t rest = u % group;
  if (rest > kPerChunk) units += (rest - kPerChunk) / unit;
  return units;
}

uint64_t bookkeeping_size(uint64_t units) {
  return kFixedSize + kPerChunk * ((units + kChunkUnits - 1) / kChunkUnits);
}

struct layout {
  uintptr_t book;
  uintptr_t data;
  uint64_t units;
};

// The mask works only when a is a power of two.
uintptr_t align_up(uintptr_t x, uint64_t a) { return (x + a - 1) & ~(uintptr_t)(a - 1); }

// Places the bookkeeping at the end that wastes less in aligning the data,
// then shrinks the unit count until everything fits.
bool plan(uintptr_t start, uintptr_t end, uint64_t unit, layout *out) {
  uintptr_t pad_start = align_up(start, unit) - start;
  uintptr_t pad_end = end - (end & ~(uintptr_t)(unit - 1));
  bool at_end = pad_start < pad_end;
  uintptr_t base = at_end ? align_up(start, unit) : start;
  if (base >= end || end - base <= kFixedSize) return false;
  uint64_t units = units_for(end - base, unit);
  if (units > kMaxChunks * kChunkUnits) units = kMaxChunks * kChunkUnits;
  // The first estimate ignores alignment padding, so units are dropped one by one until the end of
  // the layout fits.
  for (; units > 0; --units) {
    uint64_t book = bookkeeping_size(units);
    uintptr_t data = at_end ? base : align_up(start + book, unit);
    uintptr_t book_at = at_end ? align_up(data + units * unit, 8) : start;
    uintptr_t stop = at_end ? book_at + book : data + units * unit;
    if (stop <= end) {
      *out = {book_at, data, units};
      return true;
    }
  }
  return false;
}

kzm_heap_bitmap *create(const kzm_heap_bitmap_settings *s, void *area, size_t size) {
  if (!s || !area) return nullptr;
  uintptr_t start = align_up((uintptr_t)area, 8), end = ((uintptr_t)area + size) & ~(uintptr_t)7;
  if (end <= start) return nullptr;
  uint32_t shift = unit_shift(s);
  layout l;
  if (!plan(start, end, 1ull << shift, &l)) return nullptr;
  kzm_heap_bitmap *b = (kzm_heap_bitmap *)l.book;
  std::memset(b, 0, kFixedSize);
  b->nr_units = (uint32_t)l.units;
  uint32_t chunks = nr_chunks(b);
  b->index = (chunk_entry *)(l.book + kFixedSize);
  b->chunks = (chunk_bits *)(b->index + chunks);
  std::memset(b->chunks, 0, sizeof(chunk_bits) * chunks);
  b->data = (char *)l.data;
  b->shift = (uint8_t)shift;
  b->area = area;
  uint32_t partial = b->nr_units % kChunkUnits;
  if (partial) {
    // Units that do not exist are marked as used one-unit runs: with 10 real units, bits for units
    // 10 to 63 are set in both words.
    uint64_t beyond = ~0ull >> partial;
    b->chunks[chunks - 1].starts = b->chunks[chunks - 1].ends = beyond;
  }
  // Pushing puts a chunk at the head, so going downwards leaves the lowest chunk of each list
  // first. This also writes every index entry, which was not zeroed.
  for (uint32_t c = chunks; c-- > 0;) list_push(b, c, longest_run(b->chunks[c]));
  b->current = kNoChunk;
  free_run run;
  uint32_t first = take_best(b, 1, &run);
  if (first != kNoChunk) make_current(b, first, run);
  return b;
}

int32_t release(kzm_heap_bitmap *b, void *p) {
  if (!p) return 1;
  located at;
  if (!locate(b, p, &at)) return 0;
  unmark(b, at);
  relist(b, at.chunk);
  return 1;
}

}  // namespace

extern "C" {

kzm_heap_bitmap *kzm_heap_bitmap_create(const kzm_heap_bitmap_settings *settings, void *area,
                                        size_t size) {
  return create(settings, area, size);
}

// The header lives in the caller's area, so there is nothing to release; the caller gets back the
// pointer it passed in.
void *kzm_heap_bitmap_destroy(kzm_heap_bitmap *bitmap) { return bitmap ? bitmap->area : nullptr; }

void *kzm_heap_bitmap_alloc(kzm_heap_bitmap *bitmap, uint32_t units) {
  return bitmap ? allocate(bitmap, clamp_units(units)) : nullptr;
}

int32_t kzm_heap_bitmap_free(kzm_heap_bitmap *bitmap, void *block) {
  return bitmap ? release(bitmap, block) : 0;
}

void *kzm_heap_bitmap_realloc(kzm_heap_bitmap *bitmap, void *block, uint32_t units) {
  if (!bitmap) return nullptr;
  uint32_t n = clamp_units(units);
  return block ? reallocate(bitmap, block, n) : allocate(bitmap, n);
}

}  // extern "C"
