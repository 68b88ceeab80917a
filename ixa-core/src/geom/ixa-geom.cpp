// What the geometry classes share: method tables, slot-0 records, argument
// reading, the argument reports and results.
#include "ixa-geom.h"

#include <stdarg.h>
#include <string.h>

#include "ixa-class-test.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Links script calls to the native records behind geometry objects. A handler is picked by member
// name in ixa_geom_dispatch, fetches its record from member slot 0, reads arguments through the
// checking helpers and hands a new object to ixa_geom_set_result. Bad arguments are logged and
// come back as null or false, so the handler itself decides what the call then does.
static_assert(sizeof(ixaMatrix44Ext) == 80, "matrix records are 80 bytes");
static_assert(sizeof(ixaRect) == 16, "rectangle records are 16 bytes");
static_assert(sizeof(ixaColorTransform) == 32, "colour-transform records are 32 bytes");

bool ixa_geom_named(const ixa_native_call *call, const char *name) {
  return strcmp(ixa_native_call_member(call), name) == 0;
}

// The first row whose name matches exactly wins. A wrong count is logged but does not stop the
// call: nearEquals with one argument still runs, with a NaN tolerance. The handler's own return
// value is passed on.
int32_t ixa_geom_dispatch(const ixa_geom_method *rows, int32_t count, const char *tag,
                          ixa_object *o, ixa_native_call *call) {
  for (int32_t i = 0; i < count; i++) {
    if (!ixa_geom_named(call, rows[i].name)) continue;
    if (call->argc < rows[i].min_args || call->argc > rows[i].max_args)
      ixa_report_method_argc_of(tag, call);
    return rows[i].run(o, call);
  }
  return -4;
}

// The slot refers to the given record without copying it. The tag records ownership:
// IXA_TAG_OBJECT for an owned record, IXA_TAG_POINTER for a borrowed one, which must outlive its
// use through this object.
ixa_object *ixa_geom_new_object(int16_t type, int32_t record_kind, void *record, bool owned) {
  ixa_object *o = ixa_object_new(type);
  ixa_member *slot = ixa_object_slot(o, 0);
  slot->value.tag = owned ? IXA_TAG_OBJECT : IXA_TAG_POINTER;
  slot->value.sub = (int16_t)record_kind;
  slot->value.v.p = record;
  return o;
}

// Does not look at the record kind in sub, so the class must be known before the result is cast.
void *ixa_geom_native_record(ixa_object *o) {
  if (!o || o->member_count < 1) return nullptr;
  const ixa_variant *v = &o->members[0].value;
  return v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER ? v->v.p : nullptr;
}

// The tag and pointer are tested before v.p is used as an object. The class test needs a class id,
// which is the object type plus IXA_CLASS_OFFSET.
ixa_object *ixa_geom_object_of(const ixa_variant *value, int32_t type) {
  if (!value || (value->tag != IXA_TAG_OBJECT && value->tag != IXA_TAG_POINTER) || !value->v.p)
    return nullptr;
  if (!ixa_value_is_class_id(value, type + IXA_CLASS_OFFSET)) return nullptr;
  return (ixa_object *)value->v.p;
}

// The old value is released first, since overwriting it would lose its reference. The caller's
// reference to o passes to the result.
void ixa_geom_set_result(ixa_variant *result, ixa_object *o) {
  variant_object_free(result);
  result->tag = IXA_TAG_OBJECT;
  result->sub = o->type;
  result->v.p = o;
}

// Surplus arguments are only logged; `init` must itself stop at the ones it knows.
int32_t ixa_geom_construct(ixa_native_call *call, const char *name, int32_t max_args, ixa_object *o,
                           void (*init)(ixa_object *, ixa_native_call *)) {
  if (call->argc > max_args) ixa_report_new_argc(name, call->argc);
  init(o, call);
  ixa_geom_set_result(call->result, o);
  return 0;
}

// The fallback covers only a missing argument; one that is present is converted, whatever its
// type.
float ixa_geom_arg_float(const ixa_native_call *call, int32_t i, float fallback) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  return v ? ixa_variant_get_fv(v) : fallback;
}

const char *ixa_geom_label(int32_t type) { return ixa_variant_type_name(IXA_TAG_OBJECT, type); }

void ixa_geom_report_arg(int32_t self, const ixa_native_call *call, const char *argument,
                         int32_t expected_type, const ixa_variant *value) {
  // The copy keeps this label intact across the second ixa_geom_label call below, even if both
  // return the same storage.
  char label[64];
  std_snprintf(label, sizeof label, "%s", ixa_geom_label(self));
  ixa_report_member_arg_class(label, ixa_native_call_member(call), argument,
                              ixa_geom_label(expected_type), value);
}

// Logs the rejected value from call->result, so it must run before anything overwrites that
// result.
void ixa_geom_report_set(const ixa_object *self, const ixa_native_call *call, int32_t expected_type) {
  char label[64];
  std_snprintf(label, sizeof label, "%s", ixa_geom_label(self->type));
  ixa_report_data_class(IXA_ACCESS_SET, label, ixa_native_call_member(call),
                        ixa_geom_label(expected_type), call->result);
}

// Null alone does not tell a missing argument from a wrong one; only the wrong one is logged.
ixa_object *ixa_geom_arg_object(const ixa_native_call *call, int32_t i, int32_t type, int32_t self,
                                const char *argument) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  if (!v) return nullptr;
  ixa_object *o = ixa_geom_object_of(v, type);
  if (!o) ixa_geom_report_arg(self, call, argument, type, v);
  return o;
}

// *out is written only on true, so callers must not read it after false unless they set it
// beforehand.
bool ixa_geom_arg_number(const ixa_native_call *call, int32_t i, int32_t self,
                         const char *argument, float *out) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  if (!v) return false;
  if (!ixa_variant_is_valid_for_number(v)) {
    ixa_geom_report_arg(self, call, argument, IXA_TYPE_NUMBER, v);
    return false;
  }
  *out = ixa_variant_get_fv(v);
  return true;
}

// The text is built in 256 bytes, so at most 255 characters are kept. Floats reach the format as
// doubles.
void ixa_geom_set_text(ixa_variant *result, const char *format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std_vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ixa_variant_set_text(result, text);
}

// Only logs, showing the index as the script passed it; the caller still has to reject it.
void ixa_geom_report_overflow(const char *class_name, const ixa_native_call *call,
                              const char *argument, const ixa_variant *index) {
  ixa_log_error("ixa-geom", "%s.%s %s oveflow(%s)", class_name, ixa_native_call_member(call),
                argument, ixa_variant_get_debug_string(index));
}
