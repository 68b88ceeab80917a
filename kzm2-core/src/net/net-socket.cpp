// Socket layer: socket records from a fixed pool, their descriptors, the
// option checks, and the calls that hand the work to the protocols.
#include <cstring>

#include "kzm-array.h"
#include "kzm-desc.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "net/net.h"

namespace {

constexpr const char *kModule = "net";
constexpr uint32_t kPoolAlign = 8;

struct socket_layer {
  int32_t mutex;
  uint32_t pool;
  bool up;
};

socket_layer g_layer;

struct option_info {
  const char *name;
  uint32_t size;
};

const option_info kOptions[KZM_NET_SO_COUNT] = {
    {"BROADCAST", 1},     {"KEEPALIVE", 1},       {"SNDTIMEO", 8},        {"RCVTIMEO", 8},
    {"REUSEADDR", 1},     {"TYPE", 4},            {"SNDBUF", 4},          {"RCVBUF", 4},
    {"TCP_NODELAY", 1},   {"NONBLOCK", 1},        {"SSL_PROTOCOL", 4},    {"SSL_SESSION", 1},
    {"TTL", 4},           {"SSL_VERIFY_CN", 1},   {"SSL_VERIFY_TIME", 1}, {"OVUDP_MCODE", 4},
    {"OVUDP_COPY_MCODE", 1}, {"OVUDP_ENCRYPT", 1}};

const kzm_net_protocol_ops *ops_of(net_socket *sock) { return sock->protocol->protocol.ops; }

uint32_t pool_memsize(uint32_t count) {
  uint32_t stride = (uint32_t)((sizeof(net_socket) + 8 + kPoolAlign - 1) & ~(kPoolAlign - 1));
  return 32 + count * stride;
}

void lock() { kzm_mutex_lock(g_layer.mutex); }
void unlock() { kzm_mutex_unlock(g_layer.mutex); }

void pool_return(net_socket *sock) {
  lock();
  array_free(g_layer.pool, sock);
  unlock();
}

net_socket *net_socket_new(kzm_net_protocol_slot *slot, int32_t *error) {
  lock();
  net_socket *sock = nullptr;
  if (!g_layer.up)
    *error = NET_ERR(SC_OTHER);
  else if (!g_layer.pool || !(sock = static_cast<net_socket *>(array_alloc(g_layer.pool))))
    *error = NET_ERR(SC_NOMEM);
  unlock();
  if (!sock) return nullptr;
  sock->protocol = slot;
  sock->nr_pollfds = 0;
  sock->priv = nullptr;
  uint32_t size = slot->protocol.socket_size;
  if (size) {
    sock->priv = kzm_heap_alloc(nullptr, size, 0);
    if (!sock->priv) {
      *error = NET_ERR(SC_NOMEM);
      pool_return(sock);
      return nullptr;
    }
    std::memset(sock->priv, 0, size);
  }
  int32_t r = slot->protocol.ops->allocate_socket(sock->priv);
  if (r < 0) {
    *error = r;
    if (sock->priv) kzm_heap_free(sock->priv);
    pool_return(sock);
    return nullptr;
  }
  return sock;
}

int32_t socket_destructor(void *object) {
  net_socket *sock = static_cast<net_socket *>(object);
  int32_t r = net_socket_close(sock);
  net_socket_finalize(sock);
  net_socket_release(sock);
  return r;
}

int32_t check_option(const char *call, uint32_t option, const void *value, uint32_t size) {
  if (option >= KZM_NET_SO_COUNT) {
    log_warning(kModule, "%s: invalid optname %08x", call, option);
    return NET_ERR(SC_INVAL);
  }
  const option_info &info = kOptions[option];
  if (!value) {
    log_warning(kModule, "%s(SO_%s): optval == NULL", call, info.name);
    return NET_ERR(SC_INVAL);
  }
  if (size < info.size) {
    log_warning(kModule, "%s(SO_%s): optlen(%u) < %u", call, info.name, size, info.size);
    return NET_ERR(SC_INVAL);
  }
  return 0;
}

// A new descriptor for a record, or 0 after releasing the record.
int32_t descriptor_for(net_socket *sock) {
  uint32_t fd = kzm_desc_alloc(KZM_DTYPE_SOCKET, socket_destructor, sock);
  if (fd) return (int32_t)fd;
  net_socket_release(sock);
  return 0;
}

bool check_iovec(const char *call, const kzm_net_iovec *iov, int32_t count) {
  if (!iov) {
    log_warning(kModule, "%s: iovec==NULL", call);
    return false;
  }
  if (count < 0) {
    log_warning(kModule, "%s: iovec_len < 0", call);
    return false;
  }
  return true;
}

bool check_buffer(const char *call, const void *buf) {
  if (buf) return true;
  log_warning(kModule, "%s: buf==NULL", call);
  return false;
}

int32_t sendtov_checked(const char *call, int32_t fd, const kzm_net_iovec *iov, int32_t count,
                        uint32_t address, uint16_t port) {
  net_socket *sock = net_socket_lookup(call, fd);
  if (!sock) return NET_ERR(SC_BADF);
  return net_socket_sendtov(sock, iov, count, address, port);
}

int32_t recvfromv_checked(const char *call, int32_t fd, const kzm_net_iovec *iov, int32_t count,
                          uint32_t *address, uint16_t *port) {
  net_socket *sock = net_socket_lookup(call, fd);
  if (!sock) return NET_ERR(SC_BADF);
  return net_socket_recvfromv(sock, iov, count, address, port);
}

int32_t name_of(const char *call, int32_t fd, int32_t which, uint32_t *address, uint16_t *port) {
  if (!address) {
    log_warning(kModule, "%s: ip==NULL", call);
    return NET_ERR(SC_INVAL);
  }
  if (!port) {
    log_warning(kModule, "%s: port==NULL", call);
    return NET_ERR(SC_INVAL);
  }
  net_socket *sock = net_socket_lookup(call, fd);
  if (!sock) return NET_ERR(SC_BADF);
  return net_socket_sockpeer(sock, which, address, port);
}

// Cuts the vector at limit bytes: returns the elements to pass and notes the
// cut element and its full length.
int32_t cut_vector(kzm_net_iovec *iov, int32_t count, uint32_t limit, int32_t *cut,
                   uint32_t *full) {
  uint32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (total + iov[i].len > limit) {
      *cut = i;
      *full = iov[i].len;
      iov[i].len = limit - total;
      return i + 1;
    }
    total += iov[i].len;
  }
  *cut = -1;
  return count;
}

kzm_net_iovec *consume_vector(kzm_net_iovec *iov, int32_t count, uint32_t done) {
  for (int32_t i = 0; i < count; ++i) {
    if (done < iov[i].len) {
      iov[i].base = static_cast<char *>(iov[i].base) + done;
      iov[i].len -= done;
      return &iov[i];
    }
    done -= iov[i].len;
  }
  return nullptr;
}

}  // namespace

extern "C" {

size_t socket_memsize(uint32_t nr_socket) { return nr_socket ? pool_memsize(nr_socket) : 0; }

void *boot_socket(void *memory, uint32_t nr_socket) {
  std::memset(&g_layer, 0, sizeof g_layer);
  g_layer.mutex = kzm_mutex_create();
  if (g_layer.mutex <= 0) {
    log_warning(kModule, "boot_socket: cannot create mutex");
    return nullptr;
  }
  uintptr_t cursor = ((uintptr_t)memory + 15) & ~uintptr_t{15};
  if (nr_socket) {
    g_layer.pool = array_create((void *)cursor, sizeof(net_socket), nr_socket, kPoolAlign);
    if (!g_layer.pool) {
      log_warning(kModule, "boot_socket: cannot allocate work");
      kzm_mutex_destroy(g_layer.mutex);
      g_layer.mutex = 0;
      return nullptr;
    }
    cursor += pool_memsize(nr_socket);
  }
  g_layer.up = true;
  return (void *)cursor;
}

void shutdown_socket_layer(void) {
  if (g_layer.pool) array_destroy(g_layer.pool);
  if (g_layer.mutex > 0) kzm_mutex_destroy(g_layer.mutex);
  std::memset(&g_layer, 0, sizeof g_layer);
}

net_socket *net_socket_lookup(const char *name, int32_t fd) {
  if (KZM_DESC_TYPE(fd) != KZM_DTYPE_SOCKET) {
    log_warning(kModule, "%s: desc %08x != KZM_DTYPE_SOCKET", name, (uint32_t)fd);
    return nullptr;
  }
  void *object = nullptr;
  if (!kzm_desc_lookup((uint32_t)fd, &object)) return nullptr;
  return static_cast<net_socket *>(object);
}

net_socket *net_socket_alloc(uint32_t protocol, int32_t *error) {
  kzm_net_protocol_slot *slot = protocol_search(protocol);
  if (!slot) {
    *error = NET_ERR(SC_INVAL);
    return nullptr;
  }
  net_socket *sock = net_socket_new(slot, error);
  if (!sock) protocol_release(slot);
  return sock;
}

net_socket *net_socket_alloc_like(net_socket *like, int32_t *error) {
  return net_socket_alloc(like->protocol->protocol.id, error);
}

int32_t net_socket_initialize(net_socket *sock) {
  int32_t r = ops_of(sock)->initialize_socket(sock->priv);
  if (r >= 0) sock->nr_pollfds = r;
  return r;
}

void net_socket_release(net_socket *sock) {
  kzm_net_protocol_slot *slot = sock->protocol;
  slot->protocol.ops->free_socket(sock->priv);
  if (sock->priv) kzm_heap_free(sock->priv);
  sock->priv = nullptr;
  pool_return(sock);
  protocol_release(slot);
}

int32_t net_socket_setsockopt(net_socket *sock, uint32_t option, const void *value,
                              uint32_t size) {
  int32_t r = check_option("setsockopt", option, value, size);
  if (r < 0) return r;
  if (option == KZM_NET_SO_TYPE) {
    log_warning(kModule, "setsockopt: cannot set SO_TYPE");
    return NET_ERR(SC_INVAL);
  }
  if (option == KZM_NET_SO_SNDTIMEO || option == KZM_NET_SO_RCVTIMEO) {
    uint64_t ms;
    std::memcpy(&ms, value, sizeof ms);
    if (ms > KZM_NET_TIMEOUT_MAX) {
      log_warning(kModule, "setsockopt(SO_%s): timeout(%lu) exceeds 10 minutes",
                  kOptions[option].name, (unsigned long)ms);
      return NET_ERR(SC_INVAL);
    }
  }
  return ops_of(sock)->setsockopt(sock->priv, option, value, size);
}

int32_t net_socket_getsockopt(net_socket *sock, uint32_t option, void *value, uint32_t *size) {
  int32_t r = check_option("getsockopt", option, value, *size);
  if (r < 0) return r;
  if (option == KZM_NET_SO_TYPE) {
    uint32_t id = sock->protocol->protocol.id;
    std::memcpy(value, &id, sizeof id);
    *size = sizeof id;
    return 0;
  }
  return ops_of(sock)->getsockopt(sock->priv, option, value, size);
}

int32_t net_socket_bind(net_socket *sock, uint32_t address, uint16_t port) {
  return ops_of(sock)->bind(sock->priv, address, port);
}

int32_t net_socket_connect(net_socket *sock, uint32_t address, uint16_t port) {
  return ops_of(sock)->connect(sock->priv, address, port);
}

int32_t net_socket_listen(net_socket *sock, int32_t backlog) {
  return ops_of(sock)->listen(sock->priv, backlog);
}

int32_t net_socket_accept(net_socket *sock, net_socket *new_sock, uint32_t *address,
                          uint16_t *port) {
  int32_t r = ops_of(sock)->accept(sock->priv, new_sock->priv, address, port);
  if (r >= 0) new_sock->nr_pollfds = r;
  return r;
}

int32_t net_socket_close(net_socket *sock) { return ops_of(sock)->close(sock->priv); }

void net_socket_finalize(net_socket *sock) { ops_of(sock)->finalize_socket(sock->priv); }

int32_t net_socket_shutdown(net_socket *sock, int32_t how) {
  if (how < 0 || how > 2) {
    log_warning(kModule, "shutdown: invalid how %08x", (uint32_t)how);
    return NET_ERR(SC_INVAL);
  }
  return ops_of(sock)->shutdown(sock->priv, how);
}

int32_t net_socket_sendtov(net_socket *sock, const kzm_net_iovec *iov, int32_t count,
                           uint32_t address, uint16_t port) {
  return ops_of(sock)->sendtov(sock->priv, iov, count, address, port);
}

int32_t net_socket_recvfromv(net_socket *sock, const kzm_net_iovec *iov, int32_t count,
                             uint32_t *address, uint16_t *port) {
  return ops_of(sock)->recvfromv(sock->priv, iov, count, address, port);
}

int32_t net_socket_sendtov_part(net_socket *sock, kzm_net_iovec *iov, int32_t count,
                                uint32_t limit, uint32_t address, uint16_t port,
                                kzm_net_iovec **rest) {
  int32_t cut;
  uint32_t full = 0;
  int32_t used = cut_vector(iov, count, limit, &cut, &full);
  int32_t r = net_socket_sendtov(sock, iov, used, address, port);
  if (cut >= 0) iov[cut].len = full;
  if (r < 0) return r;
  *rest = consume_vector(iov, count, (uint32_t)r);
  return r;
}

int32_t net_socket_recvfromv_part(net_socket *sock, kzm_net_iovec *iov, int32_t count,
                                  uint32_t limit, uint32_t *address, uint16_t *port,
                                  kzm_net_iovec **rest) {
  int32_t cut;
  uint32_t full = 0;
  int32_t used = cut_vector(iov, count, limit, &cut, &full);
  int32_t r = net_socket_recvfromv(sock, iov, used, address, port);
  if (cut >= 0) iov[cut].len = full;
  if (r < 0) return r;
  *rest = consume_vector(iov, count, (uint32_t)r);
  return r;
}

int32_t net_socket_pollfds_add(net_socket *sock, kzm_net_sys_pollfd *fds, int32_t free,
                               kzm_net_pollfd *record) {
  if (free < sock->nr_pollfds) return NET_ERR(SC_NOMEM);
  ops_of(sock)->pollfds_add(sock->priv, fds, free, record);
  return 0;
}

void net_socket_pollfds_get(net_socket *sock, kzm_net_pollfd *record,
                            const kzm_net_sys_pollfd *fds) {
  ops_of(sock)->pollfds_get(sock->priv, record, fds);
}

int32_t net_socket_sockpeer(net_socket *sock, int32_t which, uint32_t *address, uint16_t *port) {
  return ops_of(sock)->sockpeer(sock->priv, which, address, port);
}

/* ---- Exports ---- */

int32_t kzm_net_socket(uint32_t protocol) {
  int32_t error = 0;
  net_socket *sock = net_socket_alloc(protocol, &error);
  if (!sock) return error;
  int32_t fd = descriptor_for(sock);
  if (!fd) return NET_ERR(SC_NFILE);
  int32_t r = net_socket_initialize(sock);
  if (r < 0) {
    kzm_desc_free((uint32_t)fd);
    return r;
  }
  return fd;
}

int32_t kzm_net_setsockopt(int32_t fd, uint32_t option, const void *value, uint32_t size) {
  if (!value) {
    log_warning(kModule, "setsockopt: optval==NULL");
    return NET_ERR(SC_BADF);
  }
  net_socket *sock = net_socket_lookup("setsockopt", fd);
  if (!sock) return NET_ERR(SC_BADF);
  return net_socket_setsockopt(sock, option, value, size);
}

int32_t kzm_net_getsockopt(int32_t fd, uint32_t option, void *value, uint32_t *size) {
  if (!value || !size) {
    log_warning(kModule, "getsockopt: opt%s=NULL", size ? "val" : "len");
    return NET_ERR(SC_INVAL);
  }
  net_socket *sock = net_socket_lookup("getsockopt", fd);
  if (!sock) return NET_ERR(SC_BADF);
  return net_socket_getsockopt(sock, option, value, size);
}

int32_t kzm_net_bind(int32_t fd, uint32_t address, uint16_t port) {
  net_socket *sock = net_socket_lookup("bind", fd);
  return sock ? net_socket_bind(sock, address, port) : NET_ERR(SC_BADF);
}

int32_t kzm_net_connect(int32_t fd, uint32_t address, uint16_t port) {
  net_socket *sock = net_socket_lookup("connect", fd);
  return sock ? net_socket_connect(sock, address, port) : NET_ERR(SC_BADF);
}

int32_t kzm_net_listen(int32_t fd, int32_t backlog) {
  net_socket *sock = net_socket_lookup("listen", fd);
  return sock ? net_socket_listen(sock, backlog) : NET_ERR(SC_BADF);
}

int32_t kzm_net_accept(int32_t fd, uint32_t *address, uint16_t *port) {
  net_socket *sock = net_socket_lookup("accept", fd);
  if (!sock) return NET_ERR(SC_BADF);
  int32_t error = 0;
  net_socket *new_sock = net_socket_alloc_like(sock, &error);
  if (!new_sock) return error;
  int32_t new_fd = descriptor_for(new_sock);
  if (!new_fd) return NET_ERR(SC_NFILE);
  int32_t r = net_socket_accept(sock, new_sock, address, port);
  if (r < 0) {
    kzm_desc_free((uint32_t)new_fd);
    return r;
  }
  return new_fd;
}

int32_t kzm_net_close(int32_t fd) {
  if (!net_socket_lookup("close", fd)) return NET_ERR(SC_BADF);
  return kzm_desc_free((uint32_t)fd);
}

int32_t kzm_net_shutdown_socket(int32_t fd, int32_t how) {
  if (how < 0 || how > 2) {
    log_warning(kModule, "shutdown_socket: bad how %d", how);
    return NET_ERR(SC_INVAL);
  }
  net_socket *sock = net_socket_lookup("shutdown_socket", fd);
  return sock ? net_socket_shutdown(sock, how) : NET_ERR(SC_BADF);
}

int32_t kzm_net_send(int32_t fd, const void *buf, uint32_t len) {
  if (!check_buffer("send", buf)) return NET_ERR(SC_INVAL);
  kzm_net_iovec iov = {const_cast<void *>(buf), len, 0};
  return sendtov_checked("send", fd, &iov, 1, 0, KZM_NET_NO_PORT);
}

int32_t kzm_net_sendto(int32_t fd, const void *buf, uint32_t len, uint32_t address,
                       uint16_t port) {
  if (!check_buffer("sendto", buf)) return NET_ERR(SC_INVAL);
  kzm_net_iovec iov = {const_cast<void *>(buf), len, 0};
  return sendtov_checked("sendto", fd, &iov, 1, address, port);
}

int32_t kzm_net_sendv(int32_t fd, const kzm_net_iovec *iov, int32_t count) {
  if (!check_iovec("sendv", iov, count)) return NET_ERR(SC_INVAL);
  return sendtov_checked("sendv", fd, iov, count, 0, KZM_NET_NO_PORT);
}

int32_t kzm_net_sendtov(int32_t fd, const kzm_net_iovec *iov, int32_t count, uint32_t address,
                        uint16_t port) {
  if (!check_iovec("sendtov", iov, count)) return NET_ERR(SC_INVAL);
  return sendtov_checked("sendtov", fd, iov, count, address, port);
}

int32_t kzm_net_recv(int32_t fd, void *buf, uint32_t len) {
  if (!check_buffer("recv", buf)) return NET_ERR(SC_INVAL);
  kzm_net_iovec iov = {buf, len, 0};
  return recvfromv_checked("recv", fd, &iov, 1, nullptr, nullptr);
}

int32_t kzm_net_recvfrom(int32_t fd, void *buf, uint32_t len, uint32_t *address,
                         uint16_t *port) {
  if (!check_buffer("recvfrom", buf)) return NET_ERR(SC_INVAL);
  kzm_net_iovec iov = {buf, len, 0};
  return recvfromv_checked("recvfrom", fd, &iov, 1, address, port);
}

int32_t kzm_net_recvv(int32_t fd, const kzm_net_iovec *iov, int32_t count) {
  if (!check_iovec("recvv", iov, count)) return NET_ERR(SC_INVAL);
  return recvfromv_checked("recvv", fd, iov, count, nullptr, nullptr);
}

int32_t kzm_net_recvfromv(int32_t fd, const kzm_net_iovec *iov, int32_t count, uint32_t *address,
                          uint16_t *port) {
  if (!check_iovec("recvfromv", iov, count)) return NET_ERR(SC_INVAL);
  return recvfromv_checked("recvfromv", fd, iov, count, address, port);
}

int32_t kzm_net_sockname(int32_t fd, uint32_t *address, uint16_t *port) {
  return name_of("sockname", fd, 0, address, port);
}

int32_t kzm_net_peername(int32_t fd, uint32_t *address, uint16_t *port) {
  return name_of("peername", fd, 1, address, port);
}

void kzm_net_pollfds_add(int32_t fd, kzm_net_sys_pollfd *fds, int32_t free,
                         kzm_net_pollfd *record) {
  if (!fds) return log_warning(kModule, "pollfds_add: fds==NULL");
  if (free <= 0) return log_warning(kModule, "pollfds_add: sz_fds<=0");
  if (!record) return log_warning(kModule, "pollfds_add: events==NULL");
  net_socket *sock = net_socket_lookup("pollfds_add", fd);
  if (sock) net_socket_pollfds_add(sock, fds, free, record);
}

void kzm_net_pollfds_get(int32_t fd, kzm_net_pollfd *record, const kzm_net_sys_pollfd *fds) {
  if (!fds) return log_warning(kModule, "pollfds_get: fds==NULL");
  if (!record) return log_warning(kModule, "pollfds_get: events==NULL");
  net_socket *sock = net_socket_lookup("pollfds_get", fd);
  if (sock) net_socket_pollfds_get(sock, record, fds);
}

void kzm_net_close_all(void) {
  if (g_layer.mutex <= 0) return;
  lock();
  if (g_layer.up && g_layer.pool) {
    void *element = nullptr;
    for (array_ctl(g_layer.pool, ARRAY_CTL_FIRST, &element); element;
         array_ctl(g_layer.pool, ARRAY_CTL_NEXT, &element)) {
      net_socket *sock = static_cast<net_socket *>(element);
      ops_of(sock)->shutdown(sock->priv, 2);
      ops_of(sock)->close(sock->priv);
    }
  }
  g_layer.up = false;
  unlock();
}

int32_t kzm_net_print_stat(void) {
  array_usage usage = {0, 0, 0};
  if (g_layer.mutex > 0) {
    lock();
    if (g_layer.pool) array_ctl(g_layer.pool, ARRAY_CTL_USAGE, &usage);
    unlock();
  }
  log_info(kModule, "nr_sock = %d, total_sock = %d, max_used_sock = %d", (int)usage.used,
           (int)usage.nr_element, (int)usage.max_used);
  return 0;
}

}  // extern "C"
