// Writing from a fatal-signal handler: write(2) only, retried over short
// writes and interruptions.
#ifndef APP_DEBUG_SIGNAL_WRITE_H
#define APP_DEBUG_SIGNAL_WRITE_H

#include <cerrno>
#include <cstddef>

#include <unistd.h>

inline void WriteAllForSignal(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= (size_t)n;
  }
}

#endif
