// Helpers the service machines share: answers, timers, the event mask,
// the records' make and free, refresh times and forced windows.
#include <cstdlib>
#include <cstring>

#include "control.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "ov3-core.h"
#include "serv.h"
#include "stm-service.h"

namespace {

constexpr uint64_t kMinRefreshMs = kServiceRetrySeconds * 1000ull;

// A zeroed record of bytes, its machine idle with the error flag; null
// (logged under module) when it cannot be made.
ov3_stm *record_make(ov3_client *client, size_t bytes, const char *const *table, int32_t events_per_state,
                     const stm_rule *rules, int32_t rule_count, stm_action action, const char *module) {
  auto *stm = static_cast<ov3_stm *>(ov3_malloc(bytes));
  if (!stm) return log_warning(module, "p_malloc() failed."), nullptr;
  std::memset(static_cast<void *>(stm), 0, bytes);
  if (stm_service_init(stm, table, events_per_state, rules, rule_count, action, client) < 0) {
    ov3_free(stm);
    return log_warning(module, "stm_init() failed."), nullptr;
  }
  return stm;
}

// Puts a made record in the client's slot and enables its bits.
void record_publish(ov3_client *client, int32_t slot, ov3_stm *stm, uint32_t bits) {
  client->stm[slot] = stm;
  stm_mask_enable(client, bits);
}

// Takes the record out of the slot and its timers off the list.
void record_free(ov3_client *client, int32_t slot, ov3_timer *refresh, ov3_timer *other) {
  ov3_stm *stm = client->stm[slot];
  stm_timer_cancel(client, refresh);
  if (other) stm_timer_cancel(client, other);
  client->stm[slot] = nullptr;
  ov3_free(stm);
}

}  // namespace

wtrp_status stm_service_status(uint64_t packed) {
  wtrp_status st;
  st.status = (int16_t)(packed & 0xffff);
  st.subcode = (int16_t)((packed >> 16) & 0xffff);
  st.status_code = (int16_t)((packed >> 32) & 0xffff);
  st.fault_code = (int16_t)((packed >> 48) & 0xffff);
  return st;
}

void stm_service_answered(wtrp_status *store, uint64_t packed, ov3_client *client, uint32_t bit) {
  *store = stm_service_status(packed);
  kzm_event_signal(client->event, bit);
}

uint32_t stm_service_failure(const wtrp_status &st) {
  if (st.status == -18) return (uint32_t)(uint16_t)st.status_code;
  if (st.status == -11) return (uint32_t)(uint16_t)st.subcode;
  return (uint32_t)(900 - st.status);
}

void stm_set_ustatus(ov3_stm *stm, uint32_t ustatus) {
  __atomic_store_n(&stm->ustatus, ustatus, __ATOMIC_RELEASE);
}

bool stm_timer_armed(const ov3_timer *timer) { return timer->bits != 0; }

void stm_timer_cancel(ov3_client *client, ov3_timer *timer) {
  timer_list_remove(&client->timers, timer);
  timer->bits = 0;
}

void stm_timer_arm(ov3_client *client, ov3_timer *timer, uint64_t due_ms, uint32_t bits) {
  stm_timer_cancel(client, timer);
  timer->due = due_ms;
  timer->bits = bits;
  timer_list_insert(&client->timers, timer);
}

uint64_t stm_refresh_due(uint64_t deadline_ms, uint64_t now_ms) {
  uint64_t left = deadline_ms > now_ms ? deadline_ms - now_ms : 0;
  if (left <= 2 * kMinRefreshMs) return now_ms + kMinRefreshMs;
  return now_ms + left / 2;
}

uint64_t stm_expire_deadline(uint64_t now_ms, uint32_t expire, uint32_t fallback) {
  return now_ms + (uint64_t)(expire ? expire : fallback) * 1000;
}

void stm_mask_enable(ov3_client *client, uint32_t bits) { client->event_mask |= bits; }
void stm_mask_disable(ov3_client *client, uint32_t bits) { client->event_mask &= ~bits; }
void stm_raise(ov3_client *client, uint32_t bits) { kzm_event_signal(client->event, bits); }

int32_t stm_service_init(ov3_stm *stm, const char *const *table, int32_t events_per_state,
                         const stm_rule *rules, int32_t rule_count, stm_action action,
                         ov3_client *owner) {
  if (stm_init(stm, table, events_per_state, 3, rules, rule_count, action, owner) < 0) return -1;
  stm->state = kStmErrorBit;
  return 0;
}

uint32_t stm_read_decimal(property_node node, const char *path) {
  char text[24] = "";
  if (!ov3serv_read_attr(node, path, text, sizeof text)) return 0;
  char *end = nullptr;
  unsigned long value = std::strtoul(text, &end, 10);
  return end == text || *end || value > UINT32_MAX ? 0 : (uint32_t)value;
}

namespace {
stm_refresh_head *head_of(ov3_client *client, int32_t slot) {
  return reinterpret_cast<stm_refresh_head *>(client->stm[slot]);
}
void to_core(ov3_stm *stm, int32_t action) {
  auto *head = reinterpret_cast<stm_refresh_head *>(stm);
  if (head->core) head->core(stm, action);
}
}  // namespace

int32_t stm_refresh_create(ov3_client *client, int32_t slot, uint32_t bytes, const char *const *table,
                           int32_t events_per_state, const stm_rule *rules, int32_t rule_count,
                           const stm_refresh_ops *ops, ov3_core_callback core, uint32_t bits,
                           const char *name) {
  auto *head = reinterpret_cast<stm_refresh_head *>(
      record_make(client, bytes, table, events_per_state, rules, rule_count, to_core, name));
  if (!head) return -1;
  head->core = core;
  head->ops = ops;
  __atomic_store_n(&head->deadline, ov3_now_ms(), __ATOMIC_RELAXED);
  record_publish(client, slot, &head->stm, bits);
  return 0;
}

void stm_refresh_free(ov3_client *client, int32_t slot) {
  stm_refresh_head *head = head_of(client, slot);
  if (head) record_free(client, slot, &head->refresh, nullptr);
}

int32_t stm_refresh_dump(ov3_client *client, int32_t slot, property_node node) {
  stm_refresh_head *head = head_of(client, slot);
  if (!head) return 0;
  if (stm_dump(&head->stm, node) < 0) return -1;
  return property_node_create(nullptr, node, PROP_TYPE_U64, "expire", (int64_t)__atomic_load_n(&head->deadline, __ATOMIC_RELAXED)) ? 0 : -1;
}

int32_t stm_refresh_judge(stm_refresh_head *head, bool first, const wtrp_status &st, uint32_t expire,
                          uint32_t default_expire, uint64_t now) {
  stm_timer_cancel(head->stm.owner, &head->refresh);
  if (st.status == 0) {
    __atomic_store_n(&head->deadline, stm_expire_deadline(now, expire, default_expire), __ATOMIC_RELAXED);
    return 0;
  }
  if (!first) return 0;
  stm_set_ustatus(&head->stm, stm_service_failure(st));
  return -1;
}

void stm_refresh_rearm(stm_refresh_head *head, int32_t result, uint64_t now) {
  ov3_client *client = head->stm.owner;
  if (result == 0)
    stm_timer_arm(client, &head->refresh, stm_refresh_due(head->deadline, now), head->ops->refresh_bit);
  stm_mask_enable(client, head->ops->held_bits);
}

int32_t stm_refresh_send(ov3_stm *stm) {
  const stm_refresh_ops *ops = reinterpret_cast<stm_refresh_head *>(stm)->ops;
  if (ops->send(stm) < 0) return -1;
  stm_mask_disable(stm->owner, ops->held_bits);
  return 0;
}

int32_t stm_refresh_send_or_retry(ov3_stm *stm) {
  if (stm_refresh_send(stm) >= 0) return 0;
  auto *head = reinterpret_cast<stm_refresh_head *>(stm);
  stm_timer_arm(stm->owner, &head->refresh, ov3_now_ms() + kMinRefreshMs, head->ops->refresh_bit);
  stm_mask_enable(stm->owner, head->ops->held_bits);
  return 0;
}

int32_t stm_refresh_examine_first(ov3_stm *stm) {
  return reinterpret_cast<stm_refresh_head *>(stm)->ops->examine(stm, true);
}

int32_t stm_refresh_examine_again(ov3_stm *stm) {
  return reinterpret_cast<stm_refresh_head *>(stm)->ops->examine(stm, false);
}

int32_t stm_refresh_reset(ov3_stm *stm) {
  stm_timer_cancel(stm->owner, &reinterpret_cast<stm_refresh_head *>(stm)->refresh);
  return 0;
}

const char *const kStmRefreshTable[12] = {
    "ab", "", "", "",   // idle
    "", "", "", "cd",   // first request in flight
    "", "e", "f", "g",  // running
};

const stm_rule kStmRefreshRules[7] = {
    {'a', 1, -1, 0, 0, STM_IF_AT_LEAST_0, kStmActionNone, stm_refresh_send},
    {'b', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, nullptr},
    {'c', 2, -1, 0, kStmFlagError, STM_IF_AT_LEAST_0, kStmActionRunning, stm_refresh_examine_first},
    {'d', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, nullptr},
    {'e', 0, -1, kStmFlagError, 0, STM_ALWAYS, kStmActionFailed, stm_refresh_reset},
    {'f', -1, -1, 0, 0, STM_ALWAYS, kStmActionNone, stm_refresh_send_or_retry},
    {'g', -1, -1, 0, kStmFlagError, STM_ALWAYS, kStmActionRunning, stm_refresh_examine_again},
};

// ---- The directory and the tracker ----

int64_t service_attr_number(property_node node, const char *name) {
  char text[16];
  if (!property_search(nullptr, node, name) ||
      property_node_refer(nullptr, node, name, PROP_TYPE_ATTR, text, sizeof text) < 0)
    return 0;
  return std::strtoll(text, nullptr, 10);
}

bool service_force_set(service_force *force, uint32_t start_in, uint32_t end_in, int32_t code) {
  if (force->code == code) return false;
  uint32_t now = (uint32_t)(ov3_now_ms() / 1000);
  force->start = now + start_in;
  force->end = now + end_in;
  force->code = code;
  return true;
}

void service_force_schedule(ov3_client *client, ov3_timer *refresh, uint32_t refresh_bits,
                            uint64_t *deadline_ms, uint32_t last_success, const service_force &force,
                            const char *module, const char *name) {
  if ((uint64_t)last_success + 60 >= force.start) {
    log_misc(module, "%s: skipped.", name);
    return;
  }
  constexpr uint32_t kLeastSpan = 900;
  uint32_t now = (uint32_t)(ov3_now_ms() / 1000);
  uint32_t target = now, span = kLeastSpan;
  if (now < force.start) {
    // A window that ends before it starts has length 0.
    uint32_t length = force.end > force.start ? force.end - force.start : 0;
    span = length / 2 > kLeastSpan ? length / 2 : kLeastSpan;
    target = force.start + now % span;
  }
  __atomic_store_n(deadline_ms, ((uint64_t)target + span) * 1000, __ATOMIC_RELAXED);
  stm_timer_arm(client, refresh, (uint64_t)target * 1000, refresh_bits);
  log_misc(module, "%s: remaining is %d seconds.", name, (int)(target - now));
}

int32_t service_make(ov3_client *client, ov3_core_callback core, const service_machine &machine, size_t size) {
  auto *head = reinterpret_cast<service_head *>(record_make(client, size, machine.table, machine.events, machine.rules,
                                                             machine.rule_count, service_action, machine.module));
  if (!head) return -1;
  __atomic_store_n(&head->expire, ov3_now_ms(), __ATOMIC_RELAXED);
  head->core = core;
  head->force.code = -1;
  head->answer_bit = machine.answer_bit;
  record_publish(client, machine.slot, &head->stm, machine.own_bits);
  return 0;
}

void service_free(ov3_client *client, int32_t slot, ov3_timer *other) {
  auto *head = reinterpret_cast<service_head *>(client->stm[slot]);
  if (head) record_free(client, slot, &head->refresh, other);
}

namespace {

void service_answer(void *, uint64_t status, void *answer_arg, wtrp_call *) {
  auto *head = static_cast<service_head *>(answer_arg);
  stm_service_answered(&head->answer, status, head->stm.owner, head->answer_bit);
}

}  // namespace

int32_t service_apply(ov3_stm *stm, const char *method, void *call, void *args, uint32_t in_flight) {
  ov3_client *client = stm->owner;
  if (wtrp_apply(client->wtrp, method, nullptr, call, service_answer, stm, args) < 0) return -1;
  stm_mask_disable(client, in_flight);
  return 0;
}

int32_t service_examined(ov3_stm *stm, bool failed, uint32_t detail, bool soon, uint32_t refresh_bits,
                         uint32_t in_flight) {
  auto *head = reinterpret_cast<service_head *>(stm);
  ov3_client *client = stm->owner;
  if (failed) {
    stm_set_ustatus(stm, detail);
  } else {
    uint64_t now = ov3_now_ms();
    uint64_t due = soon ? now + kMinRefreshMs : stm_refresh_due(head->expire, now);
    stm_timer_arm(client, &head->refresh, due, refresh_bits);
  }
  stm_mask_enable(client, in_flight);
  return failed ? -1 : 0;
}

int32_t service_cancel_refresh(ov3_stm *stm) {
  stm_timer_cancel(stm->owner, &reinterpret_cast<service_head *>(stm)->refresh);
  return 0;
}

void service_action(ov3_stm *stm, int32_t action) { reinterpret_cast<service_head *>(stm)->core(stm, action); }

int32_t service_dump_head(const service_head *head, property_node node) {
  if (stm_dump(const_cast<ov3_stm *>(&head->stm), node) < 0) return -1;
  ov3_node_add_time(nullptr, node, "expire", (uint32_t)(__atomic_load_n(&head->expire, __ATOMIC_RELAXED) / 1000));
  ov3_node_add_time(nullptr, node, "force_start", head->force.start);
  ov3_node_add_time(nullptr, node, "force_end", head->force.end);
  ov3_node_add_s32(nullptr, node, "force_code", head->force.code);
  return 0;
}
