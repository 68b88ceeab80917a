// Removing a file or a whole tree, and emptying a directory.
#include <cstring>

#include "kzm-log.h"
#include "vfs/vfs-filetree-traverser.h"

namespace {

const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kXDev = VFS_ERR(SC_XDEV);

constexpr size_t kPathSize = 256;
constexpr size_t kMinNameRoom = 16;

// A removal never crosses into another mount, a link included: a link
// that leads back into the start mount would otherwise take the tree it
// points at. Only a link rewrites the entry's record.
bool on_start_mount(const vfs_traverse_entry *e) {
  return e->mountpoint == e->start && std::strcmp(e->path->text, e->dir->text) == 0;
}

int32_t enter_same_mount(const vfs_traverse_entry *e) { return on_start_mount(e) ? 1 : kXDev; }

int32_t unlink_file(const vfs_traverse_entry *e) {
  if (!on_start_mount(e)) return kXDev;
  return e->mountpoint->filesys->ops.unlink(e->mountpoint->work, e->inner);
}

int32_t remove_dir(const vfs_traverse_entry *e) {
  return e->mountpoint->filesys->ops.rmdir(e->mountpoint->work, e->inner);
}

const vfs_traverser kRemover = {enter_same_mount, unlink_file, remove_dir};

bool is_skipped(const char *name, const char *const *keep, uint32_t nr_keep) {
  if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) return true;
  for (uint32_t i = 0; i < nr_keep; ++i)
    if (keep && keep[i] && std::strcmp(name, keep[i]) == 0) return true;
  return false;
}

void remove_entries(int32_t dd, char *path, size_t used, const char *const *keep,
                    uint32_t nr_keep, bool files_only) {
  size_t room = kPathSize - used;
  while (const char *name = kzm_fs_readdir(dd)) {
    if (is_skipped(name, keep, nr_keep)) continue;
    size_t n = std::strlen(name);
    if (n >= room) {
      path[used] = 0;
      log_warning("std", "too long file path(%s,%s)", path, name);
      continue;
    }
    std::memcpy(path + used, name, n + 1);
    kzm_stat st;
    if (kzm_fs_lstat(path, &st) && (!files_only || st.st_type == KZM_ST_TYPE_FILE))
      kzm_fs_remove(path);
  }
}

}  // namespace

extern "C" {

int32_t kzm_fs_remove(const char *path) {
  if (!path) return log_warning("vfs", "remove: name==NULL"), kInval;
  return vfs_filetree_traverse(path, &kRemover, nullptr);
}

void kzm_fs_remove_tree(const char *dir, const char *const *keep, uint32_t nr_keep,
                        uint32_t files_only) {
  int32_t dd = kzm_fs_opendir(dir);
  if (dd < 0) return;
  char path[kPathSize];
  size_t used = std::strlen(dir);
  if (used > 0 && used < kPathSize) {
    std::memcpy(path, dir, used + 1);
    bool slash = path[used - 1] == '/';
    if (kPathSize - used - (slash ? 0 : 1) <= kMinNameRoom) {
      log_warning("std", "too long path=%s", dir);
    } else {
      if (!slash) path[used++] = '/';
      remove_entries(dd, path, used, keep, nr_keep, (files_only & 0xFF) != 0);
    }
  }
  kzm_fs_closedir(dd);
}

}  // extern "C"
