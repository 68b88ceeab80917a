// One block allocator: blocks of equal elements threaded on free lists.
#include "ixa-allocator.h"

#include <string.h>

#include "ixa-allocator-index.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-mem-dbg.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitiser with this macro, Clang through __has_feature. The nested #if keeps a
// preprocessor without __has_feature from having to parse the call.
#define IXA_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IXA_POOL_POISON 1
#endif
#endif
#ifdef IXA_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

// Hands out fixed-size elements from larger blocks and takes them back by pointer. An allocation
// takes the lowest block with room, and builds one when there is none; a free finds the block
// through the index and puts the element at the head of that block's free list. Two marks shorten
// the scans: no block below full_below has room, and the descriptors below bare_below all have
// blocks. Code that builds, releases or refills a block must keep these marks, the room bits and
// the sorted index in step.
static const char kModule[] = "ixa-allocator";
// The descriptor table grows by this many and shrinks to a multiple of it.
static const uint16_t kDescriptorStep = 32;
// Counted in successful frees of one pool.
static const uint16_t kTrimEvery = 1024;

// 0 stands for "not a power of two" and makes element_index divide: 64 gives 6, 224 gives 0.
static uint8_t shift_of(uint32_t v) {
  if (v == 0 || (v & (v - 1)) != 0) return 0;
  uint8_t s = 0;
  while ((1u << s) < v) s++;
  return s;
}

static uint32_t round_up_pow2(uint32_t v) {
  uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

// A null data pointer is what marks a descriptor as bare. Size, shift and tagged stay, as
// block_init writes them again.
static void block_clear(ixa_allocator_block *b) {
  b->free_head = nullptr;
  b->raw = nullptr;
  b->data = nullptr;
  b->data_bytes = 0;
  b->used = 0;
}

// Under the address sanitiser a free element is poisoned, so a write through a
// stale pointer is caught where it happens instead of corrupting the free list.
static void poison(const void *p, size_t bytes) {
#ifdef IXA_POOL_POISON
  ASAN_POISON_MEMORY_REGION(p, bytes);
#else
  (void)p, (void)bytes;
#endif
}

static void unpoison(const void *p, size_t bytes) {
#ifdef IXA_POOL_POISON
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
  (void)p, (void)bytes;
#endif
}

// The link lies inside a poisoned element, so its bytes are opened for the read and closed again.
static void *read_link(const void *element) {
  void *next;
  unpoison(element, sizeof next);
  memcpy(&next, element, sizeof next);
  poison(element, sizeof next);
  return next;
}

// Freeing a free element again would put it on the list twice; the
// sanitiser reports the poisoned element with the caller's stack.
static void check_not_free(const void *element) {
#ifdef IXA_POOL_POISON
  if (__asan_address_is_poisoned(element)) (void)*(const volatile uint8_t *)element;
#else
  (void)element;
#endif
}

static void block_release(ixa_allocator_block *b) {
  // The host heap may hand this memory out again, so the poison must be gone before it is
  // returned.
  unpoison(b->data, b->data_bytes);
  // The free needs the raw address; data may lie a few bytes further on.
  ixa_heap_free_raw(b->raw);
  block_clear(b);
}

// One owner byte per element follows the data. The bytes exist only in a block with tagged set.
static uint8_t *tag_bytes(const ixa_allocator_block *b) { return b->data + b->data_bytes; }

static uint32_t element_index(const ixa_allocator_block *b, const void *p) {
  uint32_t offset = (uint32_t)((const uint8_t *)p - b->data);
  // Rounds down, so a pointer into the middle of an element gives that element: offset 130 with
  // size 64 is element 2.
  return b->element_shift ? offset >> b->element_shift : offset / b->element_size;
}

static bool block_init(ixa_allocator_block *b, uint16_t size, uint16_t count, uint16_t alignment) {
  block_clear(b);
  b->element_size = size;
  b->element_shift = shift_of(size);
  // Fixed for the life of the block, since the room for the owner bytes is part of its allocation.
  b->tagged = ixa_memory_debug_active() ? 1 : 0;
  uint32_t bytes = (uint32_t)size * count;
  // Aligning skips at most alignment - 1 bytes, so alignment spare bytes are enough.
  uint8_t *raw = (uint8_t *)ixa_heap_alloc_raw((int32_t)(bytes + alignment + (b->tagged ? count : 0)));
  if (!raw) return false;
  uintptr_t misalign = (uintptr_t)raw & (alignment - 1);
  b->raw = raw;
  // With alignment 16 and a raw address 8 past a multiple, misalign is 8 and data starts 8 bytes
  // in.
  b->align_offset = (uint16_t)(misalign ? alignment - misalign : 0);
  b->data = raw + b->align_offset;
  b->data_bytes = bytes;
  // Threads the elements in address order, so a fresh block is handed out front to back; the last
  // link is null.
  for (uint32_t i = 0; i < count; i++) {
    void *next = i + 1 < count ? b->data + (i + 1) * size : nullptr;
    memcpy(b->data + i * size, &next, sizeof next);
  }
  b->free_head = b->data;
  // Must follow the loop, which still writes links into the elements.
  poison(b->data, bytes);
  if (b->tagged) memset(tag_bytes(b), 0, count);
  return true;
}

static void *block_take(ixa_allocator_block *b) {
  if (!b->data || !b->free_head) return nullptr;
  uint8_t *p = (uint8_t *)b->free_head;
  unpoison(p, b->element_size);
  // The next link is stored in the element itself and has to be saved before the memset wipes it.
  // Callers get zeroed memory.
  memcpy(&b->free_head, p, sizeof b->free_head);
  b->used++;
  memset(p, 0, b->element_size);
  if (b->tagged) tag_bytes(b)[element_index(b, p)] = (uint8_t)ixa_memory_debug_owner();
  return p;
}

// A block built on descriptor i joins the index with all its elements free.
static bool build_block(ixa_allocator *a, uint16_t i) {
  if (!block_init(&a->blocks[i], a->element_size, a->per_block, a->alignment)) return false;
  ixa_allocator_index_add(a, i);
  ixa_allocator_room_mark(a, i, true);
  // The new block has room, so the search for room may not start above it.
  if (i < a->full_below) a->full_below = i;
  if (i == a->bare_below) a->bare_below++;
  return true;
}

// The index still lists the block: the caller forgets it, alone or with the
// others it releases.
static void release_block(ixa_allocator *a, uint16_t i) {
  block_release(&a->blocks[i]);
  ixa_allocator_room_mark(a, i, false);
  // Lets first_bare find this descriptor again.
  if (i < a->bare_below) a->bare_below = i;
}

int32_t ixa_allocator_create(ixa_allocator *a, uint32_t element_size, uint32_t per_block,
                             uint32_t alignment, const char *name) {
  memset(a, 0, sizeof *a);
  a->per_block = (uint16_t)(per_block ? per_block : 32);
  a->per_block_shift = shift_of(a->per_block);
  a->alignment = (uint16_t)round_up_pow2(alignment < 8 ? 8 : alignment);
  // A free element holds the link to the next one, so it can't be smaller than 8 bytes.
  uint32_t size = element_size < 8 ? 8 : element_size;
  // Rounding the size to the alignment keeps every element aligned, not just the first: 40 bytes
  // at alignment 16 become 48.
  a->element_size = (uint16_t)((size + a->alignment - 1) & ~(uint32_t)(a->alignment - 1));
  a->element_shift = shift_of(a->element_size);
  a->name = name ? name : "unknown";
  a->blocks = (ixa_allocator_block *)ixa_heap_alloc_raw(kDescriptorStep * sizeof(ixa_allocator_block));
  if (!a->blocks) return -1;
  memset(a->blocks, 0, kDescriptorStep * sizeof(ixa_allocator_block));
  if (!ixa_allocator_index_fit(a, kDescriptorStep)) return -1;
  a->capacity = kDescriptorStep;
  a->block_count = 1;
  return build_block(a, 0) ? 0 : -1;
}

void ixa_allocator_destroy(ixa_allocator *a) {
  for (uint16_t i = 0; a->blocks && i < a->block_count; i++) {
    ixa_allocator_block *b = &a->blocks[i];
    if (!b->data) continue;
    // Elements still in use are reported but not spared; pointers to them are dead after this.
    if (b->used) ixa_log_warning(kModule, "%s: found used memory", a->name);
    block_release(b);
  }
  ixa_heap_free_raw(a->blocks);
  ixa_allocator_index_free(a);
  memset(a, 0, sizeof *a);
}

// The block count is 16 bits wide: past its last descriptor the pool is
// full, and an allocation from it fails instead of wrapping the count.
static bool grow(ixa_allocator *a) {
  // Capacity moves in steps of 32, so it ends at 65504: one more step would no longer fit in 16
  // bits.
  if (a->capacity > UINT16_MAX - kDescriptorStep) {
    ixa_log_error(kModule, "%s: no room for another block", a->name);
    return false;
  }
  uint16_t capacity = (uint16_t)(a->capacity + kDescriptorStep);
  size_t bytes = (size_t)capacity * sizeof(ixa_allocator_block);
  ixa_allocator_block *blocks = (ixa_allocator_block *)ixa_realloc(a->blocks, (int32_t)bytes);
  if (!blocks) return false;
  memset(blocks + a->capacity, 0, kDescriptorStep * sizeof(ixa_allocator_block));
  // Stored at once, because the old table is gone even if the index can't grow. In that case
  // capacity stays as it was and a later call tries again.
  a->blocks = blocks;
  if (!ixa_allocator_index_fit(a, capacity)) return false;
  // Set last: ixa_allocator_index_fit copies by the old capacity.
  a->capacity = capacity;
  return true;
}

static void *take_from(ixa_allocator *a, uint16_t i) {
  ixa_allocator_block *b = &a->blocks[i];
  void *p = block_take(b);
  // The block gave its last element, so the room search must pass over it from now on.
  if (!b->free_head) ixa_allocator_room_mark(a, i, false);
  a->last_block = i;
  return p;
}

// The first descriptor whose block was released (or never built), or -1.
static int32_t first_bare(ixa_allocator *a) {
  while (a->bare_below < a->block_count && a->blocks[a->bare_below].data) a->bare_below++;
  return a->bare_below < a->block_count ? a->bare_below : -1;
}

// An element of the first block with room; else a block is built again on
// the first bare descriptor, else on a new one.
void *ixa_allocator_alloc(ixa_allocator *a) {
  if (!a->blocks) return nullptr;
  int32_t i = ixa_allocator_room_first(a, a->full_below);
  // Remembers how far the search got, so full blocks are not scanned again until a free or a build
  // lowers the mark.
  a->full_below = (uint16_t)(i < 0 ? a->block_count : i);
  if (i >= 0) return take_from(a, (uint16_t)i);
  i = first_bare(a);
  if (i < 0) {
    if (a->block_count == a->capacity && !grow(a)) return nullptr;
    // If building fails the count stays raised, and first_bare finds this descriptor on the next
    // allocation.
    i = a->block_count++;
  }
  return build_block(a, (uint16_t)i) ? take_from(a, (uint16_t)i) : nullptr;
}

bool ixa_allocator_owns(const ixa_allocator *a, const void *p) { return ixa_allocator_index_find(a, p) >= 0; }

int32_t ixa_allocator_index_of(const ixa_allocator *a, const void *p) {
  int32_t i = ixa_allocator_index_find(a, p);
  // Numbers elements across the whole pool: with 128 per block, element 5 of block 2 is 261.
  // Released blocks keep their range, so the numbers of others don't move.
  return i < 0 ? -1 : (int32_t)(i * a->per_block + element_index(&a->blocks[i], p));
}

// p must be the address that was allocated, since the link is written right there. A pointer
// outside the pool's blocks is logged and changes nothing.
bool ixa_allocator_free(ixa_allocator *a, void *p) {
  int32_t i = ixa_allocator_index_find(a, p);
  if (i >= 0) {
    ixa_allocator_block *b = &a->blocks[i];
    a->last_block = (uint16_t)i;
    // Has to run before the element is written and poisoned below, or it would always see a free
    // one.
    check_not_free(p);
    memcpy(p, &b->free_head, sizeof b->free_head);
    poison(p, b->element_size);
    b->free_head = p;
    b->used--;
    ixa_allocator_room_mark(a, (uint16_t)i, true);
    if (i < a->full_below) a->full_below = (uint16_t)i;
    if (++a->free_counter >= kTrimEvery) {
      // May release the very block p came from, so b is not used after this.
      ixa_allocator_trim(a);
      a->free_counter = 0;
    }
    return true;
  }
  ixa_log_error(kModule, "%s: bad pointer %p", a->name, p);
  return false;
}

void ixa_allocator_trim(ixa_allocator *a) {
  bool kept = false;
  for (uint16_t i = 0; i < a->block_count; i++) {
    ixa_allocator_block *b = &a->blocks[i];
    if (!b->data || b->used) continue;
    // The first empty block stays as a reserve against building one again soon: with 2, 5 and 7
    // empty, 5 and 7 go. Descriptors keep their places.
    if (kept) release_block(a, i);
    kept = true;
  }
  ixa_allocator_index_forget_released(a);
}

// Moves no elements: it frees empty blocks and cuts the table behind the last used one. Block 0
// stays even when empty, so the pool keeps at least one descriptor.
void ixa_allocator_compact(ixa_allocator *a) {
  uint16_t last_used = 0;
  for (uint16_t i = 1; i < a->block_count; i++) {
    ixa_allocator_block *b = &a->blocks[i];
    if (!b->data) continue;
    if (b->used) last_used = i;
    else release_block(a, i);
  }
  ixa_allocator_index_forget_released(a);
  uint16_t count = (uint16_t)(last_used + 1);
  if (count == a->block_count) return;
  a->block_count = count;
  // Both marks may point past the cut; they are pulled back to the new count.
  if (a->full_below > count) a->full_below = count;
  if (a->bare_below > count) a->bare_below = count;
  // Rounds up to whole steps: 6 blocks need 32 descriptors, 33 need 64.
  uint16_t capacity = (uint16_t)((count + kDescriptorStep - 1) / kDescriptorStep * kDescriptorStep);
  if (capacity == a->capacity) return;
  ixa_allocator_block *blocks =
      (ixa_allocator_block *)ixa_realloc(a->blocks, (int32_t)(capacity * sizeof(ixa_allocator_block)));
  // The larger table is still valid, and capacity still describes it.
  if (!blocks) return;
  a->blocks = blocks;
  // A smaller index is only a saving: the larger one still serves.
  ixa_allocator_index_fit(a, capacity);
  a->capacity = capacity;
}

void ixa_allocator_expand_heap_info(ixa_allocator *a) {
  for (uint16_t i = 0; i < a->block_count; i++) {
    ixa_allocator_block *b = &a->blocks[i];
    if (!b->data || b->tagged) continue;
    // Its elements are in callers' hands and can't move, so a used block goes on without owner
    // bytes.
    if (b->used) {
      ixa_log_warning(kModule, "%s %s is used.", "ixa_allocator_expand_heap_info", a->name);
      continue;
    }
    // Must come before the release, because the index finds the block by its data address.
    ixa_allocator_index_remove(a, i);
    release_block(a, i);
    build_block(a, i);
  }
}

int32_t ixa_allocator_block_free_map(uint8_t *map, int32_t first, int32_t n,
                                     const ixa_allocator_block *block) {
  memset(map, 0, (size_t)n);
  int32_t set = 0;
  // The whole free list is walked for each window, as its order says nothing about element
  // numbers. The return value is the number of free elements within the window.
  for (const uint8_t *p = (const uint8_t *)block->free_head; p;) {
    int32_t i = (int32_t)element_index(block, p);
    if (i >= first && i < first + n) {
      map[i - first] = 1;
      set++;
    }
    p = (const uint8_t *)read_link(p);
  }
  return set;
}

enum { kWindow = 128 };

// Calls visit(element index, element) for every taken element of a block.
template <typename Visit>
static void for_each_used(const ixa_allocator *a, const ixa_allocator_block *b, Visit visit) {
  // A fixed window keeps the map on the stack for any block size; 512 elements take four passes.
  uint8_t free_map[kWindow];
  for (int32_t first = 0; first < a->per_block; first += kWindow) {
    int32_t n = a->per_block - first < kWindow ? a->per_block - first : kWindow;
    // Nothing is taken in this window, so it is skipped.
    if (ixa_allocator_block_free_map(free_map, first, n, b) >= n) continue;
    for (int32_t i = 0; i < n; i++)
      if (!free_map[i]) visit(first + i, b->data + (size_t)(first + i) * b->element_size);
  }
}

void ixa_allocator_mark_owners(const ixa_allocator *a, uint8_t *map) {
  for (uint16_t i = 0; i < a->block_count; i++) {
    const ixa_allocator_block *b = &a->blocks[i];
    if (!b->data || !b->tagged || !b->used) continue;
    // The owner is a byte, so map needs 256 entries. Entries are set and never cleared, which lets
    // several pools share one map.
    for_each_used(a, b, [&](int32_t index, const uint8_t *) { map[tag_bytes(b)[index]] = 1; });
  }
}

void ixa_allocator_dump(const ixa_allocator *a) {
  static const char kDbg[] = "ixa-mem-dbg";
  ixa_log_info(kDbg, "allocator %s %d %p", a->name, a->block_count, (void *)a->blocks);
  for (uint16_t i = 0; i < a->block_count; i++) {
    const ixa_allocator_block *b = &a->blocks[i];
    if (!b->data) {
      ixa_log_info(kDbg, "   block %p", (void *)nullptr);
      continue;
    }
    ixa_log_info(kDbg, "   block %p %d", b->raw, b->used);
    if (!b->used) continue;
    // Owner bytes may have been written while debugging was on, but describing them also needs it
    // active now, with contexts.
    bool owners = b->tagged && ixa_memory_debug_active() && ixa_memory_debug_has_contexts();
    for_each_used(a, b, [&](int32_t index, const uint8_t *element) {
      if (!owners) {
        ixa_log_info(kDbg, "     %p used", (const void *)element);
        return;
      }
      char text[128];
      ixa_memory_debug_describe(text, sizeof text, tag_bytes(b)[index]);
      ixa_log_info(kDbg, "     %p used %s", (const void *)element, text);
    });
  }
}
