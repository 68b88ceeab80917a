// Exported driver registry calls.
#include "kzm-log.h"
#include "vfs/vfs.h"

extern "C" {

int32_t kzm_fs_addfs(const kzm_filesys *filesys) { return vfs_filesys_add(filesys); }

int32_t kzm_fs_delfs(const char *name) {
  if (!name) return log_warning("vfs", "delfs: name==NULL"), VFS_ERR(SC_INVAL);
  if (!name[0]) return log_warning("vfs", "delfs: name==\"\""), VFS_ERR(SC_INVAL);
  return vfs_filesys_remove_by_name(name);
}

int32_t kzm_fs_delfs_by_desc(uint32_t desc) { return vfs_filesys_remove_by_desc(desc); }

}  // extern "C"
