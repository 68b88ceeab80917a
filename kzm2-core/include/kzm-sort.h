/* In-place sorts of arrays of fixed-size elements with a caller's
 * comparison (negative: a before b, 0: equal, positive: a after b). */
#ifndef KZM_SORT_H
#define KZM_SORT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t (*sort_compare_fn)(const void *a, const void *b);
typedef int32_t (*sort_compare_r_fn)(void *context, const void *a, const void *b);

/* Selection sort, for short arrays. */
void sort_select(void *base, int32_t count, int32_t size, sort_compare_fn compare);
void sort_select_r(void *base, int32_t count, int32_t size, sort_compare_r_fn compare,
                   void *context);

/* Partition sort; not stable, equal elements stay with their pivot. */
void sort_insert(void *base, int32_t count, int32_t size, sort_compare_fn compare);
void sort_insert_r(void *base, int32_t count, int32_t size, sort_compare_r_fn compare,
                   void *context);

#ifdef __cplusplus
}
#endif

#endif
