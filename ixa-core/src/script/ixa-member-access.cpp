// Member access of script values by target kind. Display objects answer
// through their play work: its display properties and the members scripts
// stored on it.
#include "ixa-member-access.h"

#include <string.h>

#include "ixa-action-run.h"
#include "ixa-class-table.h"
#include "ixa-dictionary.h"
#include "ixa-global.h"
#include "ixa-log.h"
#include "ixa-play-work.h"
#include "ixa-str32.h"

// Reads, stores and deletes a member by looking at the target's tag and class first, then handing
// the work to whoever holds the members: the play work of a display object, the function code or
// the object itself. A native call record carries the member name in, and its result slot carries
// the value, filled by a read and consumed by a store. Targets that fit no branch are logged, and
// the script goes on.
static const char kModule[] = "ixa-action";

enum {
  kFlashDevelop = 619,
  kFlashConnect = 621,
  kToString = 1152,
  kUnwatch = 1253,
  kWatch = 1255,
  kLastClassValue = 362,
  kDictionary = 55
};

// True for id 1152 and for 1253 to 1255, the middle id included. Reading one of these from an
// undefined target gives a method value and no log line.
bool ixa_member_tolerated(int32_t id) { return id == kToString || (id >= kUnwatch && id <= kWatch); }

static bool is_object(const ixa_variant *v) { return v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT; }

// A true answer also promises a non-null pointer, so the callers here cast v.p to ixa_play_work
// without a check of their own.
bool ixa_value_is_display_object(const ixa_variant *v) {
  return is_object(v) && v->v.p && (v->sub == IXA_TYPE_MOVIECLIP || v->sub == 128 || v->sub == 133);
}

static const char *debug(const ixa_variant *v) { return ixa_variant_get_debug_string(v); }

static ixa_name_key key_of(const ixa_native_call *call) { return ixa_name_key{call->name, call->name_id, 0}; }

static const char *missing_name(void) {
  const char *name = ixa_action_last_missing_name();
  return name[0] ? name : "???";
}

// Status 0 also stands for a target that was only reported, so the method fallback in
// ixa_action_get_member_core, which needs -4, does not run for it.
static int32_t get_from_object(ixa_native_call *call, const ixa_variant *target) {
  const char *member = ixa_native_call_member(call);
  // This test comes before the null test, so a target in the class range is reported as a value
  // whatever its pointer holds.
  if (target->sub >= IXA_CLASS_OBJECT && target->sub <= kLastClassValue) {
    ixa_variant_report_value("ixa_action_get_member_core", target);
    return 0;
  }
  if (!target->v.p) {
    ixa_log_error(kModule, "null object(%s?[%s]) to get member[%#x:%s]", debug(target), missing_name(),
                  call->name_id, member);
    return 0;
  }
  if (!ixa_value_is_display_object(target)) {
    ixa_variant_report_value("ixa_action_get_member_core", target);
    return 0;
  }
  ixa_property_request r = {key_of(call), 0, nullptr, call->result};
  return ixa_play_work_get_member((ixa_play_work *)target->v.p, target->sub, &r);
}

static bool quiet_undefined(const ixa_native_call *call) {
  if (call->name_id == kFlashDevelop || call->name_id == kFlashConnect) return true;
  return strcmp(ixa_action_last_missing_name(), "flashdevelop") == 0;
}

int32_t ixa_action_get_member_core(ixa_native_call *call, const ixa_variant *target) {
  // Released before any branch runs, so a branch that only logs leaves no earlier value in the
  // result.
  variant_object_free(call->result);
  int32_t status = 0;
  if (is_object(target)) {
    status = get_from_object(call, target);
  } else if (target->tag == IXA_TAG_BUILTIN_METHOD) {
    status = ixa_function_get(target, call);
  } else if (ixa_member_tolerated(call->name_id)) {
    status = -4;
  } else if (target->tag == IXA_TAG_UNDEFINED) {
    if (!quiet_undefined(call))
      ixa_log_error(kModule, "no object(%s[%s]?) to get member[%#x:%s]", debug(target), missing_name(),
                    call->name_id, ixa_native_call_member(call));
  } else {
    ixa_variant_report_value("ixa_action_get_member_core", target);
  }
  if (status != -4 || !ixa_member_tolerated(call->name_id)) return status;
  // Object's own methods answer for every value.
  variant_object_free(call->result);
  call->result->tag = IXA_TAG_BUILTIN_METHOD;
  // The class goes in the low 16 bits and the name id in the high 16: id 1152 (0x480) gives
  // 0x04800000 | IXA_TYPE_OBJECT.
  call->result->v.u = (uint32_t)IXA_TYPE_OBJECT | (uint32_t)call->name_id << 16;
  return 0;
}

// The value to store arrives in call->result. The answer is 0 even when the target was only
// logged, so it tells the caller nothing about whether a store took place.
int32_t ixa_action_set_member_core(const ixa_variant *target, ixa_native_call *call) {
  const char *member = ixa_native_call_member(call);
  if (ixa_value_is_display_object(target)) {
    ixa_property_request r = {key_of(call), 0, call->result, nullptr};
    ixa_play_work_set_member((ixa_play_work *)target->v.p, target->sub, &r);
    return 0;
  }
  if (is_object(target))
    ixa_log_error(kModule, "unknown work type(%s) to set member[%#x:%s]", debug(target), call->name_id, member);
  else if (target->tag == IXA_TAG_UNDEFINED)
    ixa_log_error(kModule, "no object(%s:[%s]?) to set member [%#x:%s])", debug(target), missing_name(),
                  call->name_id, member);
  else
    ixa_log_error(kModule, "no object(%s) to set member [%#x:%s])", debug(target), call->name_id, member);
  return 0;
}

static bool plain_member_class(int32_t id) {
  static const int16_t kClasses[] = {31, 33, 34, 39, 40, 45, 46, 48, 49, 50, 126};
  for (int16_t c : kClasses)
    if (c == id) return true;
  return false;
}

int32_t ixa_action_delete_property(const ixa_variant *target, const ixa_variant *name) {
  if (!is_object(target) || !target->v.p) {
    ixa_log_warning(kModule, "%s no object(%s) to delete a member of", "ixa_action_delete_property", debug(target));
    return -4;
  }
  ixa_object *o = (ixa_object *)target->v.p;
  // Only a key that is itself an object, null pointer included, takes this way; a dictionary entry
  // with any other key is deleted by name below.
  if (target->sub == kDictionary && is_object(name)) return ixa_dictionary_delete(o, name);
  if (target->sub != kDictionary && !plain_member_class(target->sub)) {
    ixa_log_warning(kModule, "%s unknown target type(%s)", "ixa_action_delete_property", debug(target));
    return -4;
  }
  // The name text may be written into this buffer, so the key built from it is good only inside
  // this function.
  alignas(4) char buffer[256];
  ixa_name_ref ref;
  ixa_variant_get_name(name, &ref, buffer, sizeof buffer);
  ixa_name_key key = {ref.text, ref.id, 0};
  return ixa_object_delete_member(o, &key);
}
