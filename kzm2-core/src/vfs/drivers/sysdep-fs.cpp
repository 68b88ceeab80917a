// Host folder driver "fs": a mount maps a host folder, files are host files.
// Writes reach the disk at the latest when the call that asks for it
// returns: a flush, or a close after writes (unless the caller left the
// file to the host), is a real data sync (the
// contents and the size; the host times, which nothing reads back after a
// power loss, are left to the host), and every change of a folder's names
// is followed by one fsync of that folder. Host
// syncs are the slow part of every settings update, so there is none where
// nothing changed: no per-write sync, no second sync of data already
// synced, no folder sync for a file that kept its name, one for a rename
// within a folder. That folder fsync already makes the change durable on
// this host, so the mount option "vf" (flush the whole volume later) is
// kept but needs no work, and the driver work area stays unused.
// A caller whose changes only count once all of them are done (a copy
// written under a second name, then renamed over the first) may hold the
// folder flushes back: each folder is then flushed once, at the release.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kzm-error.h"
#include "kzm-param.h"
#include "kzm-sysdep.h"
#include "vfs/drivers/sysdep-fs.h"

namespace {

const int32_t kInval = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_INVAL);
const int32_t kNotDir = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_NOTDIR);
const int32_t kIsDir = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_ISDIR);
const int32_t kNameTooLong = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_NAMETOOLONG);
const int32_t kMediumType = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_MEDIUMTYPE);
const int32_t kNoSys = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_NOSYS);
const int32_t kPerm = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_PERM);

constexpr uint16_t kParamTokenSize = 256;

struct fs_mount_work {
  uint8_t posix;
  uint8_t vf;
};

struct fs_dir_work {
  DIR *dir;
  uint8_t first_pending;
  char name[SYSDEP_FS_PATH_SIZE];
};

constexpr int32_t kDriverWorkSize = 24;
constexpr int32_t kFileWorkSize = 272;
static_assert(sizeof(fs_mount_work) == 2);
static_assert(sizeof(sysdep_fs_file_work) <= kFileWorkSize);
static_assert(sizeof(fs_dir_work) <= kFileWorkSize);

sysdep_fs_file_work *file_work(void *fw) { return static_cast<sysdep_fs_file_work *>(fw); }

// The file system keeps the mount work area pointer just before a file's.
const fs_mount_work *mount_of_file(void *fw) {
  return static_cast<const fs_mount_work *>(static_cast<void **>(fw)[-1]);
}

int32_t last_error() { return sysdep_fs_error(errno); }

std::atomic<uint64_t> g_host_syncs;

// Pipes, terminals and some special files cannot be synced: nothing to push.
int32_t flush_fd(int fd, bool folder) {
  g_host_syncs.fetch_add(1, std::memory_order_relaxed);
  if ((folder ? fsync(fd) : fdatasync(fd)) == 0 || errno == EINVAL) return 0;
  return last_error();
}

// Length of the folder part of a path: 0 for a bare name.
size_t parent_length(const char *path) {
  size_t len = strnlen(path, PATH_MAX - 1);
  while (len > 1 && path[len - 1] == '/') --len;
  while (len > 0 && path[len - 1] != '/') --len;
  while (len > 1 && path[len - 1] == '/') --len;
  return len;
}

bool same_parent(const char *a, const char *b) {
  size_t len = parent_length(a);
  return len == parent_length(b) && std::memcmp(a, b, len) == 0;
}

int32_t flush_folder(const char *folder) {
  int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return last_error();
  int32_t result = flush_fd(fd, true);
  close(fd);
  return result;
}

// Folders whose flush this thread holds back until its changes are complete.
constexpr int32_t kHeldFolders = 2;

struct held_folders {
  int32_t depth;
  int32_t count;
  char folder[kHeldFolders][SYSDEP_FS_PATH_SIZE];
};

thread_local held_folders t_held;

// True when the folder's flush is now owed by the holder's release.
bool hold_folder(const char *folder, size_t len) {
  held_folders *h = &t_held;
  if (h->depth == 0) return false;
  for (int32_t i = 0; i < h->count; ++i)
    if (std::strcmp(h->folder[i], folder) == 0) return true;
  if (h->count == kHeldFolders || len >= SYSDEP_FS_PATH_SIZE) return false;
  std::memcpy(h->folder[h->count++], folder, len + 1);
  return true;
}

// Makes a change of a folder's contents durable, or leaves it to the
// release of a hold.
int32_t flush_parent(const char *path) {
  char parent[PATH_MAX];
  size_t len = parent_length(path);
  std::memcpy(parent, path, len);
  if (len == 0) parent[len++] = '.';
  parent[len] = 0;
  if (hold_folder(parent, len)) return 0;
  return flush_folder(parent);
}

bool has_parent_component(const char *rest) {
  for (const char *p = rest; *p;) {
    const char *end = std::strchr(p, '/');
    size_t len = end ? (size_t)(end - p) : std::strlen(p);
    if (len == 2 && p[0] == '.' && p[1] == '.') return true;
    p += end ? len + 1 : len;
  }
  return false;
}

// Joins the mount's folder and the mount-relative path. The path stays
// under the folder: ".." components are refused and a missing separator
// is supplied.
int32_t join_mount_path(const char *fsroot, const char *rest, char *out, uint32_t out_size) {
  if (!out || out_size == 0) return kInval;
  out[0] = 0;
  if (!fsroot || !rest) return kInval;
  if (has_parent_component(rest)) return kInval;
  size_t root_len = std::strlen(fsroot);
  bool needs_slash = rest[0] && rest[0] != '/' && root_len > 0 && fsroot[root_len - 1] != '/';
  int n = snprintf(out, out_size, "%s%s%s", fsroot, needs_slash ? "/" : "", rest);
  return n >= 0 && (uint32_t)n < out_size ? 0 : kNameTooLong;
}

int access_mode(uint32_t flags) {
  switch (flags & KZM_O_ACCMODE) {
    case KZM_O_RDONLY: return O_RDONLY;
    case KZM_O_WRONLY: return O_WRONLY;
    case KZM_O_RDWR: return O_RDWR;
    default: return -1;
  }
}

int disposition(uint32_t flags) {
  if ((flags & KZM_O_ACCMODE) == KZM_O_RDONLY) return 0;
  if (flags & KZM_O_CREAT) {
    if (flags & KZM_O_EXCL) return O_CREAT | O_EXCL;
    return flags & KZM_O_TRUNC ? O_CREAT | O_TRUNC : O_CREAT;
  }
  return flags & KZM_O_TRUNC ? O_TRUNC : 0;
}

bool dir_has_case_variant(const char *dir_path, const char *name) {
  DIR *dir = opendir(dir_path);
  if (!dir) return false;
  bool found = false;
  while (struct dirent *e = readdir(dir)) {
    if (strcasecmp(e->d_name, name) == 0 && std::strcmp(e->d_name, name) != 0) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Whether the level [start, end) of a path, whose levels above it exist,
// is there under another letter case.
bool level_has_case_variant(char *level, size_t start, size_t end) {
  char parent[PATH_MAX] = ".";
  if (start > 0) {
    std::memcpy(parent, level, start);
    parent[start] = 0;
  }
  level[end] = 0;
  return dir_has_case_variant(parent, level + start);
}

// Where the last level of a path starts; false when it has none.
bool last_level(const char *level, size_t len, size_t *start, size_t *end) {
  size_t e = len;
  while (e > 0 && level[e - 1] == '/') --e;
  if (e == 0) return false;
  size_t s = e;
  while (s > 0 && level[s - 1] != '/') --s;
  *start = s;
  *end = e;
  return true;
}

// A missing path one of whose levels exists under another letter case:
// the name would mean that other file on a case-blind host. The first
// missing level counts; when the folder of the last level exists, so does
// every level above it, and only the last one is looked for.
bool names_other_case(const char *path) {
  struct stat st;
  char level[PATH_MAX];
  size_t len = std::strlen(path);
  if (stat(path, &st) == 0 || errno != ENOENT || len >= sizeof level) return false;
  std::memcpy(level, path, len + 1);
  size_t start = 0, end = 0;
  if (!last_level(level, len, &start, &end)) return false;
  if (start > 0) {
    level[start] = 0;
    bool folder_exists = stat(level, &st) == 0;
    level[start] = path[start];
    if (folder_exists) return level_has_case_variant(level, start, end);
  }
  for (start = 0;;) {
    while (start < len && level[start] == '/') ++start;
    if (start >= len) return false;
    end = start;
    while (end < len && level[end] != '/') ++end;
    char saved = level[end];
    level[end] = 0;
    if (stat(level, &st) != 0) return errno == ENOENT && level_has_case_variant(level, start, end);
    level[end] = saved;
    start = end;
  }
}

int64_t to_msec(const struct statx_timestamp &t) {
  return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

void fill_status(const struct statx &sx, kzm_stat *st) {
  st->st_ctime = to_msec(sx.stx_mask & STATX_BTIME ? sx.stx_btime : sx.stx_mtime);
  st->st_mtime = to_msec(sx.stx_mtime);
  st->st_atime = to_msec(sx.stx_atime);
  st->st_nlink = (int32_t)sx.stx_nlink;
  st->st_size = sx.stx_size;
  st->st_type = S_ISDIR(sx.stx_mode) ? KZM_ST_TYPE_DIR : KZM_ST_TYPE_FILE;
  st->st_mode = 0644;
}

int32_t status_of(int dir_fd, const char *path, int flags, kzm_stat *st) {
  struct statx sx;
  if (!st || statx(dir_fd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return 0;
  fill_status(sx, st);
  return 1;
}

uint8_t set_option(void *target, uint32_t offset, uint8_t value, const param_key *) {
  static_cast<uint8_t *>(target)[offset] = value;
  return 1;
}

const param_key kMountOptions[] = {
    {"posix", reinterpret_cast<param_handler>(set_option), PARAM_TYPE_BOOL,
     offsetof(fs_mount_work, posix)},
    {"vf", reinterpret_cast<param_handler>(set_option), PARAM_TYPE_BOOL,
     offsetof(fs_mount_work, vf)},
    {nullptr, nullptr, 0, 0},
};

const param_settings kMountOptionSettings = {nullptr, kParamTokenSize, ",", nullptr};

int32_t fs_init(void *) { return 0; }

void fs_finish(void *) {}

int32_t fs_mount(void *mw, const char *, const char *, const char *options) {
  auto *mount = static_cast<fs_mount_work *>(mw);
  mount->posix = 0;
  mount->vf = 1;
  if (!options) return 0;
  const char *texts[] = {options};
  return parse_param(kMountOptions, &kMountOptionSettings, mount, 1, texts) < 0 ? kInval : 0;
}

void fs_umount(void *) {}

int32_t fs_conv_path(void *, const char *fsroot, const char *rest, char *out, uint32_t size) {
  return join_mount_path(fsroot, rest, out, size);
}

int open_retrying(const char *path, int oflags, mode_t mode) {
  int fd;
  do fd = open(path, oflags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Exclusively, so that created is exact; a file that appeared since it was
// found missing (or a link to nothing, which an exclusive create refuses)
// is opened as asked unless the caller wanted it new.
int create_missing(const char *path, int oflags, mode_t mode, bool *created) {
  int fd = open_retrying(path, oflags | O_EXCL, mode);
  *created = fd >= 0;
  if (fd >= 0 || errno != EEXIST || (oflags & O_EXCL)) return fd;
  return open_retrying(path, oflags, mode);
}

// Files within the host's first read-ahead gain nothing from a longer one.
constexpr off_t kSequentialHintFrom = 128 << 10;

int32_t fs_open(void *fw, const char *path, uint32_t flags, uint32_t mode) {
  sysdep_fs_file_work *w = file_work(fw);
  int access = access_mode(flags);
  if (access < 0 || !path) return kInval;
  int oflags = access | disposition(flags) | O_CLOEXEC;
  w->path[0] = 0;
  if (mode & 0222) {
    if (std::strlen(path) >= sizeof w->path) return kNameTooLong;
    std::strcpy(w->path, path);
  }
  // An existing file opens without O_CREAT: no status call first to learn
  // whether the close must sync it and flush its folder, and none for the
  // letter case, which only matters for a name the host does not hold.
  const fs_mount_work *mount = mount_of_file(fw);
  mode_t host_mode = (mode_t)(mode & 0777);
  int fd = (oflags & O_EXCL) ? -1 : open_retrying(path, oflags & ~O_CREAT, host_mode);
  int error = errno;
  bool missing = (oflags & O_EXCL) || (fd < 0 && error == ENOENT);
  if (missing && mount && mount->posix && names_other_case(path)) return kMediumType;
  bool created = false;
  if (missing && (oflags & O_CREAT)) {
    fd = create_missing(path, oflags, host_mode, &created);
    error = errno;
  }
  if (fd < 0) return sysdep_fs_error(error);
  struct stat st;
  bool known = fstat(fd, &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    close(fd);
    return kIsDir;
  }
  if (known && st.st_size >= kSequentialHintFrom) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  w->positional = known && S_ISREG(st.st_mode);
  w->offset = w->positional && (flags & KZM_O_APPEND) ? st.st_size : 0;
  if (!w->positional && (flags & KZM_O_APPEND)) lseek(fd, 0, SEEK_END);
  w->fd = fd;
  w->flags = (uint16_t)flags;
  w->written = 0;
  w->created = created;
  w->unsynced = w->created || (oflags & O_TRUNC) != 0;
  return 0;
}

// A failed sync or close is reported before the folder flush's result: a
// close that lost data must not look like a success.
int32_t fs_close(void *fw) {
  sysdep_fs_file_work *w = file_work(fw);
  int32_t result = 0;
  if ((w->flags & KZM_O_ACCMODE) != KZM_O_RDONLY && w->unsynced) result = flush_fd(w->fd, false);
  if (close(w->fd) != 0 && result == 0 && errno != EINTR) result = last_error();
  w->fd = -1;
  if (w->path[0] && w->written && w->created) {
    int32_t folder = flush_parent(w->path);
    if (result == 0) result = folder;
  }
  return result;
}

// The same results as the host's lseek on a regular file, without a host
// call except for the size.
int64_t positional_seek(sysdep_fs_file_work *w, int64_t offset, int32_t whence) {
  int64_t base = w->offset;
  if (whence == 0) base = 0;
  if (whence == 2) {
    struct stat st;
    if (fstat(w->fd, &st) != 0) return last_error();
    base = st.st_size;
  }
  int64_t to;
  if (__builtin_add_overflow(base, offset, &to) || to < 0) return kInval;
  w->offset = to;
  return to;
}

int64_t fs_lseek(void *fw, int64_t offset, int32_t whence) {
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (whence < 0 || whence > 2) return kInval;
  sysdep_fs_file_work *w = file_work(fw);
  if (w->positional) return positional_seek(w, offset, whence);
  off_t pos = lseek(w->fd, (off_t)offset, kWhence[whence]);
  return pos < 0 ? last_error() : (int64_t)pos;
}

int64_t fs_ftrunc(void *fw, int64_t) {
  file_work(fw)->written = 1;
  return kNoSys;
}

int32_t fs_fstat(void *fw, kzm_stat *st) {
  return status_of(file_work(fw)->fd, "", AT_EMPTY_PATH, st);
}

int32_t fs_lstat(void *, const char *path, kzm_stat *st) {
  return path ? status_of(AT_FDCWD, path, 0, st) : 0;
}

int64_t fs_ltrunc(void *, const char *, int64_t) { return kNoSys; }

int32_t fs_unlink(void *, const char *path) {
  if (unlink(path) != 0) return last_error();
  flush_parent(path);
  return 0;
}

// An existing target is never replaced.
int rename_keeping_target(const char *old_path, const char *new_path) {
  if (renameat2(AT_FDCWD, old_path, AT_FDCWD, new_path, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  struct stat st;
  if (lstat(new_path, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(old_path, new_path);
}

int32_t fs_move(void *, const char *old_path, const char *new_path, uint8_t) {
  if (rename_keeping_target(old_path, new_path) != 0) return last_error();
  int32_t first = flush_parent(new_path);
  int32_t second = same_parent(old_path, new_path) ? 0 : flush_parent(old_path);
  return first < 0 ? first : second;
}

int32_t fs_hardlink(void *, const char *existing_path, const char *new_path) {
  if (link(existing_path, new_path) != 0) return last_error();
  return flush_parent(new_path);
}

// Folders must stay searchable whatever file mode the caller passes.
int32_t fs_mkdir(void *, const char *path, uint32_t) {
  if (mkdir(path, 0777) != 0) return last_error();
  return flush_parent(path);
}

int32_t fs_rmdir(void *, const char *path) {
  if (rmdir(path) != 0) return last_error();
  return flush_parent(path);
}

fs_dir_work *dir_work(void *fw) { return static_cast<fs_dir_work *>(fw); }

bool read_entry(fs_dir_work *w) {
  errno = 0;
  struct dirent *e = readdir(w->dir);
  if (!e) return false;
  snprintf(w->name, sizeof w->name, "%s", e->d_name);
  return true;
}

int32_t fs_opendir(void *fw, const char *path) {
  fs_dir_work *w = dir_work(fw);
  w->dir = opendir(path);
  if (!w->dir) return errno == ENOTDIR ? kNotDir : last_error();
  w->first_pending = read_entry(w);
  if (!w->first_pending && errno != 0) {
    int32_t result = last_error();
    closedir(w->dir);
    w->dir = nullptr;
    return result;
  }
  return 0;
}

const char *fs_readdir(void *fw) {
  fs_dir_work *w = dir_work(fw);
  if (w->first_pending) {
    w->first_pending = 0;
    return w->name;
  }
  return w->dir && read_entry(w) ? w->name : nullptr;
}

int32_t fs_closedir(void *fw) {
  fs_dir_work *w = dir_work(fw);
  if (!w->dir) return 0;
  int rc = closedir(w->dir);
  w->dir = nullptr;
  return rc == 0 ? 0 : last_error();
}

// A hint: a host that cannot start the writing out early still syncs at
// the flush.
int32_t start_writeout(sysdep_fs_file_work *w) {
  if (w->unsynced) sync_file_range(w->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  return 0;
}

int32_t leave_to_host(sysdep_fs_file_work *w) {
  w->unsynced = 0;
  return 0;
}

// Command 0 stores the host file descriptor, pointer-sized, through the
// pointer that follows the command.
// Whoever holds the host handle may move its position: from then on the
// file uses the host's position, which starts where ours was.
int32_t fs_fctrl(void *fw, uint32_t command, va_list args) {
  if (command == SYSDEP_FS_FCTRL_START_WRITEOUT) return start_writeout(file_work(fw));
  if (command == SYSDEP_FS_FCTRL_LEAVE_TO_HOST) return leave_to_host(file_work(fw));
  if (command != 0) return kPerm;
  intptr_t *out = va_arg(args, intptr_t *);
  if (!out) return kInval;
  sysdep_fs_file_work *w = file_work(fw);
  if (w->positional) {
    if (lseek(w->fd, (off_t)w->offset, SEEK_SET) < 0) return last_error();
    w->positional = 0;
  }
  *out = w->fd;
  return 0;
}

const kzm_filesys_ops kFsOps = {
    .init = fs_init,
    .finish = fs_finish,
    .mount = fs_mount,
    .umount = fs_umount,
    .conv_path_inner = fs_conv_path,
    .conv_path_outer = fs_conv_path,
    .open = fs_open,
    .close = fs_close,
    .lseek = fs_lseek,
    .read = sysdep_fs_read,
    .readv = sysdep_fs_readv,
    .write = sysdep_fs_write,
    .writev = sysdep_fs_writev,
    .fflush = sysdep_fs_fflush,
    .fstat = fs_fstat,
    .ftrunc = fs_ftrunc,
    .lstat = fs_lstat,
    .ltrunc = fs_ltrunc,
    .unlink = fs_unlink,
    .move = fs_move,
    .hardlink = fs_hardlink,
    .mkdir = fs_mkdir,
    .rmdir = fs_rmdir,
    .opendir = fs_opendir,
    .readdir = fs_readdir,
    .closedir = fs_closedir,
    .fctrl = fs_fctrl,
};

const kzm_filesys kFsDriver = {
    .name = "fs",
    .magic = KZM_FILESYS_MAGIC,
    .ops = &kFsOps,
    .filesys_worksize = kDriverWorkSize,
    .mountpoint_worksize = (int32_t)sizeof(fs_mount_work),
    .filedesc_worksize = kFileWorkSize,
    .open_flags = 0x00f3,
    .deny_flags = 0,
};

int32_t transfer_limit(uint64_t len, int64_t moved) {
  uint64_t room = (uint64_t)(INT32_MAX - moved);
  uint32_t low = (uint32_t)len;
  return (int32_t)(low < room ? low : room);
}

}  // namespace

extern "C" {

int32_t sysdep_fs_error(int host_error) {
  if (host_error == 0) return 0;
  return KZM_ERROR(KZM_EMOD_VFS, kzm_sysdep_error_to_code(-host_error));
}

int32_t sysdep_fs_read(void *fw, void *buf, uint32_t size) {
  sysdep_fs_file_work *w = file_work(fw);
  size_t want = size > INT32_MAX ? INT32_MAX : size;
  ssize_t n;
  do n = w->positional ? pread(w->fd, buf, want, (off_t)w->offset) : read(w->fd, buf, want);
  while (n < 0 && errno == EINTR);
  if (n < 0) return last_error();
  if (w->positional) w->offset += n;
  return (int32_t)n;
}

// The host may move fewer bytes than asked; the rest follows at once, as
// a single write of a blocking file does elsewhere.
int32_t sysdep_fs_write(void *fw, const void *buf, uint32_t size) {
  sysdep_fs_file_work *w = file_work(fw);
  w->written = 1;
  size_t want = size > INT32_MAX ? INT32_MAX : size;
  size_t done = 0;
  while (done < want) {
    const char *from = static_cast<const char *>(buf) + done;
    ssize_t n = w->positional ? pwrite(w->fd, from, want - done, (off_t)w->offset)
                              : write(w->fd, from, want - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done > 0 ? (int32_t)done : last_error();
    if (n == 0) break;
    done += (size_t)n;
    w->unsynced = 1;
    if (w->positional) w->offset += n;
  }
  return (int32_t)done;
}

int32_t sysdep_fs_readv(void *fw, const kzm_iovec *iov, int32_t count) {
  int64_t total = 0;
  for (int32_t i = 0; i < count && total < INT32_MAX; ++i) {
    int32_t want = transfer_limit(iov[i].len, total);
    int32_t n = sysdep_fs_read(fw, iov[i].base, (uint32_t)want);
    if (n < 0) return n;
    total += n;
    if (n < want) break;
  }
  return (int32_t)total;
}

int32_t sysdep_fs_writev(void *fw, const kzm_iovec *iov, int32_t count) {
  file_work(fw)->written = 1;
  int64_t total = 0;
  for (int32_t i = 0; i < count && total < INT32_MAX; ++i) {
    int32_t want = transfer_limit(iov[i].len, total);
    int32_t n = sysdep_fs_write(fw, iov[i].base, (uint32_t)want);
    if (n < 0) return n;
    total += n;
    if (n < want) break;
  }
  return (int32_t)total;
}

// A descriptor that changed nothing since its opening or its last sync has
// nothing to push: every write of ours is synced by its own descriptor.
int32_t sysdep_fs_fflush(void *fw) {
  sysdep_fs_file_work *w = file_work(fw);
  if (!w->unsynced) return 0;
  int32_t result = flush_fd(w->fd, false);
  if (result == 0) w->unsynced = 0;
  return result;
}

uint64_t sysdep_fs_host_syncs(void) { return g_host_syncs.load(std::memory_order_relaxed); }

void sysdep_fs_hold_folder_flushes(void) { ++t_held.depth; }

int32_t sysdep_fs_release_folder_flushes(void) {
  held_folders *h = &t_held;
  if (h->depth == 0 || --h->depth > 0) return 0;
  int32_t result = 0;
  for (int32_t i = 0; i < h->count; ++i) {
    int32_t r = flush_folder(h->folder[i]);
    if (result == 0) result = r;
  }
  h->count = 0;
  return result;
}

const kzm_filesys *kzm_sysdep_get_fs_driver(void) { return &kFsDriver; }

}  // extern "C"
