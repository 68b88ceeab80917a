// File operations of the mirrored file system: a file is listed in its
// directory's entry file before its first data is committed and unlisted
// before its copies are deleted; its close spreads the copy it used to
// every other mirror.
#include <cstring>

#include "kzm-log.h"
#include "kzm-time.h"
#include "vfs/drivers/vfs-mirrorfs.h"

namespace {

// Opens, reads, writes, seeks, flushes, stats and unlinks entries through one stored copy, with
// the mount lock held by locked(). Opening parses the name, rules out a directory, updates the
// parent's list and then picks or creates a copy, whose handle lives in the mirrorfs_file. Reads
// and writes go straight to that host file behind its header, and a write marks the handle dirty.
// Flush and close commit the header and then copy the result to the other mirrors. Failures are
// negative codes, except in the two stat calls, which answer 1 or 0.
const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kBadF = VFS_ERR(SC_BADF);
const int32_t kExist = VFS_ERR(SC_EXIST);
const int32_t kIsDir = VFS_ERR(SC_ISDIR);
const int32_t kInval = VFS_ERR(SC_INVAL);

constexpr int64_t kHeader = MIRRORFS_HEADER_SIZE;

mirrorfs_mount *mount_of(void *mw) { return static_cast<mirrorfs_mount *>(mw); }
mirrorfs_file *file_of(void *fw) { return static_cast<mirrorfs_file *>(fw); }

// The result type is deduced from op, so op must return a value and its return statements must
// agree on one type. Unlocking follows the call directly, so op has to come back by returning.
template <typename Op>
auto locked(mirrorfs_mount *mount, Op op) {
  mirrorfs_lock(mount);
  auto r = op();
  mirrorfs_unlock(mount);
  return r;
}

// SC_ISDIR for the root or a name stored as a directory; otherwise opens
// the parent's list for update.
int32_t directory_test(mirrorfs_entry_update *u, mirrorfs_mount *mount,
                       const mirrorfs_pristine_path *path) {
  if (path->components == 0) return kIsDir;
  mirrorfs_pristine_path dir = *path;
  // The toggle works on a duplicate, so the caller's path keeps its file form for the list update.
  if (mirrorfs_pristine_path_toggle(&dir) > 0 && mirrorfs_mirror_find(mount, &dir, 0) >= 0)
    return kIsDir;
  // On success the update is open, and the caller has to end it with mirrorfs_entry_file_close.
  return mirrorfs_entry_file_open_parent(u, mount, path);
}

int32_t open_listed(mirrorfs_file *f, const char *name, const mirrorfs_pristine_path *path,
                    uint32_t flags) {
  if ((flags & KZM_O_CREAT) && (flags & KZM_O_EXCL)) return kExist;
  int32_t r = mirrorfs_mirror_open_pristine_file(&f->handle, f->mount, path, flags);
  // The list names the entry but no mirror has a usable copy, so the caller gets an I/O error
  // instead of "not found".
  if (r == kNoEnt) {
    if (f->mount->log)
      log_warning(MIRRORFS_MODULE, "open: entry %s exists, but file does not exist", name);
    return kIo;
  }
  return r;
}

int32_t open_unlisted(mirrorfs_file *f, const char *name, const mirrorfs_pristine_path *path,
                      uint32_t flags) {
  if (!(flags & KZM_O_CREAT)) return kNoEnt;
  // The added KZM_O_EXCL makes a writable opening refuse when a mirror still holds a copy of this
  // unlisted name; even an invalid copy counts there.
  int32_t r = mirrorfs_mirror_open_pristine_file(&f->handle, f->mount, path, flags | KZM_O_EXCL);
  if (r == kExist) {
    if (f->mount->log)
      log_warning(MIRRORFS_MODULE, "open: entry %s does not exist, but file exists", name);
    return kIo;
  }
  return r;
}

int32_t open_locked(mirrorfs_file *f, const char *name, uint32_t flags) {
  mirrorfs_pristine_path path;
  int32_t r = mirrorfs_pristine_path_parse(&path, name);
  mirrorfs_entry_update u;
  if (r >= 0) r = directory_test(&u, f->mount, &path);
  if (r < 0) return r;
  // Positive means the name was newly added, zero that it was already listed, negative an error;
  // this picks the matching open function.
  int32_t added = mirrorfs_entry_file_add(&u, &path);
  int32_t opened = added < 0   ? added
                   : added > 0 ? open_unlisted(f, name, &path, flags)
                               : open_listed(f, name, &path, flags);
  // Dropping the change keeps a name out of the list when its copy could not be opened.
  if (opened < 0) u.modified = 0;
  int32_t closed = mirrorfs_entry_file_close(&u);
  if (opened >= 0 && closed >= 0) return 0;
  // The caller gets a usable handle only if the list was stored as well; otherwise the host file,
  // buffer and digest are given back here.
  if (opened >= 0) mirrorfs_pristine_file_release(&f->handle);
  return opened < 0 ? opened : closed;
}

int32_t close_locked(mirrorfs_file *f) {
  int32_t r = mirrorfs_pristine_file_commit(&f->handle);
  // Runs after a clean close too, since commit then returns 0. A failed commit is not spread, and
  // a mirror that misses the copy does not fail the close, unlike in flush_locked.
  if (r >= 0) mirrorfs_mirror_copy_to_others(f->mount, &f->handle);
  mirrorfs_pristine_file_release(&f->handle);
  return r;
}

int32_t flush_locked(mirrorfs_file *f) {
  mirrorfs_pristine_file *h = &f->handle;
  int32_t r = mirrorfs_pristine_file_commit(h);
  if (r < 0) return r;
  // The flushed mark spares a clean handle repeated syncs: prepare clears it, and a successful
  // sync or commit sets it.
  if (r > 0 || !h->flushed) {
    r = kzm_fs_fflush(h->fd);
    if (r < 0) return r;
    h->flushed = 1;
  }
  uint32_t others = mirrorfs_mirror_copy_to_others(f->mount, h);
  // The mask names the mirrors that took the copy. With three mirrors and only the last one
  // updated it is binary 100, which is enough; an empty mask is an error unless the mount has a
  // single mirror.
  return others || f->mount->count == 1 ? 0 : kIo;
}

// Positions in the host file lie 128 bytes above those the caller sees. Offset 10 from the start
// seeks to 138 and returns 10; offset -30 from host position 148 gives 118, inside the header, and
// is refused before the file position moves.
int64_t seek_locked(mirrorfs_file *f, int64_t offset, int32_t whence) {
  int64_t base = 0;
  if (whence == 1) base = kzm_fs_lseek64(f->handle.fd, 0, 1);
  else if (whence == 2) base = kzm_fs_lseek64(f->handle.fd, 0, 2);
  else if (whence == 0) base = kHeader;
  else return kInval;
  if (base < 0) return base;
  int64_t target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target < kHeader) return kInval;
  int64_t r = kzm_fs_lseek64(f->handle.fd, target, 0);
  return r < 0 ? r : r - kHeader;
}

int32_t size_of(mirrorfs_pristine_file *h, uint64_t *size) {
  // Measuring the length moves the host position to the end, so it is saved first and put back;
  // failing to restore it counts as failure.
  int64_t position = kzm_fs_lseek64(h->fd, 0, 1);
  int64_t length = position < 0 ? position : mirrorfs_pristine_file_data_length(h);
  if (length < 0 || kzm_fs_lseek64(h->fd, position, 0) != position) return 0;
  *size = (uint64_t)length;
  return 1;
}

int32_t stat_entry(mirrorfs_mount *mount, const mirrorfs_pristine_path *path, kzm_stat *st) {
  mirrorfs_pristine_file h;
  int32_t r = mirrorfs_mirror_open_pristine_file(&h, mount, path, KZM_O_RDONLY);
  if (r < 0) return r;
  uint64_t size = 0;
  // Turns the 1 or 0 of size_of into 1 or an error, so that lstat_locked can tell a missing entry
  // from a failing one.
  r = size_of(&h, &size) ? 1 : kIo;
  if (r > 0) mirrorfs_pristine_file_fill_stat(&h, size, st);
  mirrorfs_pristine_file_release(&h);
  return r;
}

int32_t lstat_locked(mirrorfs_mount *mount, const char *name, kzm_stat *st) {
  mirrorfs_pristine_path path;
  if (mirrorfs_pristine_path_parse(&path, name) < 0) return 0;
  int32_t r = stat_entry(mount, &path, st);
  // Only a missing entry is retried in its other form, file or directory; an I/O error on the
  // first form ends the search.
  if (r == kNoEnt && mirrorfs_pristine_path_toggle(&path) > 0) r = stat_entry(mount, &path, st);
  return r > 0 ? 1 : 0;
}

int32_t unlink_locked(mirrorfs_mount *mount, const char *name) {
  mirrorfs_pristine_path path;
  int32_t r = mirrorfs_pristine_path_parse(&path, name);
  mirrorfs_entry_update u;
  if (r >= 0) r = directory_test(&u, mount, &path);
  if (r < 0) return r;
  int32_t removed = mirrorfs_entry_file_remove(&u, &path);
  // Zero means the name was not listed, which is reported as not found, and the list stays as it
  // was.
  if (removed == 0) removed = kNoEnt;
  if (removed < 0) u.modified = 0;
  int32_t closed = mirrorfs_entry_file_close(&u);
  if (removed < 0) return removed;
  // If the list could not be stored, the copies stay, so a name that may still be listed keeps its
  // content.
  if (closed < 0) return closed;
  // The entry is already unlisted here, so the result mask is ignored and a copy that resists
  // deletion does not fail the call.
  mirrorfs_mirror_remove_all(mount, &path);
  return 0;
}

}  // namespace

extern "C" {

int32_t mirrorfs_open(void *fw, const char *path, uint32_t flags, uint32_t) {
  mirrorfs_file *f = file_of(fw);
  // A zeroed handle has fd 0, which close_host takes as "no host file open", so an opening that
  // fails early leaves a defined state.
  std::memset(f, 0, sizeof *f);
  f->mount = mirrorfs_mount_of_file(fw);
  return locked(f->mount, [&] { return open_locked(f, path, flags); });
}

int32_t mirrorfs_close(void *fw) {
  mirrorfs_file *f = file_of(fw);
  return locked(f->mount, [&] { return close_locked(f); });
}

int64_t mirrorfs_lseek(void *fw, int64_t offset, int32_t whence) {
  mirrorfs_file *f = file_of(fw);
  return locked(f->mount, [&] { return seek_locked(f, offset, whence); });
}

int32_t mirrorfs_readv(void *fw, const kzm_iovec *iov, int32_t count) {
  mirrorfs_file *f = file_of(fw);
  return locked(f->mount, [&] {
    // The host file is opened for reading and writing whatever the caller asked for, so access has
    // to be checked here.
    if (!f->handle.readable) return kBadF;
    int32_t r = kzm_fs_readv(f->handle.fd, iov, count);
    // The new access time stays in memory; it reaches the stored header only if a write has made
    // the handle dirty and a commit follows.
    if (r > 0) f->handle.atime = (int64_t)kzm_time_clock_get(0);
    return r;
  });
}

int32_t mirrorfs_read(void *fw, void *buf, uint32_t size) {
  // The lock is taken inside mirrorfs_readv, so none is taken here.
  kzm_iovec v{buf, size};
  return mirrorfs_readv(fw, &v, 1);
}

int32_t mirrorfs_writev(void *fw, const kzm_iovec *iov, int32_t count) {
  mirrorfs_file *f = file_of(fw);
  return locked(f->mount, [&] {
    mirrorfs_pristine_file *h = &f->handle;
    if (!h->writable) return kBadF;
    // Marked before the write: a failed write may still have changed data.
    h->dirty = 1;
    int32_t r = kzm_fs_writev(h->fd, iov, count);
    // A write that stored nothing leaves the times alone, although the handle stays dirty and its
    // header will be rewritten.
    if (r > 0) h->mtime = h->atime = (int64_t)kzm_time_clock_get(0);
    return r;
  });
}

int32_t mirrorfs_write(void *fw, const void *buf, uint32_t size) {
  kzm_iovec v{const_cast<void *>(buf), size};
  return mirrorfs_writev(fw, &v, 1);
}

int32_t mirrorfs_fflush(void *fw) {
  mirrorfs_file *f = file_of(fw);
  return locked(f->mount, [&] { return flush_locked(f); });
}

int32_t mirrorfs_fstat(void *fw, kzm_stat *st) {
  mirrorfs_file *f = file_of(fw);
  return locked(f->mount, [&] {
    uint64_t size = 0;
    if (!size_of(&f->handle, &size)) return 0;
    mirrorfs_pristine_file_fill_stat(&f->handle, size, st);
    return 1;
  });
}

int32_t mirrorfs_lstat(void *mw, const char *path, kzm_stat *st) {
  mirrorfs_mount *mount = mount_of(mw);
  return locked(mount, [&] { return lstat_locked(mount, path, st); });
}

int32_t mirrorfs_unlink(void *mw, const char *path) {
  mirrorfs_mount *mount = mount_of(mw);
  return locked(mount, [&] { return unlink_locked(mount, path); });
}

}  // extern "C"
