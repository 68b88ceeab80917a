// Files of the library in the virtual file system.
#include "kzm-vfs.h"
#include "ov3-file.h"

int32_t ov3_file_create(const char *path) {
  return kzm_fs_open(path, KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, 0644);
}

int32_t ov3_file_open(const char *path) { return kzm_fs_open(path, KZM_O_RDONLY, 0); }
