// The steps of one client slot on the server thread: each handler returns
// the next state; one that returns its own waits for the next round.
#include <cstring>
#include <new>

#include "kzm-thread.h"
#include "ov3-core.h"
#include "server.h"

namespace {

constexpr const char *kModule = kServerModule;

bool poll_error(const client_t *c) {
  if (!c->poll || !c->poll->error) return false;
  log_warning(kModule, "socket error: %08x.", (unsigned)c->poll->error);
  return true;
}

int32_t work(client_t *c) {
  client_t **tail = &c->server->queue;
  while (*tail) tail = &(*tail)->queue_next;
  c->queue_next = nullptr;
  *tail = c;
  server_start_workers(c->server);
  wtrp_lap_mark(c->lap, "work");
  return CS_WORK_WAIT;
}

void release_worker(client_t *c) {
  ov3_server *server = c->server;
  kzm_thread_join(c->worker, nullptr);
  kzm_thread_destroy(c->worker);
  c->worker = 0;
  server->workers--;
  if (c->peer && c->peer->workers && --c->peer->workers == 0) c->peer->address = 0;
}

// A slot whose worker could not be started has its answer already.
int32_t work_wait(client_t *c) {
  int32_t next = c->next_state.load();
  if (!c->worker) return next ? next : CS_WORK_WAIT;
  poll_error(c);
  if (!next || !c->poll || !(c->poll->revents & KZM_NET_POLL_IN)) return CS_WORK_WAIT;
  uint8_t byte;
  int32_t rc = kzm_net_recv(c->server->loopback_reader, &byte, 1);
  if (rc == kServerWouldBlock) return CS_WORK_WAIT;  // another slot took the byte first
  if (rc <= 0) return log_warning(kModule, "kzm_net_recv(loopback) failed.%08x.", (unsigned)rc), CS_WORK_WAIT;
  release_worker(c);
  server_start_workers(c->server);
  wtrp_lap_mark(c->lap, "work_wait");
  return next;
}

int32_t send_rest(client_t *c) {
  const server_settings &s = c->server->settings;
  if (ov3_now_ms() - c->send_start >= s.send_timeout) return log_warning(kModule, "send timeout."), CS_STEP;
  if (poll_error(c)) return CS_STEP;
  if (!c->poll || !(c->poll->revents & KZM_NET_POLL_OUT)) return CS_SEND;
  wtrp_buf *buf = c->buf;
  int32_t rc = kzm_net_send(c->socket, wtrp_buf_data(buf) + c->sent, (uint32_t)(buf->data_length - c->sent));
  if (rc == 0) return log_warning(kModule, "kzm_net_send() unexpected eof."), CS_STEP;
  if (rc == kServerWouldBlock) return CS_SEND;
  if (rc < 0) return log_warning(kModule, "kzm_net_send() failed.%08x.", (unsigned)rc), CS_STEP;
  c->sent += rc;
  if (c->sent < buf->data_length) return CS_SEND;
  wtrp_lap_mark(c->lap, "send");
  return CS_STEP;
}

int32_t step(client_t *c) {
  std_format_result(reinterpret_cast<const std_lap_list *>(c->lap), kModule, "step");
  server_free_slot(c);
  c->server->active--;
  return CS_FREE;
}

}  // namespace

void server_start_workers(ov3_server *server) {
  const server_settings &s = server->settings;
  for (client_t **link = &server->queue; *link;) {
    client_t *c = *link;
    bool room = server->workers < s.nr_worker && (!c->peer || c->peer->workers < s.max_thread_per_client);
    if (!room) {
      link = &c->queue_next;
      continue;
    }
    *link = c->queue_next;
    c->queue_next = nullptr;
    int32_t worker = kzm_thread_create(ov3_server_worker, c, 4096, KZM_THREAD_PRIORITY_NORMAL);
    if (worker <= 0) {
      log_warning(kModule, "kzm_thread_create(worker) failed.%08x.", (unsigned)worker);
      c->next_state.store(CS_500);
      continue;
    }
    c->worker = worker;
    server->workers++;
    if (c->peer) c->peer->workers++;
  }
}

// Keeps the slot's memory; the peer entry goes when nobody uses it.
void server_free_slot(client_t *c) {
  if (c->socket > 0) kzm_net_close(c->socket);
  if (c->peer && !c->peer->workers) c->peer->address = 0;
  ov3_server *server = c->server;
  uint8_t *stream_memory = c->stream_memory, *meta_memory = c->meta_memory;
  int32_t meta_memory_size = c->meta_memory_size;
  wtrp_buf *buf = c->buf;
  wtrp_lap *lap = c->lap;
  c->~client_t();
  new (c) client_t();
  c->server = server;
  c->stream_memory = stream_memory;
  c->meta_memory = meta_memory;
  c->meta_memory_size = meta_memory_size;
  c->buf = buf;
  c->lap = lap;
  buf->data_length = buf->work_length = 0;
}

int32_t server_run_state(client_t *c, int32_t state) {
  switch (state) {
    case CS_RECV_INIT:
      c->recv_start = ov3_now_ms();
      wtrp_lap_mark(c->lap, "recv_init");
      return CS_RECV;
    case CS_RECV:
      return server_recv(c);
    case CS_WORK:
      return work(c);
    case CS_WORK_WAIT:
      return work_wait(c);
    case CS_GETMETA:
      return server_answer_meta(c);
    case CS_FAULT_100:
    case CS_FAULT_200:
    case CS_FAULT_201:
      return server_answer_fault(c, state);
    case CS_RESPONSE:
      return server_answer_200(c);
    case CS_204:
    case CS_400:
    case CS_403:
    case CS_500:
      return server_answer_fixed(c, state);
    case CS_SEND_INIT:
      c->send_start = ov3_now_ms();
      wtrp_lap_mark(c->lap, "send_init");
      return CS_SEND;
    case CS_SEND:
      return send_rest(c);
    case CS_STEP:
      return step(c);
    default:
      return CS_FREE;
  }
}
