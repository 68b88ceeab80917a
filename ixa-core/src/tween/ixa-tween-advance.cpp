// Advancing one tween: the eased value of every property, its write into
// the target, the typewriter text, and the script callbacks.
#include <math.h>
#include <string.h>

#include "ixa-abc-vm.h"
#include "ixa-array.h"
#include "ixa-closure.h"
#include "ixa-heap.h"
#include "ixa-mbstr.h"
#include "ixa-play-work.h"
#include "ixa-str32.h"
#include "ixa-text-field.h"
#include "ixa-tween-internal.h"
#include "ixa-value-stack.h"
#include "ixa-log.h"
#include "kzm-printf.h"

// Moves one tween forward by one pass and reports when it has finished. ixa_tween_advance turns
// the clock or a frame counter into an elapsed time and a fraction t; write_channels then walks
// the named members of start_values, reads the end value of the same name from parameters and
// writes the eased value into the target. The easing comes from a script function when one is set
// and runs without error, else from ixa_tween_ease. Script may release the record in the middle of
// a pass, which clears tw->target, so that pointer is tested again after callbacks.
enum { kCallKindCallFunction = 14 };

static ixa_variant *member_value(ixa_object *o, const char *name) {
  ixa_member *m = ixa_tween_find(o, name);
  return m ? &m->value : nullptr;
}

// Plain assignments that take no reference, so the callers do not free a variant filled here. The
// object must not be null, because its type is read for the subtype.
static void object_value(ixa_variant *v, ixa_object *o) {
  v->tag = IXA_TAG_OBJECT;
  v->sub = o->type;
  v->v.p = o;
}

// Runs a script function; its answer lands in `result`. A function that
// fails is reported: the tween carries on.
static int32_t run_function(const char *what, ixa_variant *function, const ixa_variant *receiver,
                            ixa_value_stack *arguments, ixa_variant *result) {
  auto *closure = (ixa_closure *)function->v.p;
  ixa_variant own = {};
  // A bound closure brings its own receiver, which wins over the one the caller passed. The
  // variant for it sits outside this block because the call below still points at it.
  if ((closure->flags & IXA_CLOSURE_BOUND) && closure->receiver) {
    object_value(&own, closure->receiver);
    receiver = &own;
  }
  ixa_native_call call = ixa_native_call_over_stack(nullptr, arguments, arguments->count, result);
  int32_t status = ixa_object_call_function(closure, receiver, &call, kCallKindCallFunction);
  if (status != 0)
    ixa_log_error("ixa-tween", "%s.%s callback error(%d:%s)", kTweenClass, what, (int)status,
                  ixa_variant_get_debug_string(result));
  return status;
}

static void push_copy(ixa_value_stack *stack, ixa_variant *value) {
  // The push makes room first; index 0 then addresses the slot just added, so arguments are pushed
  // in the order the function takes them.
  ixa_value_stack_push(stack, 1);
  ixa_variant_copy(ixa_value_stack_at(stack, 0), value, IXA_COPY_SHARE);
}

static void push_number(ixa_value_stack *stack, float value) {
  ixa_value_stack_push(stack, 1);
  ixa_variant_set_float(ixa_value_stack_at(stack, 0), value);
}

static void clear_stack(ixa_value_stack *stack) {
  ixa_value_stack_pop(stack, stack->count);
  ixa_value_stack_release(stack);
}

void ixa_tween_callback(ixa_tween *tw, const char *name, uint32_t flag) {
  // The flag bit is tested before the member lookup, so a tween without this callback costs no
  // search. The target must still be live here, since it becomes the default receiver.
  ixa_variant *function = (tw->flags & flag) ? member_value(tw->parameters, name) : nullptr;
  if (!function) return;
  if (!ixa_tween_is_function(function)) {
    ixa_report_value_unknown_type(IXA_ACCESS_GET, kTweenClass, name, function);
    return;
  }
  char key[32];
  ixa_value_stack arguments;
  ixa_value_stack_init(&arguments, 0);
  ixa_object *list = nullptr;
  // The bit above a callback's flag marks its Params key and the bit above that its Scope key, so
  // the flag constants have to keep this spacing. For "onComplete" the keys become
  // "onCompleteParams" and "onCompleteScope".
  if (tw->flags & (flag << 1)) {
    std_snprintf(key, sizeof key, "%sParams", name);
    list = ixa_array_of_value(member_value(tw->parameters, key));
  }
  for (int32_t i = 0; list && i < ixa_array_length(list); i++) push_copy(&arguments, ixa_array_slot(list, i));
  ixa_variant receiver = {};
  object_value(&receiver, tw->target);
  std_snprintf(key, sizeof key, "%sScope", name);
  ixa_variant *scope = (tw->flags & (flag << 2)) ? member_value(tw->parameters, key) : nullptr;
  ixa_variant held = {};
  // The function is shared into a local for the length of the call, because the script may release
  // the tween whose parameters hold it. The tween is not touched after the call.
  ixa_variant_copy(&held, function, IXA_COPY_SHARE);
  ixa_variant result = {};
  run_function(name, &held, scope ? scope : &receiver, &arguments, &result);
  variant_object_free(&result);
  variant_object_free(&held);
  clear_stack(&arguments);
}

// The eased fraction of a property: the script transition when one is
// set and usable, else the stored curve.
typedef struct ease_input {
  float elapsed, duration, t;
} ease_input;

static bool script_ease(ixa_tween *tw, const ease_input *in, float start, float end, float *out) {
  // False sends channel_value to the stored curve, so a missing, wrong or failing function still
  // gives the property a value.
  if (!(tw->flags & IXA_TWEEN_SCRIPT_TRANSITION)) return false;
  ixa_variant *function = member_value(tw->parameters, "transition");
  if (!function) {
    ixa_report_member_error(kTweenClass, "transition", 0, true);
    return false;
  }
  if (!ixa_tween_is_function(function)) {
    ixa_report_value_unknown_type(IXA_ACCESS_GET, kTweenClass, "transition", function);
    return false;
  }
  ixa_value_stack arguments;
  ixa_value_stack_init(&arguments, 0);
  // The function gets elapsed ms, start, change and duration ms. Half a second into a 2 second
  // tween from 10 to 30 it receives 500, 10, 20 and 2000, and answers with the property's value
  // itself, not a fraction.
  push_number(&arguments, 1000.0f * in->elapsed);
  push_number(&arguments, start);
  push_number(&arguments, end - start);
  push_number(&arguments, 1000.0f * in->duration);
  ixa_variant *params = (tw->flags & IXA_TWEEN_TRANSITION_PARAMS) ? member_value(tw->parameters, "transitionParams") : nullptr;
  ixa_variant none = {};
  // An empty variant stands in when there are no transitionParams, which keeps the argument count
  // at five.
  push_copy(&arguments, params ? params : &none);
  ixa_variant receiver = {};
  object_value(&receiver, tw->parameters);
  ixa_variant held = {}, result = {};
  ixa_variant_copy(&held, function, IXA_COPY_SHARE);
  bool ran = run_function("transition", &held, &receiver, &arguments, &result) == 0;
  *out = ixa_variant_get_fv(&result);
  variant_object_free(&result);
  variant_object_free(&held);
  clear_stack(&arguments);
  return ran;
}

static float channel_value(ixa_tween *tw, const ease_input *in, float start, float end) {
  float eased;
  if (script_ease(tw, in, start, end, &eased)) return eased;
  float h;
  // An unknown transition is reported, but h has been set to t by then, so the property moves
  // linearly.
  if (!ixa_tween_ease(tw->transition, tw->strength, in->t, &h)) {
    ixa_variant v = {};
    ixa_variant_set_integer(&v, tw->transition);
    ixa_report_value_error(IXA_ACCESS_GET, kTweenClass, "transition", &v);
  }
  return start + (end - start) * h;
}

static void write_number(ixa_tween *tw, const char *name, float value) {
  ixa_variant v = {};
  ixa_variant_set_float(&v, value);
  ixa_tween_write_property(tw->target, name, &v);
  variant_object_free(&v);
}

// The typewriter: v rounds away from zero; negative values show the
// start of the old text, others the start of the new one.
static void write_text(ixa_tween *tw, float value) {
  // Going from "Hello" to "Hi" runs from -5 to 2. Halfway on a linear curve the value is -1.5,
  // which rounds to -2 and shows "He"; at 0 the text is empty, and then "Hi" grows letter by
  // letter.
  float magnitude = floorf(fabsf(value) + 0.5f);
  int32_t v = (int32_t)(value < 0 ? -magnitude : magnitude);
  int32_t status = 0;
  // The text is set only when the rounded length changes. take_text stores the negative old length
  // here, so a first pass that still stands at the start value writes nothing.
  if (v == ixa_object_key_get_integer(tw->parameters, kKeyShownLength, &status)) return;
  ixa_object_key_set_integer(tw->parameters, kKeyShownLength, v);
  const char *source = v < 0 ? ixa_object_key_get_text(tw->start_values, kKeyOldText)
                             : ixa_object_key_get_text(tw->parameters, kKeyNewText);
  if (!source) source = "";
  int32_t count = v < 0 ? -v : v;
  int32_t size = ixa_str32_padded((int32_t)strlen(source));
  char *shown = (char *)ixa_alloc(size);
  ixa_str_substring_into(source, 0, count, shown, 0, size);
  ixa_variant text = {};
  ixa_variant_set_string(&text, shown);
  ixa_text_set_text((ixa_play_work *)tw->target, &text);
  variant_object_free(&text);
}

static void write_color_term(ixa_tween *tw, int32_t term, float value) {
  auto *w = (ixa_play_work *)tw->target;
  // Offsets are tweened in 0..255 but stored as fractions, so 51 becomes 0.2; multipliers are
  // stored as they come. The cast relies on take_color having accepted display objects only.
  w->cxform[term] = term >= 4 ? value / 255.0f : value;
  w->display_flags |= IXA_DISPLAY_CXFORM;
}

// Channel 0 is red, 1 green, 2 blue: for 0x336699 channel 1 shifts by 8 and gives 0x66, which is
// 102.
static float byte_of(uint32_t rgb, int32_t channel) { return (float)((rgb >> (16 - 8 * channel)) & 0xFF); }

// `_color`: the red, green and blue multipliers go from the kept ones to
// 0, the offsets from the start colour to the end colour.
static void write_color(ixa_tween *tw, const ease_input *in, float start, float end) {
  // Each byte is eased on its own, since easing the packed number would carry from one channel
  // into the next. A script transition therefore runs six times per pass for this one property.
  uint32_t from = (uint32_t)start, to = (uint32_t)end;
  for (int32_t c = 0; c < 3; c++) {
    write_color_term(tw, c, channel_value(tw, in, byte_of(tw->tint_multipliers, c) / 255.0f, 0.0f));
    write_color_term(tw, 4 + c, channel_value(tw, in, byte_of(from, c), byte_of(to, c)));
  }
}

static void write_channels(ixa_tween *tw, const ease_input *in) {
  // A script transition may remove properties or destroy the target (which
  // releases this record): the name is copied and the target checked first.
  ixa_object *starts = tw->start_values;
  for (int32_t i = 0; tw->target && i < starts->member_count; i++) {
    const ixa_member *m = &starts->members[i];
    // start_values also holds the old text under kKeyOldText, which is no property and must not be
    // written to the target.
    if (m->kind != IXA_KIND_NAMED) continue;
    char name[64];
    std_snprintf(name, sizeof name, "%s", ixa_tween_member_name(m));
    float start = ixa_variant_get_fv(&m->value);
    float end = ixa_tween_number(tw->parameters, name);
    int32_t term = ixa_tween_color_term(name);
    if (term >= 0) {
      write_color_term(tw, term, channel_value(tw, in, start, end));
    } else if (strcmp(name, "_color") == 0) {
      write_color(tw, in, start, end);
    } else if (strcmp(name, "_text") == 0) {
      write_text(tw, channel_value(tw, in, start, end));
    } else if (strcmp(name, "_scale") == 0) {
      write_number(tw, "scaleX", channel_value(tw, in, start, end));
      // Both axes share the end value, but the vertical start lives in the record because
      // start_values has just one number under "_scale".
      write_number(tw, "scaleY", channel_value(tw, in, tw->scale_y_start, end));
    } else {
      write_number(tw, name, channel_value(tw, in, start, end));
    }
  }
}

bool ixa_tween_advance(ixa_tween *tw) {
  float elapsed;
  if (tw->flags & IXA_TWEEN_USE_FRAMES) {
    // Frames that passed before this one: a delay of d frames waits d
    // passes and the first value is shown on pass d + 1.
    elapsed = (float)tw->frame_count++ - tw->start;
  } else {
    elapsed = ixa_tween_now() - tw->start;
  }
  // Still inside the delay: nothing is written and no callback runs.
  if (elapsed < 0.0f) return false;
  if (elapsed > tw->duration) elapsed = tw->duration;
  // A time of zero gives t = 1, so the end values are written and the tween finishes on its first
  // pass after the delay, without a division by zero.
  ease_input in = {elapsed, tw->duration, tw->duration > 0.0f ? elapsed / tw->duration : 1.0f};
  if (!(tw->flags & IXA_TWEEN_STARTED)) {
    // Set before the callback, because onStart may release the record and a later write would mark
    // a cleared one.
    tw->flags |= IXA_TWEEN_STARTED;
    ixa_tween_callback(tw, "onStart", IXA_TWEEN_ON_START);
    if (!tw->target) return false;
  }
  write_channels(tw, &in);
  if (!tw->target) return false;
  ixa_tween_callback(tw, "onUpdate", IXA_TWEEN_ON_UPDATE);
  // If onUpdate released the record, its duration is now 0 and this is true, which is why the
  // caller looks at the target again before onComplete.
  return elapsed >= tw->duration;
}
