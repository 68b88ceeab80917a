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

#ifdef __cplusplus
}
#endif

#endif
