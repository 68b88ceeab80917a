// Exported file and directory calls: open and opendir by path, and every
// call on a descriptor.
#include <cstring>

#include "kzm-desc.h"
#include "kzm-log.h"
#include "vfs/vfs.h"

namespace {

const char kVfs[] = "vfs";
const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kBadF = VFS_ERR(SC_BADF);
const int32_t kPerm = VFS_ERR(SC_PERM);

vfs_filedesc *file_of(int32_t fd, const char *op) { return vfs_filedesc_of(fd, KZM_DTYPE_FS, op); }

}  // namespace

extern "C" {

int32_t kzm_fs_open(const char *name, uint32_t flags, uint32_t mode) {
  if (!name) return log_warning(kVfs, "open: name==NULL"), kInval;
  vfs_path path;
  vfs_mountpoint *m = nullptr;
  int32_t r = vfs_path_parse(&path, nullptr, name);
  if (r >= 0) r = vfs_mountpoint_resolve(&path, &m);
  if (r < 0) return r;
  const vfs_filesys *fs = m->filesys;
  char inner[VFS_PATH_SIZE];
  if (flags & fs->deny_flags)
    r = kPerm;
  else
    r = vfs_mountpoint_convert(m, &path, inner);
  if (r >= 0)
    r = vfs_filedesc_create_file(m, inner, (flags | KZM_O_BUFFERED) & fs->open_flags, mode);
  if (r < 0) vfs_mountpoint_release(m);
  return r;
}

int32_t kzm_fs_open_r(const char *name) { return kzm_fs_open(name, KZM_O_RDONLY, 0644); }

int32_t kzm_fs_opendir(const char *path) {
  if (!path) return log_warning(kVfs, "opendir: path==NULL"), kInval;
  vfs_mountpoint *m = nullptr;
  char inner[VFS_PATH_SIZE];
  int32_t r = vfs_mountpoint_locate(path, &m, inner);
  if (r < 0) return r;
  r = vfs_filedesc_create_dir(m, inner);
  if (r < 0) vfs_mountpoint_release(m);
  return r;
}

int32_t kzm_fs_read(int32_t fd, void *buf, uint32_t size) {
  if (!buf) return log_warning(kVfs, "read: buf==NULL"), kInval;
  vfs_filedesc *f = file_of(fd, "read");
  return f ? f->read(f->context, buf, size) : kBadF;
}

int32_t kzm_fs_readv(int32_t fd, const kzm_iovec *iovec, int32_t iovec_len) {
  if (!iovec) return log_warning(kVfs, "readv: iovec==NULL"), kInval;
  if (iovec_len < 0) return log_warning(kVfs, "readv: iovec_len < 0"), kInval;
  vfs_filedesc *f = file_of(fd, "readv");
  return f ? f->readv(f->context, iovec, iovec_len) : kBadF;
}

int32_t kzm_fs_write(int32_t fd, const void *buf, uint32_t size) {
  if (!buf) return log_warning(kVfs, "write: buf==NULL"), kInval;
  vfs_filedesc *f = file_of(fd, "write");
  return f ? f->write(f->context, buf, size) : kBadF;
}

int32_t kzm_fs_writev(int32_t fd, const kzm_iovec *iovec, int32_t iovec_len) {
  if (!iovec) return log_warning(kVfs, "writev: iovec==NULL"), kInval;
  if (iovec_len < 0) return log_warning(kVfs, "writev: iovec_len < 0"), kInval;
  vfs_filedesc *f = file_of(fd, "writev");
  return f ? f->writev(f->context, iovec, iovec_len) : kBadF;
}

int32_t kzm_fs_lseek(int32_t fd, int32_t offset, int32_t whence) {
  if (whence < 0 || whence > 2) return log_warning(kVfs, "lseek: bad whence %d", whence), kInval;
  vfs_filedesc *f = file_of(fd, "lseek");
  return f ? (int32_t)f->lseek(f->context, offset, whence) : kBadF;
}

int64_t kzm_fs_lseek64(int32_t fd, int64_t offset, int32_t whence) {
  if (whence < 0 || whence > 2) return log_warning(kVfs, "lseek64: bad whence %d", whence), kInval;
  vfs_filedesc *f = file_of(fd, "lseek64");
  return f ? f->lseek(f->context, offset, whence) : kBadF;
}

int32_t kzm_fs_fstat(int32_t fd, kzm_stat *st) {
  if (!st) return log_warning(kVfs, "fstat: st==NULL"), 0;
  vfs_filedesc *f = file_of(fd, "fstat");
  if (!f) return 0;
  std::memset(st, 0, sizeof *st);
  int32_t r = f->filesys->ops.fstat(f->work, st);
  return r > 0 && (r & 0xFF) ? 1 : 0;
}

int32_t kzm_fs_fflush(int32_t fd) {
  vfs_filedesc *f = file_of(fd, "fflush");
  return f ? f->filesys->ops.fflush(f->work) : kBadF;
}

int32_t kzm_fs_fctrl(int32_t fd, uint32_t command, ...) {
  vfs_filedesc *f = file_of(fd, "fctrl");
  if (!f) return kBadF;
  va_list args;
  va_start(args, command);
  int32_t r = f->filesys->ops.fctrl(f->work, command, args);
  va_end(args);
  return r;
}

int32_t kzm_fs_close(int32_t fd) {
  return file_of(fd, "close") ? kzm_desc_free((uint32_t)fd) : kBadF;
}

const char *kzm_fs_readdir(int32_t dd) {
  vfs_filedesc *d = vfs_filedesc_of(dd, KZM_DTYPE_DIR, "readdir");
  const char *name = d ? d->filesys->ops.readdir(d->work) : nullptr;
  if (!name) return nullptr;
  size_t n = std::strlen(name);
  if (n >= VFS_DIRNAME_SIZE) return nullptr;
  std::memcpy(d->names, name, n + 1);
  return d->names;
}

int32_t kzm_fs_closedir(int32_t dd) {
  return vfs_filedesc_of(dd, KZM_DTYPE_DIR, "closedir") ? kzm_desc_free((uint32_t)dd) : kBadF;
}

}  // extern "C"
