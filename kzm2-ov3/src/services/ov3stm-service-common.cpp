// Timers, answer statuses, refresh times and forced windows of the
// periodic services.
#include "service-common.h"

#include <cstdlib>
#include <cstring>

#include "control.h"
#include "kzm-thread.h"

#include "kzm-log.h"
#include "ov3-core.h"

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
  auto *head = static_cast<service_head *>(ov3_malloc(size));
  if (!head) return log_warning(machine.module, "no more memory."), -1;
  std::memset(static_cast<void *>(head), 0, size);
  if (stm_init(&head->stm, machine.table, machine.events, 3, machine.rules, machine.rule_count, service_action,
               client) < 0) {
    ov3_free(head);
    return -1;
  }
  stm_set_state(&head->stm, 0, 0, 0, kStmFlagError, 0x3f);
  __atomic_store_n(&head->expire, ov3_now_ms(), __ATOMIC_RELAXED);
  head->core = core;
  head->force.code = -1;
  head->answer_bit = machine.answer_bit;
  client->stm[machine.slot] = &head->stm;
  client->event_mask |= machine.own_bits;
  return 0;
}

void service_free(ov3_client *client, int32_t slot, ov3_timer *other) {
  auto *head = reinterpret_cast<service_head *>(client->stm[slot]);
  if (!head) return;
  stm_timer_cancel(client, &head->refresh);
  if (other) stm_timer_cancel(client, other);
  client->stm[slot] = nullptr;
  ov3_free(head);
}

namespace {

void service_answer(void *, uint64_t status, void *answer_arg, wtrp_call *) {
  auto *head = static_cast<service_head *>(answer_arg);
  head->answer = stm_service_status(status);
  kzm_event_signal(head->stm.owner->event, head->answer_bit);
}

}  // namespace

int32_t service_apply(ov3_stm *stm, const char *method, void *call, void *args, uint32_t in_flight) {
  ov3_client *client = stm->owner;
  if (wtrp_apply(client->wtrp, method, nullptr, call, service_answer, stm, args) < 0) return -1;
  client->event_mask &= ~in_flight;
  return 0;
}

int32_t service_examined(ov3_stm *stm, bool failed, uint32_t detail, bool soon, uint32_t refresh_bits,
                         uint32_t in_flight) {
  auto *head = reinterpret_cast<service_head *>(stm);
  ov3_client *client = stm->owner;
  if (failed) {
    __atomic_store_n(&stm->ustatus, detail, __ATOMIC_RELEASE);
  } else {
    uint64_t now = ov3_now_ms();
    uint64_t due = soon ? now + kServiceRetrySeconds * 1000ull : stm_refresh_due(head->expire, now);
    stm_timer_arm(client, &head->refresh, due, refresh_bits);
  }
  client->event_mask |= in_flight;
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
