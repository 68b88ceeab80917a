// Helpers the service machines share: answers, timers and the event mask.
#include <cstdlib>
#include <cstring>

#include "kzm-thread.h"
#include "ov3-core.h"
#include "serv.h"
#include "stm-service.h"

namespace {
constexpr uint64_t kMinRefreshMs = 180000;
}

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
  auto *head = static_cast<stm_refresh_head *>(ov3_malloc(bytes));
  if (!head) return log_warning(name, "p_malloc() failed."), -1;
  std::memset(static_cast<void *>(head), 0, bytes);
  if (stm_service_init(&head->stm, table, events_per_state, rules, rule_count, to_core, client) < 0) {
    ov3_free(head);
    return log_warning(name, "stm_init() failed."), -1;
  }
  head->core = core;
  head->ops = ops;
  __atomic_store_n(&head->deadline, ov3_now_ms(), __ATOMIC_RELAXED);
  client->stm[slot] = &head->stm;
  stm_mask_enable(client, bits);
  return 0;
}

void stm_refresh_free(ov3_client *client, int32_t slot) {
  stm_refresh_head *head = head_of(client, slot);
  if (!head) return;
  stm_timer_cancel(client, &head->refresh);
  client->stm[slot] = nullptr;
  ov3_free(head);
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
