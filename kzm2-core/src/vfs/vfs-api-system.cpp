// Exported path calls that end in one driver operation (removal, renaming,
// directories, status) and the file-system statistics.
#include <cstring>

#include "kzm-log.h"
#include "vfs/vfs.h"

namespace {

const char kVfs[] = "vfs";
const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kXDev = VFS_ERR(SC_XDEV);

// Runs op(mount work, inner path) on the driver that holds name.
template <typename Op>
int32_t on_path(const char *name, Op op) {
  vfs_mountpoint *m = nullptr;
  char inner[VFS_PATH_SIZE];
  int32_t r = vfs_mountpoint_locate(name, &m, inner);
  if (r < 0) return r;
  r = op(m->filesys->ops, m->work, inner);
  vfs_mountpoint_release(m);
  return r;
}

int32_t move_between(vfs_mountpoint *from, const vfs_path *old_path, vfs_mountpoint *to,
                     const vfs_path *new_path, uint32_t flag) {
  // A driver sees only its own mount: it cannot move into another one, not
  // even another mount of itself.
  if (from != to) return kXDev;
  char old_inner[VFS_PATH_SIZE], new_inner[VFS_PATH_SIZE];
  int32_t r = vfs_mountpoint_convert(from, old_path, old_inner);
  if (r >= 0) r = vfs_mountpoint_convert(to, new_path, new_inner);
  if (r >= 0) r = from->filesys->ops.move(from->work, old_inner, new_inner, (uint8_t)flag);
  return r;
}

int32_t print_mountpoint(const vfs_mountpoint *m, void *) {
  const char *path = m->key.text;
  if (m->filesys)
    log_info(kVfs, "%s %s %s %d", path, m->source.fsroot, m->filesys->name, m->refcount);
  else
    log_info(kVfs, "%s %s link", path, m->source.target.text);
  return 0;
}

}  // namespace

extern "C" {

int32_t kzm_fs_unlink(const char *name) {
  if (!name) return log_warning(kVfs, "unlink: name==NULL"), kInval;
  return on_path(name, [](const kzm_filesys_ops &ops, void *mw, const char *inner) {
    return ops.unlink(mw, inner);
  });
}

int32_t kzm_fs_mkdir(const char *name, uint32_t mode) {
  if (!name) return log_warning(kVfs, "mkdir: name==NULL"), kInval;
  return on_path(name, [mode](const kzm_filesys_ops &ops, void *mw, const char *inner) {
    return ops.mkdir(mw, inner, mode);
  });
}

int32_t kzm_fs_rmdir(const char *name) {
  if (!name) return log_warning(kVfs, "rmdir: name==NULL"), kInval;
  return on_path(name, [](const kzm_filesys_ops &ops, void *mw, const char *inner) {
    return ops.rmdir(mw, inner);
  });
}

int32_t kzm_fs_lstat(const char *path, kzm_stat *st) {
  if (!path) return log_warning(kVfs, "lstat: path==NULL"), 0;
  if (!st) return log_warning(kVfs, "lstat: st==NULL"), 0;
  int32_t r = on_path(path, [st](const kzm_filesys_ops &ops, void *mw, const char *inner) {
    std::memset(st, 0, sizeof *st);
    return ops.lstat(mw, inner, st);
  });
  return r > 0 && (r & 0xFF) ? 1 : 0;
}

int32_t kzm_fs_move(const char *oldname, const char *newname, uint32_t flag) {
  if (!oldname) return log_warning(kVfs, "move: oldname==NULL"), kInval;
  if (!newname) return log_warning(kVfs, "move: newname==NULL"), kInval;
  vfs_path old_path, new_path;
  vfs_mountpoint *from = nullptr, *to = nullptr;
  int32_t r = vfs_path_parse_two(&old_path, oldname, &new_path, newname);
  if (r >= 0) r = vfs_mountpoint_resolve_two(&old_path, &from, &new_path, &to);
  if (r < 0) return r;
  r = move_between(from, &old_path, to, &new_path, flag);
  vfs_mountpoint_release(to);
  vfs_mountpoint_release(from);
  return r;
}

void kzm_fs_print_stat(void) {
  uint32_t u[3];
  vfs_filesys_usage(u);
  log_info(kVfs, "nr_filesys=%u, total_filesys=%u, max_used_filesys=%u", u[0], u[1], u[2]);
  vfs_mountpoint_usage(u);
  log_info(kVfs, "nr_mountpoint=%u, total_mountpoint=%u, max_used_mountpoint=%u", u[0], u[1], u[2]);
  vfs_filedesc_usage(u);
  log_info(kVfs, "nr_filedesc=%u, total_filedesc=%u, max_used_filedesc=%u", u[0], u[1], u[2]);
}

int32_t kzm_fs_print_mountpoints(void) {
  vfs_mountpoint_visit(print_mountpoint, nullptr);
  return 0;
}

}  // extern "C"
