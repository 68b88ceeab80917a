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

struct BaudRate {
  int baud;
  speed_t speed;
};

const BaudRate kBaudRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000}};

const serial_settings kDefaultSettings = {115200, 8, SERIAL_PARITY_NONE, 1, 1, 1, SERIAL_FLOW_NONE};

bool find_speed(int baud, speed_t *speed) {
  for (const BaudRate &rate : kBaudRates) {
    if (rate.baud == baud) {
      *speed = rate.speed;
      return true;
    }
  }
  return false;
}

bool valid_settings(const serial_settings &s) {
  speed_t speed;
  return find_speed(s.baud, &speed) && s.data_bits >= 5 && s.data_bits <= 8 && s.parity >= SERIAL_PARITY_NONE &&
         s.parity <= SERIAL_PARITY_EVEN && (s.stop_bits == 1 || s.stop_bits == 2) && s.flow >= SERIAL_FLOW_NONE &&
         s.flow <= SERIAL_FLOW_XON_XOFF;
}

tcflag_t size_flag(int data_bits) {
  switch (data_bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

int make_raw(int fd, const serial_settings &s) {
  termios mode;
  if (tcgetattr(fd, &mode) != 0) return -errno;
  cfmakeraw(&mode);
  mode.c_cflag &= ~(PARENB | PARODD | CSTOPB | CSIZE | CRTSCTS);
  mode.c_cflag |= size_flag(s.data_bits) | CLOCAL | CREAD;
  if (s.parity != SERIAL_PARITY_NONE) mode.c_cflag |= PARENB;
  if (s.parity == SERIAL_PARITY_ODD) mode.c_cflag |= PARODD;
  if (s.stop_bits == 2) mode.c_cflag |= CSTOPB;
  if (s.flow == SERIAL_FLOW_RTS_CTS) mode.c_cflag |= CRTSCTS;
  mode.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
  if (s.flow == SERIAL_FLOW_XON_XOFF) mode.c_iflag |= IXON | IXOFF;
  mode.c_cc[VSTART] = 0x11;
  mode.c_cc[VSTOP] = 0x13;
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  speed_t speed = B115200;
  find_speed(s.baud, &speed);
  if (cfsetispeed(&mode, speed) != 0 || cfsetospeed(&mode, speed) != 0) return -errno;
  if (tcsetattr(fd, TCSANOW, &mode) != 0) return -errno;
  return 0;
}

// A pseudo-terminal has no modem lines; a real port that refuses them
// still carries data.
void set_modem_lines(int fd, const serial_settings &s) {
  int lines = 0;
  if (ioctl(fd, TIOCMGET, &lines) != 0) return;
  lines = s.dtr ? lines | TIOCM_DTR : lines & ~TIOCM_DTR;
  lines = s.rts ? lines | TIOCM_RTS : lines & ~TIOCM_RTS;
  ioctl(fd, TIOCMSET, &lines);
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
  return serial_port_open_settings(number, &kDefaultSettings, port);
}

int serial_port_open_settings(int number, const serial_settings *settings, serial_port **port) {
  *port = nullptr;
  if (!settings || !valid_settings(*settings)) return -EINVAL;
  char path[256];
  int rc = serial_port_path(number, path, sizeof path);
  if (rc < 0) return rc;
  int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -errno;
  rc = isatty(fd) ? 0 : -ENOTTY;
  if (rc == 0 && ioctl(fd, TIOCEXCL) != 0) rc = -errno;
  if (rc == 0) rc = make_raw(fd, *settings);
  if (rc == 0) set_modem_lines(fd, *settings);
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
