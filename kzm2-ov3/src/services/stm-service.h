// What the six services share around their machines: the answer a call
// left, its timers on the client's list, the event mask, and the records'
// make, free and dump. The directory and the tracker add a forced-request
// window; the message board, facility and access-point manager a refresh
// of their own.
#ifndef OV3_STM_SERVICE_H
#define OV3_STM_SERVICE_H

#include <cstddef>
#include <cstdint>

#include "ov3-client.h"
#include "ov3-wtrp.h"
#include "services.h"
#include "stm.h"

// Unpacks the answer status the RPC layer hands to an answer callback.
wtrp_status stm_service_status(uint64_t packed);
// Stores the answer and raises the answer bit on the client's event; the
// only work an answer callback does on the RPC thread.
void stm_service_answered(wtrp_status *store, uint64_t packed, ov3_client *client, uint32_t bit);
// The detail a refused first answer leaves in ustatus.
uint32_t stm_service_failure(const wtrp_status &st);

// ustatus as the status threads read it.
void stm_set_ustatus(ov3_stm *stm, uint32_t ustatus);

// Timers on the owning client's list; only the client's thread arms them.
bool stm_timer_armed(const ov3_timer *timer);
void stm_timer_cancel(ov3_client *client, ov3_timer *timer);
void stm_timer_arm(ov3_client *client, ov3_timer *timer, uint64_t due_ms, uint32_t bits);
// The next refresh: half the time left to the deadline, 180 s once it is
// at most 360 s away.
uint64_t stm_refresh_due(uint64_t deadline_ms, uint64_t now_ms);
// Deadline of an accepted answer: expire seconds from now, fallback when 0.
uint64_t stm_expire_deadline(uint64_t now_ms, uint32_t expire, uint32_t fallback);

void stm_mask_enable(ov3_client *client, uint32_t bits);
void stm_mask_disable(ov3_client *client, uint32_t bits);
void stm_raise(ov3_client *client, uint32_t bits);

// A machine as every service starts it: idle with the error flag.
int32_t stm_service_init(ov3_stm *stm, const char *const *table, int32_t events_per_state,
                         const stm_rule *rules, int32_t rule_count, stm_action action,
                         ov3_client *owner);

// The services refreshed before their answer expires (message board,
// facility, access-point manager): what each does its own way.
struct stm_refresh_ops {
  int32_t (*send)(ov3_stm *stm);                 // 0, or -1 when nothing went
  int32_t (*examine)(ov3_stm *stm, bool first);  // 0, or -1 when it fails
  uint32_t refresh_bit;
  uint32_t held_bits;  // disabled while a request is in flight
};
// The head of their records.
struct stm_refresh_head {
  ov3_stm stm;
  uint64_t deadline;  // clock 0 milliseconds; the status dump reads it in place
  ov3_timer refresh;
  ov3_core_callback core;
  const stm_refresh_ops *ops;
};
// Makes a zeroed record of bytes in the client's slot and enables bits;
// -1 (logged under name) when it cannot.
int32_t stm_refresh_create(ov3_client *client, int32_t slot, uint32_t bytes, const char *const *table,
                           int32_t events_per_state, const stm_rule *rules, int32_t rule_count,
                           const stm_refresh_ops *ops, ov3_core_callback core, uint32_t bits,
                           const char *name);
void stm_refresh_free(ov3_client *client, int32_t slot);
int32_t stm_refresh_dump(ov3_client *client, int32_t slot, property_node node);

// The common part of an examination: an accepted answer moves the
// deadline, a refused first answer fails (-1) with its detail in ustatus.
int32_t stm_refresh_judge(stm_refresh_head *head, bool first, const wtrp_status &st, uint32_t expire,
                          uint32_t default_expire, uint64_t now);
// After an examination: the next refresh unless it failed, and the held
// bits enabled again.
void stm_refresh_rearm(stm_refresh_head *head, int32_t result, uint64_t now);

// Conditions of the refresh tables.
int32_t stm_refresh_send(ov3_stm *stm);
int32_t stm_refresh_send_or_retry(ov3_stm *stm);  // a refresh that cannot go tries in 180 s
int32_t stm_refresh_examine_first(ov3_stm *stm);
int32_t stm_refresh_examine_again(ov3_stm *stm);
int32_t stm_refresh_reset(ov3_stm *stm);
// The table of the machines with events start, reset, refresh timer and
// answer (message board, facility).
extern const char *const kStmRefreshTable[12];
extern const stm_rule kStmRefreshRules[7];

// Reads an unsigned decimal attribute of node ("expire@" and the like);
// 0 when absent or not a number.
uint32_t stm_read_decimal(property_node node, const char *path);

// ---- The directory and the tracker ----

constexpr uint32_t kServiceRetrySeconds = 180;

// An answer's attribute as a decimal number of at most 15 digits; 0 when
// absent.
int64_t service_attr_number(property_node node, const char *name);

// A forced-request window of the message board.
struct service_force {
  uint32_t start;
  uint32_t end;
  int32_t code;
};
// Stores the window unless code is the stored one; false when nothing
// changed.
bool service_force_set(service_force *force, uint32_t start_in, uint32_t end_in, int32_t code);
// Inside the window (or at once once it has begun): the refresh timer is
// moved to the target and the deadline to target + span. Logged under the
// module with the name of the caller.
void service_force_schedule(ov3_client *client, ov3_timer *refresh, uint32_t refresh_bits,
                            uint64_t *deadline_ms, uint32_t last_success, const service_force &force,
                            const char *module, const char *name);

// The first part of the services' records.
// The deadline and the answer fields are written on the client's thread
// and read in place by the status dump: whole words, atomically.
struct service_head {
  ov3_stm stm;
  uint64_t expire;  // deadline, milliseconds of clock 0
  ov3_timer refresh;
  ov3_core_callback core;
  service_force force;
  wtrp_status answer;  // stored by the RPC thread before the answer bit
  uint32_t answer_bit;
};

// What makes a service's machine.
struct service_machine {
  const char *const *table;
  int32_t events;
  const stm_rule *rules;
  int32_t rule_count;
  int32_t slot;
  uint32_t own_bits;  // enabled in the client's mask
  uint32_t answer_bit;
  const char *module;
};
// A zeroed record of size bytes in the client's slot, idle with the error
// flag set; 0, or -1 (logged) when it cannot be made.
int32_t service_make(ov3_client *client, ov3_core_callback core, const service_machine &machine, size_t size);
// Takes the record out of the slot and its timers off the list.
void service_free(ov3_client *client, int32_t slot, ov3_timer *other);
// Applies the method with the call record; the client's mask loses the
// in-flight bits until the answer has been examined. -1 when refused.
int32_t service_apply(ov3_stm *stm, const char *method, void *call, void *args, uint32_t in_flight);
// The end of an answer's examination: a failure stores its detail, else
// the refresh is armed (after the retry time when soon, else at half the
// time left); the in-flight bits come back. -1 when failed.
int32_t service_examined(ov3_stm *stm, bool failed, uint32_t detail, bool soon, uint32_t refresh_bits,
                         uint32_t in_flight);
// Conditions and the action every service shares.
int32_t service_cancel_refresh(ov3_stm *stm);
void service_action(ov3_stm *stm, int32_t action);
// The machine, the deadline and the forced window under node.
int32_t service_dump_head(const service_head *head, property_node node);

#endif
