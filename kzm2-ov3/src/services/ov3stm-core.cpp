// The service core: makes every client's machines, starts the services
// directory first and then, client by client, each machine once the one
// before it runs well, and reports the overall progress.
#include <atomic>

#include "kzm-thread.h"
#include "ov3-core.h"
#include "services.h"

namespace {

constexpr char kModule[] = "ov3_core";

struct core {
  int32_t mutex = 0;
  std::atomic<int32_t> state{OV3_CORE_WAITING};
  std::atomic<uint32_t> count{0};
  ov3_core_status_func status = nullptr;
};
core g_core;

struct core_lock {
  core_lock() { kzm_mutex_lock(g_core.mutex); }
  ~core_lock() { kzm_mutex_unlock(g_core.mutex); }
};

constexpr uint32_t bit_of(uint32_t bit) { return 1u << bit; }

// The start event of the machine in a slot: the first bit of its range.
uint32_t start_bit(int32_t slot) {
  for (const stm_range &range : kStmRanges)
    if (range.slot == slot) return bit_of(range.first);
  return 0;
}

int32_t ustate_of(const ov3_stm *stm) { return __atomic_load_n(&stm->ustate, __ATOMIC_ACQUIRE); }
void set_ustate(ov3_stm *stm, int32_t ustate) { __atomic_store_n(&stm->ustate, ustate, __ATOMIC_RELEASE); }

void start(ov3_client *client, int32_t slot) {
  set_ustate(client->stm[slot], STM_STARTED);
  kzm_event_signal(client->event, start_bit(slot));
}

// The status callback hears of a failed directory and of the end of the
// walk, once per change.
void set_state(ov3_client *main, int32_t state) {
  if (g_core.state.exchange(state) == state) return;
  if (g_core.status) g_core.status(main, state);
}

void kick() {
  int32_t state = g_core.state.load();
  ov3_client *main = ov3_get_main();
  if (main && state != OV3_CORE_STARTED && state != 5) kzm_event_signal(main->event, bit_of(kStmBitKick));
}

// The action callback of every machine.
void core_callback(ov3_stm *stm, int32_t action) {
  if (action < 1) return;
  set_ustate(stm, action);
  kzm_event_signal(stm->owner->main->event, bit_of(kStmBitUserState));
}

// The order in which a client's machines start; the options switch the
// cabinet events and the access-point manager on.
bool in_chain(int32_t slot) {
  if (slot == OV3_SLOT_PCBEVENT) return ov3_option(OV3_OPT_PCBEVENT_STM) != 0;
  if (slot == OV3_SLOT_APSMANAGER) return ov3_option(OV3_OPT_APSMANAGER) != 0;
  return true;
}
constexpr int32_t kChain[] = {OV3_SLOT_PCBTRACKER, OV3_SLOT_MESSAGE, OV3_SLOT_FACILITY, OV3_SLOT_PCBEVENT,
                              OV3_SLOT_APSMANAGER};

enum class chain_end { waiting, failed, well };

chain_end step_chain(ov3_client *client) {
  for (int32_t slot : kChain) {
    ov3_stm *stm = client->stm[slot];
    if (!stm || !in_chain(slot)) continue;
    switch (ustate_of(stm)) {
      case STM_RUNNING: continue;
      case STM_NOT_STARTED: start(client, slot); return chain_end::waiting;
      case STM_FAILED: return chain_end::failed;
      default: return chain_end::waiting;
    }
  }
  return chain_end::well;
}

void step_clients(ov3_client *main) {
  uint32_t finished = 0;
  bool well = true;
  for (ov3_client *c = main; c; c = c->next) {
    chain_end end = step_chain(c);
    if (end == chain_end::waiting) continue;
    ++finished;
    well = well && end == chain_end::well;
  }
  if (finished == g_core.count.load()) set_state(main, well ? OV3_CORE_RUNNING : OV3_CORE_FINISHED);
}

bool is_linked(ov3_client *client) {
  ov3_client *main = client->main;
  if (client == main) return g_core.count.load() > 0;
  for (ov3_client *c = main->next; c; c = c->next)
    if (c == client) return true;
  return false;
}

void recount(ov3_client *main) {
  uint32_t count = 0;
  for (ov3_client *c = main; c; c = c->next) ++count;
  g_core.count.store(count);
}

void reset_failed(ov3_client *client) {
  for (int32_t slot = 0; slot < 6; ++slot) {
    ov3_stm *stm = client->stm[slot];
    if (!stm || ustate_of(stm) != STM_FAILED) continue;
    __atomic_store_n(&stm->ustatus, 0u, __ATOMIC_RELEASE);
    set_ustate(stm, STM_NOT_STARTED);
  }
}

typedef int32_t (*init_func)(ov3_client *, ov3_core_callback);
typedef void (*free_func)(ov3_client *);
struct service_life {
  int32_t slot;
  init_func init;
  free_func free;
};
constexpr service_life kServices[6] = {
    {OV3_SLOT_SERVICES, ov3_services_init, ov3_services_free},
    {OV3_SLOT_MESSAGE, ov3_message_init, ov3_message_free},
    {OV3_SLOT_FACILITY, ov3_fac_init, ov3_fac_free},
    {OV3_SLOT_PCBTRACKER, ov3_pcbtracker_init, ov3_pcbtracker_free},
    {OV3_SLOT_PCBEVENT, ov3_evt_init, ov3_evt_free},
    {OV3_SLOT_APSMANAGER, ov3_apsmanager_init, ov3_apsmanager_free},
};

// The services a client has: the first three on the main client only,
// the cabinet events on the main client only with its boot option.
bool has_service(ov3_client *client, int32_t slot) {
  bool main = client->main == client;
  if (slot == OV3_SLOT_SERVICES || slot == OV3_SLOT_MESSAGE || slot == OV3_SLOT_FACILITY) return main;
  if (slot == OV3_SLOT_PCBEVENT && main) return ov3_option(OV3_OPT_PCBEVENT) != 0;
  return true;
}

void free_machines(ov3_client *client) {
  for (const service_life &s : kServices)
    if (client->stm[s.slot]) s.free(client);
}

}  // namespace

int32_t ov3_core_init(ov3_client *client, ov3_core_status_func status) {
  client->event_mask = 0;
  bool main = client->main == client;
  if (main) {
    g_core.status = status;
    g_core.state.store(OV3_CORE_WAITING);
    g_core.count.store(0);
    g_core.mutex = kzm_mutex_create();
    if (g_core.mutex <= 0) {
      g_core.mutex = 0;
      return log_warning(kModule, "kzm_mutex_create() <= 0"), -1;
    }
  }
  for (const service_life &s : kServices) {
    if (!has_service(client, s.slot) || s.init(client, core_callback) == 0) continue;
    free_machines(client);
    if (main) {
      kzm_mutex_destroy(g_core.mutex);
      g_core.mutex = 0;
    }
    return -1;
  }
  if (main) client->event_mask |= bit_of(kStmBitKick) | bit_of(kStmBitNoStep) | bit_of(kStmBitUserState);
  return 0;
}

int32_t ov3_core_attach(ov3_client *client) {
  if (!client || !client->main || !g_core.mutex) return -1;
  core_lock guard;
  if (is_linked(client)) return -1;
  reset_failed(client);
  ov3_client *main = client->main;
  if (client != main) {
    client->next = nullptr;
    ov3_client **end = &main->next;
    while (*end) end = &(*end)->next;
    *end = client;
  }
  recount(main);
  kick();
  return 0;
}

int32_t ov3_core_resume(ov3_client *client) {
  if (!client || !g_core.mutex) return -1;
  core_lock guard;
  if (client == client->main) {
    for (ov3_client *c = client; c; c = c->next) reset_failed(c);
  } else {
    reset_failed(client);
  }
  kick();
  return 0;
}

int32_t core_finish(ov3_client *client) {
  if (!g_core.mutex) return 0;
  ov3_client *main = client->main;
  {
    core_lock guard;
    if (client != main) {
      ov3_client **at = &main->next;
      while (*at && *at != client) at = &(*at)->next;
      if (*at) {
        *at = client->next;
        client->next = nullptr;
        recount(main);
      } else {
        log_warning("ov3", "core_finish: removing non-started eap %p.", (void *)client);
      }
      free_machines(client);
      return 0;
    }
    if (main->next) return log_warning("ov3", "core_finish: clients still alive."), -1;
    g_core.count.store(0);
    free_machines(main);
  }
  kzm_mutex_destroy(g_core.mutex);
  g_core.mutex = 0;
  return 0;
}

void ov3_core_step(ov3_client *main, uint32_t) {
  core_lock guard;
  ov3_stm *directory = main->stm[OV3_SLOT_SERVICES];
  if (!directory) return;
  switch (ustate_of(directory)) {
    case STM_NOT_STARTED:
      start(main, OV3_SLOT_SERVICES);
      g_core.state.store(OV3_CORE_STARTED);
      break;
    case STM_FAILED:
      set_state(main, OV3_CORE_WAITING);
      break;
    case STM_RUNNING:
      step_clients(main);
      break;
  }
}

int32_t ov3_core_state(void) { return g_core.state.load(); }
uint32_t ov3_core_clients(void) { return g_core.count.load(); }
