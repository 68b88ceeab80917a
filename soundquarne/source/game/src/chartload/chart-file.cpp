/*
 * Sizes the file by seeking to its end, then rewinds and reads it whole; a short read returns
 * false with the buffer already resized.
 */
#include "chartload/chart-file.h"

#include "chart-qel.h"
#include "kzm-vfs.h"

bool ReadChartFile(const char *path, std::vector<char> *buffer) {
  int32_t fd = OpenQelFile(path);
  if (fd <= 0) return false;
  int32_t size = kzm_fs_lseek(fd, 0, 2);
  bool ok = size > 0 && kzm_fs_lseek(fd, 0, 0) == 0;
  if (ok) {
    buffer->assign((size_t)size + 2, '\0');
    ok = kzm_fs_read(fd, buffer->data(), (uint32_t)size) == size;
  }
  kzm_fs_close(fd);
  return ok;
}
