// Buffered input stream over a read callback, in caller memory.
#include <climits>
#include <cstdarg>
#include <cstring>

#include "kzm-desc.h"
#include "kzm-log.h"
#include "kzm-printf.h"
#include "kzm-std.h"
#include "kzm-vfs.h"

namespace {

const char kModule[] = "std_istream";
constexpr int32_t kMinCapacity = 64;
constexpr int32_t kScratch = 256;
constexpr int kPathSize = 256;

int32_t min3(int32_t a, int32_t b, int32_t c) {
  int32_t m = a < b ? a : b;
  return m < c ? m : c;
}

// Bytes buffered and not yet consumed.
int32_t unread(const std_istream *s) { return s->fill - s->pos; }

int32_t refill(std_istream *s) {
  s->pos = s->fill = 0;
  int32_t r = s->read(s->fd, s->data, s->capacity, s);
  if (r > 0) s->fill = r;
  return r;
}

// Takes up to size buffered bytes (copied when out is not null).
int32_t take_buffered(std_istream *s, uint8_t *out, int32_t size) {
  int32_t n = unread(s) < size ? unread(s) : size;
  if (out && n > 0) std::memcpy(out, s->data + s->pos, (size_t)n);
  s->pos += n;
  if (s->pos == s->fill) s->pos = s->fill = 0;
  return n;
}

// Reads straight from the callback; skipped bytes go through a scratch area.
int32_t read_direct(std_istream *s, uint8_t *out, int32_t size) {
  uint8_t scratch[kScratch];
  if (out) return s->read(s->fd, out, size, s);
  return s->read(s->fd, scratch, size < kScratch ? size : kScratch, s);
}

}  // namespace

extern "C" {

std_istream *std_istream_open(void *memory, int32_t size, std_istream_read_func read,
                              int32_t handle) {
  if (!memory || !read) return nullptr;
  uintptr_t base = reinterpret_cast<uintptr_t>(memory);
  uintptr_t header = (base + 7) & ~(uintptr_t)7;
  int64_t capacity = (int64_t)size - (int64_t)(header - base) - (int64_t)sizeof(std_istream);
  if (capacity < kMinCapacity) {
    log_warning(kModule, "open: illegal buffer size %d", size);
    return nullptr;
  }
  std_istream *s = reinterpret_cast<std_istream *>(header);
  s->data = reinterpret_cast<uint8_t *>(s + 1);
  s->read = read;
  s->fd = handle;
  s->pos = s->fill = 0;
  s->limit = INT_MAX;
  s->capacity = (int32_t)capacity;
  return s;
}

// A path cut to the buffer would name another file: it is not opened.
std_istream *std_istream_openf(void *memory, int32_t size, std_istream_read_func read,
                               const char *path_format, ...) {
  if (!path_format) return nullptr;
  char path[kPathSize];
  va_list ap;
  va_start(ap, path_format);
  int n = std_vsnprintf(path, sizeof path, path_format, ap);
  va_end(ap);
  log_info(kModule, "open %s", path);
  int32_t fd = n < kPathSize ? kzm_fs_open(path, KZM_O_RDONLY, 0644) : 0;
  if (fd <= 0) {
    log_warning(kModule, "cannot open %s", path);
    return nullptr;
  }
  std_istream *stream = std_istream_open(memory, size, read, fd);
  if (!stream) kzm_fs_close(fd);
  return stream;
}

std_istream *std_istream_close(std_istream *stream) {
  if (!stream) return nullptr;
  if (stream->fd > 0) {
    kzm_desc_free((uint32_t)stream->fd);
    stream->fd = 0;
  }
  stream->limit = 0;
  return stream;
}

void std_istream_set_limit(std_istream *stream, int32_t limit) {
  if (stream) stream->limit = limit;
}

int32_t std_istream_gets(std_istream *stream, char *buffer, int32_t size) {
  if (!stream || !buffer || size <= 0 || stream->limit <= 0) return -1;
  int32_t n = (size < stream->limit ? size : stream->limit) - 1;
  int32_t stored = 0;
  while (stored < n) {
    if (unread(stream) == 0) {
      int32_t r = refill(stream);
      if (r <= 0) {
        if (stored == 0 && r < 0) return buffer[0] = 0, r;
        break;
      }
    }
    char c = (char)stream->data[stream->pos++];
    stream->limit--;
    buffer[stored++] = c;
    if (c == '\n' || c == 0) break;
  }
  buffer[stored] = 0;
  return stored;
}

int32_t std_istream_read(std_istream *stream, void *buffer, int32_t size) {
  if (!stream || stream->limit <= 0) return -1;
  if (size > stream->limit) size = stream->limit;
  uint8_t *out = static_cast<uint8_t *>(buffer);
  int32_t got = size > 0 ? take_buffered(stream, out, size) : 0;
  stream->limit -= got;
  while (got < size) {
    int32_t r = read_direct(stream, out ? out + got : nullptr, size - got);
    if (r == 0) break;
    if (r < 0) {
      if (got == 0) return r;
      break;
    }
    got += r;
    stream->limit -= r;
  }
  return got;
}

int32_t std_istream_peek(std_istream *stream, void *buffer, int32_t size) {
  if (!stream || !buffer || stream->limit <= 0) return -1;
  size = min3(size, stream->capacity, stream->limit);
  if (size <= 0) return 0;
  if (unread(stream) < size) {
    std::memmove(stream->data, stream->data + stream->pos, (size_t)unread(stream));
    stream->fill -= stream->pos;
    stream->pos = 0;
    while (stream->fill < size) {
      int32_t r = stream->read(stream->fd, stream->data + stream->fill, size - stream->fill, stream);
      if (r <= 0) break;
      stream->fill += r;
    }
  }
  int32_t n = unread(stream) < size ? unread(stream) : size;
  std::memcpy(buffer, stream->data + stream->pos, (size_t)n);
  return n;
}

}  // extern "C"
