/* Global heap boot and shutdown, called by the library boot. */
#ifndef KZM_PRIVATE_HEAP_BOOT_H
#define KZM_PRIVATE_HEAP_BOOT_H

#include <stdint.h>

#include "kzm-heap.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the global heap over memory[0..size); 0 or a negative error code. */
int32_t kzm_heap_boot(const kzm_heap_config *config, void *memory, uint32_t size);
/* Runs the global heap's finalisers; the heap is gone afterwards. */
void kzm_heap_shutdown(void);

/* Settings of a global heap with no tracing, clearing or statistics, of the
 * given type (nonzero size classes, 0 conventional) whose caches serve
 * nr_slot platform threads: the start of every heap the benchmarks, the
 * fuzz targets and the tests boot by hand. */
static inline kzm_heap_config kzm_heap_plain_config(uint8_t type, uint32_t nr_slot) {
  kzm_heap_config config = {.fallback = 0,
                            .nr_slot_base = nr_slot,
                            .verbose = 0,
                            .alloc_clean = 0,
                            .free_clean = 0,
                            .enable_stat = 0,
                            .debug = 0,
                            .type = type,
                            .force_exclusive = 0};
  return config;
}

#ifdef __cplusplus
}
#endif

#endif
