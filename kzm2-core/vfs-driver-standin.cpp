// Driver stand-ins: the library's own drivers that are not built yet are
// registered by name only; each of their operations answers "not
// supported". Also what the boot tests read of the registry.
#include "private/vfs-standin.h"
#include "private/vfs.h"

namespace {

const int32_t kNoSys = VFS_ERR(SC_NOSYS);

int32_t none_init(void *) { return 0; }
void none_finish(void *) {}
int32_t none_mount(void *, const char *, const char *, const char *) { return kNoSys; }
void none_umount(void *) {}
int32_t none_conv(void *, const char *, const char *, char *, uint32_t) { return kNoSys; }
int32_t none_open(void *, const char *, uint32_t, uint32_t) { return kNoSys; }
int32_t none_fw(void *) { return kNoSys; }
int64_t none_lseek(void *, int64_t, int32_t) { return kNoSys; }
int32_t none_read(void *, void *, uint32_t) { return kNoSys; }
int32_t none_iov(void *, const kzm_iovec *, int32_t) { return kNoSys; }
int32_t none_write(void *, const void *, uint32_t) { return kNoSys; }
int32_t none_fstat(void *, kzm_stat *) { return 0; }
int64_t none_ftrunc(void *, int64_t) { return kNoSys; }
int32_t none_lstat(void *, const char *, kzm_stat *) { return 0; }
int64_t none_ltrunc(void *, const char *, int64_t) { return kNoSys; }
int32_t none_path(void *, const char *) { return kNoSys; }
int32_t none_move(void *, const char *, const char *, uint8_t) { return kNoSys; }
int32_t none_link(void *, const char *, const char *) { return kNoSys; }
int32_t none_mkdir(void *, const char *, uint32_t) { return kNoSys; }
const char *none_readdir(void *) { return nullptr; }
int32_t none_fctrl(void *, uint32_t, va_list) { return kNoSys; }

const kzm_filesys_ops kNoneOps = {
    none_init,  none_finish, none_mount, none_umount,  none_conv,  none_conv, none_open,
    none_fw,    none_lseek,  none_read,  none_iov,     none_write, none_iov,  none_fw,
    none_fstat, none_ftrunc, none_lstat, none_ltrunc,  none_path,  none_move, none_link,
    none_mkdir, none_path,   none_path,  none_readdir, none_fw,    none_fctrl};

constexpr kzm_filesys named_driver(const char *name) {
  return kzm_filesys{name, KZM_FILESYS_MAGIC, &kNoneOps, 0, 0, 0, 0, 0};
}

const kzm_filesys kVexlo = named_driver("vexlo");

}  // namespace

extern "C" {

const kzm_filesys *kzm_fs_vexlo_driver(void) { return &kVexlo; }

const char *vfs_standin_filesys_name(uint32_t index) { return vfs_filesys_name_at(index); }

const char *vfs_standin_mount_root(const char *mntpoint) {
  return vfs_mountpoint_fsroot_of(mntpoint);
}

}  // extern "C"
