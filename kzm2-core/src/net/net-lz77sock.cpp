// Compressed stream protocol: a TCP carrier whose bytes travel as LZ77
// streams, one complete stream per send call.
#include <cstring>

#include "kzm-cstream.h"
#include "kzm-log.h"
#include "net/net-layered.h"
#include "net/net.h"

namespace {

constexpr const char *kModule = "net";
constexpr int32_t kBufferSize = 4096;

struct lz77sock {
  net_socket *carrier;
  cstream *compressor;
  cstream *decompressor;
  bool ending;  // asked to end its stream, end mark not yet written
  uint8_t send_buffer[kBufferSize];
  uint8_t recv_buffer[kBufferSize];
};

lz77sock *lz_of(void *priv) { return static_cast<lz77sock *>(priv); }

bool is_timeout(int32_t r) { return r == NET_ERR(NET_TIMEOUT); }

// Starts the stream's next run; bytes behind the end mark stay where they are.
void restart(cstream *stream) {
  cstream saved = *stream;
  cstream_finish(stream);
  cstream_reset(stream);
  stream->out = saved.out;
  stream->in = saved.in;
  stream->out_left = saved.out_left;
  stream->in_left = saved.in_left;
}

// Returns 0 when the buffer went out, the count still waiting when the
// carrier blocked after taking some, or a failure.
int32_t push(lz77sock *s) {
  cstream *c = s->compressor;
  uint8_t *start = s->send_buffer;
  int32_t waiting = kBufferSize - c->out_left;
  int32_t sent = 0;
  while (waiting > 0) {
    kzm_net_iovec element = {start, (uint32_t)waiting, 0};
    int32_t r = net_socket_sendtov(s->carrier, &element, 1, 0, KZM_NET_NO_PORT);
    if (r == 0) r = NET_ERR(NET_TIMEOUT);
    if (r < 0) {
      if (!is_timeout(r) || sent == 0) return r;
      std::memmove(s->send_buffer, start, (size_t)waiting);
      c->out = s->send_buffer + waiting;
      c->out_left = kBufferSize - waiting;
      return waiting;
    }
    start += r;
    waiting -= r;
    sent += r;
  }
  c->out = s->send_buffer;
  c->out_left = kBufferSize;
  return 0;
}

// n of 0 or less ends the stream.
int32_t send_one(lz77sock *s, const uint8_t *bytes, int32_t n) {
  cstream *c = s->compressor;
  c->in = bytes;
  c->in_left = n > 0 ? n : -1;
  if (n <= 0) s->ending = true;
  for (;;) {
    if (c->out_left == 0) {
      int32_t r = push(s);
      if (r < 0) {
        int32_t taken = c->in_left < 0 ? 0 : n - c->in_left;
        return is_timeout(r) && taken > 0 ? taken : r;
      }
    }
    if (cstream_operate(c)) {
      restart(c);
      s->ending = false;
      int32_t r = push(s);
      return r < 0 ? r : 0;
    }
    if (c->in_left == 0) return n;
  }
}

// A corrupt stream stays failed: the decompressor is not restarted.
int32_t decompress_step(cstream *d) {
  if (!cstream_operate(d)) return 0;
  if (d->status == CSTREAM_STATUS_ERROR) return NET_ERR(SC_PROTO);
  restart(d);
  return 0;
}

// may_read: whether the carrier may be read (and waited for) when nothing
// is decompressed yet.
int32_t recv_one(lz77sock *s, uint8_t *buffer, int32_t n, bool may_read, uint32_t *address,
                 uint16_t *port) {
  if (n <= 0) return 0;
  cstream *d = s->decompressor;
  d->out = buffer;
  d->out_left = n;
  for (;;) {
    if (d->in_left <= 0) {
      if (n - d->out_left > 0) return n - d->out_left;
      if (!may_read) return 0;
      kzm_net_iovec element = {s->recv_buffer, kBufferSize, 0};
      int32_t r = net_socket_recvfromv(s->carrier, &element, 1, address, port);
      if (r <= 0) return r;
      d->in = s->recv_buffer;
      d->in_left = r;
    }
    int32_t r = decompress_step(d);
    if (r < 0) return r;
    if (d->out_left == 0) return n;
  }
}

void destroy_streams(lz77sock *s) {
  if (s->decompressor) cstream_destroy(s->decompressor);
  if (s->compressor) cstream_destroy(s->compressor);
  s->decompressor = nullptr;
  s->compressor = nullptr;
}

/* ---- Operations ---- */

int32_t lz_initialize_protocol(void *) {
  log_info(kModule, "lz77sock: worksize=%d", (int)sizeof(lz77sock));
  return 0;
}

void lz_finalize_protocol(void *) {}

void lz_free_socket(void *priv) {
  lz77sock *s = lz_of(priv);
  destroy_streams(s);
  if (s->carrier) net_socket_release(s->carrier);
  s->carrier = nullptr;
}

int32_t lz_allocate_socket(void *priv) {
  lz77sock *s = lz_of(priv);
  int32_t error = 0;
  s->carrier = net_socket_alloc(KZM_NET_PROTOCOL_TCP, &error);
  if (!s->carrier) return error;
  s->compressor = cstream_create(CSTREAM_KIND_LZ77_DEFLATE);
  s->decompressor = cstream_create(CSTREAM_KIND_LZ77_INFLATE);
  if (!s->compressor || !s->decompressor) {
    lz_free_socket(priv);
    return NET_ERR(SC_NOMEM);
  }
  s->compressor->out = s->send_buffer;
  s->compressor->out_left = kBufferSize;
  return 0;
}

int32_t lz_initialize_socket(void *priv) { return net_socket_initialize(lz_of(priv)->carrier); }

void lz_finalize_socket(void *priv) { net_socket_finalize(lz_of(priv)->carrier); }

int32_t lz_setsockopt(void *priv, uint32_t option, const void *value, uint32_t size) {
  return net_socket_setsockopt(lz_of(priv)->carrier, option, value, size);
}

int32_t lz_getsockopt(void *priv, uint32_t option, void *value, uint32_t *size) {
  return net_socket_getsockopt(lz_of(priv)->carrier, option, value, size);
}

int32_t lz_bind(void *priv, uint32_t address, uint16_t port) {
  return net_socket_bind(lz_of(priv)->carrier, address, port);
}

int32_t lz_connect(void *priv, uint32_t address, uint16_t port) {
  return net_socket_connect(lz_of(priv)->carrier, address, port);
}

// A listening socket never carries a stream: its streams' memory goes back.
int32_t lz_listen(void *priv, int32_t backlog) {
  lz77sock *s = lz_of(priv);
  int32_t r = net_socket_listen(s->carrier, backlog);
  if (r >= 0) destroy_streams(s);
  return r;
}

int32_t lz_accept(void *priv, void *new_priv, uint32_t *address, uint16_t *port) {
  return net_socket_accept(lz_of(priv)->carrier, lz_of(new_priv)->carrier, address, port);
}

int32_t lz_close(void *priv) {
  lz77sock *s = lz_of(priv);
  if (s->compressor && (s->ending || s->compressor->in_left >= 0))
    send_one(s, nullptr, 0);
  else if (s->compressor)
    push(s);
  return net_socket_close(s->carrier);
}

int32_t lz_shutdown(void *priv, int32_t how) {
  return net_socket_shutdown(lz_of(priv)->carrier, how);
}

// Bytes of earlier elements already entered the stream, so they are
// reported even when a later element fails.
int32_t lz_sendtov(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t, uint16_t) {
  lz77sock *s = lz_of(priv);
  if (!s->compressor) return NET_ERR(SC_NOTCONN);
  // An end of stream cut short by a blocked carrier is finished before new
  // bytes may enter the compressor.
  if (s->ending) {
    int32_t r = send_one(s, nullptr, 0);
    if (r < 0) return r;
  }
  int32_t total = 0;
  int32_t failure = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t n = (int32_t)iov[i].len;
    if (n == 0) continue;
    int32_t r = send_one(s, static_cast<const uint8_t *>(iov[i].base), n);
    if (r < 0) {
      failure = r;
      break;
    }
    total += r;
    if (r != n) break;
  }
  send_one(s, nullptr, 0);
  return total > 0 || failure == 0 ? total : failure;
}

// Only the first element may wait for the carrier; later ones take what is
// already at hand, and a failure after delivered bytes reports the bytes.
int32_t lz_recvfromv(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t *address,
                     uint16_t *port) {
  lz77sock *s = lz_of(priv);
  if (!s->decompressor) return NET_ERR(SC_NOTCONN);
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t n = (int32_t)iov[i].len;
    int32_t r = recv_one(s, static_cast<uint8_t *>(iov[i].base), n, total == 0, address, port);
    if (r < 0) return total > 0 ? total : r;
    total += r;
    if (r != n) break;
  }
  return total;
}

void lz_pollfds_add(void *priv, kzm_net_sys_pollfd *fds, int32_t free, kzm_net_pollfd *record) {
  lz77sock *s = lz_of(priv);
  net_socket_pollfds_add(s->carrier, fds, free, record);
  if (!record || !s->compressor) return;
  if ((record->events & KZM_NET_POLL_IN) && s->decompressor->in_left > 0)
    record->revents |= KZM_NET_POLL_IN;
  if ((record->events & KZM_NET_POLL_OUT) && s->compressor->out_left > 0)
    record->revents |= KZM_NET_POLL_OUT;
}

void lz_pollfds_get(void *priv, kzm_net_pollfd *record, const kzm_net_sys_pollfd *fds) {
  net_socket_pollfds_get(lz_of(priv)->carrier, record, fds);
}

int32_t lz_sockpeer(void *priv, int32_t which, uint32_t *address, uint16_t *port) {
  return net_socket_sockpeer(lz_of(priv)->carrier, which, address, port);
}

const kzm_net_protocol_ops kOps = {
    lz_initialize_protocol, lz_finalize_protocol, lz_allocate_socket, lz_free_socket,
    lz_initialize_socket,   lz_finalize_socket,   lz_setsockopt,      lz_getsockopt,
    lz_bind,                lz_connect,           lz_listen,          lz_accept,
    lz_close,               lz_shutdown,          lz_sendtov,         lz_recvfromv,
    lz_pollfds_add,         lz_pollfds_get,       lz_sockpeer};

const kzm_net_protocol kProtocol = {&kOps, KZM_NET_PROTOCOL_MAGIC, KZM_NET_PROTOCOL_LZ77SOCK, 0,
                                    sizeof(lz77sock)};

}  // namespace

extern "C" {

const kzm_net_protocol *lz77sock_protocol(void) { return &kProtocol; }

int32_t lz77sock_regist(void) { return kzm_net_add_protocol(&kProtocol); }

}  // extern "C"
