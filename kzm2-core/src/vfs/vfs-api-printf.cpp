// Formatted output to descriptors and line input from the standard input.
#include <cstring>

#include "kzm-desc.h"
#include "kzm-printf.h"
#include "vfs/vfs.h"

namespace {

constexpr int kLineSize = 256;

}  // namespace

extern "C" {

// A text cut to the buffer is written without the terminator the
// formatter leaves in its last byte.
int32_t kzm_fs_vfprintf(int32_t fd, const char *format, va_list ap) {
  char line[kLineSize];
  int n = std_vsnprintf(line, kLineSize, format, ap);
  if (n >= kLineSize) n = (int)strnlen(line, kLineSize - 1);
  return kzm_fs_write(fd, line, (uint32_t)n);
}

int32_t kzm_fs_fprintf(int32_t fd, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int32_t r = kzm_fs_vfprintf(fd, format, ap);
  va_end(ap);
  return r;
}

int32_t kzm_fs_printf(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int32_t r = kzm_fs_vfprintf((int32_t)KZM_DESC_STDOUT, format, ap);
  va_end(ap);
  return r;
}

int32_t kzm_fs_gets(char *buf, int32_t size) {
  if (size < 1) return 0;
  int32_t n = 0;
  while (n < size - 1) {
    int32_t r = kzm_fs_read((int32_t)KZM_DESC_STDIN, buf + n, 1);
    if (r < 0) return r;
    if (r == 0) break;
    if (buf[n++] == '\n') break;
  }
  buf[n] = 0;
  bool full = n == size - 1 && (n == 0 || buf[n - 1] != '\n');
  return full ? size : n;
}

}  // extern "C"
