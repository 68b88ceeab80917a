#include "serial-port.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

struct serial_port {
  int fd;
};

namespace {

// The n-th (1-based) entry of a colon-separated list.
int list_entry(const char *list, int number, char *path, size_t size) {
  const char *start = list;
  for (int i = 1; i < number; ++i) {
    start = std::strchr(start, ':');
    if (!start) return -ENOENT;
    ++start;
  }
  size_t length = std::strcspn(start, ":");
  if (length == 0) return -ENOENT;
  if (length >= size) return -ENAMETOOLONG;
  std::memcpy(path, start, length);
  path[length] = '\0';
  return 0;
}

int make_raw(int fd) {
  termios mode;
  if (tcgetattr(fd, &mode) != 0) return -errno;
  cfmakeraw(&mode);
  mode.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
  mode.c_cflag |= CS8 | CLOCAL | CREAD;
  mode.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  if (cfsetispeed(&mode, B115200) != 0 || cfsetospeed(&mode, B115200) != 0) return -errno;
  if (tcsetattr(fd, TCSANOW, &mode) != 0) return -errno;
  return 0;
}

}  // namespace

int serial_port_path(int number, char *path, size_t size) {
  if (number < SERIAL_PORT_MIN || number > SERIAL_PORT_MAX) return -EINVAL;
  const char *list = std::getenv("KZM_SERIAL_PORTS");
  if (list) return list_entry(list, number, path, size);
  int n = std::snprintf(path, size, "/dev/ttyS%d", number - 1);
  return n < 0 || (size_t)n >= size ? -ENAMETOOLONG : 0;
}

int serial_port_open(int number, serial_port **port) {
  *port = nullptr;
  char path[256];
  int rc = serial_port_path(number, path, sizeof path);
  if (rc < 0) return rc;
  int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -errno;
  rc = isatty(fd) ? 0 : -ENOTTY;
  if (rc == 0 && ioctl(fd, TIOCEXCL) != 0) rc = -errno;
  if (rc == 0) rc = make_raw(fd);
  if (rc == 0 && tcflush(fd, TCIOFLUSH) != 0) rc = -errno;
  if (rc == 0 && !(*port = new (std::nothrow) serial_port{fd})) rc = -ENOMEM;
  if (rc < 0) close(fd);
  return rc;
}

void serial_port_close(serial_port *port) {
  if (!port) return;
  ioctl(port->fd, TIOCNXCL);
  close(port->fd);
  delete port;
}

int serial_port_waiting(serial_port *port) {
  int count = 0;
  if (ioctl(port->fd, FIONREAD, &count) != 0) return -errno;
  return count;
}

int serial_port_read(serial_port *port, void *buffer, int count) {
  if (count <= 0) return 0;
  ssize_t n = read(port->fd, buffer, (size_t)count);
  if (n >= 0) return (int)n;
  return errno == EAGAIN || errno == EINTR ? 0 : -errno;
}

int serial_port_write(serial_port *port, const void *bytes, int count, int timeout_ms) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  const char *next = static_cast<const char *>(bytes);
  int written = 0;
  while (written < count) {
    ssize_t n = write(port->fd, next + written, (size_t)(count - written));
    if (n > 0) {
      written += (int)n;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    if (left.count() <= 0) break;
    pollfd ready = {port->fd, POLLOUT, 0};
    if (poll(&ready, 1, (int)left.count()) < 0 && errno != EINTR) break;
  }
  return written;
}

void serial_port_purge(serial_port *port) { tcflush(port->fd, TCIOFLUSH); }
