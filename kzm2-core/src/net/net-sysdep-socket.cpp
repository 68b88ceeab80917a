// System socket layer: the host stack's record and the TCP, UDP and raw
// ICMP protocols over Linux sockets.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-time.h"
#include "net/net-interfaces.h"
#include "net/net.h"

namespace {

constexpr const char *kModule = "net";
constexpr int64_t kInvalid = -1;
constexpr int32_t kStackVector = 4;

bool g_sys_up;

int32_t os_error() { return net_error_from_os(-errno); }

kzm_net_sys_socket *sys_of(void *priv) { return static_cast<kzm_net_sys_socket *>(priv); }

int handle_of(const kzm_net_sys_socket *s) { return (int)s->handle; }

sockaddr_in inet_address(uint32_t address, uint16_t port) {
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = address;
  sa.sin_port = htons(port);
  return sa;
}

int32_t set_nonblocking(int handle, bool on) {
  int flags = fcntl(handle, F_GETFL);
  if (flags < 0) return -errno;
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return fcntl(handle, F_SETFL, flags) < 0 ? -errno : 0;
}

// Mode switch that only logs a failure; the words follow a success.
void switch_mode(kzm_net_sys_socket *s, bool nonblock) {
  int32_t r = set_nonblocking(handle_of(s), nonblock);
  if (r < 0) {
    log_warning(kModule, "cannot set socket to %sblocking mode(err=%d)", nonblock ? "non-" : "",
                r);
    return;
  }
  if (nonblock) {
    s->send_word |= NET_SYS_NONBLOCK;
    s->recv_word |= NET_SYS_NONBLOCK;
  } else {
    s->send_word &= ~NET_SYS_NONBLOCK;
    s->recv_word &= ~NET_SYS_NONBLOCK;
  }
}

bool set_timeout(int handle, int name, uint32_t ms) {
  timeval tv = {(time_t)(ms / 1000), (suseconds_t)((ms % 1000) * 1000)};
  return setsockopt(handle, SOL_SOCKET, name, &tv, sizeof tv) == 0;
}

void clear_timeouts(kzm_net_sys_socket *s) {
  if (set_timeout(handle_of(s), SO_SNDTIMEO, 0)) s->send_word &= NET_SYS_NONBLOCK;
  if (set_timeout(handle_of(s), SO_RCVTIMEO, 0)) s->recv_word &= NET_SYS_NONBLOCK;
}

// A fresh or accepted handle starts blocking and without time-outs.
void start_handle(kzm_net_sys_socket *s) {
  switch_mode(s, false);
  clear_timeouts(s);
}

int32_t pending_error(int handle) {
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &size) < 0) error = errno;
  return error ? net_error_from_os(-error) : 0;
}

short poll_events_of(uint16_t events) {
  short e = 0;
  if (events & (KZM_NET_POLL_IN | KZM_NET_POLL_ACCEPT)) e |= POLLIN;
  if (events & (KZM_NET_POLL_OUT | KZM_NET_POLL_CONNECT)) e |= POLLOUT;
  if (events & KZM_NET_POLL_CONNECT) e |= POLLPRI;
  return e;
}

uint16_t net_events_of(short e) {
  uint16_t bits = 0;
  if (e & POLLOUT) bits |= KZM_NET_POLL_OUT | KZM_NET_POLL_CONNECT;
  if (e & (POLLIN | POLLHUP)) bits |= KZM_NET_POLL_IN | KZM_NET_POLL_ACCEPT;
  if (e & (POLLPRI | POLLERR | POLLHUP)) bits |= KZM_NET_POLL_CONNECT;
  return bits;
}

int poll_timeout_of(int32_t timeout) {
  if (timeout > 0) return timeout;
  return timeout == 0 ? -1 : 0;
}

/* ---- Protocol operations ---- */

int32_t sys_initialize_protocol(void *) { return 0; }
void sys_finalize_protocol(void *) {}
void sys_free_socket(void *) {}
void sys_finalize_socket(void *) {}

int32_t sys_allocate_socket(void *priv) {
  sys_of(priv)->handle = kInvalid;
  return 0;
}

int32_t create_socket(void *priv, int type, int protocol) {
  kzm_net_sys_socket *s = sys_of(priv);
  int handle = socket(AF_INET, type | SOCK_CLOEXEC, protocol);
  if (handle < 0) return os_error();
  s->handle = handle;
  start_handle(s);
  return 1;
}

int32_t tcp_initialize_socket(void *priv) { return create_socket(priv, SOCK_STREAM, 0); }
int32_t udp_initialize_socket(void *priv) { return create_socket(priv, SOCK_DGRAM, 0); }
int32_t raw_initialize_socket(void *priv) { return create_socket(priv, SOCK_RAW, IPPROTO_ICMP); }

int32_t set_int_option(int handle, int level, int name, int value) {
  return setsockopt(handle, level, name, &value, sizeof value) < 0 ? os_error() : 0;
}

int32_t set_timeout_option(kzm_net_sys_socket *s, uint32_t option, const void *value) {
  uint64_t ms;
  std::memcpy(&ms, value, sizeof ms);
  bool send = option == KZM_NET_SO_SNDTIMEO;
  uint32_t low = (uint32_t)ms;
  if (!set_timeout(handle_of(s), send ? SO_SNDTIMEO : SO_RCVTIMEO, low)) return os_error();
  uint32_t &word = send ? s->send_word : s->recv_word;
  word = (word & NET_SYS_NONBLOCK) | (low & NET_SYS_TIMEOUT_MASK);
  return 0;
}

int32_t set_nonblock_option(kzm_net_sys_socket *s, bool on) {
  int32_t r = set_nonblocking(handle_of(s), on);
  if (r < 0) {
    log_warning(kModule, "cannot set socket to %sblocking mode(err=%d)", on ? "non-" : "", r);
    return net_error_from_os(r);
  }
  switch_mode(s, on);
  return 0;
}

int32_t sys_setsockopt(void *priv, uint32_t option, const void *value, uint32_t) {
  kzm_net_sys_socket *s = sys_of(priv);
  int handle = handle_of(s);
  int byte = *static_cast<const uint8_t *>(value);
  uint32_t word = 0;
  if (option == KZM_NET_SO_SNDBUF || option == KZM_NET_SO_RCVBUF)
    std::memcpy(&word, value, sizeof word);
  switch (option) {
    case KZM_NET_SO_BROADCAST: return set_int_option(handle, SOL_SOCKET, SO_BROADCAST, byte);
    case KZM_NET_SO_KEEPALIVE: return set_int_option(handle, SOL_SOCKET, SO_KEEPALIVE, byte);
    case KZM_NET_SO_REUSEADDR: return set_int_option(handle, SOL_SOCKET, SO_REUSEADDR, byte);
    case KZM_NET_SO_TCP_NODELAY: return set_int_option(handle, IPPROTO_TCP, TCP_NODELAY, byte);
    case KZM_NET_SO_SNDTIMEO:
    case KZM_NET_SO_RCVTIMEO: return set_timeout_option(s, option, value);
    case KZM_NET_SO_SNDBUF: return set_int_option(handle, SOL_SOCKET, SO_SNDBUF, (int)word);
    case KZM_NET_SO_RCVBUF: return set_int_option(handle, SOL_SOCKET, SO_RCVBUF, (int)word);
    case KZM_NET_SO_NONBLOCK: return set_nonblock_option(s, byte != 0);
    case KZM_NET_SO_TTL: return set_int_option(handle, IPPROTO_IP, IP_TTL, byte);
    default:
      log_warning(kModule, "setsockopt: invalid optname %08x", option);
      return NET_ERR(SC_INVAL);
  }
}

int32_t get_flag_option(int handle, int level, int name, void *value, uint32_t *size) {
  int flag = 0;
  socklen_t length = sizeof flag;
  int32_t r = getsockopt(handle, level, name, &flag, &length) < 0 ? os_error() : 0;
  *static_cast<uint8_t *>(value) = (r == 0 && flag) ? 1 : 0;
  *size = 1;
  return r;
}

// Linux reports twice the size that was set (its own bookkeeping share);
// callers see the size they asked for.
int32_t get_buffer_option(int handle, int name, void *value, uint32_t *size) {
  int bytes = 0;
  socklen_t length = sizeof bytes;
  if (getsockopt(handle, SOL_SOCKET, name, &bytes, &length) < 0) return os_error();
  uint32_t asked = (uint32_t)bytes / 2;
  std::memcpy(value, &asked, sizeof asked);
  *size = sizeof asked;
  return 0;
}

int32_t sys_getsockopt(void *priv, uint32_t option, void *value, uint32_t *size) {
  kzm_net_sys_socket *s = sys_of(priv);
  int handle = handle_of(s);
  uint64_t ms;
  switch (option) {
    case KZM_NET_SO_BROADCAST: return get_flag_option(handle, SOL_SOCKET, SO_BROADCAST, value, size);
    case KZM_NET_SO_KEEPALIVE: return get_flag_option(handle, SOL_SOCKET, SO_KEEPALIVE, value, size);
    case KZM_NET_SO_REUSEADDR: return get_flag_option(handle, SOL_SOCKET, SO_REUSEADDR, value, size);
    case KZM_NET_SO_TCP_NODELAY: return get_flag_option(handle, IPPROTO_TCP, TCP_NODELAY, value, size);
    case KZM_NET_SO_SNDTIMEO:
    case KZM_NET_SO_RCVTIMEO:
      ms = (option == KZM_NET_SO_SNDTIMEO ? s->send_word : s->recv_word) & NET_SYS_TIMEOUT_MASK;
      std::memcpy(value, &ms, sizeof ms);
      return 0;
    case KZM_NET_SO_SNDBUF: return get_buffer_option(handle, SO_SNDBUF, value, size);
    case KZM_NET_SO_RCVBUF: return get_buffer_option(handle, SO_RCVBUF, value, size);
    case KZM_NET_SO_NONBLOCK:
      *static_cast<uint8_t *>(value) = (s->send_word & NET_SYS_NONBLOCK) ? 1 : 0;
      return 0;
    default:
      log_warning(kModule, "getsockopt: invalid optname %08x", option);
      return NET_ERR(SC_INVAL);
  }
}

int32_t sys_bind(void *priv, uint32_t address, uint16_t port) {
  sockaddr_in sa = inet_address(address, port);
  return bind(handle_of(sys_of(priv)), (sockaddr *)&sa, sizeof sa) < 0 ? os_error() : 0;
}

int32_t connect_now(int handle, const sockaddr_in &sa) {
  return connect(handle, (const sockaddr *)&sa, sizeof sa) < 0 ? -errno : 0;
}

int32_t connect_within(kzm_net_sys_socket *s, const sockaddr_in &sa, int32_t timeout) {
  switch_mode(s, true);
  int32_t r = connect_now(handle_of(s), sa);
  if (r == -EINPROGRESS || r == -EAGAIN) {
    int32_t error = 0;
    int32_t ready = net_sys_wait(s->handle, KZM_NET_POLL_CONNECT, timeout, &error);
    if (ready > 0) r = error;
    else r = ready < 0 ? ready : NET_ERR(NET_TIMEOUT);
  } else if (r < 0) {
    r = net_error_from_os(r);
  }
  switch_mode(s, false);
  return r;
}

int32_t sys_connect(void *priv, uint32_t address, uint16_t port) {
  kzm_net_sys_socket *s = sys_of(priv);
  sockaddr_in sa = inet_address(address, port);
  int32_t r;
  if (s->send_word == 0 || (s->send_word & NET_SYS_NONBLOCK))
    r = connect_now(handle_of(s), sa);
  else
    r = connect_within(s, sa, (int32_t)(s->send_word & NET_SYS_TIMEOUT_MASK));
  return r < 0 ? net_error_from_os(r) : 0;
}

int32_t sys_listen(void *priv, int32_t backlog) {
  return listen(handle_of(sys_of(priv)), backlog) < 0 ? os_error() : 0;
}

// One accept; a handle whose peer is already gone counts as would-block.
int accept_checked(int listener, uint32_t *address, uint16_t *port) {
  sockaddr_in sa;
  socklen_t length = sizeof sa;
  int handle = accept4(listener, (sockaddr *)&sa, &length, SOCK_CLOEXEC);
  if (handle < 0) return -errno;
  if (address) *address = sa.sin_addr.s_addr;
  if (port) *port = ntohs(sa.sin_port);
  char probe;
  if (set_nonblocking(handle, true) == 0 && recv(handle, &probe, 0, 0) < 0 && errno != EAGAIN) {
    close(handle);
    return -EAGAIN;
  }
  return handle;
}

bool accept_retryable(int error) {
  return error == -ECONNRESET || error == -ECONNABORTED || error == -EAGAIN || error == -EINTR;
}

int accept_waiting(kzm_net_sys_socket *s, uint32_t *address, uint16_t *port) {
  int32_t left = (int32_t)(s->recv_word & NET_SYS_TIMEOUT_MASK);
  bool limited = left != 0;
  uint64_t last = kzm_time_get_msec();
  switch_mode(s, true);
  int r;
  for (;;) {
    int32_t error = 0;
    int32_t ready = net_sys_wait(s->handle, KZM_NET_POLL_ACCEPT, limited ? left : 0, &error);
    if (ready <= 0) {
      r = ready < 0 ? ready : NET_ERR(NET_TIMEOUT);
      break;
    }
    r = accept_checked(handle_of(s), address, port);
    if (r >= 0 || !accept_retryable(r)) break;
    if (!limited) continue;
    uint64_t now = kzm_time_get_msec();
    left -= (int32_t)(now - last);
    last = now;
    if (left <= 0) {
      r = -ETIMEDOUT;
      break;
    }
  }
  switch_mode(s, false);
  return r;
}

int32_t sys_accept(void *priv, void *new_priv, uint32_t *address, uint16_t *port) {
  kzm_net_sys_socket *s = sys_of(priv);
  int r = (s->recv_word & NET_SYS_NONBLOCK) ? accept_checked(handle_of(s), address, port)
                                            : accept_waiting(s, address, port);
  if (r < 0) return net_error_from_os(r);
  kzm_net_sys_socket *accepted = sys_of(new_priv);
  accepted->handle = r;
  accepted->send_word = NET_SYS_NONBLOCK;
  accepted->recv_word = NET_SYS_NONBLOCK;
  start_handle(accepted);
  return 1;
}

int32_t sys_close(void *priv) {
  kzm_net_sys_socket *s = sys_of(priv);
  if (s->handle == kInvalid) return NET_ERR(SC_BADF);
  int r = close(handle_of(s));
  s->handle = kInvalid;
  return r < 0 ? os_error() : 0;
}

int32_t sys_shutdown(void *priv, int32_t how) {
  static const int kHow[] = {SHUT_RD, SHUT_WR, SHUT_RDWR};
  return shutdown(handle_of(sys_of(priv)), kHow[how]) < 0 ? os_error() : 0;
}

// The host's buffer array: on the stack for short vectors.
struct host_vector {
  iovec local[kStackVector];
  iovec *items;
};

bool host_vector_make(host_vector *v, const kzm_net_iovec *iov, int32_t count) {
  v->items = v->local;
  if (count > kStackVector) {
    v->items = static_cast<iovec *>(kzm_heap_alloc(nullptr, (uint32_t)(count * sizeof(iovec)), 0));
    if (!v->items) return false;
  }
  for (int32_t i = 0; i < count; ++i) v->items[i] = {iov[i].base, iov[i].len};
  return true;
}

void host_vector_free(host_vector *v) {
  if (v->items != v->local) kzm_heap_free(v->items);
}

int32_t sys_sendtov(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t address,
                    uint16_t port) {
  host_vector v;
  if (!host_vector_make(&v, iov, count)) return NET_ERR(SC_NOMEM);
  sockaddr_in sa = inet_address(address, port);
  msghdr msg;
  std::memset(&msg, 0, sizeof msg);
  // (0, 65535) names no destination: the connected peer.
  if (address != 0 || port != KZM_NET_NO_PORT) {
    msg.msg_name = &sa;
    msg.msg_namelen = sizeof sa;
  }
  msg.msg_iov = v.items;
  msg.msg_iovlen = (size_t)count;
  ssize_t r = sendmsg(handle_of(sys_of(priv)), &msg, MSG_NOSIGNAL);
  int32_t result = r < 0 ? os_error() : (int32_t)r;
  host_vector_free(&v);
  return result;
}

int32_t sys_recvfromv(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t *address,
                      uint16_t *port) {
  host_vector v;
  if (!host_vector_make(&v, iov, count)) return NET_ERR(SC_NOMEM);
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  msghdr msg;
  std::memset(&msg, 0, sizeof msg);
  msg.msg_name = &sa;
  msg.msg_namelen = sizeof sa;
  msg.msg_iov = v.items;
  msg.msg_iovlen = (size_t)count;
  ssize_t r = recvmsg(handle_of(sys_of(priv)), &msg, 0);
  int32_t result = r < 0 ? os_error() : (int32_t)r;
  if (address) *address = sa.sin_addr.s_addr;
  if (port) *port = ntohs(sa.sin_port);
  host_vector_free(&v);
  return result;
}

void sys_pollfds_add(void *priv, kzm_net_sys_pollfd *fds, int32_t, kzm_net_pollfd *record) {
  fds[0].handle = (uint64_t)sys_of(priv)->handle;
  fds[0].events = record ? record->events : 0;
  fds[0].revents = 0;
  fds[0].error = 0;
}

void sys_pollfds_get(void *, kzm_net_pollfd *record, const kzm_net_sys_pollfd *fds) {
  record->revents = fds[0].revents;
  record->error = fds[0].error;
}

int32_t sys_sockpeer(void *priv, int32_t which, uint32_t *address, uint16_t *port) {
  sockaddr_in sa;
  std::memset(&sa, 0, sizeof sa);
  socklen_t length = sizeof sa;
  int handle = handle_of(sys_of(priv));
  int r = which ? getpeername(handle, (sockaddr *)&sa, &length)
                : getsockname(handle, (sockaddr *)&sa, &length);
  if (r < 0) return os_error();
  *address = sa.sin_addr.s_addr;
  *port = ntohs(sa.sin_port);
  return 0;
}

#define SYS_OPS(init)                                                                           \
  {sys_initialize_protocol, sys_finalize_protocol, sys_allocate_socket, sys_free_socket, init,  \
   sys_finalize_socket,     sys_setsockopt,        sys_getsockopt,      sys_bind,        sys_connect, \
   sys_listen,              sys_accept,            sys_close,           sys_shutdown,    sys_sendtov, \
   sys_recvfromv,           sys_pollfds_add,       sys_pollfds_get,     sys_sockpeer}

const kzm_net_protocol_ops kTcpOps = SYS_OPS(tcp_initialize_socket);
const kzm_net_protocol_ops kUdpOps = SYS_OPS(udp_initialize_socket);
const kzm_net_protocol_ops kRawOps = SYS_OPS(raw_initialize_socket);

const kzm_net_protocol kProtocols[] = {
    {&kTcpOps, KZM_NET_PROTOCOL_MAGIC, KZM_NET_PROTOCOL_TCP, 0, sizeof(kzm_net_sys_socket)},
    {&kUdpOps, KZM_NET_PROTOCOL_MAGIC, KZM_NET_PROTOCOL_UDP, 0, sizeof(kzm_net_sys_socket)},
    {&kRawOps, KZM_NET_PROTOCOL_MAGIC, KZM_NET_PROTOCOL_RAW, 0, sizeof(kzm_net_sys_socket)}};

/* ---- System operations ---- */

// The host stack itself needs no start; the interface module applies the
// network-interface document.
void host_boot(const kzm_net_config *, property document) {
  net_interfaces_boot(document);
  g_sys_up = true;
}

int32_t host_shutdown(void) {
  net_interfaces_shutdown();
  g_sys_up = false;
  return 0;
}

int32_t host_status(void) { return g_sys_up ? 0 : NET_ERR(SC_OTHER); }

int32_t host_gethostbyname(const char *name, uint32_t *address) {
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  addrinfo *found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return NET_ERR(SC_OTHER);
  *address = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return 0;
}

int32_t host_gethostbyaddr(uint32_t address, char *name, uint32_t size) {
  sockaddr_in sa = inet_address(address, 0);
  if (getnameinfo((sockaddr *)&sa, sizeof sa, name, size, nullptr, 0, 0) != 0)
    return NET_ERR(SC_OTHER);
  return 0;
}

int32_t host_netctrl(int32_t type, void *, int32_t, void *) {
  log_warning(kModule, "ctrl: illegal tag=%d", type);
  return NET_ERR(SC_INVAL);
}

int32_t host_getifconfig(void *records, int32_t capacity, uint32_t *dns) {
  return net_interfaces_query(static_cast<kzm_net_ifinfo *>(records), capacity, dns, nullptr);
}

struct host_poll_set {
  pollfd local[3];
  pollfd *items;
};

int32_t host_poll(kzm_net_sys_pollfd *fds, int32_t count, int32_t timeout) {
  host_poll_set set;
  set.items = set.local;
  if (count > 3) {
    set.items = static_cast<pollfd *>(kzm_heap_alloc(nullptr, (uint32_t)(count * sizeof(pollfd)), 0));
    if (!set.items) return NET_ERR(SC_NOMEM);
  }
  for (int32_t i = 0; i < count; ++i) {
    fds[i].revents = 0;
    fds[i].error = 0;
    short events = poll_events_of(fds[i].events);
    set.items[i] = {events ? (int)fds[i].handle : -1, events, 0};
  }
  int r = poll(set.items, (nfds_t)count, poll_timeout_of(timeout));
  int32_t result = r < 0 ? os_error() : r;
  for (int32_t i = 0; r > 0 && i < count; ++i) {
    uint16_t bits = net_events_of(set.items[i].revents);
    if (!bits) continue;
    fds[i].error = pending_error((int)fds[i].handle);
    fds[i].revents = bits & fds[i].events;
  }
  if (set.items != set.local) kzm_heap_free(set.items);
  return result;
}

const kzm_net_sys_ops kHostOps = {host_boot,          host_shutdown, host_status,
                                  host_gethostbyname, host_gethostbyaddr, host_netctrl,
                                  host_poll,          host_getifconfig};

}  // namespace

extern "C" {

const kzm_net_sys_ops *net_sysdep_ops(void) { return &kHostOps; }

const kzm_net_protocol *net_sysdep_protocol(uint32_t id) {
  return id <= KZM_NET_PROTOCOL_RAW ? &kProtocols[id] : nullptr;
}

int32_t net_error_from_os(int32_t negated_error) {
  int32_t code = negated_error;
  if (code >= 0 || KZM_ERROR_MODULE(code) != KZM_EMOD_NET || !((uint32_t)code & 0x80000000u))
    code = KZM_ERROR(KZM_EMOD_NET, kzm_sysdep_error_to_code(negated_error));
  if (code == NET_ERR(SC_AGAIN) || code == NET_ERR(SC_TIMEDOUT)) return NET_ERR(NET_TIMEOUT);
  return code;
}

int32_t net_sys_wait(int64_t handle, uint16_t events, int32_t timeout, int32_t *error) {
  kzm_net_sys_pollfd entry = {(uint64_t)handle, events, 0, 0};
  int32_t r = host_poll(&entry, 1, timeout);
  if (r > 0) *error = entry.error;
  return r;
}

}  // extern "C"
