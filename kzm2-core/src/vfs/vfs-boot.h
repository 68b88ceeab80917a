/* File system and standard stream boot and shutdown, called by the library
 * boot. */
#ifndef KZM_PRIVATE_VFS_BOOT_H
#define KZM_PRIVATE_VFS_BOOT_H

#include <stddef.h>

#include "kzm-vfs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the pools in the size bytes at memory and returns the first byte
 * after them; null, with nothing written, when they don't fit. */
void *kzm_fs_boot(void *memory, size_t size, const kzm_fs_config *config);
void kzm_fs_shutdown(void);
void kzm_fs_stdio_boot(void);
void kzm_fs_stdio_shutdown(void);

#ifdef __cplusplus
}
#endif

#endif
