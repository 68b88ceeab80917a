/* What the boot tests read of the file-system registry. */
#ifndef KZM_PRIVATE_VFS_STANDIN_H
#define KZM_PRIVATE_VFS_STANDIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Name of the index-th registered driver in pool order, or null. */
const char *vfs_standin_filesys_name(uint32_t index);
/* Device text of the mount at mntpoint, or null. */
const char *vfs_standin_mount_root(const char *mntpoint);

#ifdef __cplusplus
}
#endif

#endif
