// Script timers on the layer clock: the records that setInterval,
// setTimeout and Timer objects share, checked once per layer advance.
#ifndef IXA_TIMER_H
#define IXA_TIMER_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"
#include "ixa-value-stack.h"

enum {
  IXA_TIMER_ONE_SHOT = 0x1,
  IXA_TIMER_OBJECT = 0x2,
  IXA_TIMER_RUNNING = 0x4,
  // Made during the pass now running: it waits for the next one.
  IXA_TIMER_FRESH = 0x8,
  IXA_TYPE_TIMER = 64,
  // The Timer object's record id.
  IXA_TIMER_ID_SLOT = 39
};

// One timer; id 0 marks a free record.
typedef struct ixa_timer {
  uint16_t flags;
  uint16_t id;
  float interval;  // seconds
  float last;      // layer time when set, started or last fired
  ixa_value_stack arguments;
  ixa_variant target;    // the Timer object (counted)
  ixa_variant function;  // setInterval / setTimeout
} ixa_timer;

typedef struct ixa_timer_list {
  int32_t count;
  uint32_t last_id;
  uint8_t in_pass;
  ixa_timer **records;
} ixa_timer_list;

// "setInterval" / "setTimeout" (function, ms, arguments...): the id as the
// result; -18 for a missing or wrong function.
int32_t ixa_timer_set(ixa_native_call *call, bool one_shot);
// "clearInterval" / "clearTimeout" (id).
int32_t ixa_timer_clear(ixa_native_call *call, bool one_shot);

// The pass of one layer advance over the current layer's timers.
void ixa_timer_layer_advance(ixa_timer_list *list);
void ixa_timer_list_free(ixa_timer_list *list);

// The Timer class: constructor into the call's result, the getters
// "delay" and "running", the methods start, stop and reset (-4 for other
// names).
int32_t ixa_timer_new(ixa_native_call *call);
int32_t ixa_timer_get_member(ixa_object *timer, ixa_native_call *call);
int32_t ixa_timer_method(ixa_object *timer, ixa_native_call *call);

// The current layer's list (created when asked) and a record of it.
ixa_timer_list *ixa_timer_list_current(bool create);
ixa_timer *ixa_timer_record_new(ixa_timer_list *list, uint16_t flags, float interval);
ixa_timer *ixa_timer_find(ixa_timer_list *list, uint16_t id);
void ixa_timer_release(ixa_timer *timer);
float ixa_timer_layer_time(void);

#endif
