// The peer transfer server: answers one request per connection with the
// entry's size, sum and stamp, then streams its content from the asked
// offset, within the server byte limit.
//
// The boot tries the port once; while another program holds it the thread
// retries every second, watching the stop flag between tries, so neither
// the boot nor a shutdown waits for the port to come free. The share is a
// side service: a port that stays taken is logged once a retry period and
// reported by the server's state, and the process runs on without it.
#include <atomic>
#include <cstring>

#include "kzm-net.h"
#include "kzm-thread.h"
#include "share.h"

namespace {

constexpr const char *kModule = "fscache-server";
constexpr int32_t kTimedOut = (int32_t)0x80081000;
constexpr uint64_t kAcceptTimeout = 1000, kServeTimeout = 15000;
constexpr uint32_t kStack = 20480, kPriority = 1;
constexpr int kBindEvery = 16, kBindGiveUp = 300;
constexpr uint64_t kBindPause = 1000, kPauseStep = 100;
// How long the shutdown may wait for the accepting thread, and the pause
// between binds; shortened by tests only.
std::atomic<uint64_t> g_accept_timeout{kAcceptTimeout};
std::atomic<uint64_t> g_bind_pause{kBindPause};

#define DETAIL(...) SHARE_LOG(SHARE_LOG_MISC, kModule, __VA_ARGS__)

struct server_record {
  int32_t socket;
  int32_t thread;
  int32_t lock;    // over client: closing it and cutting it never meet
  int32_t client;  // the connection being served, 0 between them
  uint8_t stop;    // atomic
  bool bound;      // by the boot's try; else the thread binds
  int32_t state;   // atomic, a SHARE_SERVER_ state
  uint16_t port;   // atomic, the bound port; 0 until bound
};

server_record g_server;

struct serve_copy {
  int32_t fd;
  share_fileop *op;
};

int32_t serve_step(void *ctx, uint8_t *buffer, int32_t size) {
  serve_copy *c = static_cast<serve_copy *>(ctx);
  int32_t n = share_fileop_io(c->op, buffer, size);
  if (n <= 0) return n;
  for (int32_t sent = 0; sent < n;) {
    int32_t w = kzm_net_send(c->fd, buffer + sent, (uint32_t)(n - sent));
    if (w <= 0) return SHARE_ERR(SC_IO);
    sent += w;
  }
  return n;
}

// Holds the stream while serving is paused; false at shutdown.
bool serve_go_on(void *) {
  for (;;) {
    int32_t paused = share_pause_query(false, SHARE_PAUSE_SERVE);
    if (paused <= 0) return paused == 0;
    kzm_thread_delay(kPauseStep);
  }
}

void send_content(int32_t fd, share_fileop *op, int32_t offset, int32_t size) {
  if (offset > 0) {
    int32_t r = share_fileop_io(op, nullptr, offset);
    DETAIL("offset=%d, r=%d, seek %s", (int)offset, (int)r, r == offset ? "ok" : "failed");
    if (r != offset) return;
  }
  serve_copy c = {fd, op};
  share_proto_copy(&c, nullptr, serve_step, serve_go_on, &g_share.max_bps_server, offset, size);
}

void serve(int32_t fd) {
  share_peer_timeouts(fd, kServeTimeout);
  uint8_t request[20];
  if (share_peer_recv(fd, g_share.model, request, sizeof request) != (int32_t)sizeof request) {
    DETAIL("recv request failed.");
    return;
  }
  share_fid fid;
  std::memcpy(fid.b, request, 16);
  int32_t offset = (int32_t)((uint32_t)request[16] | (uint32_t)request[17] << 8 | (uint32_t)request[18] << 16 |
                             (uint32_t)request[19] << 24);
  share_fscache_entry *e = share_fscache_entry_find(&fid, true);
  if (!e) {
    DETAIL("not found '%13{md5}'", fid.b);
    return;
  }
  share_entry_lock(e);
  uint8_t response[28] = {};
  int32_t size = e->size;
  uint8_t state = e->state;
  int32_t downloaded = e->downloaded;
  share_put_le32(response, (uint32_t)size);
  std::memcpy(response + 4, e->sum, 16);
  response[20] = e->compressed ? 1 : 0;
  share_put_le32(response + 24, e->timestamp);
  share_entry_unlock(e);
  int32_t error = 0;
  share_fileop *op = nullptr;
  if (size == kShareSizeUnknown) {
    DETAIL("bad status '%13{md5}' : status=%u, %u/%u", fid.b, (unsigned)state, (unsigned)downloaded,
           (unsigned)size);
  } else if ((op = share_fileop_open(SHARE_FILEOP_SEEK_READ, e, &error)) == nullptr) {
    DETAIL("cannot open fileop");
  } else if (!share_peer_send(fd, g_share.model, response, sizeof response)) {
    DETAIL("send response failed.");
  } else if (offset >= 0) {
    send_content(fd, op, offset, size);
  }
  share_fileop_close(op);
  share_fscache_entry_release(e);
}

bool stopping() { return __atomic_load_n(&g_server.stop, __ATOMIC_ACQUIRE) != 0; }

void set_state(int32_t state) { __atomic_store_n(&g_server.state, state, __ATOMIC_RELEASE); }

// Attempts 0, 16, 32 ... of a port still taken are logged; the first of
// them above the give-up count says that peers go unserved, and the
// retries go on.
bool bind_attempt(int attempt) {
  if (kzm_net_bind(g_server.socket, 0, g_share.proxy_port) >= 0) {
    uint32_t address = 0;
    uint16_t port = 0;
    kzm_net_sockname(g_server.socket, &address, &port);
    __atomic_store_n(&g_server.port, port, __ATOMIC_RELEASE);
    set_state(SHARE_SERVER_SERVING);
    return true;
  }
  set_state(SHARE_SERVER_PORT_TAKEN);
  if (attempt % kBindEvery == 0) {
    if (attempt > kBindGiveUp && attempt - kBindEvery <= kBindGiveUp)
      log_warning(kModule, "bind failed. port %u stays taken: no peer is served until it is free.",
                  (unsigned)g_share.proxy_port);
    else
      log_warning(kModule, "bind failed. retry.");
  }
  return false;
}

// The retries after the boot's attempt 0; false when stopped first.
bool bind_when_free() {
  for (int attempt = 1;; ++attempt) {
    uint64_t pause = g_bind_pause.load();
    for (uint64_t waited = 0; waited < pause; waited += kPauseStep) {
      if (stopping()) return false;
      kzm_thread_delay(pause < kPauseStep ? pause : kPauseStep);
    }
    if (stopping()) return false;
    if (bind_attempt(attempt)) break;
  }
  kzm_net_listen(g_server.socket, 5);
  return true;
}

intptr_t server_main(void *) {
  if (!g_server.bound && !bind_when_free()) return 0;
  while (!stopping()) {
    uint32_t address = 0;
    uint16_t port = 0;
    int32_t fd = kzm_net_accept(g_server.socket, &address, &port);
    if (fd == kTimedOut) continue;
    if (fd < 0) {
      DETAIL("accept failed.%d(0x%08x)", (int)fd, (unsigned)fd);
      kzm_thread_delay(100);
      continue;
    }
    kzm_mutex_lock(g_server.lock);
    g_server.client = fd;
    kzm_mutex_unlock(g_server.lock);
    bool allowed = share_addr_allowed(address, false);
    DETAIL("connected from %{ip4}:%d, %s", address, (int)port, allowed ? "allow" : "deny");
    if (allowed) serve(fd);
    DETAIL("close %{ip4}:%d", address, (int)port);
    kzm_mutex_lock(g_server.lock);
    g_server.client = 0;
    kzm_net_close(fd);
    kzm_mutex_unlock(g_server.lock);
  }
  return 0;
}

}  // namespace

void share_fscache_server_reset(void) { std::memset(&g_server, 0, sizeof g_server); }

void share_fscache_server_set_bind_pause(uint64_t msec) { g_bind_pause.store(msec ? msec : kBindPause); }

int32_t share_fscache_server_state(void) { return __atomic_load_n(&g_server.state, __ATOMIC_ACQUIRE); }

uint16_t share_fscache_server_port(void) { return __atomic_load_n(&g_server.port, __ATOMIC_ACQUIRE); }

void share_fscache_server_set_accept_timeout(uint64_t msec) {
  g_accept_timeout.store(msec ? msec : kAcceptTimeout);
}

void share_fscache_server_boot(void) {
  g_server.lock = kzm_mutex_create();
  g_server.socket = kzm_net_socket(KZM_NET_PROTOCOL_TCP);
  if (g_server.lock <= 0 || g_server.socket < 0) log_fatal(kModule, "failed to create socket");
  uint8_t on = 1;
  if (kzm_net_setsockopt(g_server.socket, KZM_NET_SO_REUSEADDR, &on, sizeof on) < 0)
    DETAIL("setsockopt(reuseaddr) failed.");
  g_server.bound = bind_attempt(0);
  share_peer_timeouts(g_server.socket, g_accept_timeout.load());
  // Listening before the thread runs: a peer may connect once boot returns.
  if (g_server.bound) kzm_net_listen(g_server.socket, 5);
  g_server.thread = kzm_thread_create(server_main, nullptr, kStack, kPriority);
  if (g_server.thread <= 0) log_fatal(kModule, "failed to create thread");
}

void share_fscache_server_shutdown(void *) {
  SHARE_LOG(SHARE_LOG_MISC, kModule, "share_fscache_server_shutdown");
  int32_t thread = __atomic_exchange_n(&g_server.thread, 0, __ATOMIC_ACQ_REL);
  if (thread <= 0) return;
  __atomic_store_n(&g_server.stop, (uint8_t)1, __ATOMIC_RELEASE);
  // A connection being served would hold the thread for its time-out.
  kzm_mutex_lock(g_server.lock);
  if (g_server.client > 0) kzm_net_shutdown_socket(g_server.client, 2);
  kzm_mutex_unlock(g_server.lock);
  kzm_thread_join(thread, nullptr);
  kzm_mutex_destroy(g_server.lock);
  kzm_thread_destroy(thread);
  kzm_net_close(g_server.socket);
  g_server.socket = -1;
  __atomic_store_n(&g_server.port, (uint16_t)0, __ATOMIC_RELEASE);
  set_state(SHARE_SERVER_OFF);
}
