// Socket of the node finder: one reliable-UDP socket on one interface,
// datagrams of a 32-byte header and a data block, and the receive step
// that validates them before they reach the node list.
#include <cstring>

#include "find-circle.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "kzm-net-ifinfo.h"
#include "kzm-net.h"
#include "kzm-thread.h"
#include "kzm-time.h"

namespace {

constexpr int32_t kNoInterface = (int32_t)0x80080013;
constexpr int32_t kNoSocket = (int32_t)0x8008000c;
constexpr int32_t kAgain = (int32_t)0x80081000;
constexpr uint8_t kNewFormat = 0x80;

static_assert(sizeof(kzm_net_ifinfo) == 28, "interface record");

uint32_t be32(const uint8_t *p) {
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

void put_be32(uint8_t *p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

bool is_loopback(uint32_t address) {
  const uint8_t *b = reinterpret_cast<const uint8_t *>(&address);
  return b[0] == 127 && b[1] == 0 && b[2] == 0 && b[3] == 1;
}

int32_t take_interface(find_circle *fc) {
  kzm_net_ifinfo table[KZM_NET_IF_MAX];
  int32_t bytes = kzm_net_get_info(KZM_NET_INFO_IFINFO, table, sizeof table, nullptr);
  if (bytes < 1) {
    log_warning("find-circle", "cannot get network interface configuration");
    return bytes < 0 ? bytes : kNoInterface;
  }
  uint32_t count = (uint32_t)bytes / sizeof(kzm_net_ifinfo);
  const char *problem = nullptr;
  const kzm_net_ifinfo *record = fc->iface < count ? &table[fc->iface] : nullptr;
  if (!record) problem = "does not exist";
  else if (!record->has_address) problem = "is not valid";
  else if (!record->kind) problem = "is down";
  else if (is_loopback(record->address)) problem = "is a loopback device";
  if (problem) {
    log_warning("find-circle", "network interface %u %s", (unsigned)fc->iface, problem);
    return kNoInterface;
  }
  log_info("find-circle", "network: ip=%{ip4}, port=%u, bcast=%{ip4}, mac=%{mac}", record->address,
           (unsigned)fc->config.port, record->broadcast, record->mac);
  fc->sock.address = record->address;
  fc->sock.broadcast = record->broadcast;
  fc->sock.netmask = record->netmask;
  std::memcpy(fc->own_mac, record->mac, 6);
  return 0;
}

int32_t make_socket(find_circle *fc) {
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_OVUDP);
  if (fd == 0) return kNoSocket;
  if (fd < 0) return fd;
  const uint8_t on = 1;
  int32_t r = kzm_net_bind(fd, 0, fc->config.port);
  if (r >= 0) r = kzm_net_setsockopt(fd, KZM_NET_SO_NONBLOCK, &on, 1);
  if (r >= 0) r = kzm_net_setsockopt(fd, KZM_NET_SO_BROADCAST, &on, 1);
  if (r >= 0)
    r = kzm_net_setsockopt(fd, KZM_NET_SO_OVUDP_MCODE, fc->mcodes, (uint32_t)fc->mcodes_length);
  if (r < 0) {
    kzm_net_close(fd);
    return r;
  }
  fc->sock.fd = fd;
  return 0;
}

void fill_template(find_circle *fc) {
  uint8_t *h = fc->sock.header;
  std::memset(h, 0, kFcHeader);
  std::memcpy(h, fc->own_mac, 6);
  h[7] = (uint8_t)(fc->config.sz_data / 16);
  for (int i = 0; i < 4; ++i) put_be32(h + 8 + 4 * i, fc->own_tag.w[i]);
}

void count_send_kind(find_circle_socket_counters *c, uint32_t kind, bool broadcast) {
  if (kind == FC_SYN) ++(broadcast ? c->broadcast_syn : c->unicast_syn);
  else ++c->ack;
}

// ---- Validation ----

enum verdict { kAccept, kIgnore, kForeign, kMalformed, kMismatch };

find_circle_tag tag_of(const uint8_t *h) {
  find_circle_tag t;
  for (int i = 0; i < 4; ++i) t.w[i] = be32(h + 8 + 4 * i);
  return t;
}

verdict check_node_packet(const find_circle *fc, const uint8_t *h, int32_t length, uint32_t from) {
  if (from == fc->sock.address) return kIgnore;
  find_circle_tag tag = tag_of(h);
  uint32_t data_length = (h[6] & kNewFormat) ? (uint32_t)((h[28] << 8) | h[29]) : h[7] * 16u;
  if (!find_circle_tag_is_valid(&tag) || (uint32_t)length != kFcHeader + data_length)
    return kMalformed;
  if (h[7] * 16u != fc->config.sz_data) return kMismatch;
  return kAccept;
}

verdict check_command(const find_circle *fc, const uint8_t *h, int32_t length, uint32_t from) {
  find_circle_tag tag = tag_of(h);
  if (!find_circle_tag_is_valid(&tag) || length != (int32_t)kFcHeader) return kMalformed;
  return from == fc->sock.address ? kAccept : kForeign;
}

verdict validate(find_circle *fc, const uint8_t *h, int32_t length, uint32_t from, uint16_t port,
                 uint32_t *kind) {
  if (port != fc->config.port) return kForeign;
  if (length < (int32_t)kFcHeader) return kMalformed;
  *kind = (uint32_t)(h[6] ^ kNewFormat) & fc->sock.kind_mask;
  if (*kind == FC_SYN || *kind == FC_ACK) return check_node_packet(fc, h, length, from);
  if (*kind == FC_CMD_BROADCAST_SYN || *kind == FC_CMD_TERMINATE)
    return check_command(fc, h, length, from);
  return kMalformed;
}

void count_verdict(find_circle_socket_counters *c, verdict v, uint32_t kind, int32_t length) {
  if (v == kIgnore) return;
  if (length > 0) c->bytes_received += (uint32_t)length;
  if (v == kAccept) {
    ++c->accepted;
    if (kind == FC_SYN) ++c->syn_accepted;
    if (kind == FC_ACK) ++c->ack_accepted;
    return;
  }
  ++c->discarded;
  if (v == kForeign) ++c->foreign;
  if (v == kMalformed) ++c->malformed;
  if (v == kMismatch) ++c->size_mismatch;
}

// Polls once: >0 readable, 0 nothing within the time, <0 failed.
int32_t wait_readable(find_circle *fc, int32_t wait) {
  kzm_net_pollfd record = {fc->sock.fd, KZM_NET_POLL_IN, 0, 0};
  int32_t r = kzm_net_poll(&record, 1, wait);
  if (r < 0 || (r > 0 && record.error)) return -1;
  return r > 0 && (record.revents & KZM_NET_POLL_IN) ? 1 : 0;
}

void sleep_without_block(find_circle *fc, int64_t wait) {
  if (wait <= 0) return;
  kzm_cond_state_lock(fc->sock.cond_state);
  if (!find_circle_terminating(fc)) kzm_cond_state_wait(fc->sock.cond_state, (uint64_t)wait);
  kzm_cond_state_unlock(fc->sock.cond_state);
}

void accept_into(find_circle *fc, const uint8_t *h, uint32_t kind, uint32_t from,
                 find_circle_node_data *block, find_circle_received *out) {
  out->kind = kind;
  out->mac = 0;
  for (int i = 0; i < 6; ++i) out->mac = (out->mac << 8) | h[i];
  out->seq = be32(h + 24);
  if (kind == FC_CMD_TERMINATE) find_circle_set_terminate(fc);
  if (kind != FC_SYN && kind != FC_ACK) return;
  block->tag = tag_of(h);
  block->address = from;
  block->length = (h[6] & kNewFormat) ? (uint32_t)((h[28] << 8) | h[29]) : h[7] * 16u;
  out->block = block;
}

}  // namespace

int32_t find_circle_socket_open(find_circle *fc) {
  fc->sock.cond_state = kzm_cond_state_create();
  if (fc->sock.cond_state <= 0) return fc->sock.cond_state < 0 ? fc->sock.cond_state : -1;
  fc->sock.port = fc->config.port;
  int32_t r = take_interface(fc);
  if (r >= 0) r = make_socket(fc);
  if (r < 0) {
    kzm_cond_state_destroy(fc->sock.cond_state);
    fc->sock.cond_state = 0;
    return r;
  }
  fill_template(fc);
  std::memset(&fc->sock.counters, 0, sizeof fc->sock.counters);
  fc->sock.kind_mask = fc->config.discard_old_version ? 255 : 127;
  return 0;
}

void find_circle_socket_close(find_circle *fc) {
  if (fc->sock.fd > 0) kzm_net_close(fc->sock.fd);
  fc->sock.fd = 0;
  if (fc->sock.cond_state > 0) kzm_cond_state_destroy(fc->sock.cond_state);
  fc->sock.cond_state = 0;
}

int32_t find_circle_send(find_circle *fc, uint32_t kind, uint32_t address, uint32_t seq,
                         const find_circle_node_data *data) {
  uint8_t header[kFcHeader];
  std::memcpy(header, fc->sock.header, kFcHeader);
  uint32_t length = data ? data->length : 0;
  header[6] = (uint8_t)(kind | kNewFormat);
  put_be32(header + 24, seq);
  header[28] = (uint8_t)(length >> 8);
  header[29] = (uint8_t)length;
  kzm_net_iovec iov[2] = {{header, kFcHeader, 0},
                          {data ? const_cast<uint8_t *>(data->data) : nullptr, length, 0}};
  int32_t r = kzm_net_sendtov(fc->sock.fd, iov, 2, address, fc->config.port);
  find_circle_socket_counters *c = &fc->sock.counters;
  count_send_kind(c, kind, address == fc->sock.broadcast);
  if (r != (int32_t)(kFcHeader + length)) {
    ++c->send_failed;
    return r < 0 ? r : kAgain;
  }
  ++c->send_done;
  if (address != fc->sock.address) c->bytes_sent += (uint32_t)r;
  return r;
}

void find_circle_send_command(find_circle *fc, uint32_t kind) {
  uint8_t header[kFcHeader];
  std::memcpy(header, fc->sock.header, kFcHeader);
  header[6] = (uint8_t)(kind | kNewFormat);
  kzm_net_iovec iov[2] = {{header, kFcHeader, 0}, {nullptr, 0, 0}};
  kzm_net_sendtov(fc->sock.fd, iov, 2, fc->sock.address, fc->config.port);
  __atomic_fetch_add(&fc->sock.commands, 1u, __ATOMIC_RELAXED);
}

bool find_circle_terminating(const find_circle *fc) {
  return __atomic_load_n(&fc->sock.terminate, __ATOMIC_ACQUIRE) != 0;
}

void find_circle_set_terminate(find_circle *fc) {
  __atomic_store_n(&fc->sock.terminate, (uint8_t)1, __ATOMIC_RELEASE);
}

void find_circle_accept(find_circle *fc, const uint8_t *header, int32_t length, uint32_t from,
                        uint16_t port, find_circle_node_data *block, find_circle_received *out) {
  uint32_t kind = 0;
  verdict v = validate(fc, header, length, from, port, &kind);
  count_verdict(&fc->sock.counters, v, kind, length);
  if (v == kAccept) accept_into(fc, header, kind, from, block, out);
}

void find_circle_receive(find_circle *fc, find_circle_received *out) {
  std::memset(out, 0, sizeof *out);
  find_circle_node_data *block = find_circle_block_take(fc);
  if (!block) {
    sleep_without_block(fc, fc->wait);
    if (find_circle_terminating(fc)) out->kind = FC_CMD_TERMINATE;
    return;
  }
  uint64_t start = kzm_time_get_msec();
  int64_t wait = fc->wait;
  while (!out->kind) {
    if (find_circle_terminating(fc)) {
      out->kind = FC_CMD_TERMINATE;
      break;
    }
    int32_t ready = wait_readable(fc, (int32_t)wait);
    if (ready < 0) ++fc->sock.counters.recv_errors;
    if (ready <= 0) break;
    uint8_t header[kFcHeader];
    kzm_net_iovec iov[2] = {{header, kFcHeader, 0}, {block->data, fc->config.sz_data, 0}};
    uint32_t from = 0;
    uint16_t port = 0;
    int32_t length = kzm_net_recvfromv(fc->sock.fd, iov, 2, &from, &port);
    if (length < 0 && length != kAgain) {
      ++fc->sock.counters.recv_errors;
      break;
    }
    if (length >= 0) find_circle_accept(fc, header, length, from, port, block, out);
    if (out->kind || wait < 0) break;
    int64_t passed = (int64_t)(kzm_time_get_msec() - start);
    if (passed >= wait) break;
    wait = fc->wait - passed;
  }
  if (!out->block) find_circle_block_give(fc, block);
}
