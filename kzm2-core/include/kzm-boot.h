/* Library boot and shutdown, called once per process by the host. */
#ifndef KZM_BOOT_H
#define KZM_BOOT_H

#include <stdint.h>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-property.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { KZM_BOOT_TYPE_NONE = 0, KZM_BOOT_TYPE_FULL = 1, KZM_BOOT_TYPE_MINI = 2 };

/* config: the "config" node, or null for every default. Every table of the
 * library and the global heap are carved from heap[0..size). Failures are
 * fatal and do not return. */
void kzm_boot(property_node config, void *heap, int32_t size, const kzm_heap_fallback *fallback,
              log_writer writer, void *writer_context);
/* As kzm_boot, without the network, the time client and the network log. */
void kzm_boot_mini(property_node config, void *heap, int32_t size,
                   const kzm_heap_fallback *fallback, log_writer writer, void *writer_context);
void kzm_shutdown(void);

/* True while the library is booted. */
int32_t kzm_get_boot_type(void);
int32_t kzm_is_product_mode(void);

/* Reads the document at path and returns its node at node_path, or null.
 * The document and its heap buffer then belong to the caller. module: log
 * failures under it, or null to keep quiet. */
property_node kzm_load_property(const char *path, uint32_t flags, const char *node_path,
                                const char *module);

#ifdef __cplusplus
}
#endif

#endif
