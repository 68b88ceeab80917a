// Network system: configuration, boot, and the protocol table with its
// lock-free registration and reference counts.
#include <atomic>
#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "net/net-addrinfo.h"
#include "net/net-layered.h"
#include "net/net-ovudp.h"
#include "net/net.h"

namespace {

constexpr const char *kModule = "net";

struct net_state {
  kzm_net_config config;
  kzm_net_protocol_slot *slots;
  std::atomic<const kzm_net_sys_ops *> sys;
};

net_state g_net;

const char *const kSysOpNames[] = {"boot",    "shutdown", "status", "gethostbyname",
                                   "gethostbyaddr", "netctrl", "poll", "getifconfig"};

const char *const kProtocolOpNames[] = {
    "initialize_protocol", "finalize_protocol", "allocate_socket", "free_socket",
    "initialize_socket",   "finalize_socket",   "setsockopt",      "getsockopt",
    "bind",                "connect",           "listen",          "accept",
    "close",               "shutdown",          "sendtov",         "recvfromv",
    "pollfds_add",         "pollfds_get",       "sockpeer"};

std::atomic<int32_t> &state_of(kzm_net_protocol_slot *slot) {
  return *reinterpret_cast<std::atomic<int32_t> *>(&slot->state);
}

// The operation records are plain arrays of function pointers.
template <typename Ops>
const void *op_at(const Ops *ops, size_t index) {
  const void *entry;
  std::memcpy(&entry, reinterpret_cast<const char *>(ops) + index * sizeof(void *), sizeof entry);
  return entry;
}

void check_sys_ops(const kzm_net_sys_ops *ops) {
  if (!ops) log_fatal(kModule, "boot: ops==NULL");
  for (size_t i = 0; i < 8; ++i) {
    const void *entry = op_at(ops, i);
    if (!entry) log_fatal(kModule, "boot: ops->%s==%p", kSysOpNames[i], entry);
  }
}

bool check_protocol_ops(const kzm_net_protocol_ops *ops) {
  for (size_t i = 0; i < 19; ++i) {
    const void *entry = op_at(ops, i);
    if (entry) continue;
    log_warning(kModule, "add_protocol: protocol->%s==%p", kProtocolOpNames[i], entry);
    return false;
  }
  return true;
}

void regist_or_die(uint32_t id, const char *name) {
  if (kzm_net_add_protocol(net_sysdep_protocol(id)) < 0)
    log_fatal(kModule, "boot: cannot regist %s protocol", name);
}

}  // namespace

extern "C" {

const kzm_net_config *net_config(void) { return &g_net.config; }

const kzm_net_sys_ops *net_sys(void) { return g_net.sys.load(std::memory_order_acquire); }

kzm_net_protocol_slot *protocol_slot_of(uint32_t id) {
  if (!g_net.slots) return nullptr;
  if (id <= 7) return &g_net.slots[id];
  if (id >= 0x100 && id <= 0x10D) return &g_net.slots[8 + (id - 0x100)];
  if (id >= 0x200 && id <= 0x209) return &g_net.slots[22 + (id - 0x200)];
  return nullptr;
}

static kzm_net_protocol_slot *protocol_refer(kzm_net_protocol_slot *slot, uint32_t id) {
  std::atomic<int32_t> &state = state_of(slot);
  int32_t seen = state.load(std::memory_order_acquire);
  while (seen >= 0 && !state.compare_exchange_weak(seen, seen + 1, std::memory_order_acquire)) {
  }
  if (seen >= 0) return slot;
  log_warning(kModule, "protocol_search: unregistered,ID=%08x", id);
  return nullptr;
}

kzm_net_protocol_slot *protocol_search(uint32_t id) {
  kzm_net_protocol_slot *slot = protocol_slot_of(id);
  if (!slot) {
    log_warning(kModule, "protocol_search: invalid,ID=%08x", id);
    return nullptr;
  }
  return protocol_refer(slot, id);
}

int32_t protocol_release(kzm_net_protocol_slot *slot) {
  std::atomic<int32_t> &state = state_of(slot);
  int32_t seen = state.load(std::memory_order_relaxed);
  while (seen > 0 && !state.compare_exchange_weak(seen, seen - 1, std::memory_order_release)) {
  }
  return seen;
}

int32_t protocol_regist(const kzm_net_protocol *protocol) {
  kzm_net_protocol_slot *slot = protocol_slot_of(protocol->id);
  if (!slot) {
    log_warning(kModule, "protocol_regist: invalid,ID=%08x", protocol->id);
    return NET_ERR(SC_INVAL);
  }
  int32_t expected = -1;
  if (!state_of(slot).compare_exchange_strong(expected, -2, std::memory_order_acquire)) {
    log_warning(kModule, "refer_protocol: already registed,ID=%08x", protocol->id);
    return NET_ERR(SC_INVAL);
  }
  void *work = nullptr;
  if (protocol->work_size) {
    work = kzm_heap_alloc(nullptr, protocol->work_size, 0);
    if (!work) {
      state_of(slot).store(-1, std::memory_order_release);
      log_warning(kModule, "protocol_regist: cannot allocate work,ID=%08x", protocol->id);
      return NET_ERR(SC_NOMEM);
    }
    std::memset(work, 0, protocol->work_size);
  }
  slot->protocol = *protocol;
  slot->work = work;
  protocol->ops->initialize_protocol(work);
  state_of(slot).store(0, std::memory_order_release);
  return 0;
}

int32_t protocol_unregist(uint32_t id) {
  kzm_net_protocol_slot *slot = protocol_slot_of(id);
  if (!slot) {
    log_warning(kModule, "protocol_unregist: invalid,ID=%08x", id);
    return NET_ERR(SC_INVAL);
  }
  int32_t expected = 0;
  if (state_of(slot).compare_exchange_strong(expected, -3, std::memory_order_acquire)) {
    slot->protocol.ops->finalize_protocol(slot->work);
    if (slot->work) kzm_heap_free(slot->work);
    slot->work = nullptr;
    state_of(slot).store(-1, std::memory_order_release);
    return 0;
  }
  if (expected > 0) {
    log_warning(kModule, "protocol_unregist: ref_count>0,ID=%08x", id);
    return NET_ERR(SC_BUSY);
  }
  log_warning(kModule, "protocol_unregist: unregisted,ID=%08x", id);
  return NET_ERR(SC_INVAL);
}

int32_t net_sys_boot(const kzm_net_sys_ops *ops, property document) {
  const kzm_net_config &c = g_net.config;
  if (addrinfo_cache_init(c.addrinfo_nr_cache, c.addrinfo_expire, c.addrinfo_log) < 0)
    return NET_ERR(SC_OTHER);
  const kzm_net_sys_ops *none = nullptr;
  if (!g_net.sys.compare_exchange_strong(none, ops, std::memory_order_acq_rel))
    return NET_ERR(SC_OTHER);
  ops->boot(&g_net.config, document);
  regist_or_die(KZM_NET_PROTOCOL_TCP, "TCP");
  regist_or_die(KZM_NET_PROTOCOL_UDP, "UDP");
  if (g_net.config.enable_raw) regist_or_die(KZM_NET_PROTOCOL_RAW, "RAW");
  int32_t r = g_net.config.lz77sock ? lz77sock_regist() : 0;
  if (r >= 0 && g_net.config.multisock) r = multisock_regist();
  if (r >= 0 && g_net.config.ovudp) r = net_ovudp_regist();
  if (r < 0) return r;
  // https gets real TLS; never a second plain TCP registration.
  if (protocol_regist(net_ssl_protocol()) < 0) return NET_ERR(SC_INVAL);
  return 0;
}

void *kzm_net_boot_private(void *memory, size_t size, const kzm_net_config *config) {
  if (!memory || !config) return nullptr;
  size_t pad = (size_t)(-(uintptr_t)memory & 15);
  size_t slots = (sizeof(kzm_net_protocol_slot) * NET_PROTOCOL_SLOTS + 15) & ~(size_t)15;
  size_t needed = pad + slots + socket_memsize(config->nr_socket);
  if (needed > size) {
    log_warning(kModule, "boot: the tables need %zu bytes, %zu left", needed, size);
    return nullptr;
  }
  g_net.config = *config;
  g_net.sys.store(nullptr, std::memory_order_relaxed);
  uintptr_t cursor = ((uintptr_t)memory + 15) & ~uintptr_t{15};
  g_net.slots = reinterpret_cast<kzm_net_protocol_slot *>(cursor);
  std::memset(g_net.slots, 0, sizeof(kzm_net_protocol_slot) * NET_PROTOCOL_SLOTS);
  for (int i = 0; i < NET_PROTOCOL_SLOTS; ++i) g_net.slots[i].state = -1;
  return boot_socket(g_net.slots + NET_PROTOCOL_SLOTS, config->nr_socket);
}

void kzm_net_boot(property document) {
  const kzm_net_sys_ops *ops = net_sysdep_ops();
  check_sys_ops(ops);
  if (net_sys_boot(ops, document) < 0) log_fatal(kModule, "boot: cannot boot system");
}

// Everything the boot set up goes, so that the next boot starts afresh:
// the protocols still registered, the host stack, the socket layer.
void kzm_net_shutdown(void) {
  for (int i = 0; g_net.slots && i < NET_PROTOCOL_SLOTS; ++i)
    if (state_of(&g_net.slots[i]).load(std::memory_order_acquire) == 0)
      protocol_unregist(g_net.slots[i].protocol.id);
  const kzm_net_sys_ops *ops = g_net.sys.exchange(nullptr, std::memory_order_acq_rel);
  if (ops) ops->shutdown();
  shutdown_socket_layer();
  g_net.slots = nullptr;
}

int32_t kzm_net_is_booted(void) {
  return net_sys() ? 1 : 0;
}

int32_t kzm_net_add_protocol(const kzm_net_protocol *protocol) {
  if (!protocol) {
    log_warning(kModule, "add_protocol: protocol==NULL");
    return NET_ERR(SC_INVAL);
  }
  if (protocol->magic != KZM_NET_PROTOCOL_MAGIC) {
    log_warning(kModule, "add_protocol: invalid MAGIC");
    return NET_ERR(SC_INVAL);
  }
  if (!protocol->ops) {
    log_warning(kModule, "add_protocol: protocol->%s==%p", "ops", (void *)nullptr);
    return NET_ERR(SC_INVAL);
  }
  if (!check_protocol_ops(protocol->ops)) return NET_ERR(SC_INVAL);
  return protocol_regist(protocol) < 0 ? NET_ERR(SC_INVAL) : 0;
}

int32_t kzm_net_del_protocol(uint32_t id) {
  return protocol_unregist(id);
}

}  // extern "C"
