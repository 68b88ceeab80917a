// Loading: the whole chart in one read into one buffer, then the parse in
// normal mode. The chart lock is held from the open to the end of the
// parse, so no other load unmounts the package while it is read.
#include <vector>

#include "app-debug-trace.h"
#include "chart-qel.h"
#include "kzm-vfs.h"
#include "lock/chart-lock.h"

namespace {

bool ReadWhole(int32_t fd, std::vector<char> *text) {
  kzm_stat st;
  if (kzm_fs_fstat(fd, &st) <= 0) return false;
  uint64_t size = st.st_size;
  if (size > INT32_MAX) return false;
  text->resize((size_t)size);
  if (size == 0) return true;
  return kzm_fs_read(fd, text->data(), (uint32_t)size) == (int32_t)size;
}

}  // namespace

bool LoadQelFile(ChartData *data, const char *path) {
  std::lock_guard<std::recursive_mutex> guard(ChartLock());
  int32_t fd = OpenQelFile(path);
  if (fd <= 0) {
    SetLastMessage("qeltype::can't open");
    return false;
  }
  std::vector<char> text;
  bool read = ReadWhole(fd, &text);
  kzm_fs_close(fd);
  if (!read) return false;
  return ParseQelData(data, text.data(), text.size(), 0);
}
