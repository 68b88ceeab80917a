/* Descriptor table boot and shutdown, called by the library boot. */
#ifndef KZM_PRIVATE_DESC_BOOT_H
#define KZM_PRIVATE_DESC_BOOT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes the boot carves for a table of count + 4 entries. */
uint32_t kzm_desc_memsize(uint32_t count);
/* Builds the table at memory (16-byte aligned); returns the first byte after
 * it. Single-threaded: runs before any other descriptor call. */
void *kzm_desc_boot(void *memory, uint32_t count);
/* Makes the table lock (a host lock, so that threads not registered with the
 * thread layer are serialised too); nothing is locked before it. */
void kzm_desc_start(void);
/* Destroys the table lock; the entries stay as they are. Single-threaded. */
void kzm_desc_shutdown(void);

#ifdef __cplusplus
}
#endif

#endif
