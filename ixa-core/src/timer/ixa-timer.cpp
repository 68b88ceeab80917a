// Timer records of a layer: ids, reuse, release and the pass that fires
// them on the layer clock, at most once per advance.
#include "ixa-timer.h"

#include <string.h>

#include "ixa-abc-vm.h"
#include "ixa-error.h"
#include "ixa-event-listener.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-play-events.h"
#include "ixa-script-status.h"

// Keeps a layer's timers in an array of pointers and fires the due ones when the layer advances. A
// record with id 0 is free: release empties it but leaves its memory, which a new timer may take
// over or the pass gives back. Scripts run in the middle of a pass and may add or clear timers, so
// the steps must allow for a record that changes under them.
static const char kModule[] = "ixa-timer";

enum { kIntervalCall = 22, kTimerEvent = 26, kTimerCompleteEvent = 31, kIds = 0xFFFF };

float ixa_timer_layer_time(void) {
  ixa_movie_work *m = ixa_layer_current();
  return m ? m->elapsed : 0.0f;
}

ixa_timer_list *ixa_timer_list_current(bool create) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return nullptr;
  if (!m->timers && create) {
    m->timers = (ixa_timer_list *)ixa_alloc(sizeof(ixa_timer_list));
    // The zeroes matter: the count, the id counter and the pass mark all start from them.
    if (m->timers) memset(m->timers, 0, sizeof *m->timers);
  }
  return m->timers;
}

ixa_timer *ixa_timer_find(ixa_timer_list *list, uint16_t id) {
  for (int32_t i = 0; list && id && i < list->count; i++)
    if (list->records[i] && list->records[i]->id == id) return list->records[i];
  return nullptr;
}

// The 16-bit id after the layer's counter: never 0 (a free record) and
// never the id of a live record; 0 when every id is taken.
static uint16_t next_id(ixa_timer_list *list) {
  // One try for each 16-bit value, 0 included. After 0xFFFF the cast gives 0, which is skipped,
  // and the search goes on from 1.
  for (int32_t tries = 0; tries <= kIds; tries++) {
    uint16_t id = (uint16_t)++list->last_id;
    if (id && !ixa_timer_find(list, id)) return id;
  }
  return 0;
}

// Takes an empty slot or a released record before growing the array by one. Growing moves the
// pointers but not the records, so a step whose function adds a timer can go on using its own. A
// failed allocation leaves a null slot, which the loops here skip and a later call fills.
static ixa_timer *free_record(ixa_timer_list *list) {
  for (int32_t i = 0; i < list->count; i++) {
    if (!list->records[i]) list->records[i] = (ixa_timer *)ixa_alloc(sizeof(ixa_timer));
    else if (list->records[i]->id) continue;
    return list->records[i];
  }
  auto *grown = (ixa_timer **)ixa_realloc(list->records, (list->count + 1) * (int32_t)sizeof(ixa_timer *));
  if (!grown) return nullptr;
  list->records = grown;
  return list->records[list->count++] = (ixa_timer *)ixa_alloc(sizeof(ixa_timer));
}

ixa_timer *ixa_timer_record_new(ixa_timer_list *list, uint16_t flags, float interval) {
  if (!list) {
    ixa_log_error(kModule, "%s no layer to keep a timer", "ixa_timer_record_new");
    return nullptr;
  }
  uint16_t id = next_id(list);
  if (!id) {
    ixa_log_error(kModule, "%s no timer id left", "ixa_timer_record_new");
    return nullptr;
  }
  ixa_timer *t = free_record(list);
  if (!t) return nullptr;
  memset(t, 0, sizeof *t);
  ixa_value_stack_init(&t->arguments, 0);
  t->id = id;
  // A timer made during a pass is marked to sit that pass out. The pass reads the count anew at
  // each turn, so without the mark a function that sets a new timer with interval 0 could keep the
  // same pass going.
  t->flags = flags | (list->in_pass ? IXA_TIMER_FRESH : 0);
  t->interval = interval;
  t->last = ixa_timer_layer_time();
  return t;
}

// The values are given up before the wipe, which would lose them. The wipe sets the id to 0 and so
// frees the record for reuse, while its memory stays valid for a step still holding the pointer.
void ixa_timer_release(ixa_timer *t) {
  variant_object_free(&t->target);
  variant_object_free(&t->function);
  ixa_value_stack_pop(&t->arguments, t->arguments.count);
  ixa_value_stack_release(&t->arguments);
  memset(t, 0, sizeof *t);
}

static bool due(const ixa_timer *t, float now) { return t->interval <= now - t->last; }

// The function runs with its own receiver; it is held over the call, as it
// may clear its own record.
static void interval_step(ixa_timer *t, float now) {
  if (!due(t, now)) return;
  // The call may clear this record, and a new timer may then take it over under another id.
  // Comparing ids afterwards keeps the step from resetting or releasing a timer that is not its
  // own.
  uint16_t id = t->id;
  ixa_variant function = {}, answer = {};
  ixa_variant_copy(&function, &t->function, IXA_COPY_SHARE);
  const auto *closure = (const ixa_closure *)function.v.p;
  ixa_variant receiver = {};
  ixa_variant_set_pointer(&receiver, closure->receiver, closure->receiver ? closure->receiver->type : 0);
  ixa_native_call call = ixa_native_call_over_stack(nullptr, &t->arguments, t->arguments.count, nullptr);
  call.result = &answer;
  int32_t status = ixa_object_call_function(function.v.p, &receiver, &call, kIntervalCall);
  if (status == IXA_SCRIPT_THROWN || (status >= IXA_SCRIPT_ERROR_FIRST && status <= IXA_SCRIPT_ERROR_LAST))
    ixa_error_report(status, &answer);
  variant_object_free(&answer);
  variant_object_free(&function);
  if (t->id != id) return;
  // Counted from now, not from the time it was due, so missed intervals are not made up: at 0.1
  // seconds with advances 0.25 apart, it fires once per advance.
  t->last = now;
  if (t->flags & IXA_TIMER_ONE_SHOT) ixa_timer_release(t);
}

static int32_t timer_count(ixa_object *timer, const char *name) {
  ixa_name_key key = ixa_builtin_name_key(name);
  return ixa_object_get_integer(timer, &key, nullptr);
}

static void timer_step(ixa_timer *t, float now) {
  auto *timer = (ixa_object *)t->target.v.p;
  if (!(t->flags & IXA_TIMER_RUNNING)) {
    // Nothing but the record holds a stopped Timer: it goes with it.
    if (timer->share_count == 0) ixa_timer_release(t);
    return;
  }
  if (!due(t, now)) return;
  ixa_object_object_share(timer, timer->type);  // kept over its listeners
  ixa_name_key current = ixa_builtin_name_key("currentCount");
  // Raised before the event, so listeners already see the new count.
  ixa_object_set_integer(timer, &current, timer_count(timer, "currentCount") + 1);
  ixa_event_dispatch_new_to_object(timer, nullptr, kTimerEvent, nullptr);
  t->last = now;
  // Both counts are read after the listeners ran, so their changes take effect. With repeatCount 3
  // the third firing also sends the complete event and stops the Timer; 0 or less sets no limit.
  int32_t repeat = timer_count(timer, "repeatCount");
  if (repeat > 0 && timer_count(timer, "currentCount") >= repeat) {
    ixa_event_dispatch_new_to_object(timer, nullptr, kTimerCompleteEvent, nullptr);
    t->flags &= (uint16_t)~IXA_TIMER_RUNNING;
  }
  ixa_object_delete(timer);
}

void ixa_timer_layer_advance(ixa_timer_list *list) {
  // A script that causes another advance of this list from within a pass gets nothing, so records
  // are not freed or fired under the outer loop.
  if (!list || list->in_pass) return;
  float now = ixa_timer_layer_time();
  list->in_pass = 1;
  for (int32_t i = 0; i < list->count; i++) {
    ixa_timer *t = list->records[i];
    if (!t) continue;
    if (!t->id) {
      ixa_free(t);
      list->records[i] = nullptr;
    } else if (!(t->flags & IXA_TIMER_FRESH)) {
      if (t->flags & IXA_TIMER_OBJECT) timer_step(t, now);
      else interval_step(t, now);
    }
  }
  // Cleared after the loop, so timers made in this pass can fire from the next one on.
  for (int32_t i = 0; i < list->count; i++)
    if (list->records[i]) list->records[i]->flags &= (uint16_t)~IXA_TIMER_FRESH;
  list->in_pass = 0;
}

void ixa_timer_list_free(ixa_timer_list *list) {
  if (!list) return;
  for (int32_t i = 0; i < list->count; i++) {
    if (!list->records[i]) continue;
    // Released records were emptied already; just their memory is left to free.
    if (list->records[i]->id) ixa_timer_release(list->records[i]);
    ixa_free(list->records[i]);
  }
  ixa_free(list->records);
  ixa_free(list);
}
