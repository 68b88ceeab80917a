// The shop network's TCP calls: one listener with up to WBQ_NET_LINKS
// accepted links, and one client link whose connect runs without
// blocking and is polled to its end.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "net/net.h"

using namespace wbq;

namespace {

// Runs call under the network lock once TCP is initialised.
template <typename Call>
int with_tcp(Call &&call) {
  Net &n = net();
  std::lock_guard<std::mutex> lock(n.mutex);
  return n.tcp_on ? call(n) : WBQ_ERR_STATE;
}

void drop_server(Net &n) {
  close_fd(&n.listen_fd);
  for (Link &link : n.server) link_drop(&link);
}

void drop_client(Net &n) {
  link_drop(&n.client);
  n.connecting = false;
}

}  // namespace

extern "C" {

int wbq_net_tcp_initialize(void) {
  Net &n = net();
  std::lock_guard<std::mutex> lock(n.mutex);
  n.tcp_on = true;
  return WBQ_OK;
}

int wbq_net_tcp_finalize(void) {
  return with_tcp([](Net &n) -> int {
    drop_server(n);
    drop_client(n);
    n.tcp_on = false;
    return WBQ_OK;
  });
}

int wbq_net_tcp_server_listen(uint16_t port, uint16_t *bound) {
  uint32_t address = own_address();
  return with_tcp([=](Net &n) -> int {
    if (n.listen_fd >= 0) return WBQ_ERR_STATE;
    n.listen_fd = bound_socket(SOCK_STREAM, address, port, bound);
    if (n.listen_fd >= 0 && listen(n.listen_fd, WBQ_NET_LINKS) == 0) return WBQ_OK;
    close_fd(&n.listen_fd);
    return WBQ_ERR_NET;
  });
}

int wbq_net_tcp_server_accept(int slot, uint32_t *address, uint16_t *port) {
  return with_tcp([=](Net &n) -> int {
    if (slot < 0 || slot >= WBQ_NET_LINKS) return WBQ_ERR_NET;
    if (n.listen_fd < 0 || n.server[slot].fd >= 0) return WBQ_ERR_STATE;
    sockaddr_in peer = {};
    socklen_t length = sizeof peer;
    int fd = accept4(n.listen_fd, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : WBQ_ERR_NET;
    link_drop(&n.server[slot]);
    n.server[slot].fd = fd;
    if (address) *address = ntohl(peer.sin_addr.s_addr);
    if (port) *port = ntohs(peer.sin_port);
    return 1;
  });
}

int wbq_net_tcp_server_close_dstsocket(int link) {
  return with_tcp([=](Net &n) -> int {
    if (link < 0 || link >= WBQ_NET_LINKS) return WBQ_ERR_NET;
    if (n.server[link].fd < 0) return WBQ_ERR_STATE;
    link_drop(&n.server[link]);
    return WBQ_OK;
  });
}

int wbq_net_tcp_server_close_dstsocket_all(void) {
  return with_tcp([](Net &n) -> int {
    drop_server(n);
    return WBQ_OK;
  });
}

int wbq_net_tcp_client_connect_request(uint32_t address, uint16_t port) {
  return with_tcp([=](Net &n) -> int {
    if (n.client.fd >= 0 || address == 0 || port == 0) return WBQ_REFUSED;
    // The route picks the source address: a guest reaches its host
    // wherever the host's announcement said it is.
    n.client.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (n.client.fd < 0) return WBQ_REFUSED;
    sockaddr_in sa = inet_endpoint(address, port);
    if (connect(n.client.fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 && errno != EINPROGRESS) {
      drop_client(n);
      return WBQ_REFUSED;
    }
    n.connecting = true;
    n.connect_busy_left = n.connect_busy_polls;
    return WBQ_OK;
  });
}

int wbq_net_tcp_client_connect_wait(int *output) {
  return with_tcp([=](Net &n) -> int {
    if (!output) return WBQ_ERR_ARGUMENT;
    if (!n.connecting) return n.client.fd >= 0 ? WBQ_OK : WBQ_ERR_STATE;
    if (n.connect_busy_left > 0) {
      --n.connect_busy_left;
      return WBQ_WAIT_BUSY;
    }
    if (!wait_ready(n.client.fd, POLLOUT, 0)) return WBQ_WAIT_BUSY;
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(n.client.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    n.connecting = false;
    *output = error;
    if (error == 0) return WBQ_OK;
    drop_client(n);
    return WBQ_ERR_NET;
  });
}

int wbq_net_tcp_client_disconnect(void) {
  return with_tcp([](Net &n) -> int {
    if (n.client.fd < 0) return WBQ_ERR_STATE;
    drop_client(n);
    return WBQ_OK;
  });
}

int wbq_net_tcp_sendto(int link, const void *data, int size) {
  return with_tcp([=](Net &n) -> int {
    Link *target = link_of(n, link);
    if (!target) return WBQ_ERR_NET;
    if (link == WBQ_NET_CLIENT_LINK && n.connecting) return WBQ_ERR_STATE;
    return link_send(target, data, size);
  });
}

int wbq_net_tcp_recvfrom(int link, void *buffer, int size, int wait_ms) {
  return with_tcp([=](Net &n) -> int {
    Link *source = link_of(n, link);
    if (!source || !buffer || size <= 0 || wait_ms < 0) return WBQ_ERR_NET;
    if (link == WBQ_NET_CLIENT_LINK && n.connecting) return 0;
    return link_receive(source, buffer, size, wait_ms);
  });
}

}  // extern "C"
