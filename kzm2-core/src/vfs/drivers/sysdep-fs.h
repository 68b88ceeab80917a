/* Host file driver internals shared with the standard stream driver. */
#ifndef KZM_PRIVATE_SYSDEP_FS_H
#define KZM_PRIVATE_SYSDEP_FS_H

#include <stdint.h>

#include "kzm-fs.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SYSDEP_FS_PATH_SIZE 256

/* File work area of both drivers. A regular file keeps its position here
 * and is read and written at it, so a seek costs no host call; streams use
 * the host's own position. */
typedef struct sysdep_fs_file_work {
  int64_t offset; /* the position while positional is set */
  int32_t fd;
  uint16_t flags;
  uint8_t written : 1;    /* a write or truncation was asked for */
  uint8_t unsynced : 1;   /* changed by this descriptor since its last sync */
  uint8_t created : 1;    /* the opening put a new name into the folder */
  uint8_t positional : 1; /* offset is the position (regular files) */
  char path[SYSDEP_FS_PATH_SIZE]; /* kept for the parent flush; empty unless writable */
} sysdep_fs_file_work;

int32_t sysdep_fs_read(void *fw, void *buf, uint32_t size);
int32_t sysdep_fs_readv(void *fw, const kzm_iovec *iov, int32_t count);
int32_t sysdep_fs_write(void *fw, const void *buf, uint32_t size);
int32_t sysdep_fs_writev(void *fw, const kzm_iovec *iov, int32_t count);
int32_t sysdep_fs_fflush(void *fw);

/* Host syncs (of files and folders) the driver has asked for since the
 * process started: what a durable change costs, for the benchmarks. */
uint64_t sysdep_fs_host_syncs(void);

/* Until the matching release, the folder flushes that this thread's changes
 * of host names call for are held back (those of two folders at most; any
 * other is flushed at once) and report success. The outermost release
 * flushes each held folder once and returns the first failure, or 0. */
void sysdep_fs_hold_folder_flushes(void);
int32_t sysdep_fs_release_folder_flushes(void);

/* File control command: the host starts writing the file's changes out
 * and returns at once. A later flush then mostly waits for writes already
 * under way, so the flushes of several files written first overlap. */
#define SYSDEP_FS_FCTRL_START_WRITEOUT 0x100u
/* File control command: the file's close no longer syncs its changes, the
 * host writes them out in its own time: for a copy that copies already
 * durable elsewhere stand in for until then. */
#define SYSDEP_FS_FCTRL_LEAVE_TO_HOST 0x101u

/* Host error number to a VFS error code; 0 stays 0. */
int32_t sysdep_fs_error(int host_error);

#ifdef __cplusplus
}
#endif

#endif
