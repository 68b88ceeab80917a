// FileExists: the platform file system's status query.
#include "app-numbers.h"
#include "kzm-vfs.h"

bool FileExists(const char *path) {
  if (!path || !*path) return false;
  kzm_stat status;
  return kzm_fs_lstat(path, &status) > 0;
}
