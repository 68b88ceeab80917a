// Mirror devices: the directories a mount keeps its copies in, each with
// the 256 subdirectories "00" to "ff" that the copies are spread over.
#include <cstring>

#include "kzm-printf.h"
#include "vfs/drivers/vfs-mirrorfs.h"

namespace {

// Adds a directory to a mount as its next mirror by creating the subdirectories, and removes them
// again on release. A bitmap in the device records which ones this code created, so both a failed
// add and a later release leave directories that were there before.
const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kNoMem = VFS_ERR(SC_NOMEM);
const int32_t kExist = VFS_ERR(SC_EXIST);
const int32_t kNameTooLong = VFS_ERR(SC_NAMETOOLONG);

int32_t subdir_name(const mirrorfs_device *device, uint32_t i, char *out, uint32_t size) {
  // Index 10 gives "/0a" after the root. A result that fills the buffer or exceeds it was cut off
  // and is refused.
  int n = std_snprintf(out, (int)size, "%s/%02x", device->root, i);
  return n <= 0 || (uint32_t)n >= size ? kNameTooLong : n;
}

int32_t make_subdir(mirrorfs_device *device, uint32_t i) {
  char name[MIRRORFS_HOST_NAME_SIZE];
  int32_t r = subdir_name(device, i, name, sizeof name);
  if (r < 0) return r;
  r = kzm_fs_mkdir(name, 0755);
  if (r >= 0) {
    // Index 10 sets bit 2 of byte 1.
    device->created[i / 8] |= (uint8_t)(1u << (i % 8));
    return 0;
  }
  // An existing directory is accepted but gets no bit; anything else under that name is an error.
  if (r != kExist) return r;
  kzm_stat st;
  return kzm_fs_lstat(name, &st) && st.st_type == KZM_ST_TYPE_DIR ? 0 : kIo;
}

}  // namespace

extern "C" {

int32_t mirrorfs_mirror_device_add(mirrorfs_mount *mount, const char *root) {
  if (mount->count >= MIRRORFS_MAX_MIRRORS) return kNoMem;
  size_t length = strnlen(root, MIRRORFS_ROOT_MAX + 1);
  if (length > MIRRORFS_ROOT_MAX) return kNameTooLong;
  mirrorfs_device *device = &mount->mirrors[mount->count];
  std::memset(device, 0, sizeof *device);
  std::memcpy(device->root, root, length);
  device->root_length = (int32_t)length;
  for (uint32_t i = 0; i < MIRRORFS_NR_SUBDIRS; ++i) {
    int32_t r = make_subdir(device, i);
    if (r < 0) {
      // The count has not been raised yet, so the slot is free again for the next add.
      mirrorfs_mirror_device_release(device);
      return r;
    }
  }
  mount->count++;
  return 0;
}

void mirrorfs_mirror_device_release(mirrorfs_device *device) {
  for (uint32_t i = 0; i < MIRRORFS_NR_SUBDIRS; ++i) {
    uint8_t bit = (uint8_t)(1u << (i % 8));
    if (!(device->created[i / 8] & bit)) continue;
    char name[MIRRORFS_HOST_NAME_SIZE];
    // The bit is cleared only after a successful removal, so a directory that could not be removed
    // stays on record.
    if (subdir_name(device, i, name, sizeof name) >= 0 && kzm_fs_rmdir(name) >= 0)
      device->created[i / 8] &= (uint8_t)~bit;
  }
}

}  // extern "C"
