// Copying a file and comparing two files, in 16 KB chunks.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "vfs/vfs.h"

namespace {

const char kVfs[] = "vfs";
const int32_t kInval = VFS_ERR(SC_INVAL);
const int32_t kAcces = VFS_ERR(SC_ACCES);
const int32_t kIo = VFS_ERR(SC_IO);
const int32_t kRange = VFS_ERR(SC_RANGE);

constexpr uint32_t kChunk = 16384;
constexpr uint32_t kFallbackChunk = 512;

// A heap chunk, or the caller's small fallback when the heap is short.
struct chunk {
  uint8_t *data;
  uint32_t size;
  bool owned;
};

chunk take_chunk(uint8_t *fallback) {
  auto *data = static_cast<uint8_t *>(kzm_heap_alloc(nullptr, kChunk, 0));
  if (data) return chunk{data, kChunk, true};
  return chunk{fallback, kFallbackChunk, false};
}

void give_chunk(const chunk &c) {
  if (c.owned) kzm_heap_free(c.data);
}

int32_t open_logged(const char *name, uint32_t flags, uint32_t mode) {
  int32_t fd = kzm_fs_open(name, flags, mode);
  if (fd < 0) log_warning(kVfs, "copy: open error '%s'", name);
  return fd;
}

int32_t write_all(int32_t fd, const uint8_t *data, int32_t n) {
  int32_t w = kzm_fs_write(fd, data, (uint32_t)n);
  if (w < 0) return w;
  if (w == 0) return kIo;
  return w < n ? kRange : w;
}

int64_t pump(int32_t from, int32_t to, const chunk &c) {
  int64_t total = 0;
  for (;;) {
    int32_t n = kzm_fs_read(from, c.data, c.size);
    if (n <= 0) return n < 0 ? n : total;
    int32_t w = write_all(to, c.data, n);
    if (w < 0) return w;
    total += w;
  }
}

int32_t copy_open(int32_t from, const char *sname, const char *dname, const chunk &c) {
  kzm_stat st;
  if (!kzm_fs_fstat(from, &st)) {
    log_warning(kVfs, "copy: stat error '%s'", sname);
    return kAcces;
  }
  int32_t to = open_logged(dname, KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, st.st_mode);
  if (to < 0) return to;
  int64_t r = pump(from, to, c);
  kzm_fs_close(to);
  return (int32_t)r;
}

// 1 same, 0 different, or the error of the file that ended first.
int32_t compare_chunks(int32_t fd1, int32_t fd2, const chunk &a, const chunk &b) {
  uint32_t size = a.size < b.size ? a.size : b.size;
  for (;;) {
    int32_t n1 = kzm_fs_read(fd1, a.data, size);
    int32_t n2 = kzm_fs_read(fd2, b.data, size);
    if (n1 == 0 && n2 == 0) return 1;
    if (n1 <= 0) return n1 < 0 ? n1 : kIo;
    if (n2 <= 0) return n2 < 0 ? n2 : kIo;
    if (n1 != n2 || std::memcmp(a.data, b.data, (size_t)n1) != 0) return 0;
  }
}

}  // namespace

extern "C" {

int32_t kzm_fs_copy(const char *sname, const char *dname) {
  if (!sname || !dname) {
    log_warning(kVfs, "copy: sname=%s, dname=%s", sname, dname);
    return kInval;
  }
  uint8_t fallback[kFallbackChunk];
  chunk c = take_chunk(fallback);
  int32_t from = open_logged(sname, KZM_O_RDONLY, 0644);
  int32_t r = from;
  if (from >= 0) {
    r = copy_open(from, sname, dname, c);
    kzm_fs_close(from);
  }
  give_chunk(c);
  return r;
}

int32_t kzm_fs_compare(const char *name1, const char *name2) {
  if (!name1 || !name2) {
    log_warning(kVfs, "copy: sname=%s, dname=%s", name1, name2);
    return kInval;
  }
  uint8_t fallback1[kFallbackChunk], fallback2[kFallbackChunk];
  chunk a = take_chunk(fallback1), b = take_chunk(fallback2);
  int32_t fd1 = open_logged(name1, KZM_O_RDONLY, 0644);
  int32_t fd2 = fd1 < 0 ? fd1 : open_logged(name2, KZM_O_RDONLY, 0644);
  int32_t r = fd2 < 0 ? fd2 : compare_chunks(fd1, fd2, a, b);
  if (fd2 >= 0) kzm_fs_close(fd2);
  if (fd1 >= 0) kzm_fs_close(fd1);
  give_chunk(b);
  give_chunk(a);
  return r;
}

}  // extern "C"
