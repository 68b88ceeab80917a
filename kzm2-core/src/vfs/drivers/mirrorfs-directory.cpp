// Directories of the mirrored file system: a directory is its record
// (directory form, trailing "/") in its parent's list plus its own entry
// file. A new directory's list is stored before its parent names it; a
// removed one is unlisted before its list is deleted.
#include <atomic>
#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-printf.h"
#include "vfs/drivers/vfs-mirrorfs.h"

namespace {

const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kExist = VFS_ERR(SC_EXIST);
const int32_t kBusy = VFS_ERR(SC_BUSY);
const int32_t kNotDir = VFS_ERR(SC_NOTDIR);
const int32_t kNotEmpty = VFS_ERR(SC_NOTEMPTY);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);

std::atomic<uint64_t> g_snapshot_serial{0};

mirrorfs_mount *mount_of(void *mw) { return static_cast<mirrorfs_mount *>(mw); }
mirrorfs_dir *dir_of(void *fw) { return static_cast<mirrorfs_dir *>(fw); }

template <typename Op>
int32_t locked(mirrorfs_mount *mount, Op op) {
  mirrorfs_lock(mount);
  int32_t r = op();
  mirrorfs_unlock(mount);
  return r;
}

// Parses name into its directory form; a file of that name is SC_NOTDIR.
int32_t parse_dir(mirrorfs_mount *mount, const char *name, mirrorfs_pristine_path *dir) {
  int32_t r = mirrorfs_pristine_path_parse(dir, name);
  if (r < 0) return r;
  if (dir->components == 0) return 0;
  if (mirrorfs_pristine_path_is_dir(dir)) mirrorfs_pristine_path_toggle(dir);
  if (mirrorfs_mirror_find(mount, dir, 0) >= 0) return kNotDir;
  return mirrorfs_pristine_path_toggle(dir) < 0 ? kNameTooLong : 0;
}

void log_entry(const mirrorfs_mount *mount, const char *format, const char *name) {
  if (mount->log) log_warning(MIRRORFS_MODULE, format, name);
}

int32_t mkdir_locked(mirrorfs_mount *mount, const char *name) {
  mirrorfs_pristine_path dir;
  int32_t r = parse_dir(mount, name, &dir);
  if (r < 0) return r;
  if (dir.components == 0) return kExist;
  mirrorfs_entry_update parent;
  r = mirrorfs_entry_file_open_parent(&parent, mount, &dir);
  if (r < 0) return r;
  r = mirrorfs_entry_file_add(&parent, &dir);
  if (r == 0) r = kExist;
  if (r > 0) {
    r = mirrorfs_entry_file_create(mount, &dir, 1);
    if (r == kExist) {
      log_entry(mount, "mkdir: entry %s/ does not exist, but file exists.", name);
      r = kIo;
    }
  }
  if (r < 0) parent.modified = 0;
  int32_t closed = mirrorfs_entry_file_close(&parent);
  if (r < 0) return r;
  return closed < 0 ? closed : 0;
}

// 1 empty, 0 not empty, or the opening's error.
int32_t list_is_empty(mirrorfs_mount *mount, const mirrorfs_pristine_path *dir) {
  mirrorfs_entry_update own;
  int32_t r = mirrorfs_entry_file_open(&own, mount, dir);
  if (r < 0) return r;
  int64_t length = mirrorfs_pristine_file_data_length(&own.reader);
  mirrorfs_entry_file_close(&own);
  if (length < 0) return (int32_t)length;
  return length == 0 ? 1 : 0;
}

int32_t rmdir_locked(mirrorfs_mount *mount, const char *name) {
  mirrorfs_pristine_path dir;
  int32_t r = parse_dir(mount, name, &dir);
  if (r < 0) return r;
  if (dir.components == 0) return kBusy;
  mirrorfs_entry_update parent;
  r = mirrorfs_entry_file_open_parent(&parent, mount, &dir);
  if (r < 0) return r;
  r = mirrorfs_entry_file_remove(&parent, &dir);
  if (r == 0) r = kNoEnt;
  if (r > 0) {
    int32_t empty = list_is_empty(mount, &dir);
    if (empty == 0) {
      parent.modified = 0;
      r = kNotEmpty;
    } else if (empty < 0) {
      // The dangling record leaves the parent's list all the same.
      log_entry(mount, "rmdir: entry %s/ existed, but file does not exist.", name);
      r = kIo;
    }
  }
  int32_t closed = mirrorfs_entry_file_close(&parent);
  if (r < 0) return r;
  if (closed < 0) return closed;
  mirrorfs_mirror_remove_all(mount, &dir);
  return 0;
}

int32_t snapshot_list(mirrorfs_dir *d, mirrorfs_pristine_file *list, int64_t length) {
  uint64_t serial = ++g_snapshot_serial;
  int n = std_snprintf(d->snapshot_name, sizeof d->snapshot_name, "%s/_DIR_%016llx",
                       list->mirror->root, (unsigned long long)serial);
  if (n <= 0 || (size_t)n >= sizeof d->snapshot_name) return kNameTooLong;
  int32_t fd = kzm_fs_open(d->snapshot_name, KZM_O_RDWR | KZM_O_CREAT | KZM_O_TRUNC, 0644);
  if (fd < 0) return fd;
  int32_t r = mirrorfs_pristine_file_seek(list, 0);
  while (r >= 0 && length > 0) {
    uint32_t piece = length < list->buffer_size ? (uint32_t)length : list->buffer_size;
    r = mirrorfs_pristine_file_read_fully(list->fd, list->buffer, piece);
    if (r >= 0) r = mirrorfs_pristine_file_write_fully(fd, list->buffer, piece);
    length -= piece;
  }
  if (r >= 0) r = kzm_fs_lseek64(fd, 0, 0) == 0 ? 0 : kIo;
  if (r < 0) {
    kzm_fs_close(fd);
    kzm_fs_unlink(d->snapshot_name);
    return r;
  }
  d->snapshot = fd;
  return 0;
}

int32_t load_list(mirrorfs_dir *d, mirrorfs_pristine_file *list, int64_t length) {
  if (length == 0) return 0;
  d->records = static_cast<uint8_t *>(kzm_heap_alloc(nullptr, (uint32_t)length, 0));
  if (!d->records) return kNoMem;
  int32_t r = mirrorfs_pristine_file_seek(list, 0);
  if (r >= 0) r = mirrorfs_pristine_file_read_fully(list->fd, d->records, (uint32_t)length);
  if (r < 0) {
    kzm_heap_free(d->records);
    d->records = nullptr;
  }
  return r;
}

int32_t take_list(mirrorfs_dir *d, mirrorfs_entry_update *own) {
  int64_t length = mirrorfs_pristine_file_data_length(&own->reader);
  if (length < 0) return (int32_t)length;
  uint64_t count = (uint64_t)length / MIRRORFS_RECORD_SIZE;
  d->count = (uint32_t)count;
  d->next = 0;
  if (count > d->mount->nr_entry) return snapshot_list(d, &own->reader, length);
  return load_list(d, &own->reader, (int64_t)count * MIRRORFS_RECORD_SIZE);
}

// Opens the directory's own list; a listed directory without one is
// inconsistent.
int32_t open_listed_dir(mirrorfs_entry_update *own, mirrorfs_mount *mount,
                        const mirrorfs_pristine_path *dir, const char *name) {
  mirrorfs_entry_update parent;
  int32_t r = mirrorfs_entry_file_open_parent(&parent, mount, dir);
  if (r < 0) return r;
  r = mirrorfs_entry_file_lookup(&parent, dir);
  if (r == 0) r = kNoEnt;
  if (r > 0) {
    r = mirrorfs_entry_file_open(own, mount, dir);
    if (r == kNoEnt) {
      log_entry(mount, "opendir: entry %s/ exists, but file does not exist.", name);
      r = kIo;
    }
  }
  mirrorfs_entry_file_close(&parent);
  return r;
}

int32_t opendir_locked(mirrorfs_dir *d, const char *name) {
  mirrorfs_pristine_path dir;
  int32_t r = parse_dir(d->mount, name, &dir);
  if (r < 0) return r;
  mirrorfs_entry_update own;
  r = dir.components == 0 ? mirrorfs_entry_file_open(&own, d->mount, &dir)
                          : open_listed_dir(&own, d->mount, &dir, name);
  if (r < 0) return r;
  r = take_list(d, &own);
  mirrorfs_entry_file_close(&own);
  return r < 0 ? r : 0;
}

}  // namespace

extern "C" {

int32_t mirrorfs_mkdir(void *mw, const char *path, uint32_t) {
  mirrorfs_mount *mount = mount_of(mw);
  return locked(mount, [&] { return mkdir_locked(mount, path); });
}

int32_t mirrorfs_rmdir(void *mw, const char *path) {
  mirrorfs_mount *mount = mount_of(mw);
  return locked(mount, [&] { return rmdir_locked(mount, path); });
}

int32_t mirrorfs_opendir(void *fw, const char *path) {
  mirrorfs_dir *d = dir_of(fw);
  std::memset(d, 0, sizeof *d);
  d->mount = mirrorfs_mount_of_file(fw);
  return locked(d->mount, [&] { return opendir_locked(d, path); });
}

}  // extern "C"
