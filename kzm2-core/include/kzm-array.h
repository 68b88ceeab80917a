/* Element pools: a fixed number of fixed-size elements in caller memory,
 * with a free list and a list of elements in use (oldest first), named by a
 * descriptor of type KZM_DTYPE_ARRAY. Taking and returning an element never
 * allocates. A pool has no lock: callers that share one serialise their
 * calls themselves. */
#ifndef KZM_ARRAY_H
#define KZM_ARRAY_H

#include <stdint.h>

#include "kzm-sort.h"

#ifdef __cplusplus
extern "C" {
#endif

/* array_ctl commands; arguments follow in the order given. */
enum {
  ARRAY_CTL_USED = 0,        /* (int32_t *out) -> elements in use */
  ARRAY_CTL_FREE = 1,        /* (int32_t *out) -> free elements */
  ARRAY_CTL_USAGE = 2,       /* (array_usage *out) -> 0 */
  ARRAY_CTL_IS_USED = 3,     /* (int32_t *out, void *element) -> 1 or 0 */
  ARRAY_CTL_SLOT_USED = 4,   /* (uint8_t *out, int32_t slot) -> 1 or 0 */
  ARRAY_CTL_RESET = 5,       /* () -> 0: every slot free, in index order */
  ARRAY_CTL_INDEX_OF = 6,    /* (int32_t *out, void *element) -> slot or -1 */
  ARRAY_CTL_SLOT = 7,        /* (void **out, int32_t slot) -> element, used or not */
  ARRAY_CTL_USED_SLOT = 8,   /* (void **out, int32_t slot) -> element if in use */
  ARRAY_CTL_FIRST = 9,       /* (void **out) -> first in use; cursor := next */
  ARRAY_CTL_LAST = 10,       /* (void **out) -> last in use; cursor := previous */
  ARRAY_CTL_NEXT = 11,       /* (void **out) -> element at cursor; cursor := next */
  ARRAY_CTL_PREV = 12        /* (void **out) -> element at cursor; cursor := previous */
};
/* Commands with a pointer out return 1 when it is non-null, else 0. */

typedef struct array_usage {
  uint32_t nr_element;
  uint32_t max_used; /* highest number ever in use */
  uint32_t used;
} array_usage;

/* Memory: 8-byte aligned, at least 32 + (alignment - 8) + count * stride
 * bytes, stride being (size + 8) rounded up to the alignment (a power of two,
 * 8 or more). Returns the pool id, or 0. */
uint32_t array_create(void *memory, uint32_t size, uint32_t count, uint32_t alignment);
/* Frees the descriptor; the memory is the caller's again. */
int32_t array_destroy(uint32_t id);
/* Zero-filled element, or NULL when the pool is empty or the id bad. */
void *array_alloc(uint32_t id);
/* Returns the element's slot index; 0 for a bad id. */
int32_t array_free(uint32_t id, void *element);
int32_t array_ctl(uint32_t id, int32_t command, ...);
/* Reorders the elements in use; not stable. */
void array_sort(uint32_t id, sort_compare_fn compare);

/* Locked pool: a pool in heap memory with a platform mutex beside it, which
 * its users take around the pool calls. */
typedef struct mutable_array {
  uint32_t array;
  int32_t mutex;
} mutable_array;

mutable_array *mutable_array_create(uint32_t count, uint32_t size);
void mutable_array_destroy(mutable_array *record);

#ifdef __cplusplus
}
#endif

#endif
