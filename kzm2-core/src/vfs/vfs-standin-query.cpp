// What the boot tests read of the file-system registry.
#include "vfs/vfs-standin.h"
#include "vfs/vfs.h"

extern "C" {

const char *vfs_standin_filesys_name(uint32_t index) { return vfs_filesys_name_at(index); }

const char *vfs_standin_mount_root(const char *mntpoint) {
  return vfs_mountpoint_fsroot_of(mntpoint);
}

}  // extern "C"
