// Multiplexed stream protocol: one ordered byte stream striped in chunks over
// three TCP connections on consecutive ports, with 8-byte chunk headers.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "kzm-time.h"
#include "net/net-layered.h"
#include "net/net.h"

namespace {

constexpr const char *kModule = "net";
constexpr int kConns = 3;
constexpr int kPool = 6;
constexpr uint32_t kSendLimit = 65536;
constexpr int32_t kFlushWait = 5000;
constexpr int32_t kLocalVector = 16;
constexpr int32_t kHeaderSize = 8;

enum { kKindStart = 0, kKindDescriptor = 1, kKindDescriptorStart = 2 };

struct chunk_desc {
  chunk_desc *next;
  int32_t length;
  uint8_t conn;
  uint16_t seq;
};

struct header_slot {
  int32_t pos;
  int32_t left;  // 0: data mode
  uint8_t bytes[kHeaderSize];
};

struct multisock {
  net_socket *conns[kConns];
  uint8_t header[kHeaderSize];
  uint8_t write_mask;
  uint32_t send_word;
  int32_t pending;
  int32_t chunk_length;
  uint16_t current;
  uint16_t next_seq;
  chunk_desc pool[kPool];
  chunk_desc *ordered;
  chunk_desc *free_list;
  header_slot slots[kConns];
  uint32_t recv_word;
  uint16_t expected;
  uint16_t interest[kConns];
  bool ended[kConns];
  int32_t failure;  // a broken stream stays broken
};

struct wire_header {
  uint32_t length;
  uint16_t seq;
  uint8_t conn;
  uint8_t kind;
};

multisock *ms_of(void *priv) { return static_cast<multisock *>(priv); }

bool is_timeout(int32_t r) { return r == NET_ERR(NET_TIMEOUT); }

int32_t timeout_of(uint32_t word) {
  return (word & NET_SYS_NONBLOCK) ? -1 : (int32_t)(word & NET_SYS_TIMEOUT_MASK);
}

bool newer(uint16_t a, uint16_t b) { return (int16_t)(uint16_t)(a - b) > 0; }
bool older(uint16_t a, uint16_t b) { return (int16_t)(uint16_t)(a - b) < 0; }

wire_header parse_header(const uint8_t *h) {
  wire_header w;
  w.length = (uint32_t)h[0] << 24 | (uint32_t)h[1] << 16 | (uint32_t)h[2] << 8 | h[3];
  w.seq = (uint16_t)(h[4] << 8 | h[5]);
  w.conn = h[6];
  w.kind = h[7];
  return w;
}

void put_length(uint8_t *h, uint32_t length) {
  h[0] = (uint8_t)(length >> 24);
  h[1] = (uint8_t)(length >> 16);
  h[2] = (uint8_t)(length >> 8);
  h[3] = (uint8_t)length;
}

void put_seq(uint8_t *h, uint16_t seq) {
  h[4] = (uint8_t)(seq >> 8);
  h[5] = (uint8_t)seq;
}

int32_t poll_conns(multisock *m, const uint16_t *events, kzm_net_pollfd *records, int32_t timeout,
                   int32_t wait_all) {
  for (int i = 0; i < kConns; ++i) records[i] = {0, events[i], 0, 0};
  return net_poll_sockets(m->conns, records, kConns, timeout, wait_all);
}

void close_conns(multisock *m) {
  for (net_socket *conn : m->conns) net_socket_close(conn);
}

int32_t reset_state(multisock *m) {
  m->pending = -1;
  m->chunk_length = 0;
  m->current = 0;
  m->next_seq = 0;
  m->write_mask = 7;
  m->expected = 0;
  m->failure = 0;
  m->ordered = nullptr;
  m->free_list = nullptr;
  for (int i = kPool - 1; i >= 0; --i) {
    m->pool[i].next = m->free_list;
    m->free_list = &m->pool[i];
  }
  for (int i = 0; i < kConns; ++i) {
    m->slots[i].pos = 0;
    m->slots[i].left = kHeaderSize;
    m->ended[i] = false;
    m->interest[i] = 0;
  }
  for (int i = 0; i < kConns; ++i) {
    uint8_t one = 1;
    int32_t r = net_socket_setsockopt(m->conns[i], KZM_NET_SO_NONBLOCK, &one, 1);
    if (r < 0) {
      log_warning(kModule, "mulitsock: cannot set socket #%d to non-blocking mode", i);
      return r;
    }
  }
  m->send_word = 0;
  m->recv_word = 0;
  return 0;
}

/* ---- Sending ---- */

struct send_run {
  kzm_net_iovec *work;  // work[0] is the header element
  int32_t count;
  kzm_net_iovec *head;  // first element still to send
  bool header_alone;
  int32_t chunk_conn;   // connection of the open chunk, -1 none
  int32_t total;
};

enum { kGoOn = 0, kNextCycle = 1, kEnd = 2 };

void set_header_element(multisock *m, send_run *run, kzm_net_iovec *at) {
  at->base = m->header + (kHeaderSize - m->pending);
  at->len = (uint32_t)m->pending;
  at->reserved = 0;
  run->head = at;
}

// Picks up the header state the previous call left. A header that goes out
// in front of the caller's bytes always announces a new chunk, so a pending
// descriptor becomes kind 2; a cut start header stays a start header.
void setup_send(multisock *m, send_run *run) {
  uint8_t &kind = m->header[7];
  run->chunk_conn = m->current;
  if (m->pending < 0) {
    kind = kKindStart;
    run->chunk_conn = -1;
  } else if (m->pending == kHeaderSize && kind == kKindStart) {
    run->chunk_conn = -1;
  } else if (m->pending == 0 || kind != kKindStart) {
    kind = kKindDescriptorStart;
  }
  if (m->pending <= 0) m->pending = kHeaderSize;
  set_header_element(m, run, &run->work[0]);
}

int32_t vector_left(const send_run *run) {
  return run->header_alone ? 1 : (int32_t)(run->work + run->count - run->head);
}

// The whole header is about to go: on the open chunk's own connection the
// chunk goes on without it, elsewhere it describes the finished chunk.
void start_header(multisock *m, send_run *run, int c) {
  if (m->pending != kHeaderSize) return;
  if (c == run->chunk_conn) {
    m->pending = 0;
    run->head++;
    return;
  }
  m->chunk_length = 0;
  if (m->header[7] != kKindStart) put_seq(m->header, m->next_seq++);
}

// The open chunk's bytes must stay on its connection: when it refuses them,
// its descriptor goes elsewhere and the bytes start a new chunk there.
void undo_continue(multisock *m, send_run *run) {
  m->pending = kHeaderSize;
  m->header[7] = kKindDescriptorStart;
  set_header_element(m, run, run->head - 1);
  run->chunk_conn = -1;
}

int32_t send_on(multisock *m, send_run *run, int c, uint32_t address, uint16_t port,
                int32_t *result) {
  start_header(m, run, c);
  int32_t header_left = m->pending > 0 ? m->pending : 0;
  int32_t left = vector_left(run);
  bool only_header = header_left > 0 && left == 1;
  kzm_net_iovec *rest = nullptr;
  int32_t r = net_socket_sendtov_part(m->conns[c], run->head, left, kSendLimit, address, port,
                                      &rest);
  if (r == 0) r = NET_ERR(NET_TIMEOUT);
  if (r == NET_ERR(SC_CONNRESET) && only_header) {
    r = header_left;
    rest = nullptr;
  }
  if (is_timeout(r)) {
    if (m->pending == 0) undo_continue(m, run);
    return kGoOn;
  }
  if (r < 0) {
    *result = run->total ? run->total : r;
    return kEnd;
  }
  run->chunk_conn = c;
  m->current = (uint16_t)c;
  int32_t header_sent = r < header_left ? r : header_left;
  int32_t data = r - header_sent;
  if (!rest && only_header) {
    m->pending = -1;
    *result = run->total;
    return kEnd;
  }
  if (!rest) {
    m->header[7] = kKindDescriptor;
    run->header_alone = true;
    m->write_mask &= (uint8_t)~(1u << c);
  } else if (header_sent < header_left) {
    m->pending -= header_sent;
    run->head = rest;
    m->write_mask = (uint8_t)(1u << c);
    return kNextCycle;
  } else {
    m->header[7] = kKindDescriptorStart;
    run->head = rest - 1;
  }
  run->total += data;
  m->chunk_length += data;
  m->pending = kHeaderSize;
  m->header[6] = (uint8_t)c;
  put_length(m->header, (uint32_t)m->chunk_length);
  set_header_element(m, run, run->header_alone ? &run->work[0] : run->head);
  return kGoOn;
}

int32_t send_cycles(multisock *m, send_run *run, uint32_t address, uint16_t port) {
  int32_t timeout = timeout_of(m->send_word);
  for (;;) {
    // A lone descriptor never goes on its own chunk's connection.
    uint32_t mask = m->write_mask;
    if (run->header_alone) mask &= ~(1u << run->chunk_conn);
    uint16_t events[kConns];
    for (int i = 0; i < kConns; ++i) events[i] = (mask & (1u << i)) ? KZM_NET_POLL_OUT : 0;
    kzm_net_pollfd records[kConns];
    int32_t ready = poll_conns(m, events, records, timeout, 0);
    if (ready < 0) return run->total ? run->total : ready;
    if (ready == 0) return run->total ? run->total : NET_ERR(NET_TIMEOUT);
    m->write_mask = 7;
    int start = m->current;
    int handled = 0;
    for (int step = 0; step < kConns && handled < ready; ++step) {
      int c = (start + step) % kConns;
      if (!records[c].events) continue;
      if (records[c].error) return run->total ? run->total : records[c].error;
      if (!(records[c].revents & KZM_NET_POLL_OUT)) continue;
      handled++;
      if (run->header_alone && c == run->chunk_conn) continue;
      int32_t result = 0;
      int32_t outcome = send_on(m, run, c, address, port, &result);
      if (outcome == kEnd) return result;
      if (outcome == kNextCycle) break;
    }
  }
}

int32_t vector_bytes(const kzm_net_iovec *iov, int32_t count) {
  uint64_t total = 0;
  for (int32_t i = 0; i < count; ++i) total += iov[i].len;
  return total > 0x7fffffff ? -1 : (int32_t)total;
}

// Runs fn over a private copy of the caller's vector with one free element
// in front.
template <typename Fn>
int32_t with_work_vector(const kzm_net_iovec *iov, int32_t count, Fn fn) {
  kzm_net_iovec local[kLocalVector];
  kzm_net_iovec *work = local;
  if (count + 1 > kLocalVector) {
    work = static_cast<kzm_net_iovec *>(
        kzm_heap_alloc(nullptr, (uint32_t)((count + 1) * sizeof(kzm_net_iovec)), 0));
    if (!work) return NET_ERR(SC_NOMEM);
  }
  std::memcpy(work + 1, iov, sizeof(kzm_net_iovec) * (size_t)count);
  int32_t r = fn(work);
  if (work != local) kzm_heap_free(work);
  return r;
}

void flush_header(multisock *m) {
  if (m->pending <= 0) return;
  if (m->pending == kHeaderSize && m->header[7] == kKindStart) {
    m->pending = -1;
    return;
  }
  if (m->pending == kHeaderSize) put_seq(m->header, m->next_seq++);
  m->header[7] = kKindDescriptor;
  uint16_t events[kConns];
  for (int i = 0; i < kConns; ++i) events[i] = (m->write_mask & (1u << i)) ? KZM_NET_POLL_OUT : 0;
  kzm_net_pollfd records[kConns];
  if (poll_conns(m, events, records, kFlushWait, 0) > 0) {
    for (int i = 0; i < kConns; ++i) {
      if (records[i].error) break;
      if (!(records[i].revents & KZM_NET_POLL_OUT)) continue;
      while (m->pending > 0) {
        kzm_net_iovec element = {m->header + (kHeaderSize - m->pending), (uint32_t)m->pending, 0};
        int32_t r = net_socket_sendtov(m->conns[i], &element, 1, 0, KZM_NET_NO_PORT);
        if (r > 0) m->pending -= r;
        if (m->pending <= 0 || (r < 0 && !is_timeout(r))) break;
        uint16_t out[kConns] = {};
        out[i] = KZM_NET_POLL_OUT;
        kzm_net_pollfd again[kConns];
        if (poll_conns(m, out, again, kFlushWait, 0) <= 0 || again[i].error) break;
      }
      break;
    }
  }
  m->pending = -1;
}

/* ---- Receiving ---- */

// The stream cannot go on: later calls fail too and the peer sees the
// connections shut.
int32_t fail_stream(multisock *m, int32_t code) {
  m->failure = code;
  for (net_socket *conn : m->conns) net_socket_shutdown(conn, 2);
  return code;
}

void log_header(const char *what, const wire_header &w) {
  log_warning(kModule, what, w.length, w.seq, w.conn, w.kind);
}

int32_t take_descriptor(multisock *m, const wire_header &w) {
  if (w.conn >= kConns || w.length > 0x7fffffffu) {
    log_header("multisock: invalid chunk header, %08x:%04x:%02x:%02x", w);
    return fail_stream(m, NET_ERR(SC_CONNREFUSED));
  }
  if (older(w.seq, m->expected)) {
    log_warning(kModule, "multisock: invalid chunk seq, %08x:%04x:%02x:%02x (next=%04x)", w.length,
                w.seq, w.conn, w.kind, m->expected);
    return fail_stream(m, NET_ERR(SC_CONNREFUSED));
  }
  chunk_desc *d = m->free_list;
  if (!d) {
    log_header("multisock: too many chunk descriptors, %08x:%04x:%02x:%02x", w);
    return fail_stream(m, NET_ERR(SC_CONNREFUSED));
  }
  m->free_list = d->next;
  d->conn = w.conn;
  d->seq = w.seq;
  d->length = (int32_t)w.length;
  chunk_desc **at = &m->ordered;
  while (*at && !newer((*at)->seq, w.seq)) at = &(*at)->next;
  d->next = *at;
  *at = d;
  return 0;
}

int32_t take_header(multisock *m, int i) {
  header_slot &slot = m->slots[i];
  wire_header w = parse_header(slot.bytes);
  switch (w.kind) {
    case kKindStart: return 0;
    case kKindDescriptor:
      slot.pos = 0;
      slot.left = kHeaderSize;
      return take_descriptor(m, w);
    case kKindDescriptorStart: return take_descriptor(m, w);
    default:
      log_header("multisock: invalid chunk header, %08x:%04x:%02x:%02x", w);
      return fail_stream(m, NET_ERR(SC_CONNREFUSED));
  }
}

int32_t read_headers(multisock *m, const kzm_net_pollfd *records, int32_t ready, uint32_t *address,
                     uint16_t *port) {
  for (int i = 0; i < kConns && ready > 0; ++i) {
    if (records[i].error) return records[i].error;
    if (!(records[i].revents & KZM_NET_POLL_IN)) continue;
    ready--;
    header_slot &slot = m->slots[i];
    if (slot.left == 0) continue;
    kzm_net_iovec element = {slot.bytes + slot.pos, (uint32_t)slot.left, 0};
    int32_t r = net_socket_recvfromv(m->conns[i], &element, 1, address, port);
    if (is_timeout(r)) continue;
    if (r < 0) return r;
    if (r == 0) {
      m->ended[i] = true;
      continue;
    }
    slot.pos += r;
    slot.left -= r;
    if (slot.left > 0) continue;
    r = take_header(m, i);
    if (r < 0) return r;
  }
  return 0;
}

chunk_desc *next_chunk(multisock *m) {
  chunk_desc *d = m->ordered;
  return d && d->seq == m->expected ? d : nullptr;
}

void complete_chunk(multisock *m, chunk_desc *d) {
  m->expected++;
  m->slots[d->conn].pos = 0;
  m->slots[d->conn].left = kHeaderSize;
  m->ordered = d->next;
  d->next = m->free_list;
  m->free_list = d;
}

struct recv_run {
  kzm_net_iovec *head;
  kzm_net_iovec *end;
  int32_t delivered;
};

// Returns >0 when data arrived, 0 when none, or a failure.
int32_t receive_data(multisock *m, recv_run *run, chunk_desc *d, uint32_t *address,
                     uint16_t *port) {
  kzm_net_iovec *rest = nullptr;
  int32_t r = net_socket_recvfromv_part(m->conns[d->conn], run->head, (int32_t)(run->end - run->head),
                                        (uint32_t)d->length, address, port, &rest);
  if (is_timeout(r)) return 0;
  if (r < 0) return r;
  if (r == 0) {
    m->ended[d->conn] = true;
    return 0;
  }
  run->delivered += r;
  d->length -= r;
  if (d->length == 0) complete_chunk(m, d);
  run->head = rest ? rest : run->end;
  return r;
}

int32_t partial_or(const recv_run *run, int32_t code) {
  return run->delivered > 0 ? run->delivered : code;
}

int32_t recv_cycles(multisock *m, recv_run *run, uint32_t *address, uint16_t *port) {
  for (;;) {
    chunk_desc *d = next_chunk(m);
    if (d && d->length == 0) {
      complete_chunk(m, d);
      continue;
    }
    // A chunk cut short by its connection's end cannot be completed.
    if (d && m->ended[d->conn])
      return partial_or(run, fail_stream(m, NET_ERR(SC_CONNREFUSED)));
    uint16_t events[kConns] = {};
    int alive = 0;
    bool reading_headers = false;
    for (int i = 0; i < kConns; ++i) {
      if (m->ended[i]) continue;
      alive++;
      if (m->slots[i].left > 0) {
        events[i] = KZM_NET_POLL_IN;
        reading_headers = true;
      }
    }
    if (!alive) return run->delivered;
    // Data only from a connection past its start header.
    if (d && m->slots[d->conn].left > 0) d = nullptr;
    if (d) {
      events[d->conn] |= KZM_NET_POLL_IN;
    } else if (!next_chunk(m)) {
      if (run->delivered) return run->delivered;
      if (!reading_headers) return NET_ERR(SC_CONNREFUSED);
    }
    kzm_net_pollfd records[kConns];
    int32_t ready = poll_conns(m, events, records, timeout_of(m->recv_word), 0);
    if (ready < 0) return partial_or(run, ready);
    if (ready == 0) return partial_or(run, NET_ERR(NET_TIMEOUT));
    int32_t r = read_headers(m, records, ready, address, port);
    if (r < 0) return partial_or(run, r);
    r = 0;
    if (d && (records[d->conn].revents & KZM_NET_POLL_IN)) {
      r = receive_data(m, run, d, address, port);
      if (r < 0) return partial_or(run, r);
      if (run->head == run->end) return run->delivered;
    }
    if (r == 0 && (m->recv_word & NET_SYS_NONBLOCK)) return partial_or(run, NET_ERR(NET_TIMEOUT));
  }
}

/* ---- Operations ---- */

int32_t ms_initialize_protocol(void *) {
  log_info(kModule, "multisock: worksize=%d", (int)sizeof(multisock));
  return 0;
}

void ms_finalize_protocol(void *) {}

void ms_free_socket(void *priv) {
  multisock *m = ms_of(priv);
  for (net_socket *&conn : m->conns) {
    if (conn) net_socket_release(conn);
    conn = nullptr;
  }
}

int32_t ms_allocate_socket(void *priv) {
  multisock *m = ms_of(priv);
  std::memset(m, 0, sizeof *m);
  for (net_socket *&conn : m->conns) {
    int32_t error = 0;
    conn = net_socket_alloc(KZM_NET_PROTOCOL_TCP, &error);
    if (!conn) {
      ms_free_socket(priv);
      return error;
    }
  }
  return 0;
}

void ms_finalize_socket(void *priv) {
  for (net_socket *conn : ms_of(priv)->conns) net_socket_finalize(conn);
}

int32_t ms_initialize_socket(void *priv) {
  multisock *m = ms_of(priv);
  int32_t sum = 0;
  for (net_socket *conn : m->conns) {
    int32_t r = net_socket_initialize(conn);
    if (r < 0) return r;
    sum += r;
  }
  int32_t r = reset_state(m);
  if (r < 0) {
    ms_finalize_socket(priv);
    return r;
  }
  return sum;
}

uint32_t with_timeout(uint32_t word, const void *value) {
  uint64_t ms;
  std::memcpy(&ms, value, sizeof ms);
  return (word & NET_SYS_NONBLOCK) | ((uint32_t)ms & NET_SYS_TIMEOUT_MASK);
}

int32_t ms_setsockopt(void *priv, uint32_t option, const void *value, uint32_t size) {
  multisock *m = ms_of(priv);
  switch (option) {
    case KZM_NET_SO_SNDTIMEO: m->send_word = with_timeout(m->send_word, value); return 0;
    case KZM_NET_SO_RCVTIMEO: m->recv_word = with_timeout(m->recv_word, value); return 0;
    case KZM_NET_SO_NONBLOCK: {
      bool on = *static_cast<const uint8_t *>(value) != 0;
      uint32_t bit = on ? NET_SYS_NONBLOCK : 0;
      m->send_word = (m->send_word & NET_SYS_TIMEOUT_MASK) | bit;
      m->recv_word = (m->recv_word & NET_SYS_TIMEOUT_MASK) | bit;
      return 0;
    }
    default:
      for (net_socket *conn : m->conns) {
        int32_t r = net_socket_setsockopt(conn, option, value, size);
        if (r < 0) return r;
      }
      return 0;
  }
}

int32_t ms_getsockopt(void *priv, uint32_t option, void *value, uint32_t *size) {
  multisock *m = ms_of(priv);
  uint64_t ms;
  switch (option) {
    case KZM_NET_SO_SNDTIMEO:
    case KZM_NET_SO_RCVTIMEO:
      ms = (option == KZM_NET_SO_SNDTIMEO ? m->send_word : m->recv_word) & NET_SYS_TIMEOUT_MASK;
      std::memcpy(value, &ms, sizeof ms);
      *size = sizeof ms;
      return 0;
    case KZM_NET_SO_NONBLOCK:
      *static_cast<uint8_t *>(value) = (m->send_word & NET_SYS_NONBLOCK) ? 1 : 0;
      *size = 1;
      return 0;
    default: return net_socket_getsockopt(m->conns[0], option, value, size);
  }
}

int32_t ms_bind(void *priv, uint32_t address, uint16_t port) {
  multisock *m = ms_of(priv);
  for (int i = 0; i < kConns; ++i) {
    int32_t r = net_socket_bind(m->conns[i], address, (uint16_t)(port + i));
    if (r < 0) return r;
  }
  return 0;
}

int32_t ms_listen(void *priv, int32_t backlog) {
  for (net_socket *conn : ms_of(priv)->conns) {
    int32_t r = net_socket_listen(conn, backlog);
    if (r < 0) return r;
  }
  return 0;
}

int32_t wait_connected(multisock *m, const uint16_t *waits) {
  kzm_net_pollfd records[kConns];
  int32_t r = poll_conns(m, waits, records, (int32_t)(m->recv_word & NET_SYS_TIMEOUT_MASK), 1);
  if (r == 0) return NET_ERR(NET_TIMEOUT);
  if (r < 0) return r;
  for (int i = 0; i < kConns; ++i)
    if (waits[i] && records[i].error) return records[i].error;
  return 0;
}

int32_t ms_connect(void *priv, uint32_t address, uint16_t port) {
  multisock *m = ms_of(priv);
  uint16_t waits[kConns] = {};
  int connected = 0;
  bool waiting = false;
  for (int i = 0; i < kConns; ++i) {
    int32_t r = net_socket_connect(m->conns[i], address, (uint16_t)(port + i));
    if (r >= 0) continue;
    if (r == NET_ERR(SC_ALREADY)) return r;
    if (r == NET_ERR(SC_ISCONN)) {
      connected++;
    } else if (r == NET_ERR(SC_INPROGRESS)) {
      waits[i] = KZM_NET_POLL_CONNECT;
      waiting = true;
    } else {
      close_conns(m);
      return r;
    }
  }
  if (connected == kConns) return NET_ERR(SC_ISCONN);
  if (m->recv_word & NET_SYS_NONBLOCK) return waiting ? NET_ERR(SC_INPROGRESS) : 0;
  if (!waiting) return 0;
  int32_t r = wait_connected(m, waits);
  if (r < 0) close_conns(m);
  return r;
}

bool accept_retryable(int32_t r) {
  return is_timeout(r) || r == NET_ERR(SC_AGAIN) || r == NET_ERR(SC_CONNABORTED) ||
         r == NET_ERR(SC_PROTO) || r == NET_ERR(SC_INTR);
}

// One round over the three listeners; accepted[] tells which connections of
// the new socket hold a connection afterwards.
int32_t accept_cycle(multisock *m, multisock *n, const kzm_net_pollfd *records, uint32_t *address,
                     uint16_t *port, bool *accepted) {
  int32_t result = 0;
  int32_t sum = 0;
  uint32_t peers[kConns] = {};
  for (int i = 0; i < kConns; ++i) {
    if (records[i].error) {
      if (!result) result = records[i].error;
      continue;
    }
    if (!(records[i].revents & KZM_NET_POLL_ACCEPT)) continue;
    int32_t r = net_socket_accept(m->conns[i], n->conns[i], &peers[i], port);
    if (r < 0) {
      if (!result) result = accept_retryable(r) ? NET_ERR(NET_TIMEOUT) : r;
      continue;
    }
    accepted[i] = true;
    sum += r;
  }
  if (result) return result;
  if (!accepted[0] || !accepted[1] || !accepted[2]) return NET_ERR(NET_TIMEOUT);
  if (peers[0] != peers[1] || peers[1] != peers[2]) return NET_ERR(NET_TIMEOUT);
  int32_t r = reset_state(n);
  if (r < 0) return r;
  if (address) *address = peers[0];
  return sum;
}

int32_t ms_accept(void *priv, void *new_priv, uint32_t *address, uint16_t *port) {
  multisock *m = ms_of(priv);
  multisock *n = ms_of(new_priv);
  bool nonblock = (m->recv_word & NET_SYS_NONBLOCK) != 0;
  int32_t timeout = timeout_of(m->recv_word);
  uint64_t last = kzm_time_get_msec();
  for (;;) {
    static const uint16_t kAccept[kConns] = {KZM_NET_POLL_ACCEPT, KZM_NET_POLL_ACCEPT,
                                             KZM_NET_POLL_ACCEPT};
    kzm_net_pollfd records[kConns];
    int32_t r = poll_conns(m, kAccept, records, timeout, 1);
    if (r < 0) return r;
    bool error = records[0].error || records[1].error || records[2].error;
    if (r < kConns && !error) return NET_ERR(NET_TIMEOUT);
    bool accepted[kConns] = {};
    r = accept_cycle(m, n, records, address, port, accepted);
    if (r >= 0) return r;
    for (int i = 0; i < kConns; ++i)
      if (accepted[i]) net_socket_close(n->conns[i]);
    if (!is_timeout(r) || nonblock) return r;
    if (timeout > 0) {
      uint64_t now = kzm_time_get_msec();
      if (now - last >= (uint64_t)timeout) return NET_ERR(NET_TIMEOUT);
      timeout -= (int32_t)(now - last);
      last = now;
    }
  }
}

int32_t ms_close(void *priv) {
  multisock *m = ms_of(priv);
  flush_header(m);
  int32_t last = 0;
  for (net_socket *conn : m->conns) {
    int32_t r = net_socket_close(conn);
    if (r < 0) last = r;
  }
  return last;
}

int32_t ms_shutdown(void *priv, int32_t how) {
  multisock *m = ms_of(priv);
  if (how != 0) flush_header(m);
  int32_t last = 0;
  for (net_socket *conn : m->conns) {
    int32_t r = net_socket_shutdown(conn, how);
    if (r < 0) last = r;
  }
  return last;
}

int32_t ms_sendtov(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t address,
                   uint16_t port) {
  multisock *m = ms_of(priv);
  int32_t bytes = vector_bytes(iov, count);
  if (bytes < 0) return NET_ERR(SC_INVAL);
  if (bytes == 0) return 0;
  return with_work_vector(iov, count, [&](kzm_net_iovec *work) {
    send_run run = {work, count + 1, work, false, -1, 0};
    setup_send(m, &run);
    return send_cycles(m, &run, address, port);
  });
}

int32_t ms_recvfromv(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t *address,
                     uint16_t *port) {
  multisock *m = ms_of(priv);
  if (m->failure) return m->failure;
  int32_t bytes = vector_bytes(iov, count);
  if (bytes < 0) return NET_ERR(SC_INVAL);
  if (bytes == 0) return 0;
  return with_work_vector(iov, count, [&](kzm_net_iovec *work) {
    recv_run run = {work + 1, work + 1 + count, 0};
    while (run.head < run.end && run.head->len == 0) run.head++;
    return recv_cycles(m, &run, address, port);
  });
}

void ms_pollfds_add(void *priv, kzm_net_sys_pollfd *fds, int32_t free, kzm_net_pollfd *record) {
  multisock *m = ms_of(priv);
  uint16_t want = record ? record->events : 0;
  bool all_ended = true;
  for (int i = 0; i < kConns; ++i) {
    m->interest[i] = want & (KZM_NET_POLL_CONNECT | KZM_NET_POLL_ACCEPT);
    if (!m->ended[i]) all_ended = false;
    if ((want & KZM_NET_POLL_IN) && m->slots[i].left > 0 && !m->ended[i])
      m->interest[i] |= KZM_NET_POLL_IN;
    if ((want & KZM_NET_POLL_OUT) && (m->write_mask & (1u << i))) m->interest[i] |= KZM_NET_POLL_OUT;
  }
  chunk_desc *d = next_chunk(m);
  if ((want & KZM_NET_POLL_IN) && d) m->interest[d->conn] |= KZM_NET_POLL_IN;
  int32_t offset = 0;
  for (int i = 0; i < kConns; ++i) {
    kzm_net_pollfd sub = {0, m->interest[i], 0, 0};
    net_socket_pollfds_add(m->conns[i], fds + offset, free - offset, &sub);
    offset += m->conns[i]->nr_pollfds;
  }
  // A receive would answer at once: with its failure or the end of stream.
  if ((want & KZM_NET_POLL_IN) && (m->failure || all_ended)) record->revents |= KZM_NET_POLL_IN;
}

void ms_pollfds_get(void *priv, kzm_net_pollfd *record, const kzm_net_sys_pollfd *fds) {
  multisock *m = ms_of(priv);
  uint16_t revents = record->events;
  int32_t offset = 0;
  for (int i = 0; i < kConns; ++i) {
    int32_t entries = m->conns[i]->nr_pollfds;
    if (m->interest[i]) {
      kzm_net_pollfd sub = {0, m->interest[i], 0, 0};
      net_socket_pollfds_get(m->conns[i], &sub, fds + offset);
      if ((sub.revents & m->interest[i]) || sub.error) {
        if (sub.error && !record->error) record->error = sub.error;
        m->interest[i] = 0;
        net_socket_pollfds_add(m->conns[i], const_cast<kzm_net_sys_pollfd *>(fds) + offset,
                               entries, nullptr);
      } else {
        revents &= (uint16_t)~m->interest[i];
      }
    }
    offset += entries;
  }
  record->revents = revents;
}

int32_t ms_sockpeer(void *priv, int32_t which, uint32_t *address, uint16_t *port) {
  return net_socket_sockpeer(ms_of(priv)->conns[0], which, address, port);
}

const kzm_net_protocol_ops kOps = {
    ms_initialize_protocol, ms_finalize_protocol, ms_allocate_socket, ms_free_socket,
    ms_initialize_socket,   ms_finalize_socket,   ms_setsockopt,      ms_getsockopt,
    ms_bind,                ms_connect,           ms_listen,          ms_accept,
    ms_close,               ms_shutdown,          ms_sendtov,         ms_recvfromv,
    ms_pollfds_add,         ms_pollfds_get,       ms_sockpeer};

const kzm_net_protocol kProtocol = {&kOps, KZM_NET_PROTOCOL_MAGIC, KZM_NET_PROTOCOL_MULTISOCK, 0,
                                    sizeof(multisock)};

}  // namespace

extern "C" {

const kzm_net_protocol *multisock_protocol(void) { return &kProtocol; }

int32_t multisock_regist(void) { return kzm_net_add_protocol(&kProtocol); }

}  // extern "C"
