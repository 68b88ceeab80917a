// Player heap: small blocks (1 to 256 bytes) from the size-class block
// allocators, everything else from the host's heap callbacks.
#ifndef IXA_HEAP_H
#define IXA_HEAP_H

#include <stddef.h>
#include <stdint.h>

#include "ixa-system.h"

// The live host callbacks (the tracker's wrappers while it is on).
typedef struct ixa_heap_callbacks {
  void *user;
  void *(*malloc_cb)(void *user, size_t size);
  void *(*realloc_cb)(void *user, void *block, size_t size);
  void (*free_cb)(void *user, void *block);
} ixa_heap_callbacks;

extern ixa_heap_callbacks ixa_heap_live;

void ixa_heap_init(void);
void ixa_heap_set_callbacks(const ixa_render_params *params);
void ixa_heap_term(void);

void *ixa_alloc(int32_t size);
void ixa_free(void *block);
void *ixa_realloc(void *block, int32_t size);
void *ixa_malloc(void *block, int32_t size);
void *ixa_heap_alloc_raw(int32_t size);
void ixa_heap_free_raw(void *block);

void *ixa_alloc16(void);
void *ixa_alloc32(void);
void ixa_free8(void *block);
void ixa_free16(void *block);
void ixa_free32(void *block);

// Size class of a size of 1 to 256 (0 for 1 to 8 ... 5 for 129 to 256), -1
// for any other size.
int32_t ixa_size_class(int32_t size);
// Size class whose allocator holds the block, or -1.
int32_t ixa_size_class_of(const void *block);

#endif
