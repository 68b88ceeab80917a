// Mirrored file system "mirrorfs": the driver record, the mount (options
// and mirror preparation), the mount's lock and the path conversions.
#include <cstring>

#include "kzm-log.h"
#include "kzm-param.h"
#include "kzm-printf.h"
#include "kzm-thread.h"
#include "vfs/drivers/vfs-mirrorfs.h"

namespace {

const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kNxio = VFS_ERR(SC_NXIO);
const int32_t kNoSys = VFS_ERR(SC_NOSYS);
const int32_t kExist = VFS_ERR(SC_EXIST);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);

constexpr uint16_t kOptionItemSize = 256;

struct driver_work {
  int32_t lock;
};

mirrorfs_mount *mount_of(void *mw) { return static_cast<mirrorfs_mount *>(mw); }

uint8_t set_bufsize(void *target, uint32_t, int32_t value, const param_key *) {
  if (value == 0) {
    log_warning(MIRRORFS_MODULE, "mount: invalid buffer size %d", value);
    return 0;
  }
  mount_of(target)->bufsize = value;
  return 1;
}

// Handled as a signed number, compared unsigned: a negative count is huge.
uint8_t set_nr_entry(void *target, uint32_t, int32_t value, const param_key *) {
  uint32_t n = (uint32_t)value;
  mount_of(target)->nr_entry = n < (uint32_t)MIRRORFS_MIN_NR_ENTRY ? (uint32_t)MIRRORFS_MIN_NR_ENTRY : n;
  return 1;
}

uint8_t set_log(void *target, uint32_t, int32_t value, const param_key *) {
  mount_of(target)->log = value != 0;
  return 1;
}

uint8_t set_debug(void *target, uint32_t, int32_t value, const param_key *) {
  mount_of(target)->debug = value != 0;
  return 1;
}

uint8_t add_mirror_item(void *target, const char *item, const char *value) {
  mirrorfs_mount *m = mount_of(target);
  if (value) return 0;
  char joined[VFS_PATH_SIZE], root[VFS_PATH_SIZE];
  int n = std_snprintf(joined, sizeof joined, "%s/%s", m->fsroot, item);
  if (n <= 0 || (size_t)n >= sizeof joined ||
      kzm_fs_normalize_path(joined, root, sizeof root, 0) < 0) {
    log_warning(MIRRORFS_MODULE, "mount: invalid fsroot/mirror-path %s/%s", m->fsroot, item);
    return 0;
  }
  if (mirrorfs_mirror_device_add(m, root) < 0) {
    log_warning(MIRRORFS_MODULE, "mount: cannot add mirror %s", item);
    return 0;
  }
  return 1;
}

const param_key kMountOptions[] = {
    {"#bufsize", reinterpret_cast<param_handler>(set_bufsize), PARAM_TYPE_S32, 0},
    {"#nr_entry", reinterpret_cast<param_handler>(set_nr_entry), PARAM_TYPE_S32, 0},
    {"#log", reinterpret_cast<param_handler>(set_log), PARAM_TYPE_S32, 0},
    {"#debug", reinterpret_cast<param_handler>(set_debug), PARAM_TYPE_S32, 0},
    {nullptr, nullptr, 0, 0},
};

const param_settings kMountOptionSettings = {add_mirror_item, kOptionItemSize, ",", nullptr};

void release_mirrors(mirrorfs_mount *m) {
  for (int32_t i = m->count - 1; i >= 0; --i) mirrorfs_mirror_device_release(&m->mirrors[i]);
  m->count = 0;
}

int32_t create_root(mirrorfs_mount *m) {
  mirrorfs_pristine_path root;
  mirrorfs_pristine_path_parse(&root, "/");
  int32_t r = mirrorfs_entry_file_create(m, &root, 1);
  return r == kExist ? 0 : r;
}

// ---- operations ----

int32_t m_init(void *dw) {
  int32_t lock = kzm_mutex_create();
  if (lock <= 0) return kNoMem;
  static_cast<driver_work *>(dw)->lock = lock;
  return 0;
}

void m_finish(void *dw) {
  driver_work *w = static_cast<driver_work *>(dw);
  if (w->lock > 0) kzm_mutex_destroy(w->lock);
  w->lock = 0;
}

int32_t m_mount(void *mw, const char *, const char *fsroot, const char *options) {
  mirrorfs_mount *m = mount_of(mw);
  std::memset(m, 0, sizeof *m);
  m->bufsize = MIRRORFS_DEFAULT_BUFSIZE;
  m->nr_entry = MIRRORFS_MIN_NR_ENTRY;
  m->fsroot = fsroot ? fsroot : "";
  m->log = 1;
  m->lock = kzm_mutex_create();
  if (m->lock <= 0) return kNoMem;
  const char *texts[] = {options ? options : ""};
  int32_t r = parse_param(kMountOptions, &kMountOptionSettings, m, 1, texts);
  if (r >= 0) r = create_root(m);
  if (r >= 0) return 0;
  kzm_mutex_destroy(m->lock);
  m->lock = 0;
  release_mirrors(m);
  return r;
}

void m_umount(void *mw) {
  mirrorfs_mount *m = mount_of(mw);
  if (m->lock > 0) kzm_mutex_destroy(m->lock);
  m->lock = 0;
}

int32_t m_conv_path_inner(void *, const char *, const char *rest, char *out, uint32_t size) {
  size_t n = std::strlen(rest);
  if (n + 1 > size) return kNameTooLong;
  std::memcpy(out, rest, n + 1);
  return (int32_t)n;
}

int32_t conv_path_outer_locked(mirrorfs_mount *m, const char *rest, char *out, uint32_t size) {
  mirrorfs_pristine_path path;
  int32_t r = mirrorfs_pristine_path_parse(&path, rest);
  if (r < 0) return r;
  int32_t index = mirrorfs_mirror_find(m, &path, 0);
  if (index < 0) {
    if (mirrorfs_pristine_path_toggle(&path) <= 0) return kNxio;
    index = mirrorfs_mirror_find(m, &path, 0);
    if (index < 0) return kNxio;
  }
  return mirrorfs_pristine_path_host_name(&m->mirrors[index], &path, 0, out, size);
}

// Finding a copy opens it and may repair it: that is done under the
// mount's lock like every other access to the mirrors.
int32_t m_conv_path_outer(void *mw, const char *, const char *rest, char *out, uint32_t size) {
  mirrorfs_mount *m = mount_of(mw);
  mirrorfs_lock(m);
  int32_t r = conv_path_outer_locked(m, rest, out, size);
  mirrorfs_unlock(m);
  return r;
}

int64_t m_ftrunc(void *, int64_t) { return kNoSys; }
int64_t m_ltrunc(void *, const char *, int64_t) { return kNoSys; }
int32_t m_hardlink(void *, const char *, const char *) { return kNoSys; }
int32_t m_fctrl(void *, uint32_t, va_list) { return kNoSys; }

const kzm_filesys_ops kMirrorOps = {
    m_init,           m_finish,         m_mount,          m_umount,         m_conv_path_inner,
    m_conv_path_outer, mirrorfs_open,   mirrorfs_close,   mirrorfs_lseek,   mirrorfs_read,
    mirrorfs_readv,   mirrorfs_write,   mirrorfs_writev,  mirrorfs_fflush,  mirrorfs_fstat,
    m_ftrunc,         mirrorfs_lstat,   m_ltrunc,         mirrorfs_unlink,  mirrorfs_move,
    m_hardlink,       mirrorfs_mkdir,   mirrorfs_rmdir,   mirrorfs_opendir, mirrorfs_readdir,
    mirrorfs_closedir, m_fctrl};

constexpr int32_t kFileWorkSize =
    sizeof(mirrorfs_file) > sizeof(mirrorfs_dir) ? sizeof(mirrorfs_file) : sizeof(mirrorfs_dir);

const kzm_filesys kMirrorfs = {"mirrorfs",
                               KZM_FILESYS_MAGIC,
                               &kMirrorOps,
                               (int32_t)sizeof(driver_work),
                               (int32_t)sizeof(mirrorfs_mount),
                               kFileWorkSize,
                               0x00F3,
                               0};

}  // namespace

extern "C" {

mirrorfs_mount *mirrorfs_mount_of_file(void *fw) {
  return static_cast<mirrorfs_mount *>(static_cast<void **>(fw)[-1]);
}

void mirrorfs_lock(mirrorfs_mount *mount) { kzm_mutex_lock(mount->lock); }

void mirrorfs_unlock(mirrorfs_mount *mount) { kzm_mutex_unlock(mount->lock); }

const kzm_filesys *kzm_fs_mirrorfs_driver(void) { return &kMirrorfs; }

}  // extern "C"
