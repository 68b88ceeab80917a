// The shop network's sockets: the TCP listener, the server links, the
// client link and the UDP socket. Everything here is called under the
// network lock, which is apart from the library's: the connect wait runs
// on a worker thread and never waits for the state file. The library's
// lock may be held when the network lock is taken, never the other way.
#ifndef WBQ_NET_NET_H
#define WBQ_NET_NET_H

#include <netinet/in.h>

#include <cstdint>
#include <mutex>

#include "net/frame.h"
#include "wbq.h"

namespace wbq {

struct Link {
  int fd = -1;
  bool closed = false;  // the peer closed or broke the stream
  FrameReader reader;
};

struct Net {
  std::mutex mutex;
  bool tcp_on = false;
  bool udp_on = false;
  int listen_fd = -1;
  Link server[WBQ_NET_LINKS];
  Link client;
  bool connecting = false;
  int connect_busy_polls = 0;
  int connect_busy_left = 0;
  int udp_fd = -1;
};

Net &net();
// Closes every socket and forgets both systems; takes the network lock.
void net_reset(int connect_busy_polls);
// The cabinet's own address, loopback when unknown; takes the library's
// lock, so call it before the network lock.
uint32_t own_address();

// The socket address of a host-order address and port.
sockaddr_in inet_endpoint(uint32_t address, uint16_t port);
void close_fd(int *fd);
void link_drop(Link *link);
// The server link of an id, the client link for -1; NULL for others.
Link *link_of(Net &n, int id);
// A non-blocking socket of type bound to address and port; -1 on failure.
int bound_socket(int type, uint32_t address, uint16_t port, uint16_t *bound);
// Waits at most wait_ms for fd to turn readable (or writable).
bool wait_ready(int fd, short events, int wait_ms);

int link_send(Link *link, const void *data, int size);
int link_receive(Link *link, void *buffer, int size, int wait_ms);

}  // namespace wbq

#endif
