// KzmMemFileMounter: each mounter's RAM file sits at a mount point of its
// own, "/kzmx/mem_file/" + (counter << 32 | millisecond clock), the counter
// counting mounters process-wide from 1, so two mounters never share one.
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "kzm-time.h"
#include "kzmx-mount.h"

namespace KzmX {

namespace {

std::atomic<uint32_t> g_mounter_count{0};

std::string NextRamMountPoint() {
  uint64_t serial = (uint64_t)(g_mounter_count.fetch_add(1) + 1) << 32;
  uint64_t key = serial | (uint32_t)kzm_time_get_msec();
  char text[64];
  std::snprintf(text, sizeof text, "%s%" PRIu64, KzmMemFileMounter::kMountBase, key);
  return text;
}

}  // namespace

std::shared_ptr<KzmMemFileMounter> KzmMemFileMounter::Create(const void *bytes, size_t size,
                                                             const char *path) {
  return std::make_shared<KzmMemFileMounter>(bytes, size, path);
}

KzmMemFileMounter::KzmMemFileMounter(const void *bytes, size_t size, const char *path)
    : copy_(new uint8_t[size ? size : 1]), size_(size) {
  if (size) std::memcpy(copy_.get(), bytes, size);
  std::string mount_point = NextRamMountPoint();
  std::string file = mount_point + kFileName;
  // The size in the form "%p" gives a pointer, also when it is 0 (which
  // "%p" would print as "(nil)").
  char options[128];
  std::snprintf(options, sizeof options, "base=%p,size=0x%zx,mode=ro", (void *)copy_.get(), size_);
  ram_.Mount(mount_point.c_str(), "", "ramfs", options);
  if (path && *path) {
    path_ = path;
    if (ram_.IsMounted()) link_.Mount(path, file.c_str(), "link", nullptr);
  } else {
    path_ = file;
  }
}

KzmMemFileMounter::~KzmMemFileMounter() {
  link_.Unmount();
  ram_.Unmount();
}

bool KzmMemFileMounter::IsMounted() const {
  return ram_.IsMounted() && (link_.IsMounted() || path_ == ram_.GetMountPoint() + kFileName);
}

}  // namespace KzmX
