// Making a directory together with its missing parents.
#include <cstring>

#include "kzm-log.h"
#include "vfs/vfs.h"

namespace {

const int32_t kInval = VFS_ERR(SC_INVAL);

int32_t make_level(vfs_mountpoint *m, const char *rest, uint32_t mode) {
  char inner[VFS_PATH_SIZE];
  int32_t r = m->filesys->ops.conv_path_inner(m->work, m->source.fsroot, rest, inner, sizeof inner);
  return r < 0 ? r : m->filesys->ops.mkdir(m->work, inner, mode);
}

// Every level is made on the mount that holds the whole path; levels that
// exist already answer an error that does not matter.
int32_t make_levels(vfs_mountpoint *m, const char *rest, uint32_t mode) {
  char prefix[VFS_PATH_SIZE];
  size_t n = std::strlen(rest);
  if (n >= sizeof prefix) return VFS_ERR(SC_NAMETOOLONG);
  std::memcpy(prefix, rest, n + 1);
  for (size_t i = 1; i < n; ++i) {
    if (prefix[i] != '/') continue;
    prefix[i] = 0;
    make_level(m, prefix, mode);
    prefix[i] = '/';
  }
  return make_level(m, prefix, mode);
}

}  // namespace

extern "C" {

int32_t kzm_fs_makedir(const char *path, uint32_t mode) {
  if (!path) return log_warning("vfs", "makedir: path==NULL"), kInval;
  vfs_path record;
  vfs_mountpoint *m = nullptr;
  int32_t r = vfs_path_parse(&record, nullptr, path);
  if (r >= 0) r = vfs_mountpoint_resolve(&record, &m);
  if (r < 0) return r;
  r = make_levels(m, vfs_mountpoint_rest(&record, m), mode);
  vfs_mountpoint_release(m);
  return r;
}

}  // extern "C"
