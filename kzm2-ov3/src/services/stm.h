// Service state machines: the table-driven machine every periodic service
// of a client runs, the client's event bits that step them, the ordered
// timer list and the per-service result checks.
#ifndef OV3_STM_H
#define OV3_STM_H

#include <cstddef>
#include <cstdint>

#include "kzm-property.h"
#include "ov3-client.h"

// Flag bits of the state word, given to the rules as bits 0 to 5 of a byte.
constexpr uint8_t kStmFlagError = 0x20;  // bit 31 of the state word
constexpr uint32_t kStmErrorBit = 0x80000000u;

// User states read by the checks and the service core.
enum { STM_NOT_STARTED = 0, STM_FAILED = 1, STM_STARTED = 2, STM_RUNNING = 3 };

// Actions the service tables use.
constexpr int16_t kStmActionNone = -1;
constexpr int16_t kStmActionFailed = 1;
constexpr int16_t kStmActionRunning = 3;

// The condition kinds: when a rule fires, judged on the condition's result.
enum {
  STM_IF_ZERO = 0,
  STM_IF_NONZERO = 1,
  STM_IF_AT_MOST_0 = 2,
  STM_IF_NEGATIVE = 3,
  STM_IF_AT_LEAST_0 = 4,
  STM_IF_POSITIVE = 5,
  STM_ALWAYS = 6,
  STM_NEVER = 7
};

struct ov3_stm;
typedef int32_t (*stm_condition)(ov3_stm *stm);
typedef void (*stm_action)(ov3_stm *stm, int32_t action);

struct stm_rule {
  uint8_t id;          // low 7 bits
  int8_t state;        // negative keeps the state
  int8_t substate;     // negative keeps the sub-state and the subcode
  uint8_t set_flags;   // added to bits 26 to 31
  uint8_t clear_flags; // removed from bits 26 to 31 (before the adds)
  uint8_t kind;
  int16_t action;      // below 0: none
  stm_condition condition;  // null: the rule always fires
};

// The first part of every service record.
struct ov3_stm {
  uint32_t state;
  uint32_t oldstate;
  const char *const *table;  // state count x events per state rule-id texts
  int32_t events_per_state;
  uint32_t state_count;
  const stm_rule *rules;
  int32_t rule_count;
  ov3_client *owner;
  stm_action action;
  int32_t ustate;
  uint32_t ustatus;
  uint32_t subcode;  // all ones before each rule is tried
  uint8_t index[128];
};

constexpr uint32_t stm_state_of(uint32_t word) { return word & 0x3f; }
constexpr uint32_t stm_substate_of(uint32_t word) { return (word >> 6) & 0x3f; }
constexpr uint32_t stm_subcode_of(uint32_t word) { return (word >> 12) & 0x3fff; }
constexpr uint32_t stm_flags_of(uint32_t word) { return word >> 26; }

// 0, or -1 when two rules share an id.
int32_t stm_init(ov3_stm *stm, const char *const *table, int32_t events_per_state,
                 uint32_t state_count, const stm_rule *rules, int32_t rule_count,
                 stm_action action, ov3_client *owner);
void stm_main(ov3_stm *stm, int32_t event);
uint32_t stm_set_state(ov3_stm *stm, int32_t state, int32_t substate, int32_t subcode,
                       uint8_t set_flags, uint8_t clear_flags);
// Adds "stm" under parent; -1 when the node cannot be made.
int32_t stm_dump(ov3_stm *stm, property_node parent);

// ---- Event bits and their steps ----
// A service's range of the client's 32 event bits.
struct stm_range {
  uint32_t first;
  uint32_t count;
  int32_t slot;  // the client's machine slot; -1 for the service core
};
extern const stm_range kStmRanges[7];
constexpr uint32_t kStmBitKick = 28;
constexpr uint32_t kStmBitNoStep = 29;
constexpr uint32_t kStmBitUserState = 30;
constexpr uint32_t kStmBitStop = 31;

typedef void (*stm_step)(ov3_client *client, uint32_t bit);
// Fills the bit-to-step table; a bit claimed twice is fatal. The core's
// progress step runs for bits 28 and 30 (null: nothing runs for them).
void stm_event_table_build(stm_step core_step);
// The same over another range table (kept for the life of the process).
void stm_event_table_fill(const stm_range *ranges, size_t count, stm_step core_step);
// Steps the machines of the fired bits, lowest bit first.
void stm_dispatch(ov3_client *client, uint32_t bits);

// ---- Timer list, sorted by due time ----
void timer_list_insert(ov3_timer **head, ov3_timer *node);
ov3_timer *timer_list_remove(ov3_timer **head, ov3_timer *node);

// ---- Result checks ----
// Service types: 0 directory, 1 tracker, 3 message board, 4 facility,
// 5 cabinet events, 6 access-point manager.
ov3_stm *serv_stm(ov3_client *client, uint32_t type);
// 0 running well or an error code, waiting in 100 ms steps while the
// service is pending; -1 for a bad type or a missing machine.
int32_t serv_check(ov3_client *client, uint32_t type, uint32_t *detail);
int32_t serv_check_all(ov3_client *client, uint32_t *detail);
// The same without waiting: 4 while the first unsettled service is
// pending, so a caller that must stop can poll.
int32_t serv_poll(ov3_client *client, uint32_t type, uint32_t *detail);
int32_t serv_poll_all(ov3_client *client, uint32_t *detail);
int32_t serv_wait_tracker(ov3_client *client, uint32_t *detail);
int32_t serv_wait_events(ov3_client *client, uint32_t *detail);

#endif
