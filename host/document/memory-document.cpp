// The reader pulls bytes through a callback that gets only a number: the
// number is unused, the bytes being read are the calling thread's.
#include "memory-document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Feeds bytes in memory to the property reader, and loads files under a size cap.
// memory_document_read goes over the bytes twice, once to learn the size and once to read,
// rewinding t_input in between. t_input only borrows the bytes, so they must stay valid throughout
// the call.
struct memory_input {
  const uint8_t *bytes;
  size_t size;
  size_t at;
};
thread_local memory_input t_input;

int32_t read_input(uint32_t, void *buffer, uint32_t size, void *) {
  // With 10 bytes and at = 8, a request for 16 copies 2 and the next returns 0.
  size_t left = t_input.size - t_input.at;
  size_t n = size < left ? size : left;
  std::memcpy(buffer, t_input.bytes + t_input.at, n);
  t_input.at += n;
  return (int32_t)n;
}

int32_t query_size(uint32_t flags) {
  if (flags & PROP_FLAG_MODE_EXTEND)
    return property_read_query_memsize_long(read_input, 0, nullptr, nullptr, nullptr);
  return property_read_query_memsize(read_input, 0, nullptr, nullptr);
}

}  // namespace

int32_t memory_document_size(const void *bytes, size_t size, uint32_t flags) {
  t_input = {static_cast<const uint8_t *>(bytes), size, 0};
  return query_size(flags);
}

int32_t memory_document_read(const void *bytes, size_t size, uint32_t flags,
                             memory_document *doc) {
  doc->prop = nullptr;
  int32_t needed = memory_document_size(bytes, size, flags);
  if (needed < 0) return needed;
  doc->memory.assign((size_t)needed / sizeof(uint64_t) + 1, 0);
  property prop = property_create(flags, doc->memory.data(), (uint32_t)needed);
  if (!prop) return -1;
  t_input.at = 0;
  int32_t rc = property_read(prop, nullptr, read_input, 0);
  if (rc < 0) return rc;
  // Set only after a complete read, so prop stays null on failure.
  doc->prop = prop;
  return 0;
}

int host_file_read(const char *path, size_t max_size, std::string *bytes) {
  std::string().swap(*bytes);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  char chunk[65536];
  while (!error) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0 && errno != EINTR) error = errno;
    // Subtracting cannot wrap, as the size never passes max_size; a file of exactly max_size is
    // accepted.
    if (n > 0 && (size_t)n > max_size - bytes->size()) error = EFBIG;
    if (n > 0 && !error) bytes->append(chunk, (size_t)n);
  }
  close(fd);
  // Swapping gives the capacity back too, which clear() need not do.
  if (error) std::string().swap(*bytes);
  return error;
}
