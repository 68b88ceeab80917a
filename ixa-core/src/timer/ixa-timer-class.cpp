// The timer functions of scripts (setInterval, setTimeout and their
// clears) and the Timer class over the same records.
#include "ixa-log.h"
#include "ixa-timer.h"

// Gives scripts two ways to the same layer records: function timers, set and cleared by id, and
// Timer objects, which find their record again through an id kept in a slot of the object. Nothing
// fires here; the calls make a record or change its state, and the layer's timer pass acts on that
// later. The current layer picks the list, so an id has meaning just within its layer.
static const char kModule[] = "ixa-timer";
static const char kClass[] = "Timer";

static bool is_function(const ixa_variant *v) {
  return v && (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && v->sub == IXA_TYPE_FUNCTION && v->v.p;
}

// Scripts give milliseconds and records keep seconds: 250 is stored as 0.25, and "delay"
// multiplies it back.
static float seconds_of(const ixa_variant *ms) { return ixa_variant_get_fv(ms) * 0.001f; }

// The argument checks come before the record is made, so a call that fails them leaves no timer
// behind. The result is emptied first, so a failed call does not return an old value.
int32_t ixa_timer_set(ixa_native_call *call, bool one_shot) {
  variant_object_free(call->result);
  if (call->argc < 2) {
    ixa_report_function_argc_of(call);
    return -18;
  }
  ixa_variant *function = ixa_native_call_arg(call, 0);
  if (!is_function(function)) {
    ixa_report_arg_class(ixa_native_call_member(call), "closure", "Function", function);
    return -18;
  }
  ixa_timer *t = ixa_timer_record_new(ixa_timer_list_current(true), one_shot ? IXA_TIMER_ONE_SHOT : 0,
                                      seconds_of(ixa_native_call_arg(call, 1)));
  if (!t) return -18;
  // The record takes its own share of the function, given up in ixa_timer_release, so the timer
  // outlives the script's own reference.
  ixa_object_object_share(function->v.p, IXA_TYPE_FUNCTION);
  t->function = *function;
  t->function.tag = IXA_TAG_OBJECT;
  // What follows the function and the interval is kept for the calls: with five arguments, numbers
  // 2 to 4 land in items 0 to 2.
  int32_t extra = call->argc - 2;
  if (extra > 0) {
    ixa_value_stack_push(&t->arguments, extra);
    for (int32_t i = 0; i < extra; i++)
      ixa_variant_copy(&t->arguments.items[i], ixa_native_call_arg(call, 2 + i), IXA_COPY_SHARE);
  }
  ixa_variant_set_integer(call->result, t->id);
  return 0;
}

int32_t ixa_timer_clear(ixa_native_call *call, bool one_shot) {
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant *arg = ixa_native_call_arg(call, 0);
  if (!arg) return -7;
  int32_t id = ixa_variant_get_integer(arg);
  // Id 0 marks a free record and is never handed out, so it is refused before the search.
  if (id == 0) {
    char text[64];
    ixa_variant_get_string_core(arg, text, sizeof text, 0);
    ixa_log_error(kModule, "clearInterval id parameter error(%s)", text);
    return -7;
  }
  ixa_timer_list *list = ixa_timer_list_current(false);
  bool released = false;
  for (int32_t i = 0; list && i < list->count; i++) {
    ixa_timer *t = list->records[i];
    if (!t || !t->id || t->id != id) continue;
    // Timer objects draw their ids from the same counter, but a script may not clear them by
    // number. Leaving the loop with nothing released logs the id as unknown.
    if (t->flags & IXA_TIMER_OBJECT) break;
    bool record_one_shot = (t->flags & IXA_TIMER_ONE_SHOT) != 0;
    if (record_one_shot && !one_shot) ixa_log_error(kModule, "set/clear timer type error[%s->%s]", "setInterval", "clearTimeout");
    if (!record_one_shot && one_shot) ixa_log_error(kModule, "set/clear timer type error[%s->%s]", "setTimeout", "clearInterval");
    ixa_timer_release(t);
    released = true;
  }
  if (!released) ixa_log_error(kModule, "clearInterval id error(%d)", id);
  return 0;
}

// Ids are reused and are counted per layer, so the stored id alone could name another timer's
// record. The record must also be a Timer's and point back at this very object; otherwise the
// result is null, which callers treat as a stopped timer without a delay.
static ixa_timer *record_of(ixa_object *timer) {
  int32_t status = 0;
  int32_t id = ixa_object_key_get_integer(timer, IXA_TIMER_ID_SLOT, &status);
  ixa_timer *t = status == 0 ? ixa_timer_find(ixa_timer_list_current(false), (uint16_t)id) : nullptr;
  return t && (t->flags & IXA_TIMER_OBJECT) && t->target.v.p == timer ? t : nullptr;
}

static void set_count(ixa_object *timer, const char *name, int32_t value) {
  ixa_name_key key = ixa_builtin_name_key(name);
  ixa_object_set_integer(timer, &key, value);
}

int32_t ixa_timer_new(ixa_native_call *call) {
  if (call->argc < 1 || call->argc > 2) ixa_report_new_argc(kClass, call->argc);
  if (call->argc < 1) return 0;
  ixa_timer *t = ixa_timer_record_new(ixa_timer_list_current(true), IXA_TIMER_OBJECT,
                                      seconds_of(ixa_native_call_arg(call, 0)));
  ixa_object *timer = t ? ixa_object_new(IXA_TYPE_TIMER) : nullptr;
  if (!timer) {
    if (t) ixa_timer_release(t);
    return -18;
  }
  ixa_variant *repeat = ixa_native_call_arg(call, 1);
  set_count(timer, "repeatCount", repeat ? ixa_variant_get_integer(repeat) : 0);
  set_count(timer, "currentCount", 0);
  ixa_object_key_set_integer(timer, IXA_TIMER_ID_SLOT, t->id);
  // Two holders need two shares: the record's target and the result handed to the script. The pass
  // later reads a share count of 0 as the record being the last holder.
  ixa_object_object_share(timer, timer->type);
  ixa_variant_set_pointer(&t->target, timer, timer->type);
  t->target.tag = IXA_TAG_OBJECT;
  variant_object_free(call->result);
  ixa_variant_set_pointer(call->result, timer, timer->type);
  call->result->tag = IXA_TAG_OBJECT;
  return 0;
}

int32_t ixa_timer_get_member(ixa_object *timer, ixa_native_call *call) {
  ixa_timer *t = record_of(timer);
  if (ixa_native_call_named(call, "delay")) {
    ixa_variant_set_double(call->result, t ? (double)(t->interval * 1000.0f) : 0.0);
    return 0;
  }
  if (ixa_native_call_named(call, "running")) {
    ixa_variant_set_boolean(call->result, t && (t->flags & IXA_TIMER_RUNNING));
    return 0;
  }
  return -4;
}

// "start" on a running Timer keeps its interval going.
int32_t ixa_timer_method(ixa_object *timer, ixa_native_call *call) {
  bool start = ixa_native_call_named(call, "start"), stop = ixa_native_call_named(call, "stop");
  bool reset = ixa_native_call_named(call, "reset");
  if (!start && !stop && !reset) return -4;
  if (call->argc != 0) ixa_report_method_argc_of(kClass, call);
  ixa_timer *t = record_of(timer);
  if (!t) return 0;
  // The interval counts from the start, so a Timer stopped halfway waits a full interval once it
  // is started again.
  if (start && !(t->flags & IXA_TIMER_RUNNING)) {
    t->flags |= IXA_TIMER_RUNNING;
    t->last = ixa_timer_layer_time();
  }
  if (stop || reset) t->flags &= (uint16_t)~IXA_TIMER_RUNNING;
  // A reset stops the Timer as well and leaves repeatCount as it was.
  if (reset) set_count(timer, "currentCount", 0);
  return 0;
}
