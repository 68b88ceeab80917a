// What the directory and the tracker share beyond the helpers of every
// periodic service: the machine's make, answer, examination and dump, and
// the forced-request window.
#ifndef OV3_SERVICE_COMMON_H
#define OV3_SERVICE_COMMON_H

#include <cstdint>

#include <cstddef>

#include "ov3-wtrp.h"
#include "services.h"
#include "stm-service.h"
#include "stm.h"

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
