// Standard stream driver: "in", "out" and "err" are the process's standard
// input, output and error; reads, writes and flushes are the host file
// driver's. The streams belong to the process and are never closed here.
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "kzm-error.h"
#include "vfs/drivers/sysdep-fs.h"
#include "sysdep/sysdep.h"

namespace {

const int32_t kNxio = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_NXIO);
const int32_t kNoDev = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_NODEV);
const int32_t kNoSys = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_NOSYS);

struct std_stream {
  const char *name;
  int fd;
  uint32_t flags;
};

const std_stream kStreams[] = {
    {"in", STDIN_FILENO, KZM_O_RDONLY},
    {"out", STDOUT_FILENO, KZM_O_WRONLY},
    {"err", STDERR_FILENO, KZM_O_WRONLY},
};

int32_t stdio_open(void *fw, const char *name, uint32_t, uint32_t) {
  for (const std_stream &s : kStreams) {
    if (!name || std::strcmp(name, s.name) != 0) continue;
    auto *w = static_cast<sysdep_fs_file_work *>(fw);
    w->fd = s.fd;
    w->flags = (uint16_t)s.flags;
    w->written = 0;
    w->unsynced = 0;
    w->created = 0;
    w->positional = 0;
    w->path[0] = 0;
    return 0;
  }
  return kNoDev;
}

int32_t stdio_zero(void *) { return 0; }
void stdio_nothing(void *) {}
int32_t stdio_mount(void *, const char *, const char *, const char *) { return 0; }
int32_t stdio_conv_path(void *, const char *, const char *, char *, uint32_t) { return kNxio; }
int64_t stdio_lseek(void *, int64_t, int32_t) { return kNoSys; }
int32_t stdio_fstat(void *, kzm_stat *) { return 0; }
int64_t stdio_ftrunc(void *, int64_t) { return kNoSys; }
int32_t stdio_lstat(void *, const char *, kzm_stat *) { return 0; }
int64_t stdio_ltrunc(void *, const char *, int64_t) { return kNoSys; }
int32_t stdio_path_op(void *, const char *) { return kNoSys; }
int32_t stdio_move(void *, const char *, const char *, uint8_t) { return kNoSys; }
int32_t stdio_hardlink(void *, const char *, const char *) { return kNoSys; }
int32_t stdio_mkdir(void *, const char *, uint32_t) { return kNoSys; }
const char *stdio_readdir(void *) { return nullptr; }
int32_t stdio_closedir(void *) { return kNoSys; }
int32_t stdio_fctrl(void *, uint32_t, va_list) { return kNoSys; }

const kzm_filesys_ops kStdioOps = {
    .init = stdio_zero,
    .finish = stdio_nothing,
    .mount = stdio_mount,
    .umount = stdio_nothing,
    .conv_path_inner = stdio_conv_path,
    .conv_path_outer = stdio_conv_path,
    .open = stdio_open,
    .close = stdio_zero,
    .lseek = stdio_lseek,
    .read = sysdep_fs_read,
    .readv = sysdep_fs_readv,
    .write = sysdep_fs_write,
    .writev = sysdep_fs_writev,
    .fflush = sysdep_fs_fflush,
    .fstat = stdio_fstat,
    .ftrunc = stdio_ftrunc,
    .lstat = stdio_lstat,
    .ltrunc = stdio_ltrunc,
    .unlink = stdio_path_op,
    .move = stdio_move,
    .hardlink = stdio_hardlink,
    .mkdir = stdio_mkdir,
    .rmdir = stdio_path_op,
    .opendir = stdio_path_op,
    .readdir = stdio_readdir,
    .closedir = stdio_closedir,
    .fctrl = stdio_fctrl,
};

const kzm_filesys kStdioDriver = {
    .name = "",
    .magic = KZM_FILESYS_MAGIC,
    .ops = &kStdioOps,
    .filesys_worksize = 24,
    .mountpoint_worksize = 2,
    .filedesc_worksize = 272,
    .open_flags = 0,
    .deny_flags = 0,
};

}  // namespace

extern "C" const kzm_filesys *kzm_sysdep_get_stdio_driver(void) { return &kStdioDriver; }
