// RAM file system "ramfs": one block of the caller's memory seen as the
// single file "/image.bin". The caller keeps the block; every transfer is
// clipped to it, so nothing outside the block is ever read or written.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kzm-log.h"
#include "kzm-param.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "vfs/vfs.h"

namespace {

const int32_t kNoEnt = VFS_ERR(SC_NOENT);
const int32_t kNxio = VFS_ERR(SC_NXIO);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kAcces = VFS_ERR(SC_ACCES);
const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);
const int32_t kNoSys = VFS_ERR(SC_NOSYS);

const char kFileName[] = "image.bin";
const char kFilePath[] = "/image.bin";

constexpr uint16_t kOptionItemSize = 64;
constexpr uint16_t kModeRead = 0444;
constexpr uint16_t kModeReadWrite = 0666;
constexpr uint16_t kOwnerWrite = 0200;

struct ramfs_mount_record {
  int64_t ctime;
  int64_t mtime;
  int64_t atime;
  uint8_t *base;
  int32_t size;
  uint16_t mode;
  int32_t mutex;
};

enum { KIND_DIR = 1, KIND_FILE = 2 };

struct ramfs_file_record {
  uint8_t kind;
  uint8_t access; /* KZM_O_RDONLY, KZM_O_WRONLY or KZM_O_RDWR */
  uint8_t listed;
  int32_t position;
};

ramfs_mount_record *mount_of(void *mw) { return static_cast<ramfs_mount_record *>(mw); }
ramfs_file_record *file_of(void *fw) { return static_cast<ramfs_file_record *>(fw); }

// The file system keeps the mount work area pointer just before a file's.
ramfs_mount_record *mount_of_file(void *fw) {
  return static_cast<ramfs_mount_record *>(static_cast<void **>(fw)[-1]);
}

int64_t now() { return (int64_t)kzm_time_clock_get(0); }

uint8_t set_base(void *target, uint32_t, uint64_t value, const param_key *) {
  mount_of(target)->base = reinterpret_cast<uint8_t *>((uintptr_t)value);
  return 1;
}

// Read as a 64-bit number so that a size beyond the signed 32-bit range
// is refused instead of wrapping.
uint8_t set_size(void *target, uint32_t, uint64_t value, const param_key *) {
  if (value > (uint64_t)INT32_MAX) return 0;
  mount_of(target)->size = (int32_t)value;
  return 1;
}

uint8_t set_mode(void *target, uint32_t, const char *value, const param_key *) {
  if (std::strcmp(value, "ro") == 0) {
    mount_of(target)->mode = kModeRead;
  } else if (std::strcmp(value, "rw") == 0) {
    mount_of(target)->mode = kModeReadWrite;
  } else {
    return 0;
  }
  return 1;
}

uint8_t refuse_unknown(void *, const char *, const char *) { return 0; }

const param_key kMountOptions[] = {
    {"base", reinterpret_cast<param_handler>(set_base), PARAM_TYPE_ADDRESS, 0},
    {"size", reinterpret_cast<param_handler>(set_size), PARAM_TYPE_U64, 0},
    {"mode", reinterpret_cast<param_handler>(set_mode), PARAM_TYPE_TEXT, 0},
    {nullptr, nullptr, 0, 0},
};

const param_settings kMountOptionSettings = {refuse_unknown, kOptionItemSize, ",", nullptr};

int32_t ramfs_init(void *) { return 0; }

void ramfs_finish(void *) {}

// A block of some size without a base address would be read at address 0.
int32_t ramfs_mount(void *mw, const char *, const char *, const char *options) {
  ramfs_mount_record *m = mount_of(mw);
  if (!options) {
    log_warning("ramfs", "mount: no options");
    return kInval;
  }
  const char *texts[] = {options};
  int32_t parsed = parse_param(kMountOptions, &kMountOptionSettings, m, 1, texts);
  if (parsed < 0) {
    log_warning("ramfs", "mount: bad options '%s' (%08x)", options, (uint32_t)parsed);
    return kInval;
  }
  if (!m->base && m->size > 0) {
    log_warning("ramfs", "mount: size=%d without base", m->size);
    return kInval;
  }
  m->mutex = kzm_mutex_create();
  if (m->mutex <= 0) return kNoMem;
  m->ctime = m->mtime = m->atime = now();
  return 0;
}

void ramfs_umount(void *mw) { kzm_mutex_destroy(mount_of(mw)->mutex); }

int32_t ramfs_conv_path_inner(void *, const char *, const char *rest, char *out,
                              uint32_t out_size) {
  size_t len = std::strlen(rest);
  if (len >= out_size) return kNameTooLong;
  std::memcpy(out, rest, len + 1);
  return 0;
}

int32_t ramfs_conv_path_outer(void *, const char *, const char *, char *, uint32_t) {
  return kNxio;
}

// Opens that ask for neither reading nor writing are refused.
int32_t ramfs_open(void *fw, const char *path, uint32_t flags, uint32_t) {
  if (std::strcmp(path, kFilePath) != 0) return kNoEnt;
  uint32_t access = flags & KZM_O_ACCMODE;
  if (access == 0) return kInval;
  bool writable = (mount_of_file(fw)->mode & kOwnerWrite) != 0;
  if (access == KZM_O_WRONLY && !writable) return kAcces;
  if (access == KZM_O_RDWR && !writable) access = KZM_O_RDONLY;
  ramfs_file_record *f = file_of(fw);
  f->kind = KIND_FILE;
  f->access = (uint8_t)access;
  f->position = 0;
  return 0;
}

int32_t ramfs_close(void *) { return 0; }

int64_t ramfs_lseek(void *fw, int64_t offset, int32_t whence) {
  ramfs_mount_record *m = mount_of_file(fw);
  ramfs_file_record *f = file_of(fw);
  kzm_mutex_lock(m->mutex);
  int64_t base = whence == 0 ? 0 : whence == 1 ? f->position : whence == 2 ? m->size : -1;
  bool in_range = base >= 0 && offset >= INT32_MIN && offset <= INT32_MAX;
  int64_t target = in_range ? base + offset : -1;
  bool ok = target >= 0 && target <= INT32_MAX;
  if (ok) f->position = (int32_t)target;
  kzm_mutex_unlock(m->mutex);
  return ok ? target : kInval;
}

// Lengths of 2^31 or more would be negative as the signed 32-bit values
// the driver counts in: such a buffer takes nothing.
int32_t usable_length(uint64_t len) {
  int32_t low = (int32_t)(uint32_t)len;
  return low > 0 ? low : 0;
}

// Moves bytes between the block at the file's position and the buffers,
// clipped to the block's end. to_block selects the direction.
int32_t transfer(void *fw, const kzm_iovec *iov, int32_t count, bool to_block) {
  ramfs_mount_record *m = mount_of_file(fw);
  ramfs_file_record *f = file_of(fw);
  kzm_mutex_lock(m->mutex);
  int32_t moved = 0;
  for (int32_t i = 0; i < count && f->position < m->size; ++i) {
    int32_t left = m->size - f->position;
    int32_t want = usable_length(iov[i].len);
    int32_t n = want < left ? want : left;
    if (n <= 0) continue;
    uint8_t *block = m->base + f->position;
    if (to_block) {
      std::memcpy(block, iov[i].base, (size_t)n);
    } else {
      std::memcpy(iov[i].base, block, (size_t)n);
    }
    f->position += n;
    moved += n;
  }
  if (moved > 0) {
    int64_t t = now();
    m->atime = t;
    if (to_block) m->mtime = t;
  }
  kzm_mutex_unlock(m->mutex);
  return moved;
}

int32_t ramfs_readv(void *fw, const kzm_iovec *iov, int32_t count) {
  if (file_of(fw)->access == KZM_O_WRONLY) return kAcces;
  if (count <= 0 || !iov) return 0;
  return transfer(fw, iov, count, false);
}

int32_t ramfs_writev(void *fw, const kzm_iovec *iov, int32_t count) {
  if (file_of(fw)->access == KZM_O_RDONLY) return kAcces;
  if (count <= 0 || !iov) return 0;
  return transfer(fw, iov, count, true);
}

int32_t ramfs_read(void *fw, void *buf, uint32_t size) {
  kzm_iovec one = {buf, size};
  return ramfs_readv(fw, &one, 1);
}

int32_t ramfs_write(void *fw, const void *buf, uint32_t size) {
  kzm_iovec one = {const_cast<void *>(buf), size};
  return ramfs_writev(fw, &one, 1);
}

int32_t ramfs_fflush(void *) { return 0; }

void fill_status(const ramfs_mount_record *m, kzm_stat *st) {
  st->st_ctime = m->ctime;
  st->st_mtime = m->mtime;
  st->st_atime = m->atime;
  st->st_nlink = 1;
  st->st_size = (uint64_t)m->size;
  st->st_type = KZM_ST_TYPE_FILE;
  st->st_mode = m->mode;
}

int32_t ramfs_fstat(void *fw, kzm_stat *st) {
  if (!st) return 0;
  ramfs_mount_record *m = mount_of_file(fw);
  kzm_mutex_lock(m->mutex);
  fill_status(m, st);
  kzm_mutex_unlock(m->mutex);
  return 1;
}

int64_t ramfs_ftrunc(void *, int64_t) { return kNoSys; }

int32_t ramfs_lstat(void *mw, const char *path, kzm_stat *st) {
  if (!st || std::strcmp(path, kFilePath) != 0) return 0;
  ramfs_mount_record *m = mount_of(mw);
  kzm_mutex_lock(m->mutex);
  fill_status(m, st);
  kzm_mutex_unlock(m->mutex);
  return 1;
}

int64_t ramfs_ltrunc(void *, const char *, int64_t) { return kNoSys; }
int32_t ramfs_unlink(void *, const char *) { return kNoSys; }
int32_t ramfs_move(void *, const char *, const char *, uint8_t) { return kNoSys; }
int32_t ramfs_hardlink(void *, const char *, const char *) { return kNoSys; }
int32_t ramfs_mkdir(void *, const char *, uint32_t) { return kNoSys; }
int32_t ramfs_rmdir(void *, const char *) { return kNoSys; }

int32_t ramfs_opendir(void *fw, const char *path) {
  if (std::strcmp(path, "/") != 0) return kNoEnt;
  ramfs_file_record *f = file_of(fw);
  f->kind = KIND_DIR;
  f->listed = 0;
  return 0;
}

const char *ramfs_readdir(void *fw) {
  ramfs_file_record *f = file_of(fw);
  if (f->listed) return nullptr;
  f->listed = 1;
  return kFileName;
}

int32_t ramfs_closedir(void *) { return 0; }

int32_t ramfs_fctrl(void *, uint32_t, va_list) { return kNoSys; }

const kzm_filesys_ops kRamfsOps = {
    .init = ramfs_init,
    .finish = ramfs_finish,
    .mount = ramfs_mount,
    .umount = ramfs_umount,
    .conv_path_inner = ramfs_conv_path_inner,
    .conv_path_outer = ramfs_conv_path_outer,
    .open = ramfs_open,
    .close = ramfs_close,
    .lseek = ramfs_lseek,
    .read = ramfs_read,
    .readv = ramfs_readv,
    .write = ramfs_write,
    .writev = ramfs_writev,
    .fflush = ramfs_fflush,
    .fstat = ramfs_fstat,
    .ftrunc = ramfs_ftrunc,
    .lstat = ramfs_lstat,
    .ltrunc = ramfs_ltrunc,
    .unlink = ramfs_unlink,
    .move = ramfs_move,
    .hardlink = ramfs_hardlink,
    .mkdir = ramfs_mkdir,
    .rmdir = ramfs_rmdir,
    .opendir = ramfs_opendir,
    .readdir = ramfs_readdir,
    .closedir = ramfs_closedir,
    .fctrl = ramfs_fctrl,
};

const kzm_filesys kRamfsDriver = {
    .name = "ramfs",
    .magic = KZM_FILESYS_MAGIC,
    .ops = &kRamfsOps,
    .filesys_worksize = 0,
    .mountpoint_worksize = (int32_t)sizeof(ramfs_mount_record),
    .filedesc_worksize = (int32_t)sizeof(ramfs_file_record),
    .open_flags = KZM_O_RDWR,
    .deny_flags = 0,
};

}  // namespace

extern "C" const kzm_filesys *kzm_fs_ramfs_driver(void) { return &kRamfsDriver; }
