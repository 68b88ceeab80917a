// Exported path calls: normalisation, the host form of a path, and the
// current directory.
#include <cstring>

#include "kzm-log.h"
#include "vfs/vfs.h"

namespace {

const char kVfs[] = "vfs";
const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);

// The last component, or "/" for a path of at most one component.
int32_t copy_last(const vfs_path &path, char *dst, int32_t size) {
  const char *last = path.depth <= 1 ? "/" : std::strrchr(path.text, '/') + 1;
  size_t n = std::strlen(last);
  if (n > (size_t)size - 1) n = (size_t)size - 1;
  std::memcpy(dst, last, n);
  dst[n] = 0;
  return (int32_t)n;
}

int32_t copy_parent(vfs_path &path, char *dst) {
  vfs_path_remove_last(&path);
  std::memcpy(dst, path.text, path.length + 1u);
  return path.length;
}

}  // namespace

extern "C" {

int32_t kzm_fs_normalize_path(const char *src, char *dst, int32_t size, uint32_t mode) {
  if (!src) return log_warning(kVfs, "normalize_path: src==NULL"), kInval;
  if (!dst) return log_warning(kVfs, "normalize_path: dst==NULL"), kInval;
  vfs_path path;
  int32_t r = vfs_path_parse(&path, nullptr, src);
  if (r < 0) return r;
  if (path.length >= size) return kNameTooLong;
  switch (mode) {
    case 0:
      std::memcpy(dst, path.text, path.length + 1u);
      return path.length;
    case 1:
      return copy_last(path, dst, size);
    case 2:
      return copy_parent(path, dst);
    default:
      log_warning(kVfs, "normalize_path: mode=%u", mode);
      return kInval;
  }
}

int32_t kzm_fs_convert_path(char *fspath, const char *kzmpath) {
  if (!fspath) return log_warning(kVfs, "convert_path: fspath==NULL"), 0;
  if (!kzmpath) return log_warning(kVfs, "convert_path: kzmpath==NULL"), 0;
  vfs_path path;
  vfs_mountpoint *m = nullptr;
  if (vfs_path_parse(&path, nullptr, kzmpath) < 0 || vfs_mountpoint_resolve(&path, &m) < 0)
    return 0;
  int32_t r = m->filesys->ops.conv_path_outer(m->work, m->source.fsroot,
                                              vfs_mountpoint_rest(&path, m), fspath, VFS_PATH_SIZE);
  vfs_mountpoint_release(m);
  return r >= 0 ? 1 : 0;
}

int32_t kzm_fs_chdir(const char *name) {
  if (!name) return log_warning(kVfs, "chdir: name==NULL"), kInval;
  vfs_path path;
  int32_t r = vfs_path_parse(&path, nullptr, name);
  return r < 0 ? r : vfs_path_chdir(&path);
}

}  // extern "C"
