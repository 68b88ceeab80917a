// Chart files: a chart lies in the package of its hundred, else as a plain
// file. The package number comes from the number that begins the second
// "_" field of the file name. One package is mounted at a time, on one
// process-wide mount point, so the lookup runs under the chart lock; the
// package stays mounted until the next open.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart-qel.h"
#include "file/qel-path.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "lock/chart-lock.h"

namespace {

constexpr uint32_t kOpenFlags = KZM_O_RDONLY;
constexpr uint32_t kOpenMode = 0644;

// The file name: what follows the last "/" of a path that has one after
// its first character; empty otherwise.
std::string FileNameOf(const char *path) {
  const char *slash = std::strrchr(path, '/');
  if (!slash || slash == path) return std::string();
  return std::string(slash + 1);
}

int NumberOfSecondField(const std::string &name) {
  size_t underscore = name.find('_');
  if (underscore == std::string::npos) return 0;
  long n = 0;
  for (size_t i = underscore + 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    n = n * 10 + (name[i] - '0');
    if (n > INT_MAX) return INT_MAX;
  }
  return (int)n;
}

// Mounts the chart's package and opens the chart in it; 0 or less when the
// package or the chart in it is missing.
int32_t OpenInPackage(const std::string &name) {
  char package[260];
  std::snprintf(package, sizeof package, "%sqel_%02d.ifs", kQelPackageFolder,
                NumberOfSecondField(name) / 100 + 1);
  kzm_fs_umount(kQelMountPoint);
  // Most charts lie as plain files: a package that is not there is no
  // fault to log, one that is there and does not mount is.
  kzm_stat st;
  if (kzm_fs_lstat(package, &st) != 1) return 0;
  if (kzm_fs_mount(kQelMountPoint, package, "imagefs", nullptr) <= 0) return 0;
  std::string inner = std::string(kQelMountPoint) + "/" + name;
  return kzm_fs_open(inner.c_str(), kOpenFlags, kOpenMode);
}

// The head of a refused path for the log, control bytes shown as "?".
std::string Printable(const char *path) {
  std::string out;
  for (const char *p = path; *p && out.size() < 64; ++p)
    out += ((unsigned char)*p < 0x20 || *p == 0x7f) ? '?' : *p;
  return out;
}

}  // namespace

int QelPackageNumber(const char *path) { return NumberOfSecondField(FileNameOf(path)) / 100 + 1; }

int32_t OpenQelFile(const char *path) {
  if (!IsAllowedQelPath(path)) {
    log_warning("qel", "chart path refused: %s", path ? Printable(path).c_str() : "(null)");
    return kQelOpenRefused;
  }
  std::lock_guard<std::recursive_mutex> guard(ChartLock());
  std::string name = FileNameOf(path);
  if (!name.empty() && !IsOldQelPath(path)) {
    int32_t fd = OpenInPackage(name);
    if (fd > 0) return fd;
  }
  return kzm_fs_open(path, kOpenFlags, kOpenMode);
}
