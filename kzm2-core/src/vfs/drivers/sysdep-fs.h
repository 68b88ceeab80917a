/* Host file driver internals shared with the standard stream driver. */
#ifndef KZM_PRIVATE_SYSDEP_FS_H
#define KZM_PRIVATE_SYSDEP_FS_H

#include <stdint.h>

#include "kzm-fs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SYSDEP_FS_PATH_SIZE 256

/* File work area of both drivers. */
typedef struct sysdep_fs_file_work {
  int32_t fd;
  uint32_t flags;
  uint8_t written;
  char path[SYSDEP_FS_PATH_SIZE]; /* kept for the parent flush; empty unless writable */
} sysdep_fs_file_work;

int32_t sysdep_fs_read(void *fw, void *buf, uint32_t size);
int32_t sysdep_fs_readv(void *fw, const kzm_iovec *iov, int32_t count);
int32_t sysdep_fs_write(void *fw, const void *buf, uint32_t size);
int32_t sysdep_fs_writev(void *fw, const kzm_iovec *iov, int32_t count);
int32_t sysdep_fs_fflush(void *fw);

/* Host error number to a VFS error code; 0 stays 0. */
int32_t sysdep_fs_error(int host_error);

#ifdef __cplusplus
}
#endif

#endif
