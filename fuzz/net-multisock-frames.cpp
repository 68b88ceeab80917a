// Feeds arbitrary bytes to a multiplexed-stream receiver as what its three
// connections carry. The connections are a stand-in carrier protocol that
// hands out the input's pieces and then its end; the receive must neither
// crash, overrun the caller's buffer nor hang.
#include <cstring>
#include <vector>

#include "fuzz-support.h"
#include "kzm-desc.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "net/net-layered.h"
#include "net/net.h"
#include "boot/desc-boot.h"
#include "thread/thread-boot.h"

namespace {

// Bytes before position have been handed out. c_recvfromv clamps each copy to what is left, so
// position never passes bytes.size().
struct feed {
  std::vector<uint8_t> bytes;
  size_t position;
};

feed g_feeds[3];
// Number for the next socket allocated. It is set back to 0 for each input, so a replayed input
// maps connections to feeds the same way.
int32_t g_next_conn;

// Private state of one carrier socket; kCarrier gives its size, and the operations get it back as
// priv.
struct carrier {
  int32_t conn;
};

carrier *carrier_of(void *priv) { return static_cast<carrier *>(priv); }

int32_t c_init_protocol(void *) { return 0; }
void c_fini_protocol(void *) {}
// Connections take feeds in the order they are allocated. The modulo keeps the index inside
// g_feeds even if more than three are opened.
int32_t c_allocate(void *priv) {
  carrier_of(priv)->conn = g_next_conn++ % 3;
  return 0;
}
void c_free(void *) {}
int32_t c_initialize(void *) { return 1; }
void c_finalize(void *) {}
int32_t c_setsockopt(void *, uint32_t, const void *, uint32_t) { return 0; }
int32_t c_getsockopt(void *, uint32_t, void *, uint32_t *size) {
  *size = 0;
  return 0;
}
int32_t c_bind(void *, uint32_t, uint16_t) { return 0; }
int32_t c_connect(void *, uint32_t, uint16_t) { return 0; }
int32_t c_listen(void *, int32_t) { return 0; }
int32_t c_accept(void *, void *, uint32_t *, uint16_t *) { return NET_ERR(SC_INVAL); }
int32_t c_close(void *) { return 0; }
int32_t c_shutdown(void *, int32_t) { return 0; }
// Claims every byte as sent and drops it, so a sender never sees a short write.
int32_t c_sendtov(void *, const kzm_net_iovec *iov, int32_t count, uint32_t, uint16_t) {
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) total += (int32_t)iov[i].len;
  return total;
}

// Fills the buffers in order and moves the feed on. With 5 bytes left and two 4-byte buffers it
// copies 4, then 1, and returns 5; the next call returns 0, which stands for the end of the
// stream.
int32_t c_recvfromv(void *priv, const kzm_net_iovec *iov, int32_t count, uint32_t *, uint16_t *) {
  feed &f = g_feeds[carrier_of(priv)->conn];
  int32_t total = 0;
  for (int32_t i = 0; i < count && f.position < f.bytes.size(); ++i) {
    size_t n = f.bytes.size() - f.position;
    if (n > iov[i].len) n = iov[i].len;
    if (n) std::memcpy(iov[i].base, f.bytes.data() + f.position, n);
    f.position += n;
    total += (int32_t)n;
  }
  return total;
}

// Uses a single poll slot with a placeholder handle, since sys_poll never looks at it. A null
// record asks for no events.
void c_pollfds_add(void *, kzm_net_sys_pollfd *fds, int32_t, kzm_net_pollfd *record) {
  fds[0].handle = 1;
  fds[0].events = record ? record->events : 0;
  fds[0].revents = 0;
  fds[0].error = 0;
}

void c_pollfds_get(void *, kzm_net_pollfd *record, const kzm_net_sys_pollfd *fds) {
  record->revents = fds[0].revents;
  record->error = fds[0].error;
}

int32_t c_sockpeer(void *, int32_t, uint32_t *address, uint16_t *port) {
  *address = 0;
  *port = 0;
  return 0;
}

const kzm_net_protocol_ops kCarrierOps = {
    c_init_protocol, c_fini_protocol, c_allocate, c_free,     c_initialize, c_finalize,
    c_setsockopt,    c_getsockopt,    c_bind,     c_connect,  c_listen,     c_accept,
    c_close,         c_shutdown,      c_sendtov,  c_recvfromv, c_pollfds_add, c_pollfds_get,
    c_sockpeer};

const kzm_net_protocol kCarrier = {&kCarrierOps, KZM_NET_PROTOCOL_MAGIC, KZM_NET_PROTOCOL_TCP, 0,
                                   sizeof(carrier)};

// Every connection is always ready: the input decides what arrives.
int32_t sys_poll(kzm_net_sys_pollfd *fds, int32_t count, int32_t) {
  // The timeout is ignored, so a poll never blocks.
  for (int32_t i = 0; i < count; ++i) fds[i].revents = fds[i].events;
  return count;
}
void sys_boot(const kzm_net_config *, property) {}
int32_t sys_shutdown() { return 0; }
int32_t sys_status() { return 0; }
int32_t sys_byname(const char *, uint32_t *) { return NET_ERR(SC_INVAL); }
int32_t sys_byaddr(uint32_t, char *, uint32_t) { return NET_ERR(SC_INVAL); }
int32_t sys_netctrl(int32_t, void *, int32_t, void *) { return NET_ERR(SC_INVAL); }
int32_t sys_ifconfig(void *, int32_t, uint32_t *) { return 0; }

const kzm_net_sys_ops kSys = {sys_boot,    sys_shutdown, sys_status, sys_byname,
                              sys_byaddr,  sys_netctrl,  sys_poll,   sys_ifconfig};

void discard(const void *, uint32_t, void *) {}

// Runs once per process. Both memory blocks are static because the libraries go on using them
// after this returns.
bool boot() {
  static std::vector<char> memory(4u << 20);
  static char net_memory[16384];
  log_boot_early(discard, nullptr, LOG_LEVEL_DISABLE);
  boot_heap();
  kzm_thread_config config;
  kzm_thread_config_default(&config);
  // The descriptor tables take the front of the block, and the thread library gets what remains
  // after the returned cursor.
  char *cursor = static_cast<char *>(kzm_desc_boot(memory.data(), 64));
  cursor = static_cast<char *>(
      kzm_thread_boot(cursor, memory.size() - (size_t)(cursor - memory.data()), &config));
  kzm_desc_start();
  kzm_thread_start(config.priority);
  kzm_net_config net = {};
  net.nr_socket = 16;
  check(kzm_net_boot_private(net_memory, sizeof net_memory, &net) != nullptr);
  check(net_sys_boot(&kSys, nullptr) == 0);
  // The carrier registers under the TCP number, so the protocol already there has to go first.
  kzm_net_del_protocol(KZM_NET_PROTOCOL_TCP);
  check(kzm_net_add_protocol(&kCarrier) >= 0);
  check(multisock_regist() >= 0);
  return true;
}

// Input: a buffer size byte, then pieces of [connection][length][bytes].
void split_input(const uint8_t *data, size_t size) {
  // Drops bytes and positions left from the previous input.
  for (feed &f : g_feeds) f = {{}, 0};
  size_t i = 1;
  // A piece needs both header bytes, so a lone trailing byte is ignored.
  while (i + 2 <= size) {
    feed &f = g_feeds[data[i] % 3];
    size_t n = data[i + 1];
    i += 2;
    // A length past the end is cut to what is there: after the size byte, 4 5 97 98 gives feed 1
    // (4 % 3) two bytes, not five.
    if (n > size - i) n = size - i;
    f.bytes.insert(f.bytes.end(), data + i, data + i + n);
    i += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  static bool booted = boot();
  check(booted);
  split_input(data, size);
  // Must come before the socket is opened, as c_allocate counts from here.
  g_next_conn = 0;
  int32_t fd = kzm_net_socket(KZM_NET_PROTOCOL_MULTISOCK);
  check(fd > 0);
  // Between 1 and 4081 bytes, so never empty.
  std::vector<uint8_t> buffer(1 + data[0] * 16u);
  size_t input = 0;
  for (const feed &f : g_feeds) input += f.bytes.size();
  size_t delivered = 0;
  // Each pass adds at least one byte to delivered, which may not exceed the input, so the loop is
  // bounded. An end or an error leaves it.
  for (;;) {
    int32_t r = kzm_net_recv(fd, buffer.data(), (uint32_t)buffer.size());
    if (r <= 0) break;
    check((size_t)r <= buffer.size());
    delivered += (size_t)r;
    check(delivered <= input);
  }
  kzm_net_close(fd);
  return 0;
}
