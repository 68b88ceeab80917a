// Loopback TCP peers for tests of what connects out: a listener that
// never accepts (the kernel takes the link, nobody answers), a port known
// to be closed, and a target that sends each probe back.
#ifndef KZM_TEST_TCP_TARGET_H
#define KZM_TEST_TCP_TARGET_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace kzm_test {

// A socket listening on 127.0.0.1 at a port the system picks.
inline int tcp_listener(uint16_t *port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa = {};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof sa;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 || listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &length) != 0) {
    if (fd >= 0) close(fd);
    *port = 0;
    return -1;
  }
  *port = ntohs(sa.sin_port);
  return fd;
}

// A loopback port that was just listened on and closed: a connect to it
// is refused.
inline uint16_t closed_tcp_port() {
  uint16_t port = 0;
  int fd = tcp_listener(&port);
  if (fd >= 0) close(fd);
  return port;
}

// Accepts links and sends the first bytes of each back, until destroyed.
class tcp_echo_target {
 public:
  tcp_echo_target() : fd_(tcp_listener(&port_)), thread_([this] { serve(); }) {}
  ~tcp_echo_target() {
    stop_ = true;
    thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  tcp_echo_target(const tcp_echo_target &) = delete;
  tcp_echo_target &operator=(const tcp_echo_target &) = delete;
  uint16_t port() const { return port_; }

 private:
  void serve() {
    while (!stop_) {
      pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int link = accept(fd_, nullptr, nullptr);
      if (link < 0) continue;
      char bytes[64];
      pollfd q = {link, POLLIN, 0};
      if (poll(&q, 1, 2000) > 0) {
        ssize_t n = recv(link, bytes, sizeof bytes, 0);
        if (n > 0) send(link, bytes, static_cast<size_t>(n), MSG_NOSIGNAL);
      }
      close(link);
    }
  }

  uint16_t port_ = 0;
  int fd_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kzm_test

#endif
