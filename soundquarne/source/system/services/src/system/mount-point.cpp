// KzmMountPoint: the four texts of one mount, and its descriptor, which is
// what the unmount goes by (a later mount at the same point stays).
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "kzmx-mount.h"

namespace KzmX {

namespace {

const char kMountModule[] = "KzmMountPoint";

const char *OrEmpty(const char *text) { return text ? text : ""; }
const char *OrNull(const std::string &text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

KzmMountPoint::KzmMountPoint(const char *mount_point, const char *root, const char *type,
                             const char *options) {
  Mount(mount_point, root, type, options);
}

KzmMountPoint::~KzmMountPoint() { Unmount(); }

int32_t KzmMountPoint::Mount(const char *mount_point, const char *root, const char *type,
                             const char *options) {
  Unmount();
  mount_point_ = OrEmpty(mount_point);
  root_ = OrEmpty(root);
  type_ = OrEmpty(type);
  options_ = OrEmpty(options);
  int32_t rc = kzm_fs_mount(mount_point_.c_str(), root_.c_str(), type_.c_str(), OrNull(options_));
  if (rc <= 0) {
    log_warning(kMountModule, "failed to mount %s", mount_point_.c_str());
    return rc;
  }
  descriptor_ = rc;
  return rc;
}

int32_t KzmMountPoint::Unmount() {
  if (!IsMounted()) return 0;
  int32_t rc = kzm_fs_umount_by_desc((uint32_t)descriptor_);
  if (rc < 0) {
    log_warning(kMountModule, "failed to unmount %s", mount_point_.c_str());
    return rc;
  }
  descriptor_ = 0;
  return 0;
}

}  // namespace KzmX
