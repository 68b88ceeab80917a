// Keep-alive prober: targets probed by ICMP echo or by the RPC method
// "pcbtracker.keepalive", each keeping a reachability level 0 to 3.
#include <atomic>
#include <cstdarg>
#include <cstring>

#include "kzm-desc.h"
#include "kzm-net-resolve.h"
#include "kzm-net.h"
#include "kzm-sysdep.h"
#include "kzm-thread.h"
#include "kzm-url.h"
#include "keepalive-target.h"
#include "ov3-client.h"
#include "ov3-core.h"
#include "wtrp.h"

namespace {

constexpr uint32_t kRecords = 31;
constexpr uint32_t kReschedule = 0x80000000u;
constexpr uint32_t kRpcSteadyInterval = 900000;
constexpr uint64_t kConfiguredRetry = 180000;
constexpr uint64_t kUnconfiguredRetry = 8000;

struct module_state {
  keepalive_target records[kRecords];
  keepalive_target *free_list;
  keepalive_target *active;
  int32_t socket;
  int32_t mutex;
  int32_t event;
  int32_t receiver;
  int32_t scheduler;
  uint16_t identifier;
  uint64_t next_reconfigure;
  bool configured;
};

module_state g_ka;
std::atomic<bool> g_stop{false};

// The call arguments of "pcbtracker.keepalive".
struct keepalive_args {
  int32_t a;
  const char *b, *c, *d;
  int32_t e, f;
};
const keepalive_args kRpcArgs = {0, "0000", "0000", "0000", 0, 0};

struct module_lock {
  module_lock() { keepalive_lock(); }
  ~module_lock() { keepalive_unlock(); }
};

// Callers on other threads (an RPC call that failed pings its host) can
// still be inside when the module shuts down: shutdown closes the gate and
// waits for them before it destroys the lock they take.
std::atomic<bool> g_open{false};
std::atomic<int32_t> g_users{0};

struct keepalive_use {
  bool entered = false;
  keepalive_use() {
    g_users.fetch_add(1);
    entered = g_open.load();
    if (!entered) g_users.fetch_sub(1);
  }
  ~keepalive_use() {
    if (entered) g_users.fetch_sub(1);
  }
  keepalive_use(const keepalive_use &) = delete;
  keepalive_use &operator=(const keepalive_use &) = delete;
};

void unlink(keepalive_target **list, keepalive_target *t) {
  if (t->prev) t->prev->next = t->next;
  else *list = t->next;
  if (t->next) t->next->prev = t->prev;
  t->prev = t->next = nullptr;
}

void push(keepalive_target **list, keepalive_target *t) {
  t->prev = nullptr;
  t->next = *list;
  if (*list) (*list)->prev = t;
  *list = t;
}

void append(keepalive_target **list, keepalive_target *t) {
  t->next = nullptr;
  t->prev = nullptr;
  if (!*list) return void(*list = t);
  keepalive_target *last = *list;
  while (last->next) last = last->next;
  last->next = t;
  t->prev = last;
}

int32_t destroy_target(void *object) {
  auto *t = static_cast<keepalive_target *>(object);
  module_lock guard;
  unlink(&g_ka.active, t);
  t->desc = 0;
  push(&g_ka.free_list, t);
  return 0;
}

keepalive_target *by_desc(uint32_t desc, const char *who, bool quiet = false) {
  if (KZM_DESC_TYPE(desc) != KZM_DTYPE_KEEPALIVE) {
    if (!quiet) log_warning(kKeepaliveModule, "%s: desc %08x != KZM_DTYPE_KEEPALIVE", who, desc);
    return nullptr;
  }
  void *object = nullptr;
  if (!kzm_desc_lookup(desc, &object) || !object) {
    if (!quiet) log_warning(kKeepaliveModule, "%s: invalid desc %08x", who, desc);
    return nullptr;
  }
  return static_cast<keepalive_target *>(object);
}

void set_level(keepalive_target *t, int32_t level, uint64_t now) {
  if (level < 0) level = 0;
  if (level == t->level) return;
  t->level = level;
  t->level_time = now;
}

void answered(keepalive_target *t) {
  t->received++;
  t->deadline = 0;
  if (t->level != 3) set_level(t, t->kind == KEEPALIVE_RPC ? 3 : t->level + 1, ov3_now_ms());
  keepalive_recompute(t);
  kzm_event_signal(g_ka.event, kReschedule);
}

void rpc_answer(void *user, uint64_t status, void *, wtrp_call *) {
  int16_t outcome = (int16_t)(status & 0xffff);
  module_lock guard;
  keepalive_target *t = by_desc((uint32_t)(uintptr_t)user, "cb");
  if (!t) return;
  t->in_flight = false;
  t->deadline = 0;
  if (outcome == -11 || outcome == -13 || outcome == -15) {
    set_level(t, t->level - 1, ov3_now_ms());
    keepalive_recompute(t);
  } else {
    answered(t);
  }
}

struct probe {
  uint32_t desc;
  uint8_t kind;
};

void send_probe(const probe &p) {
  module_lock guard;
  keepalive_target *t = by_desc(p.desc, "sender_do_action");
  if (!t) return;
  if (p.kind == KEEPALIVE_ICMP) {
    uint8_t packet[16];
    keepalive_echo_request(packet, g_ka.identifier, t->sequence, t->desc);
    kzm_net_sendto(g_ka.socket, packet, sizeof packet, t->address, 0);
    keepalive_recompute(t);
    return;
  }
  ov3_client *main = ov3_get_main();
  t->in_flight = true;
  int32_t rc = main ? wtrp_apply(main->wtrp, "pcbtracker.keepalive", nullptr,
                                 (void *)(uintptr_t)t->desc, rpc_answer, nullptr,
                                 const_cast<keepalive_args *>(&kRpcArgs))
                    : -1;
  if (rc) {
    t->in_flight = false;
    set_level(t, t->level - 1, ov3_now_ms());
    keepalive_recompute(t);
  }
}

void probe_step(uint32_t bits) {
  probe queued[kRecords];
  uint32_t count = 0;
  {
    module_lock guard;
    uint64_t now = ov3_now_ms();
    for (keepalive_target *t = g_ka.active; t; t = t->next) {
      if (t->deadline && t->deadline <= now) {
        t->deadline = 0;
        set_level(t, t->level - 1, now);
        keepalive_recompute(t);
      }
      bool requested = (bits >> t->number & 1) && now - t->last_send >= t->short_interval;
      if (t->next_time > now && !requested) continue;
      bool ready = t->kind == KEEPALIVE_RPC ? !t->in_flight : t->address != 0;
      if (t->enabled && ready && count < kRecords) {
        t->sequence = t->sequence >= 4095 ? 0 : t->sequence + 1;
        t->sent++;
        queued[count++] = {t->desc, t->kind};
      }
      t->last_send = now;
      if (t->kind == KEEPALIVE_ICMP) t->deadline = now + t->short_interval;
      keepalive_recompute(t);
    }
  }
  for (uint32_t i = 0; i < count; ++i) send_probe(queued[i]);
}

uint64_t wake_time() {
  module_lock guard;
  uint64_t wake = g_ka.next_reconfigure;
  for (keepalive_target *t = g_ka.active; t; t = t->next) {
    if (!t->enabled) continue;
    if (t->next_time < wake) wake = t->next_time;
    if (t->deadline && t->deadline < wake) wake = t->deadline;
  }
  return wake;
}

intptr_t scheduler_thread(void *) {
  while (!g_stop) {
    uint64_t wake = wake_time(), now = ov3_now_ms();
    uint64_t wait = 1;
    if (wake <= now)
      kzm_event_signal(g_ka.event, kReschedule);
    else
      wait = wake - now;
    uint32_t bits = 0;
    kzm_event_wait(g_ka.event, 0xffffffffu, KZM_EVENT_WAIT_ANY, &bits, wait);
    if (g_stop) break;
    probe_step(bits);
    if (ov3_now_ms() >= g_ka.next_reconfigure) {
      int32_t result = keepalive_reconfigure();
      if (result >= 0) g_ka.configured = true;
      if (result == 1) keepalive_backup_write();
      g_ka.next_reconfigure =
          ov3_now_ms() + (g_ka.configured ? kConfiguredRetry : kUnconfiguredRetry);
    }
  }
  return 0;
}

intptr_t receiver_thread(void *) {
  uint8_t data[256];
  while (!g_stop) {
    uint32_t from = 0;
    uint16_t port = 0;
    int32_t n = kzm_net_recvfrom(g_ka.socket, data, sizeof data, &from, &port);
    if (n == (int32_t)0x80081000) continue;
    if (n < 0) {
      log_warning(kKeepaliveModule, "recvfrom: failed %d.\n", (int)n);
      kzm_thread_delay(100);
      continue;
    }
    uint32_t desc = 0;
    uint16_t sequence = 0;
    if (!keepalive_echo_reply(data, n, g_ka.identifier, &desc, &sequence)) continue;
    module_lock guard;
    keepalive_target *t = by_desc(desc, "receiver", true);
    // Replies count only from the target's own address.
    if (!t || t->kind != KEEPALIVE_ICMP || t->address != from) continue;
    if (sequence != t->sequence) {
      log_info(kKeepaliveModule, "recver: seq not match");
      continue;
    }
    answered(t);
  }
  return 0;
}

void open_socket() {
  g_ka.socket = kzm_net_socket(KZM_NET_PROTOCOL_RAW);
  int32_t rc = g_ka.socket > 0 ? kzm_net_bind(g_ka.socket, 0, 1) : g_ka.socket;
  if (rc >= 0) {
    uint64_t ms = 500;
    kzm_net_setsockopt(g_ka.socket, KZM_NET_SO_SNDTIMEO, &ms, sizeof ms);
    kzm_net_setsockopt(g_ka.socket, KZM_NET_SO_RCVTIMEO, &ms, sizeof ms);
    return;
  }
  if (g_ka.socket > 0) kzm_net_close(g_ka.socket);
  g_ka.socket = 0;
  if (ov3_is_product_mode()) log_fatal(kKeepaliveModule, "failed to create raw socket.0x%08x.", (unsigned)rc);
  log_warning(kKeepaliveModule, "failed to create raw socket.0x%08x.", (unsigned)rc);
  log_warning(kKeepaliveModule, "KEEPALIVE IS DISABLE");
}

}  // namespace

void keepalive_lock() { kzm_mutex_lock(g_ka.mutex); }
void keepalive_unlock() { kzm_mutex_unlock(g_ka.mutex); }

keepalive_target *keepalive_find(const char *name) {
  for (keepalive_target *t = g_ka.active; t; t = t->next)
    if (!std::strcmp(t->name, name)) return t;
  return nullptr;
}

void keepalive_recompute(keepalive_target *t) {
  uint32_t interval = t->long_interval;
  if (t->level == 1 || t->level == 2) interval = t->short_interval;
  if (t->level == 3 && t->kind == KEEPALIVE_RPC) interval = kRpcSteadyInterval;
  t->next_time = t->last_send + interval;
}

uint32_t kzm_keepalive_register_internal(const char *name, uint32_t address,
                                         uint32_t short_interval, uint32_t long_interval,
                                         uint8_t kind) {
  keepalive_use use;
  if (ov3_is_halted() || !name || !use.entered) return 0;
  if (!short_interval || long_interval < short_interval) {
    log_warning(kKeepaliveModule, "%s: bad arg: short_interval=%d, long_interval=%d.",
                "kzm_keepalive_register_internal", (int)short_interval, (int)long_interval);
    return 0;
  }
  module_lock guard;
  if (keepalive_find(name)) return log_warning(kKeepaliveModule, "register: %s already exists.", name), 0;
  keepalive_target *t = g_ka.free_list;
  if (!t) return log_warning(kKeepaliveModule, "register: cannot alloc work"), 0;
  unlink(&g_ka.free_list, t);
  uint32_t number = t->number;
  std::memset(static_cast<void *>(t), 0, sizeof *t);
  t->number = number;
  std_strlcpy(t->name, name, sizeof t->name);
  t->address = address;
  t->short_interval = short_interval;
  t->long_interval = long_interval;
  t->kind = kind;
  t->level_time = ov3_now_ms();
  t->enabled = true;
  t->desc = kzm_desc_alloc(KZM_DTYPE_KEEPALIVE, destroy_target, t);
  if (!t->desc) {
    log_warning(kKeepaliveModule, "register: cannot alloc desc");
    push(&g_ka.free_list, t);
    return 0;
  }
  append(&g_ka.active, t);
  kzm_event_signal(g_ka.event, kReschedule);
  return t->desc;
}

void kzm_keepalive_ping_host(const char *host) {
  uint32_t address = 0;
  keepalive_use use;
  if (!host || !use.entered || kzm_net_addrinfobyname(host, &address, 1) < 0 || !address) return;
  module_lock guard;
  for (const char *name : {"com", "fun"}) {
    keepalive_target *t = keepalive_find(name);
    if (!t || !t->url[0]) continue;
    url_object *url = url_parse(t->url, 0);
    uint32_t target = 0;
    if (url) url_get(url, URL_GET_ADDRESS, &target);
    url_release(url);
    if (target == address) {
      kzm_event_signal(g_ka.event, 1u << t->number);
      return;
    }
  }
}

void kzm_keepalive_boot() {
  std::memset(static_cast<void *>(&g_ka), 0, sizeof g_ka);
  g_stop = false;
  for (uint32_t i = kRecords; i-- > 0;) {
    g_ka.records[i].number = i;
    push(&g_ka.free_list, &g_ka.records[i]);
  }
  g_ka.mutex = kzm_mutex_create();
  if (g_ka.mutex <= 0) log_fatal(kKeepaliveModule, "failed to create mutex.");
  g_ka.event = kzm_event_create();
  if (g_ka.event <= 0) log_fatal(kKeepaliveModule, "failed to create event.");
  g_open.store(true);
  open_socket();
  g_ka.identifier = (uint16_t)kzm_sysdep_get_pid();
  g_ka.next_reconfigure = 0;
  for (int i = 0; i < 5; ++i)
    kzm_keepalive_register_internal(kKeepaliveNames[i], 0, 15000, 120000,
                                    i < 3 ? KEEPALIVE_ICMP : KEEPALIVE_RPC);
  keepalive_backup_read();
  if (!g_ka.socket) return;
  g_ka.receiver = kzm_thread_create(receiver_thread, nullptr, 4096, KZM_THREAD_PRIORITY_LOW);
  g_ka.scheduler = kzm_thread_create(scheduler_thread, nullptr, 4096, KZM_THREAD_PRIORITY_LOW);
}

void kzm_keepalive_shutdown(void *) {
  log_misc(kKeepaliveModule, "shutdown");
  g_open.store(false);
  while (g_users.load() > 0) kzm_thread_delay(1);
  g_stop = true;
  kzm_event_signal(g_ka.event, kReschedule);
  for (int32_t *thread : {&g_ka.scheduler, &g_ka.receiver}) {
    if (*thread <= 0) continue;
    kzm_thread_join(*thread, nullptr);
    kzm_thread_destroy(*thread);
    *thread = 0;
  }
  for (;;) {
    uint32_t desc;
    {
      module_lock guard;
      desc = g_ka.active ? g_ka.active->desc : 0;
    }
    if (!desc) break;
    kzm_desc_free(desc);
    module_lock guard;
    if (g_ka.active && g_ka.active->desc == desc) log_fatal(kKeepaliveModule, "maybe link problem");
  }
  if (g_ka.socket > 0) kzm_net_close(g_ka.socket);
  g_ka.socket = 0;
  kzm_event_destroy(g_ka.event);
  kzm_mutex_destroy(g_ka.mutex);
  g_ka.mutex = g_ka.event = 0;
}

extern "C" {

uint32_t kzm_keepalive_register(const char *name, uint32_t address, uint32_t short_interval,
                                uint32_t long_interval) {
  OV3_API_TRY {
    return kzm_keepalive_register_internal(name, address, short_interval, long_interval,
                                           KEEPALIVE_ICMP);
  }
  OV3_API_CATCH("ov3-icmp-keepalive")
}

void kzm_keepalive_unregister(uint32_t desc) {
  OV3_API_TRY {
    if (ov3_is_halted()) return;
    if (KZM_DESC_TYPE(desc) != KZM_DTYPE_KEEPALIVE)
      return log_warning(kKeepaliveModule, "unregister: desc %08x != KZM_DTYPE_KEEPALIVE", desc);
    kzm_desc_free(desc);
  }
  OV3_API_CATCH("ov3-icmp-keepalive")
}

uint32_t kzm_keepalive_get_status(const char *name) {
  OV3_API_TRY {
    keepalive_use use;
    if (ov3_is_halted() || !name || !use.entered) return 0;
    if (ov3_is_lte() && (!std::strcmp(name, "center") || !std::strcmp(name, "router"))) name = "server";
    module_lock guard;
    keepalive_target *t = keepalive_find(name);
    return t ? t->desc : 0;
  }
  OV3_API_CATCH("ov3-icmp-keepalive")
}

int32_t kzm_keepalive_ctl(uint32_t desc, uint32_t command, ...) {
  OV3_API_TRY {
    if (command > KZM_KEEPALIVE_ADDR) return -1;
    keepalive_use use;
    va_list ap;
    va_start(ap, command);
    static const char *const kNames[3] = {"ping", "status", "addr"};
    if (command == KZM_KEEPALIVE_STATUS) {
      auto *st = va_arg(ap, kzm_keepalive_status *);
      auto *ok = va_arg(ap, uint8_t *);
      if (ok) *ok = 0;
      if (!ov3_is_halted() && st && use.entered) {
        module_lock guard;
        if (keepalive_target *t = by_desc(desc, kNames[command])) {
          st->level = t->level;
          st->sent = t->sent;
          st->received = t->received;
          st->since_change = (int32_t)(ov3_now_ms() - t->level_time);
          if (ok) *ok = 1;
        }
      }
    } else if (command == KZM_KEEPALIVE_ADDR) {
      auto *address = va_arg(ap, uint32_t *);
      if (address) *address = 0;
      if (!ov3_is_halted() && address && use.entered) {
        module_lock guard;
        if (keepalive_target *t = by_desc(desc, kNames[command])) *address = t->address;
      }
    } else if (!ov3_is_halted() && use.entered) {
      module_lock guard;
      if (keepalive_target *t = by_desc(desc, kNames[command]))
        kzm_event_signal(g_ka.event, 1u << t->number);
    }
    va_end(ap);
    return 0;
  }
  OV3_API_CATCH("ov3-icmp-keepalive")
}
}
