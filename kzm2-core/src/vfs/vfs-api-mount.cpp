// Exported mount and unmount calls.
#include "kzm-log.h"
#include "vfs/vfs.h"

namespace {

const char kVfs[] = "vfs";
const int32_t kInval = VFS_ERR(SC_INVAL);

}  // namespace

extern "C" {

int32_t kzm_fs_mount(const char *mntpoint, const char *fsroot, const char *fstype,
                     const char *option) {
  if (!mntpoint) return log_warning(kVfs, "mount: mntpoint==NULL"), kInval;
  if (!fsroot) return log_warning(kVfs, "mount: fsroot==NULL"), kInval;
  if (!fstype) return log_warning(kVfs, "mount: fstype==NULL"), kInval;
  if (!fstype[0]) return log_warning(kVfs, "mount: fstype==\"\""), kInval;
  return vfs_mountpoint_mount(mntpoint, fsroot, fstype, option);
}

int32_t kzm_fs_umount(const char *mntpoint) {
  if (!mntpoint) return log_warning(kVfs, "umount: mntpoint==NULL"), kInval;
  return vfs_mountpoint_umount(mntpoint);
}

int32_t kzm_fs_umount_by_desc(uint32_t desc) { return vfs_mountpoint_umount_by_desc(desc); }

}  // extern "C"
