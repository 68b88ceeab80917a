#include "net/net.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/library.h"

namespace wbq {

Net &net() {
  static Net *instance = new Net();
  return *instance;
}

sockaddr_in inet_endpoint(uint32_t address, uint16_t port) {
  sockaddr_in sa = {};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(address);
  sa.sin_port = htons(port);
  return sa;
}

void close_fd(int *fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

void link_drop(Link *link) {
  close_fd(&link->fd);
  link->closed = false;
  link->reader.clear();
}

void net_reset(int connect_busy_polls) {
  Net &n = net();
  std::lock_guard<std::mutex> lock(n.mutex);
  close_fd(&n.listen_fd);
  for (Link &link : n.server) link_drop(&link);
  link_drop(&n.client);
  close_fd(&n.udp_fd);
  n.tcp_on = n.udp_on = n.connecting = false;
  n.connect_busy_polls = connect_busy_polls;
  n.connect_busy_left = 0;
}

uint32_t own_address() {
  Library &l = library();
  std::lock_guard<std::mutex> lock(l.mutex);
  return l.net.address ? l.net.address : INADDR_LOOPBACK;
}

Link *link_of(Net &n, int id) {
  if (id == WBQ_NET_CLIENT_LINK) return &n.client;
  return id >= 0 && id < WBQ_NET_LINKS ? &n.server[id] : nullptr;
}

int bound_socket(int type, uint32_t address, uint16_t port, uint16_t *bound) {
  int fd = socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int on = 1;
  sockaddr_in sa = inet_endpoint(address, port);
  socklen_t length = sizeof sa;
  if ((type == SOCK_STREAM && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) ||
      bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &length) != 0) {
    close_fd(&fd);
    return -1;
  }
  if (bound) *bound = ntohs(sa.sin_port);
  return fd;
}

bool wait_ready(int fd, short events, int wait_ms) {
  pollfd p = {fd, events, 0};
  return poll(&p, 1, wait_ms) > 0;
}

}  // namespace wbq
