/* Walks a file tree depth first, one open directory per level, calling a
 * function before entering a directory, for each other entry and after
 * leaving a directory. */
#ifndef KZM_PRIVATE_VFS_FILETREE_TRAVERSER_H
#define KZM_PRIVATE_VFS_FILETREE_TRAVERSER_H

#include <stdint.h>

#include "vfs/vfs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What each function is handed: the mount point of the start path, the
 * current directory's record, the entry's mount point and record, the
 * entry's driver path and the caller's value. */
typedef struct vfs_traverse_entry {
  vfs_mountpoint *start;
  const vfs_path *dir;
  vfs_mountpoint *mountpoint;
  const vfs_path *path;
  const char *inner;
  const kzm_stat *st; /* files only */
  void *user;
} vfs_traverse_entry;

typedef int32_t (*vfs_traverse_fn)(const vfs_traverse_entry *entry);

/* before: above 0 enters the directory, 0 skips it, below 0 stops.
 * file and after: below 0 stops. The result is 0 or the first error. */
typedef struct vfs_traverser {
  vfs_traverse_fn before;
  vfs_traverse_fn file;
  vfs_traverse_fn after;
} vfs_traverser;

int32_t vfs_filetree_traverse(const char *path, const vfs_traverser *fns, void *user);

#ifdef __cplusplus
}
#endif

#endif
