// Block allocators: fixed-size elements carved out of blocks taken from the
// host heap, threaded on a free list per block. Six general size classes
// (8 to 256 bytes) and nine record pools.
#ifndef IXA_ALLOCATOR_H
#define IXA_ALLOCATOR_H

#include <stdint.h>

enum {
  IXA_POOL_C8 = 0,
  IXA_POOL_C16,
  IXA_POOL_C32,
  IXA_POOL_C64,
  IXA_POOL_C128,
  IXA_POOL_C256,
  IXA_POOL_OBJECT,
  IXA_POOL_OBJECT_PROPERTY,
  IXA_POOL_METHOD,
  IXA_POOL_BITMAP,
  IXA_POOL_BITMAP_SHAPE,
  IXA_POOL_CLASS,
  IXA_POOL_FUNCTION,
  IXA_POOL_PLAY,
  IXA_POOL_SHAPE,
  IXA_POOL_COUNT,
  IXA_SIZE_CLASS_COUNT = 6
};

typedef struct ixa_allocator_block {
  void *free_head;
  void *raw;
  uint8_t *data;
  uint32_t data_bytes;
  uint16_t element_size;
  uint16_t used;
  uint16_t align_offset;
  uint8_t element_shift;
  uint8_t tagged;
} ixa_allocator_block;

typedef struct ixa_allocator {
  uint16_t per_block;
  uint16_t element_size;
  uint16_t alignment;
  uint16_t free_counter;
  uint16_t capacity;
  uint16_t block_count;
  uint16_t full_below;  /* no block below it has a free element */
  uint16_t bare_below;  /* no descriptor below it is without its block */
  uint16_t last_block;  /* the block last taken from or given back to */
  uint16_t built;       /* entries of by_address */
  uint8_t per_block_shift;
  uint8_t element_shift;
  const char *name;
  ixa_allocator_block *blocks;
  uint16_t *by_address; /* the built blocks' numbers in the order of their data */
  uint64_t *room;       /* bit i: block i has a free element */
} ixa_allocator;

// The fifteen allocators, indexed by the IXA_POOL_ values.
extern ixa_allocator ixa_allocators[IXA_POOL_COUNT];

// The play-work resolve table: play works by element index of the play pool.
extern void **ixa_resolve_table;
extern int32_t ixa_resolve_table_length;

// Returns 0, or -1 when the first block could not be taken from the host.
int32_t ixa_allocator_create(ixa_allocator *a, uint32_t element_size, uint32_t per_block,
                             uint32_t alignment, const char *name);
void ixa_allocator_destroy(ixa_allocator *a);
void *ixa_allocator_alloc(ixa_allocator *a);
bool ixa_allocator_free(ixa_allocator *a, void *p);
bool ixa_allocator_owns(const ixa_allocator *a, const void *p);
// Index of an element across the blocks (block * per_block + element), or -1.
int32_t ixa_allocator_index_of(const ixa_allocator *a, const void *p);
void ixa_allocator_trim(ixa_allocator *a);
void ixa_allocator_compact(ixa_allocator *a);
void ixa_allocator_expand_heap_info(ixa_allocator *a);
void ixa_allocator_mark_owners(const ixa_allocator *a, uint8_t *map);
void ixa_allocator_dump(const ixa_allocator *a);
// Number of bytes set: map[i] = 1 for each free element first <= i < first + n.
int32_t ixa_allocator_block_free_map(uint8_t *map, int32_t first, int32_t n,
                                     const ixa_allocator_block *block);

// Clears every allocator record without touching memory (heap init and term).
void ixa_allocator_system_clear(void);
// Returns 0, or -1 when a first block could not be taken from the host.
int32_t ixa_allocator_system_init(void);
void ixa_allocator_system_term(void);
void ixa_allocator_compact_all(void);
void ixa_allocator_mark_owners_all(uint8_t *map);
void ixa_allocator_expand_heap_info_all(void);
void ixa_allocator_dump_all(void);

#endif
