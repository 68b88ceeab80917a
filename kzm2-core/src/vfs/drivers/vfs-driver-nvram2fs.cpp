// nvram2 file system "nvram2": keeps no data of its own. A mount stacks a
// mirrored mount at "<mount>/_MIRROR_" over numbered folders on up to four
// devices and an encrypted mount at "<mount>/_CRYPT_" over it, then serves
// every path as the same path below the encrypted mount.
//
// A mount may carry the files of an old nvram store over. The marker
// "/_TRANSPORTED_" is written only once every file of the old store was
// copied and read back equal; until then each mount tries again, copying
// only the names the new store does not hold yet, so nothing the system
// wrote since is ever overwritten.
//
// Key material comes from the mount options only: "crypt_key" is handed to
// the encrypted mount (its built-in key applies without it) and the old
// store's own key travels inside old_nvram_option. Neither is logged.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-param.h"
#include "kzm-printf.h"
#include "vfs/vfs.h"

namespace {

const char kModule[] = "nvram2";

const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kNxio = VFS_ERR(SC_NXIO);
const int32_t kBadF = VFS_ERR(SC_BADF);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kExist = VFS_ERR(SC_EXIST);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);
const int32_t kNoSys = VFS_ERR(SC_NOSYS);
const int32_t kNoId = (int32_t)0x80070FFF;

constexpr int32_t kMaxDevices = 4;
constexpr int32_t kMaxMirrors = 4;
constexpr uint32_t kCryptPathMax = 253;
constexpr uint32_t kMirrorOptionSize = 1280;
constexpr uint16_t kOptionItemSize = 2048;
constexpr uint32_t kOptionTextSize = 256;
constexpr uint32_t kKeyTextSize = 128;

const char kStoreFolder[] = "/_NVRAM_";
const char kMarker[] = "/_TRANSPORTED_";

struct nv2_mount {
  char device[kMaxDevices][VFS_PATH_SIZE];
  int32_t crypt_desc;
  int32_t mirror_desc;
  char crypt_path[VFS_PATH_SIZE];
};

struct nv2_file {
  int32_t desc;
};

struct nv2_options {
  nv2_mount *mount;
  int32_t nr_device;
  int32_t nr_mirror;
  int32_t mirror_nr_entry;
  char old_path[kOptionTextSize];
  char old_option[kOptionTextSize];
  char crypt_key[kKeyTextSize];
};

nv2_mount *mount_of(void *mw) { return static_cast<nv2_mount *>(mw); }
nv2_file *file_of(void *fw) { return static_cast<nv2_file *>(fw); }
nv2_options *options_of(void *target) { return static_cast<nv2_options *>(target); }

// Key texts are wiped once they were handed on.
void wipe(char *text, size_t size) {
  volatile char *p = text;
  for (size_t i = 0; i < size; ++i) p[i] = 0;
}

// ---- options ----

// The normalised device path with the store folder appended; two more
// characters must still fit.
bool set_device(char *slot, const char *path) {
  char normal[VFS_PATH_SIZE];
  int32_t n = kzm_fs_normalize_path(path, normal, sizeof normal, 0);
  if (n <= 0) return false;
  const char *base = std::strcmp(normal, "/") == 0 ? "" : normal;
  int written = std_snprintf(slot, VFS_PATH_SIZE, "%s%s", base, kStoreFolder);
  return written > 0 && (uint32_t)written + 2 < VFS_PATH_SIZE;
}

uint8_t add_device(void *target, const char *item, const char *value) {
  nv2_options *o = options_of(target);
  if (value) return 0;
  if (o->nr_device >= kMaxDevices) return 1;
  if (!set_device(o->mount->device[o->nr_device], item)) return 0;
  o->nr_device++;
  return 1;
}

const param_key kDeviceList[] = {{nullptr, nullptr, 0, 0}};
const param_settings kDeviceListSettings = {add_device, kOptionItemSize, ",", nullptr};

uint8_t set_mirror_device(void *target, uint32_t, const char *value, const param_key *) {
  const char *texts[] = {value};
  return parse_param(kDeviceList, &kDeviceListSettings, target, 1, texts) >= 0;
}

uint8_t set_nr_mirror(void *target, uint32_t, int32_t value, const param_key *) {
  if (value < 1 || value > kMaxMirrors) return 0;
  options_of(target)->nr_mirror = value;
  return 1;
}

uint8_t set_mirror_nr_entry(void *target, uint32_t, int32_t value, const param_key *) {
  if (value < 0) return 0;
  options_of(target)->mirror_nr_entry = value;
  return 1;
}

uint8_t copy_text(char *to, size_t size, const char *value) {
  size_t n = std::strlen(value);
  if (n >= size) return 0;
  std::memcpy(to, value, n + 1);
  return 1;
}

uint8_t set_old_path(void *target, uint32_t, const char *value, const param_key *) {
  return copy_text(options_of(target)->old_path, kOptionTextSize, value);
}

uint8_t set_old_option(void *target, uint32_t, const char *value, const param_key *) {
  return copy_text(options_of(target)->old_option, kOptionTextSize, value);
}

uint8_t set_crypt_key(void *target, uint32_t, const char *value, const param_key *) {
  return copy_text(options_of(target)->crypt_key, kKeyTextSize, value);
}

uint8_t refuse_unknown(void *, const char *, const char *) { return 0; }

const param_key kMountOptions[] = {
    {"nr_mirror", reinterpret_cast<param_handler>(set_nr_mirror), PARAM_TYPE_S32, 0},
    {"mirror_device", reinterpret_cast<param_handler>(set_mirror_device), PARAM_TYPE_TEXT, 0},
    {"old_nvram_path", reinterpret_cast<param_handler>(set_old_path), PARAM_TYPE_TEXT, 0},
    {"old_nvram_option", reinterpret_cast<param_handler>(set_old_option), PARAM_TYPE_TEXT, 0},
    {"mirror_nr_entry", reinterpret_cast<param_handler>(set_mirror_nr_entry), PARAM_TYPE_S32, 0},
    {"crypt_key", reinterpret_cast<param_handler>(set_crypt_key), PARAM_TYPE_TEXT, 0},
    {nullptr, nullptr, 0, 0},
};

const param_settings kMountOptionSettings = {refuse_unknown, kOptionItemSize, ",", nullptr};

int32_t parse_options(nv2_mount *m, const char *fsroot, const char *text, nv2_options *o) {
  std::memset(o, 0, sizeof *o);
  o->mount = m;
  o->nr_mirror = kMaxMirrors;
  if (!set_device(m->device[0], fsroot)) return kInval;
  o->nr_device = 1;
  if (!text) return 0;
  const char *texts[] = {text};
  return parse_param(kMountOptions, &kMountOptionSettings, o, 1, texts) < 0 ? kInval : 0;
}

// ---- the store folders and the stacked mounts ----

int32_t make_folder(const char *path) {
  int32_t r = kzm_fs_mkdir(path, 0755);
  return r == kExist ? 0 : r;
}

int32_t make_store_folders(const nv2_mount *m, const nv2_options *o) {
  for (int32_t d = 0; d < o->nr_device; ++d) {
    int32_t r = make_folder(m->device[d]);
    for (int32_t j = 0; r >= 0 && j < o->nr_mirror; ++j) {
      char path[VFS_PATH_SIZE];
      std_snprintf(path, sizeof path, "%s/%d", m->device[d], j);
      r = make_folder(path);
    }
    if (r < 0) return r;
  }
  return 0;
}

// "<mount><tail>", the root mount counting as empty; false when it does not
// stay below limit characters.
bool inner_point(char *out, const char *mntpoint, const char *tail, uint32_t limit) {
  const char *base = std::strcmp(mntpoint, "/") == 0 ? "" : mntpoint;
  int n = std_snprintf(out, VFS_PATH_SIZE, "%s%s", base, tail);
  return n > 0 && (uint32_t)n < limit;
}

// Mirror j lives on device j modulo the device count.
int32_t mirror_option(const nv2_mount *m, const nv2_options *o, char *out) {
  uint32_t at = (uint32_t)std_snprintf(out, kMirrorOptionSize, "#nr_entry=%u",
                                       (unsigned)o->mirror_nr_entry);
  for (int32_t j = 0; j < o->nr_mirror; ++j) {
    int n = std_snprintf(out + at, kMirrorOptionSize - at, ",%s/%u", m->device[j % o->nr_device],
                         (unsigned)j);
    if (n <= 0 || at + (uint32_t)n >= kMirrorOptionSize) return kInval;
    at += (uint32_t)n;
  }
  return 0;
}

void umount_inner(nv2_mount *m) {
  if (m->crypt_desc > 0) kzm_fs_umount_by_desc((uint32_t)m->crypt_desc);
  if (m->mirror_desc > 0) kzm_fs_umount_by_desc((uint32_t)m->mirror_desc);
  m->crypt_desc = 0;
  m->mirror_desc = 0;
}

int32_t mount_crypt(nv2_mount *m, const char *mirror_path, nv2_options *o) {
  char option[kKeyTextSize + 8];
  const char *given = nullptr;
  if (o->crypt_key[0]) {
    std_snprintf(option, sizeof option, "key=%s", o->crypt_key);
    given = option;
  }
  int32_t r = kzm_fs_mount(m->crypt_path, mirror_path, "cryptfs", given);
  wipe(option, sizeof option);
  wipe(o->crypt_key, sizeof o->crypt_key);
  return r;
}

int32_t mount_stack(nv2_mount *m, const char *mntpoint, nv2_options *o) {
  char mirror_path[VFS_PATH_SIZE];
  if (!inner_point(m->crypt_path, mntpoint, "/_CRYPT_", kCryptPathMax + 1) ||
      !inner_point(mirror_path, mntpoint, "/_MIRROR_", VFS_PATH_SIZE))
    return kInval;
  auto *option = static_cast<char *>(kzm_heap_alloc(nullptr, kMirrorOptionSize, 0));
  if (!option) return kNoMem;
  int32_t r = mirror_option(m, o, option);
  if (r >= 0) r = kzm_fs_mount(mirror_path, "/", "mirrorfs", option);
  kzm_heap_free(option);
  if (r < 0) return r;
  m->mirror_desc = r;
  r = mount_crypt(m, mirror_path, o);
  if (r < 0) {
    umount_inner(m);
    return r;
  }
  m->crypt_desc = r;
  return 0;
}

// ---- carrying an old store over ----

bool exists(const char *path) {
  kzm_stat st;
  std::memset(&st, 0, sizeof st);
  return kzm_fs_lstat(path, &st) == 1;
}

bool join(char *out, const char *dir, const char *name) {
  int n = std_snprintf(out, VFS_PATH_SIZE, "%s/%s", dir, name);
  return n > 0 && n < VFS_PATH_SIZE;
}

// A copy that cannot be read back equal is removed, so that the next mount
// copies it again instead of keeping it as the system's own.
bool carry_file(const char *old_point, const char *crypt_path, const char *name) {
  char from[VFS_PATH_SIZE], to[VFS_PATH_SIZE];
  if (!join(from, old_point, name) || !join(to, crypt_path, name)) {
    log_info(kModule, "[%s] %s", "FAIL", name);
    return false;
  }
  if (exists(to)) {
    log_info(kModule, "[%s] %s", "KEEP", name);
    return true;
  }
  bool ok = kzm_fs_copy(from, to) >= 0 && kzm_fs_compare(from, to) == 1;
  if (!ok && exists(to) && kzm_fs_unlink(to) < 0)
    log_warning(kModule, "cannot remove the broken copy %s", name);
  log_info(kModule, "[%s] %s", ok ? " OK " : "FAIL", name);
  return ok;
}

bool carry_files(const char *old_point, const char *crypt_path) {
  int32_t dir = kzm_fs_opendir(old_point);
  if (dir < 0) return false;
  bool all = true;
  while (const char *name = kzm_fs_readdir(dir)) {
    char held[VFS_DIRNAME_SIZE];
    copy_text(held, sizeof held, name);
    if (!carry_file(old_point, crypt_path, held)) all = false;
  }
  kzm_fs_closedir(dir);
  return all;
}

bool write_marker(const char *crypt_path) {
  char path[VFS_PATH_SIZE];
  if (!join(path, crypt_path, kMarker + 1)) return false;
  int32_t fd = kzm_fs_open(path, KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, 0644);
  if (fd < 0) return false;
  return kzm_fs_close(fd) >= 0;
}

// Problems are logged only: the mount stands either way.
void carry_over(const nv2_mount *m, const char *mntpoint, nv2_options *o) {
  char marker[VFS_PATH_SIZE], old_point[VFS_PATH_SIZE];
  if (join(marker, m->crypt_path, kMarker + 1) && exists(marker)) {
    log_info(kModule, "old NVRAM %s has already copied to %s", o->old_path, mntpoint);
    return;
  }
  if (!inner_point(old_point, mntpoint, "/_OLD_", VFS_PATH_SIZE)) return;
  int32_t old = kzm_fs_mount(old_point, o->old_path, "nvram", o->old_option);
  wipe(o->old_option, sizeof o->old_option);
  if (old < 0) {
    log_warning(kModule, "cannot detect old NVRAM %s", o->old_path);
    return;
  }
  log_info(kModule, "detect old NVRAM %s, copy to %s", o->old_path, mntpoint);
  bool all = carry_files(old_point, m->crypt_path);
  kzm_fs_umount_by_desc((uint32_t)old);
  if (!all) {
    log_warning(kModule, "old NVRAM %s not fully copied, retried at the next mount", o->old_path);
    return;
  }
  if (!write_marker(m->crypt_path))
    log_warning(kModule, "cannot write the mark of old NVRAM %s", o->old_path);
}

// ---- operations ----

int32_t n_init(void *) { return 0; }

void n_finish(void *) {}

int32_t n_mount(void *mw, const char *mntpoint, const char *fsroot, const char *options) {
  nv2_mount *m = mount_of(mw);
  m->crypt_desc = 0;
  m->mirror_desc = 0;
  nv2_options o;
  int32_t r = parse_options(m, fsroot, options, &o);
  if (r >= 0) r = make_store_folders(m, &o);
  if (r >= 0) r = mount_stack(m, mntpoint, &o);
  if (r >= 0 && o.old_path[0]) carry_over(m, mntpoint, &o);
  wipe(o.crypt_key, sizeof o.crypt_key);
  wipe(o.old_option, sizeof o.old_option);
  return r < 0 ? r : 0;
}

void n_umount(void *mw) { umount_inner(mount_of(mw)); }

int32_t n_conv_path_inner(void *mw, const char *, const char *rest, char *out, uint32_t size) {
  int n = std_snprintf(out, size, "%s%s", mount_of(mw)->crypt_path, rest);
  return n >= 0 && (uint32_t)n < size ? n : kNameTooLong;
}

int32_t n_conv_path_outer(void *mw, const char *fsroot, const char *rest, char *out,
                          uint32_t size) {
  char path[VFS_PATH_SIZE], store[VFS_PATH_SIZE], host[VFS_PATH_SIZE];
  if (n_conv_path_inner(mw, fsroot, rest, path, sizeof path) < 0 ||
      !kzm_fs_convert_path(store, path) || !kzm_fs_convert_path(host, store))
    return kNxio;
  size_t n = std::strlen(host);
  if (n >= size) return kNxio;
  std::memcpy(out, host, n + 1);
  return (int32_t)n;
}

int32_t keep_id(void *fw, int32_t id) {
  if (id == 0) return kNoId;
  if (id < 0) return id;
  file_of(fw)->desc = id;
  return 0;
}

int32_t n_open(void *fw, const char *path, uint32_t flags, uint32_t mode) {
  file_of(fw)->desc = 0;
  return keep_id(fw, kzm_fs_open(path, flags, mode));
}

int32_t n_close(void *fw) {
  nv2_file *f = file_of(fw);
  if (!f->desc) return kBadF;
  int32_t r = kzm_fs_close(f->desc);
  f->desc = 0;
  return r;
}

int64_t n_lseek(void *fw, int64_t offset, int32_t whence) {
  return kzm_fs_lseek64(file_of(fw)->desc, offset, whence);
}

int32_t n_read(void *fw, void *buf, uint32_t size) {
  return kzm_fs_read(file_of(fw)->desc, buf, size);
}

int32_t n_readv(void *fw, const kzm_iovec *iov, int32_t count) {
  return kzm_fs_readv(file_of(fw)->desc, iov, count);
}

int32_t n_write(void *fw, const void *buf, uint32_t size) {
  return kzm_fs_write(file_of(fw)->desc, buf, size);
}

int32_t n_writev(void *fw, const kzm_iovec *iov, int32_t count) {
  return kzm_fs_writev(file_of(fw)->desc, iov, count);
}

int32_t n_fflush(void *fw) { return kzm_fs_fflush(file_of(fw)->desc); }

int32_t n_fstat(void *fw, kzm_stat *st) { return kzm_fs_fstat(file_of(fw)->desc, st); }

int64_t n_ftrunc(void *, int64_t) { return kNoSys; }

int32_t n_lstat(void *, const char *path, kzm_stat *st) { return kzm_fs_lstat(path, st); }

int64_t n_ltrunc(void *, const char *, int64_t) { return kNoSys; }

int32_t n_unlink(void *, const char *path) { return kzm_fs_unlink(path); }

int32_t n_move(void *, const char *old_path, const char *new_path, uint8_t flag) {
  return kzm_fs_move(old_path, new_path, flag);
}

int32_t n_hardlink(void *, const char *, const char *) { return kNoSys; }

int32_t n_mkdir(void *, const char *path, uint32_t mode) { return kzm_fs_mkdir(path, mode); }

int32_t n_rmdir(void *, const char *path) { return kzm_fs_rmdir(path); }

int32_t n_opendir(void *fw, const char *path) {
  file_of(fw)->desc = 0;
  return keep_id(fw, kzm_fs_opendir(path));
}

const char *n_readdir(void *fw) { return kzm_fs_readdir(file_of(fw)->desc); }

int32_t n_closedir(void *fw) {
  nv2_file *f = file_of(fw);
  if (!f->desc) return kBadF;
  int32_t r = kzm_fs_closedir(f->desc);
  f->desc = 0;
  return r;
}

int32_t n_fctrl(void *, uint32_t, va_list) { return kNoSys; }

const kzm_filesys_ops kNvram2Ops = {
    n_init,    n_finish,   n_mount,    n_umount,  n_conv_path_inner, n_conv_path_outer,
    n_open,    n_close,    n_lseek,    n_read,    n_readv,           n_write,
    n_writev,  n_fflush,   n_fstat,    n_ftrunc,  n_lstat,           n_ltrunc,
    n_unlink,  n_move,     n_hardlink, n_mkdir,   n_rmdir,           n_opendir,
    n_readdir, n_closedir, n_fctrl};

const kzm_filesys kNvram2fs = {"nvram2",
                               KZM_FILESYS_MAGIC,
                               &kNvram2Ops,
                               0,
                               (int32_t)sizeof(nv2_mount),
                               (int32_t)sizeof(nv2_file),
                               0x00F3,
                               0};

}  // namespace

extern "C" {

const kzm_filesys *kzm_fs_nvram2fs_driver(void) { return &kNvram2fs; }

}  // extern "C"
