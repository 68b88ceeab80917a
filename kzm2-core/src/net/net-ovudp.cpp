// Coded datagram protocol: every datagram rides on a UDP carrier socket of
// its own with an mcode, a length and a CRC-16; the payload may be RC4
// enciphered under a key derived from the mcode.
#include <cstring>

#include "kzm-cipher.h"
#include "kzm-crc.h"
#include "kzm-log.h"
#include "kzm-std.h"
#include "kzm-time.h"
#include "net/net-ovudp.h"
#include "net/net.h"

namespace {

constexpr const char *kModule = "net";
constexpr uint32_t kNonblock = 0x80000000u;
constexpr uint32_t kTimeoutMask = 0x7fffffffu;
constexpr int32_t kDropped = 1;

struct ovudp_socket {
  net_socket *carrier;
  uint8_t mcodes[OVUDP_MCODE_ENTRIES][4];
  uint8_t last_mcode[4];
  int32_t send_timeout;
  uint32_t recv_word;
  bool copy_mcode;
  bool encrypt;
};

ovudp_socket *state_of(void *priv) { return static_cast<ovudp_socket *>(priv); }

bool is_mcode_char(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool parse_mcode(uint8_t entry[4], const char *text) {
  for (int i = 0; i < 3; ++i) {
    if (!is_mcode_char((uint8_t)text[i])) {
      entry[0] = 0;
      return false;
    }
  }
  std::memcpy(entry, text, 3);
  return true;
}

bool accepts(const uint8_t accept[OVUDP_MCODE_ENTRIES][4], const uint8_t *mcode) {
  for (int i = 0; i < OVUDP_MCODE_ENTRIES && accept[i][0]; ++i)
    if (std::memcmp(accept[i], mcode, 3) == 0) return true;
  return false;
}

void crypt_payload(const uint8_t *mcode, uint8_t *payload, int32_t length) {
  uint8_t key[8];
  ovudp_make_key(mcode, key);
  arc4_state state;
  arc4_init(&state, key, sizeof key);
  arc4_crypt(&state, payload, payload, length);
}

uint16_t datagram_crc(uint8_t *datagram, int32_t length) {
  datagram[6] = 0;
  datagram[7] = 0;
  return crc16(0, datagram, length);
}

// Copies from as many elements as it takes; returns the bytes placed.
int32_t scatter(const kzm_net_iovec *iov, int32_t count, int32_t *element, uint32_t *offset,
                const uint8_t *data, int32_t length) {
  int32_t placed = 0;
  while (placed < length && *element < count) {
    const kzm_net_iovec &e = iov[*element];
    uint32_t room = e.base ? e.len - *offset : 0;
    uint32_t n = room < (uint32_t)(length - placed) ? room : (uint32_t)(length - placed);
    if (n) std::memcpy(static_cast<uint8_t *>(e.base) + *offset, data + placed, n);
    placed += (int32_t)n;
    *offset += n;
    if (!e.base || *offset >= e.len) {
      ++*element;
      *offset = 0;
    }
  }
  return placed;
}

int32_t deliver(ovudp_socket *s, const uint8_t *datagram, int32_t payload,
                const kzm_net_iovec *iov, int32_t count) {
  std::memcpy(s->last_mcode, datagram, 3);
  int32_t element = 0;
  uint32_t offset = 0;
  int32_t placed = 0;
  if (s->copy_mcode) {
    const uint8_t prefix[4] = {datagram[0], datagram[1], datagram[2], 0};
    placed = scatter(iov, count, &element, &offset, prefix, 4);
  }
  return placed + scatter(iov, count, &element, &offset, datagram + OVUDP_HEADER_SIZE, payload);
}

// One receive on the carrier: the delivered size, a failure, or kDropped.
int32_t attempt(ovudp_socket *s, const kzm_net_iovec *iov, int32_t count, uint32_t *address,
                uint16_t *port) {
  uint8_t datagram[OVUDP_RECEIVE_SIZE];
  kzm_net_iovec one = {datagram, sizeof datagram, 0};
  int32_t r = net_socket_recvfromv(s->carrier, &one, 1, address, port);
  if (r < 0) return r;
  if (r > OVUDP_RECEIVE_SIZE) return kDropped;
  int32_t payload = ovudp_unpack(s->mcodes, datagram, r);
  if (payload < 0) return kDropped;
  return deliver(s, datagram, payload, iov, count);
}

// Waits for the carrier to become readable: >0 ready, or a code.
int32_t wait_readable(ovudp_socket *s, int32_t timeout) {
  kzm_net_pollfd record = {0, KZM_NET_POLL_IN, 0, 0};
  int32_t r = net_poll_sockets(&s->carrier, &record, 1, timeout, 0);
  if (r == 0) return NET_ERR(NET_TIMEOUT);
  return r;
}

int32_t receive_within(ovudp_socket *s, uint32_t timeout, const kzm_net_iovec *iov,
                       int32_t count, uint32_t *address, uint16_t *port) {
  uint64_t last = kzm_time_get_msec();
  uint64_t remaining = timeout;
  for (;;) {
    int32_t r = wait_readable(s, (int32_t)remaining);
    if (r < 0) return r;
    r = attempt(s, iov, count, address, port);
    if (r != kDropped) return r;
    uint64_t now = kzm_time_get_msec();
    uint64_t passed = now - last;
    if (passed >= remaining) return NET_ERR(NET_TIMEOUT);
    remaining -= passed;
    last = now;
  }
}

int32_t receive_forever(ovudp_socket *s, const kzm_net_iovec *iov, int32_t count,
                        uint32_t *address, uint16_t *port) {
  for (;;) {
    int32_t r = wait_readable(s, 0);
    if (r < 0) return r;
    r = attempt(s, iov, count, address, port);
    if (r != kDropped) return r;
  }
}

void take_soft_id_code(ovudp_socket *s) {
  char code[24];
  if (std_getenv("/env/profile/soft_id_code", code, sizeof code) < 0) return;
  if (code[3] != ':') return;
  parse_mcode(s->mcodes[0], code);
}

/* ---- Operations ---- */

int32_t op_initialize_protocol(void *) {
  log_info(kModule, "ovudp: worksize=%d", (int)sizeof(ovudp_socket));
  return 0;
}

void op_finalize_protocol(void *) {}

int32_t op_allocate_socket(void *priv) {
  int32_t error = 0;
  state_of(priv)->carrier = net_socket_alloc(KZM_NET_PROTOCOL_UDP, &error);
  return state_of(priv)->carrier ? 0 : error;
}

void op_free_socket(void *priv) {
  ovudp_socket *s = state_of(priv);
  if (s->carrier) net_socket_release(s->carrier);
  s->carrier = nullptr;
}

int32_t op_initialize_socket(void *priv) {
  ovudp_socket *s = state_of(priv);
  int32_t r = net_socket_initialize(s->carrier);
  if (r < 0) return r;
  const uint8_t on = 1;
  int32_t set = net_socket_setsockopt(s->carrier, KZM_NET_SO_NONBLOCK, &on, 1);
  if (set < 0) return set;
  s->send_timeout = 0;
  s->recv_word = 0;
  s->copy_mcode = false;
  s->encrypt = true;
  std::memset(s->last_mcode, 0, sizeof s->last_mcode);
  std::memset(s->mcodes, 0, sizeof s->mcodes);
  take_soft_id_code(s);
  return r;
}

void op_finalize_socket(void *priv) { net_socket_finalize(state_of(priv)->carrier); }

int32_t op_setsockopt(void *priv, uint32_t option, const void *value, uint32_t size) {
  ovudp_socket *s = state_of(priv);
  const uint8_t *bytes = static_cast<const uint8_t *>(value);
  uint64_t ms = 0;
  switch (option) {
    case KZM_NET_SO_SNDTIMEO:
      std::memcpy(&ms, value, sizeof ms);
      s->send_timeout = (int32_t)(uint32_t)ms;
      return 0;
    case KZM_NET_SO_RCVTIMEO:
      std::memcpy(&ms, value, sizeof ms);
      s->recv_word = (s->recv_word & kNonblock) | ((uint32_t)ms & kTimeoutMask);
      return 0;
    case KZM_NET_SO_NONBLOCK:
      s->recv_word = (s->recv_word & kTimeoutMask) | (bytes[0] ? kNonblock : 0);
      return 0;
    case KZM_NET_SO_OVUDP_MCODE:
      return ovudp_parse_mcodes(s->mcodes, static_cast<const char *>(value), size);
    case KZM_NET_SO_OVUDP_COPY_MCODE:
      s->copy_mcode = bytes[0] != 0;
      return 0;
    case KZM_NET_SO_OVUDP_ENCRYPT:
      s->encrypt = bytes[0] != 0;
      return 0;
    default:
      return net_socket_setsockopt(s->carrier, option, value, size);
  }
}

int32_t put_option(void *value, uint32_t *size, const void *data, uint32_t length) {
  if (*size < length) return NET_ERR(SC_INVAL);
  std::memcpy(value, data, length);
  *size = length;
  return 0;
}

int32_t op_getsockopt(void *priv, uint32_t option, void *value, uint32_t *size) {
  ovudp_socket *s = state_of(priv);
  int64_t wide = 0;
  uint8_t flag = 0;
  switch (option) {
    case KZM_NET_SO_SNDTIMEO:
      wide = s->send_timeout;
      return put_option(value, size, &wide, sizeof wide);
    case KZM_NET_SO_RCVTIMEO:
      wide = s->recv_word & kTimeoutMask;
      return put_option(value, size, &wide, sizeof wide);
    case KZM_NET_SO_NONBLOCK:
      flag = (s->recv_word & kNonblock) ? 1 : 0;
      return put_option(value, size, &flag, 1);
    case KZM_NET_SO_OVUDP_MCODE: {
      const uint8_t mcode[4] = {s->last_mcode[0], s->last_mcode[1], s->last_mcode[2], 0};
      return put_option(value, size, mcode, 4);
    }
    case KZM_NET_SO_OVUDP_COPY_MCODE:
      flag = s->copy_mcode ? 1 : 0;
      return put_option(value, size, &flag, 1);
    case KZM_NET_SO_OVUDP_ENCRYPT:
      flag = s->encrypt ? 1 : 0;
      return put_option(value, size, &flag, 1);
    default:
      return net_socket_getsockopt(s->carrier, option, value, size);
  }
}

int32_t op_bind(void *priv, uint32_t address, uint16_t port) {
  return net_socket_bind(state_of(priv)->carrier, address, port);
}

int32_t op_connect(void *priv, uint32_t address, uint16_t port) {
  return net_socket_connect(state_of(priv)->carrier, address, port);
}

int32_t op_listen(void *, int32_t) { return NET_ERR(SC_OPNOTSUPP); }

int32_t op_accept(void *, void *, uint32_t *, uint16_t *) { return NET_ERR(SC_OPNOTSUPP); }

int32_t op_close(void *priv) { return net_socket_close(state_of(priv)->carrier); }

int32_t op_shutdown(void *, int32_t) { return NET_ERR(SC_NOTCONN); }

int32_t op_sendtov(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t address,
                   uint16_t port) {
  ovudp_socket *s = state_of(priv);
  if (!s->mcodes[0][0]) return NET_ERR(SC_INVAL);
  uint8_t datagram[OVUDP_DATAGRAM_MAX];
  int32_t length = ovudp_pack(s->mcodes[0], s->encrypt, iov, count, datagram);
  kzm_net_iovec one = {datagram, (uint32_t)length, 0};
  int32_t r = net_socket_sendtov(s->carrier, &one, 1, address, port);
  if (r < 0) return r;
  if (r != length) return NET_ERR(SC_IO);
  return length - OVUDP_HEADER_SIZE;
}

int32_t op_recvfromv(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t *address,
                     uint16_t *port) {
  ovudp_socket *s = state_of(priv);
  if (s->recv_word & kNonblock) {
    int32_t r = attempt(s, iov, count, address, port);
    return r == kDropped ? NET_ERR(NET_TIMEOUT) : r;
  }
  uint32_t timeout = s->recv_word & kTimeoutMask;
  if (timeout) return receive_within(s, timeout, iov, count, address, port);
  return receive_forever(s, iov, count, address, port);
}

void op_pollfds_add(void *priv, kzm_net_sys_pollfd *fds, int32_t free, kzm_net_pollfd *record) {
  net_socket_pollfds_add(state_of(priv)->carrier, fds, free, record);
}

void op_pollfds_get(void *priv, kzm_net_pollfd *record, const kzm_net_sys_pollfd *fds) {
  net_socket_pollfds_get(state_of(priv)->carrier, record, fds);
}

int32_t op_sockpeer(void *priv, int32_t which, uint32_t *address, uint16_t *port) {
  return net_socket_sockpeer(state_of(priv)->carrier, which, address, port);
}

const kzm_net_protocol_ops kOps = {
    op_initialize_protocol, op_finalize_protocol, op_allocate_socket, op_free_socket,
    op_initialize_socket,   op_finalize_socket,   op_setsockopt,      op_getsockopt,
    op_bind,                op_connect,           op_listen,          op_accept,
    op_close,               op_shutdown,          op_sendtov,         op_recvfromv,
    op_pollfds_add,         op_pollfds_get,       op_sockpeer};

const kzm_net_protocol kProtocol = {&kOps, KZM_NET_PROTOCOL_MAGIC, KZM_NET_PROTOCOL_OVUDP, 0,
                                    sizeof(ovudp_socket)};

}  // namespace

extern "C" {

void ovudp_make_key(const uint8_t mcode[3], uint8_t key[8]) {
  const uint32_t a = mcode[0], b = mcode[1], c = mcode[2];
  const uint32_t mix[8] = {a + b,     b + c,     c + a,         2 * a + c,
                           2 * b + a, 2 * c + b, a + b + c + 7, 3 * a + b + 5 * c};
  for (int i = 0; i < 8; ++i) key[i] = (uint8_t)(mix[i] & 0xFF);
}

int32_t ovudp_pack(const uint8_t mcode[3], int32_t encrypt, const kzm_net_iovec *iov,
                   int32_t count, uint8_t datagram[OVUDP_DATAGRAM_MAX]) {
  uint8_t *payload = datagram + OVUDP_HEADER_SIZE;
  int32_t length = 0;
  for (int32_t i = 0; i < count && length < OVUDP_PAYLOAD_MAX; ++i) {
    if (!iov[i].base) continue;
    uint32_t room = (uint32_t)(OVUDP_PAYLOAD_MAX - length);
    uint32_t n = iov[i].len < room ? iov[i].len : room;
    std::memcpy(payload + length, iov[i].base, n);
    length += (int32_t)n;
  }
  if (encrypt) crypt_payload(mcode, payload, length);
  int32_t total = length + OVUDP_HEADER_SIZE;
  std::memcpy(datagram, mcode, 3);
  datagram[3] = encrypt ? 1 : 0;
  datagram[4] = (uint8_t)(total >> 8);
  datagram[5] = (uint8_t)total;
  uint16_t crc = datagram_crc(datagram, total);
  datagram[6] = (uint8_t)(crc >> 8);
  datagram[7] = (uint8_t)crc;
  return total;
}

int32_t ovudp_unpack(const uint8_t accept[OVUDP_MCODE_ENTRIES][4], uint8_t *datagram,
                     int32_t size) {
  if (size < OVUDP_HEADER_SIZE || size > OVUDP_RECEIVE_SIZE) return -1;
  int32_t length = (datagram[4] << 8) | datagram[5];
  if (length != size) return -1;
  if (!accepts(accept, datagram)) return -1;
  uint16_t crc = (uint16_t)((datagram[6] << 8) | datagram[7]);
  if (datagram_crc(datagram, size) != crc) return -1;
  int32_t payload = size - OVUDP_HEADER_SIZE;
  if (datagram[3]) crypt_payload(datagram, datagram + OVUDP_HEADER_SIZE, payload);
  return payload;
}

int32_t ovudp_parse_mcodes(uint8_t list[OVUDP_MCODE_ENTRIES][4], const char *text,
                           uint32_t size) {
  for (uint32_t i = 0; i < OVUDP_MCODE_ENTRIES; ++i) {
    uint32_t at = 4 * i;
    // The text must hold its three characters and the separator.
    if (at + 3 >= size) return NET_ERR(SC_INVAL);
    if (!list[i][0] && !parse_mcode(list[i], text + at)) return NET_ERR(SC_INVAL);
    char next = text[at + 3];
    if (next == 0) return 0;
    if (next != ':') return NET_ERR(SC_INVAL);
  }
  return 0;
}

const kzm_net_protocol *net_ovudp_protocol(void) { return &kProtocol; }

int32_t net_ovudp_regist(void) { return kzm_net_add_protocol(&kProtocol); }

}  // extern "C"
