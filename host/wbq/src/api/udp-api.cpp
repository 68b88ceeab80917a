// The shop network's UDP calls: one socket, datagrams of 1 to
// WBQ_NET_MESSAGE_MAX bytes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "net/net.h"

using namespace wbq;

namespace {

// Runs call under the network lock once UDP is initialised (and, with
// need_open, its socket open).
template <typename Call>
int with_udp(bool need_open, Call &&call) {
  Net &n = net();
  std::lock_guard<std::mutex> lock(n.mutex);
  if (!n.udp_on || (need_open && n.udp_fd < 0)) return WBQ_ERR_STATE;
  return call(n);
}

}  // namespace

extern "C" {

int wbq_net_udp_initialize(void) {
  Net &n = net();
  std::lock_guard<std::mutex> lock(n.mutex);
  n.udp_on = true;
  return WBQ_OK;
}

int wbq_net_udp_finalize(void) {
  return with_udp(false, [](Net &n) -> int {
    close_fd(&n.udp_fd);
    n.udp_on = false;
    return WBQ_OK;
  });
}

int wbq_net_udp_open(uint16_t port, uint16_t *bound) {
  uint32_t address = own_address();
  return with_udp(false, [=](Net &n) -> int {
    if (n.udp_fd >= 0) return WBQ_ERR_STATE;
    n.udp_fd = bound_socket(SOCK_DGRAM, address, port, bound);
    return n.udp_fd >= 0 ? WBQ_OK : WBQ_ERR_NET;
  });
}

int wbq_net_udp_close(void) {
  return with_udp(true, [](Net &n) -> int {
    close_fd(&n.udp_fd);
    return WBQ_OK;
  });
}

int wbq_net_udp_sendto(const void *data, int size, uint32_t address, uint16_t port) {
  if (!data || size <= 0 || size > WBQ_NET_MESSAGE_MAX) return WBQ_ERR_SIZE;
  if (address == 0 || port == 0) return WBQ_ERR_ARGUMENT;
  return with_udp(true, [=](Net &n) -> int {
    sockaddr_in sa = inet_endpoint(address, port);
    ssize_t sent = sendto(n.udp_fd, data, static_cast<size_t>(size), MSG_NOSIGNAL,
                          reinterpret_cast<sockaddr *>(&sa), sizeof sa);
    return sent == size ? WBQ_OK : WBQ_ERR_NET;
  });
}

int wbq_net_udp_recvfrom(void *buffer, int size, uint32_t *address, uint16_t *port, int wait_ms) {
  if (!buffer || size <= 0 || wait_ms < 0) return WBQ_ERR_NET;
  return with_udp(true, [=](Net &n) -> int {
    if (wait_ms > 0 && !wait_ready(n.udp_fd, POLLIN, wait_ms)) return 0;
    sockaddr_in sa = {};
    socklen_t length = sizeof sa;
    ssize_t got = recvfrom(n.udp_fd, buffer, static_cast<size_t>(size), MSG_TRUNC,
                           reinterpret_cast<sockaddr *>(&sa), &length);
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : WBQ_ERR_NET;
    if (got == 0) return 0;  // an empty datagram carries nothing
    if (got > size) return WBQ_ERR_SIZE;
    if (address) *address = ntohl(sa.sin_addr.s_addr);
    if (port) *port = ntohs(sa.sin_port);
    return static_cast<int>(got);
  });
}

}  // extern "C"
