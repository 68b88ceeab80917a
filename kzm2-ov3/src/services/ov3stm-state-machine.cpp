// The generic table-driven machine: a step tries the rule ids of the
// (state, event) text in order and the first rule that fires moves it.
#include <cstring>

#include "ov3-core.h"
#include "stm.h"

namespace {

constexpr uint8_t kNoRule = 0xff;

bool fires(ov3_stm *stm, const stm_rule *rule) {
  if (!rule->condition) return true;
  int32_t r = rule->condition(stm);
  switch (rule->kind) {
    case STM_IF_ZERO: return r == 0;
    case STM_IF_NONZERO: return r != 0;
    case STM_IF_AT_MOST_0: return r <= 0;
    case STM_IF_NEGATIVE: return r < 0;
    case STM_IF_AT_LEAST_0: return r >= 0;
    case STM_IF_POSITIVE: return r > 0;
    case STM_ALWAYS: return true;
    case STM_NEVER: return false;
  }
  // A table fault: the library halts and the rule does not fire.
  static const ov3_assert_record kBadKind = {"stm_main", 1, 0};
  ov3_assert_failed(&kBadKind, __FILE__, __LINE__, "kind <= 7");
  return false;
}

void move(ov3_stm *stm, const stm_rule *rule) {
  // The status dump reads the words in place from another thread.
  __atomic_store_n(&stm->oldstate, stm->state, __ATOMIC_RELAXED);
  stm_set_state(stm, rule->state, rule->substate, (int32_t)stm->subcode, rule->set_flags,
                rule->clear_flags);
  constexpr uint32_t kStateAndFlags = 0xfc00003fu;
  bool changed = ((stm->state ^ stm->oldstate) & kStateAndFlags) != 0;
  if (stm->action && (rule->action >= 0 || changed)) stm->action(stm, rule->action);
}

}  // namespace

int32_t stm_init(ov3_stm *stm, const char *const *table, int32_t events_per_state,
                 uint32_t state_count, const stm_rule *rules, int32_t rule_count,
                 stm_action action, ov3_client *owner) {
  stm->state = stm->oldstate = 0;
  stm->ustate = 0;
  stm->ustatus = stm->subcode = 0;
  stm->table = table;
  stm->events_per_state = events_per_state;
  stm->state_count = state_count;
  stm->rules = rules;
  stm->rule_count = rule_count;
  stm->action = action;
  stm->owner = owner;
  std::memset(stm->index, kNoRule, sizeof stm->index);
  for (int32_t i = 0; i < rule_count; ++i) {
    uint8_t id = rules[i].id & 0x7f;
    if (stm->index[id] != kNoRule) return -1;
    stm->index[id] = (uint8_t)i;
  }
  return 0;
}

void stm_main(ov3_stm *stm, int32_t event) {
  uint32_t state = stm_state_of(stm->state);
  if (state >= stm->state_count || event < 0 || event >= stm->events_per_state) return;
  const char *ids = stm->table[state * (uint32_t)stm->events_per_state + (uint32_t)event];
  for (; ids && *ids; ++ids) {
    __atomic_store_n(&stm->subcode, ~0u, __ATOMIC_RELAXED);
    uint8_t at = stm->index[(uint8_t)*ids & 0x7f];
    if (at == kNoRule) continue;
    const stm_rule *rule = &stm->rules[at];
    if (!fires(stm, rule)) continue;
    move(stm, rule);
    return;
  }
}

uint32_t stm_set_state(ov3_stm *stm, int32_t state, int32_t substate, int32_t subcode,
                       uint8_t set_flags, uint8_t clear_flags) {
  uint32_t word = stm->state;
  if (state >= 0) word = (word & ~0x3fu) | ((uint32_t)state & 0x3f);
  if (substate >= 0) {
    word = (word & ~0xfc0u) | (((uint32_t)substate & 0x3f) << 6);
    if (subcode >= 0) word = (word & ~0x3fff000u) | (((uint32_t)subcode & 0x3fff) << 12);
  }
  word &= ~((uint32_t)(clear_flags & 0x3f) << 26);
  word |= (uint32_t)(set_flags & 0x3f) << 26;
  __atomic_store_n(&stm->state, word, __ATOMIC_RELAXED);
  return word;
}

int32_t stm_dump(ov3_stm *stm, property_node parent) {
  property_node node = property_node_create(nullptr, parent, PROP_TYPE_VOID, "stm");
  if (!node) return -1;
  auto word = [](const auto &field) { return (int32_t)__atomic_load_n(&field, __ATOMIC_RELAXED); };
  property_node_create(nullptr, node, PROP_TYPE_S32, "state", word(stm->state));
  property_node_create(nullptr, node, PROP_TYPE_S32, "oldstate", word(stm->oldstate));
  property_node_create(nullptr, node, PROP_TYPE_S32, "ustate", word(stm->ustate));
  property_node_create(nullptr, node, PROP_TYPE_S32, "ustatus", word(stm->ustatus));
  property_node_create(nullptr, node, PROP_TYPE_S32, "subcode", word(stm->subcode));
  return 0;
}
