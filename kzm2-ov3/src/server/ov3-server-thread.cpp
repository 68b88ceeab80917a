// The server thread: builds the server in one block, keeps a loopback
// pair through which workers wake it, and multiplexes the listening socket
// and the client slots in one poll loop.
#include <cstddef>
#include <cstring>
#include <new>

#include "kzm-thread.h"
#include "ov3-core.h"
#include "server.h"

namespace {

constexpr const char *kModule = kServerModule;
constexpr int32_t kStreamMemory = 1024;
constexpr int32_t kPollMs = 500;
constexpr int kLoopbackAttempts = 16;

size_t r16(size_t n) { return (n + 15) & ~(size_t)15; }
size_t lap_size() { return offsetof(wtrp_lap, laps) + 17 * sizeof(std_lap); }

// Carves parts of the block in order; false when they overrun it.
struct block_cursor {
  uint8_t *at;
  uint8_t *end;
  uint8_t *take(size_t n) {
    uint8_t *part = at;
    at += r16(n);
    return part;
  }
  bool overrun() const { return at > end; }
};

size_t block_size(const server_settings &s) {
  return r16(sizeof(ov3_server)) + r16(s.max_socks * sizeof(client_t)) +
         s.max_socks * (r16(kStreamMemory) + r16(s.bufsiz) + r16(lap_size())) +
         r16(s.max_client * sizeof(peer_entry)) + r16(s.nr_data * sizeof(wait_data)) +
         s.nr_data * r16(s.max_data_size);
}

ov3_server *lay_out(void *memory, size_t size, const server_settings &settings) {
  std::memset(memory, 0, size);
  block_cursor cursor{static_cast<uint8_t *>(memory), static_cast<uint8_t *>(memory) + size};
  auto *server = new (cursor.take(sizeof(ov3_server))) ov3_server();
  server->settings = settings;
  server->slots = reinterpret_cast<client_t *>(cursor.take(settings.max_socks * sizeof(client_t)));
  for (uint32_t i = 0; i < settings.max_socks; ++i) {
    client_t *c = new (&server->slots[i]) client_t();
    c->server = server;
    c->stream_memory = cursor.take(kStreamMemory);
    c->meta_memory = cursor.take(settings.bufsiz);
    c->meta_memory_size = (int32_t)settings.bufsiz;
    c->lap = wtrp_lap_init(cursor.take(lap_size()), (uint32_t)lap_size());
  }
  server->peers = reinterpret_cast<peer_entry *>(cursor.take(settings.max_client * sizeof(peer_entry)));
  server->waits = reinterpret_cast<wait_data *>(cursor.take(settings.nr_data * sizeof(wait_data)));
  for (uint32_t i = 0; i < settings.nr_data; ++i) server->waits[i].area = cursor.take(settings.max_data_size);
  if (cursor.overrun()) log_fatal(kModule, "memory overflow.");
  return server;
}

struct loopback_start {
  uint16_t port;
  int32_t writer;
};

intptr_t loopback_connect(void *arg) {
  auto *start = static_cast<loopback_start *>(arg);
  uint32_t loopback = 0;
  ov3_get_loopback_addr(&loopback);
  int32_t sock = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  if (sock > 0 && kzm_net_connect(sock, loopback, start->port) >= 0) {
    start->writer = sock;
    return 0;
  }
  if (sock > 0) kzm_net_close(sock);
  return 0;
}

// A listening socket on 127.0.0.1 at a port of 20000 to 20999; 0 when
// none could be bound.
int32_t bind_loopback(uint16_t *port) {
  uint32_t loopback = 0;
  ov3_get_loopback_addr(&loopback);
  for (int attempt = 0; attempt < kLoopbackAttempts; ++attempt) {
    *port = (uint16_t)(20000 + std_rand() % 1000);
    int32_t sock = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
    if (sock <= 0) return 0;
    // Pairs of earlier servers may linger on these ports.
    uint8_t on = 1;
    kzm_net_setsockopt(sock, KZM_NET_SO_REUSEADDR, &on, sizeof on);
    if (kzm_net_bind(sock, loopback, *port) >= 0) return sock;
    kzm_net_close(sock);
  }
  return 0;
}

// Without its wake-up pair the server could never learn of finished
// workers: no pair, no server.
bool make_loopback(ov3_server *server) {
  int32_t sock = bind_loopback(&server->loopback_port);
  if (!sock) return log_warning(kModule, "no loopback port could be bound."), false;
  int32_t rc = kzm_net_listen(sock, 5);
  if (rc < 0) {
    kzm_net_close(sock);
    return log_warning(kModule, "kzm_net_listen(sock) failed.%08x.", (unsigned)rc), false;
  }
  loopback_start start = {server->loopback_port, 0};
  int32_t helper = kzm_thread_create(loopback_connect, &start, 4096, KZM_THREAD_PRIORITY_NORMAL);
  if (helper <= 0) {
    kzm_net_close(sock);
    return log_warning(kModule, "kzm_thread_create(loopback) failed.%08x.", (unsigned)helper), false;
  }
  kzm_thread_join(helper, nullptr);
  kzm_thread_destroy(helper);
  server->loopback_writer = start.writer;
  if (!start.writer) {
    kzm_net_close(sock);
    return log_warning(kModule, "can't connect to loopback socket."), false;
  }
  uint32_t address = 0;
  uint16_t port = 0;
  int32_t reader = kzm_net_accept(sock, &address, &port);
  kzm_net_close(sock);
  if (reader < 0) return log_warning(kModule, "kzm_net_accept(sock) failed.%08x.", (unsigned)reader), false;
  server->loopback_reader = reader;
  ov3_socket_nonblock(reader);
  return true;
}

bool make_listener(ov3_server *server) {
  const server_settings &s = server->settings;
  int32_t sock = kzm_net_socket(s.ssl ? KZM_NET_PROTOCOL_SSL : KZM_NET_PROTOCOL_TCP);
  if (sock <= 0) return log_warning(kModule, "kzm_net_socket() failed.%08x.", (unsigned)sock), false;
  server->listener = sock;
  uint8_t on = 1;
  kzm_net_setsockopt(sock, KZM_NET_SO_REUSEADDR, &on, sizeof on);
  int32_t rc = kzm_net_bind(sock, 0, s.port);
  if (rc < 0) {
    log_warning(kModule, "kzm_net_bind() failed.%08x.", (unsigned)rc);
    return log_warning(kModule, "ov3-server disabled."), false;
  }
  if ((rc = kzm_net_listen(sock, 5)) < 0) return log_warning(kModule, "kzm_net_listen() failed.%08x.", (unsigned)rc), false;
  if ((rc = ov3_socket_nonblock(sock)) < 0)
    return log_warning(kModule, "kzm_net_setsockopt_nonblock() failed.%08x.", (unsigned)rc), false;
  uint32_t address = 0;
  kzm_net_sockname(sock, &address, &server->port);
  return true;
}

bool make_sockets(ov3_server *server) { return make_loopback(server) && make_listener(server); }

bool make_parts(ov3_server *server) {
  const server_settings &s = server->settings;
  for (uint32_t i = 0; i < s.max_socks; ++i) {
    server->slots[i].buf = ov3_wtrp_buffer_create(s.bufsiz);
    if (!server->slots[i].buf) return log_warning(kModule, "ov3_wtrp_buffer_create() failed."), false;
  }
  server->wait_mutex = kzm_mutex_create();
  server->meta = meta_cache_create((uint32_t)s.meta_nr_item, (uint32_t)s.meta_max_bytes);
  if (server->wait_mutex <= 0 || !server->meta) return log_warning(kModule, "no resources."), false;
  if (sic_condition_parse(&server->filter, s.filter) < 0)
    return log_warning(kModule, "bad filter string: %s", s.filter), false;
  return true;
}

int32_t read_socket(int32_t fd, void *buffer, int32_t size, std_istream *) {
  return kzm_net_recv(fd, buffer, (uint32_t)size);
}

peer_entry *peer_for(ov3_server *server, uint32_t address) {
  peer_entry *free_entry = nullptr;
  for (uint32_t i = 0; i < server->settings.max_client; ++i) {
    peer_entry *p = &server->peers[i];
    if (p->address == address) return p;
    if (!p->address && !free_entry) free_entry = p;
  }
  if (free_entry) free_entry->address = address;
  return free_entry;
}

void accept_client(ov3_server *server) {
  uint32_t address = 0;
  uint16_t port = 0;
  int32_t sock = kzm_net_accept(server->listener, &address, &port);
  if (sock < 0) return log_warning(kModule, "kzm_net_accept() failed.%08x.", (unsigned)sock);
  log_misc(kModule, "new client.");
  int32_t rc = ov3_socket_nonblock(sock);
  if (rc < 0) log_warning(kModule, "kzm_net_setsockopt_nonblock() failed.%08x.", (unsigned)rc);
  client_t *c = nullptr;
  for (uint32_t i = 0; i < server->settings.max_socks && !c; ++i)
    if (server->slots[i].state == CS_FREE) c = &server->slots[i];
  if (!c) return (void)kzm_net_close(sock);
  c->state = CS_RECV_INIT;
  c->socket = sock;
  c->stream = std_istream_open(c->stream_memory, kStreamMemory, read_socket, sock);
  c->address = address;
  c->content_length = -1;
  c->compression = -1;
  wtrp_lap_start(c->lap);
  c->peer = peer_for(server, address);
  server->active++;
}

void expire_waits(ov3_server *server) {
  uint64_t now = ov3_now_ms();
  kzm_mutex_lock(server->wait_mutex);
  for (uint32_t i = 0; i < server->settings.nr_data; ++i) {
    wait_data *w = &server->waits[i];
    if (!w->key[0] || now - w->stored_ms < server->settings.data_timeout) continue;
    log_warning(kModule, "wait_data: timeout: %s.", w->key);
    w->key[0] = 0;
    w->length = 0;
  }
  kzm_mutex_unlock(server->wait_mutex);
}

void run_slot(client_t *c) {
  for (int32_t state = c->state; state != CS_FREE;) {
    int32_t next = server_run_state(c, state);
    if (next == state) break;
    c->state = state = next;
  }
}

void poll_round(ov3_server *server) {
  kzm_net_pollfd fds[KZM_NET_POLL_MAX_FDS];
  uint32_t n = 0;
  fds[n++] = {server->loopback_reader, KZM_NET_POLL_IN, 0, 0};
  kzm_net_pollfd *listening = nullptr;
  if (server->active < server->settings.max_socks) {
    listening = &fds[n];
    fds[n++] = {server->listener, KZM_NET_POLL_ACCEPT, 0, 0};
  }
  for (uint32_t i = 0; i < server->settings.max_socks; ++i) {
    client_t *c = &server->slots[i];
    c->poll = nullptr;
    if (c->state == CS_RECV || c->state == CS_SEND) {
      c->poll = &fds[n];
      fds[n++] = {c->socket, (uint16_t)(c->state == CS_RECV ? KZM_NET_POLL_IN : KZM_NET_POLL_OUT), 0, 0};
    } else if (c->state == CS_WORK_WAIT) {
      c->poll = &fds[0];
    }
  }
  int32_t rc = kzm_net_poll(fds, n, kPollMs);
  if (rc < 0) return log_warning(kModule, "kzm_net_poll() failed.%08x.", (unsigned)rc);
  expire_waits(server);
  if (listening && listening->error)
    log_warning(kModule, "socket error: %08x.", (unsigned)listening->error);
  else if (listening && (listening->revents & KZM_NET_POLL_ACCEPT))
    accept_client(server);
  for (uint32_t i = 0; i < server->settings.max_socks; ++i)
    if (server->slots[i].state != CS_FREE) run_slot(&server->slots[i]);
}

void close_all(ov3_server *server) {
  for (uint32_t i = 0; i < server->settings.max_socks; ++i) {
    client_t *c = &server->slots[i];
    if (c->state == CS_FREE) continue;
    if (c->state == CS_WORK_WAIT && c->worker > 0) {
      kzm_thread_join(c->worker, nullptr);
      kzm_thread_destroy(c->worker);
    }
    server_free_slot(c);
  }
}

}  // namespace

ov3_server *ov3_server_build(const server_settings *settings) {
  size_t memsiz = block_size(*settings);
  log_misc(kModule, "sizeof(struct client_t)=%d.", (int)sizeof(client_t));
  log_misc(kModule, "memsiz=%d.", (int)memsiz);
  void *memory = ov3_malloc((uint32_t)memsiz);
  if (!memory) return log_warning(kModule, "p_malloc_tail(memsiz) failed."), nullptr;
  ov3_server *server = lay_out(memory, memsiz, *settings);
  if (make_parts(server)) return server;
  ov3_server_free(server);
  return nullptr;
}

ov3_server *ov3_server_new(const server_settings *settings) {
  ov3_server *server = ov3_server_build(settings);
  if (!server || make_sockets(server)) return server;
  ov3_server_free(server);
  return nullptr;
}

void ov3_server_free(ov3_server *server) {
  if (server->listener > 0) kzm_net_close(server->listener);
  if (server->loopback_reader > 0) kzm_net_close(server->loopback_reader);
  if (server->loopback_writer > 0) kzm_net_close(server->loopback_writer);
  meta_cache_destroy(server->meta);
  if (server->wait_mutex > 0) kzm_mutex_destroy(server->wait_mutex);
  for (uint32_t i = 0; i < server->settings.max_socks; ++i) {
    ov3_free(server->slots[i].buf);
    server->slots[i].~client_t();
  }
  server->~ov3_server();
  ov3_free(server);
}

uint16_t ov3_server_port(const ov3_server *server) { return server ? server->port : 0; }

intptr_t ov3_server_thread(void *arg) {
  auto *start = static_cast<server_start *>(arg);
  ov3_server *server = ov3_server_new(&start->settings);
  int32_t event = start->event;
  start->server = server;
  kzm_event_signal(event, 1);  // the start record is gone from here on
  if (!server) return 0;
  while (!server->stop.load()) poll_round(server);
  close_all(server);
  ov3_server_free(server);
  return 0;
}
