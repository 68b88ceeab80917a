/* Standard library boot and shutdown, called by the library boot. */
#ifndef KZM_PRIVATE_STD_BOOT_H
#define KZM_PRIVATE_STD_BOOT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* version: bytes 0, 1 and 2 are the offsets, counted from byte 8, of the
 * revision, build and platform texts. */
void std_boot(const uint8_t *version);
void std_shutdown(void);

#ifdef __cplusplus
}
#endif

#endif
