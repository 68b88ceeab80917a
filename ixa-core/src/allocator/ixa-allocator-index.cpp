// A pool's block index: block numbers sorted by the address of their data,
// and the bits of the blocks with room.
#include "ixa-allocator-index.h"

#include <string.h>

#include "ixa-heap.h"

// Keeps two views of a pool's blocks: their numbers sorted by data address, and one bit per
// descriptor for blocks with a free element. Lookups by pointer search the first, allocations scan
// the second. The order holds as long as listed blocks have data, so after a release the pool must
// forget the block before the next lookup.
static uint32_t room_words(uint32_t capacity) { return (capacity + 63) / 64; }

// Both parts share one host block: the room words, then the numbers.
bool ixa_allocator_index_fit(ixa_allocator *a, uint16_t capacity) {
  uint32_t words = room_words(capacity);
  // The 64-bit words come first, so both arrays are aligned: capacity 64 takes 8 + 128 bytes.
  size_t bytes = words * sizeof(uint64_t) + capacity * sizeof(uint16_t);
  uint64_t *room = (uint64_t *)ixa_heap_alloc_raw((int32_t)bytes);
  if (!room) return false;
  memset(room, 0, words * sizeof(uint64_t));
  uint16_t *by_address = (uint16_t *)(room + words);
  if (a->room) {
    // Relies on a->capacity still being the old value; the pool changes it after this call.
    uint32_t kept = room_words(a->capacity) < words ? room_words(a->capacity) : words;
    memcpy(room, a->room, kept * sizeof(uint64_t));
    memcpy(by_address, a->by_address, a->built * sizeof(uint16_t));
  }
  ixa_heap_free_raw(a->room);
  a->room = room;
  a->by_address = by_address;
  return true;
}

void ixa_allocator_index_free(ixa_allocator *a) {
  ixa_heap_free_raw(a->room);
  a->room = nullptr;
  a->by_address = nullptr;
  a->built = 0;
}

static uintptr_t data_of(const ixa_allocator *a, uint16_t i) { return (uintptr_t)a->blocks[i].data; }

// The number of entries whose block's data starts at or below `address`.
static uint16_t rank_of(const ixa_allocator *a, uintptr_t address) {
  uint16_t low = 0, high = a->built;
  while (low < high) {
    uint16_t middle = (uint16_t)(low + (high - low) / 2);
    // Entries before low start at or below the address, those from high on start above it. With
    // data at 100, 200 and 300, address 250 gives 2.
    if (data_of(a, a->by_address[middle]) <= address) low = (uint16_t)(middle + 1);
    else high = middle;
  }
  return low;
}

void ixa_allocator_index_add(ixa_allocator *a, uint16_t i) {
  uint16_t at = rank_of(a, data_of(a, i));
  memmove(a->by_address + at + 1, a->by_address + at, (size_t)(a->built - at) * sizeof(uint16_t));
  a->by_address[at] = i;
  a->built++;
}

void ixa_allocator_index_remove(ixa_allocator *a, uint16_t i) {
  // The rank counts the block itself, so its entry sits one lower. The block must still have its
  // data address.
  uint16_t at = rank_of(a, data_of(a, i));
  if (at == 0 || a->by_address[at - 1] != i) return;
  at--;
  memmove(a->by_address + at, a->by_address + at + 1, (size_t)(a->built - at - 1) * sizeof(uint16_t));
  a->built--;
}

void ixa_allocator_index_forget_released(ixa_allocator *a) {
  uint16_t kept = 0;
  // Compacts in place and keeps the order, so no sorting is needed.
  for (uint16_t k = 0; k < a->built; k++)
    if (a->blocks[a->by_address[k]].data) a->by_address[kept++] = a->by_address[k];
  a->built = kept;
}

static bool block_holds(const ixa_allocator_block *b, const void *p) {
  const uint8_t *q = (const uint8_t *)p;
  return b->data && q >= b->data && q < b->data + b->data_bytes;
}

int32_t ixa_allocator_index_find(const ixa_allocator *a, const void *p) {
  if (!a->blocks) return -1;
  // The remembered number may lie past a shrunken count or name a released block; both are tested.
  if (a->last_block < a->block_count && block_holds(&a->blocks[a->last_block], p)) return a->last_block;
  uint16_t rank = rank_of(a, (uintptr_t)p);
  if (rank == 0) return -1;
  uint16_t i = a->by_address[rank - 1];
  return block_holds(&a->blocks[i], p) ? i : -1;
}

void ixa_allocator_room_mark(ixa_allocator *a, uint16_t i, bool room) {
  uint64_t bit = (uint64_t)1 << (i % 64);
  if (room) a->room[i / 64] |= bit;
  else a->room[i / 64] &= ~bit;
}

int32_t ixa_allocator_room_first(const ixa_allocator *a, uint16_t from) {
  uint32_t words = room_words(a->block_count);
  uint32_t w = from / 64;
  if (w >= words) return -1;
  // Drops the bits below the start: from 70 looks at word 1 without its bits 0 to 5.
  uint64_t bits = a->room[w] & (~(uint64_t)0 << (from % 64));
  while (!bits) {
    if (++w == words) return -1;
    bits = a->room[w];
  }
  // The loop left bits nonzero, which __builtin_ctzll requires.
  int32_t i = (int32_t)(w * 64 + (uint32_t)__builtin_ctzll(bits));
  return i < a->block_count ? i : -1;
}
