// Script values: ownership, release, setters, move and copy.
#include "ixa-variant.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-object.h"
#include "ixa-projection.h"
#include "ixa-str32.h"

static const char kModule[] = "ixa-variant";
static uint16_t nan_serial;

bool ixa_variant_tag_owns(int32_t tag) {
  return tag == IXA_TAG_STRING || tag == IXA_TAG_OBJECT || tag == IXA_TAG_BUILTIN_CLOSURE;
}

bool ixa_variant_tag_plain(int32_t tag) {
  return tag >= 0 && tag <= IXA_TAG_LAST && tag != IXA_TAG_STRING && tag != IXA_TAG_INT &&
         tag != IXA_TAG_UINT && tag != IXA_TAG_OBJECT && tag != IXA_TAG_ARRAY_INDEX &&
         tag != IXA_TAG_BUILTIN_CLOSURE;
}

void ixa_variant_report_tag(const char *operation, int32_t tag) {
  ixa_log_error(kModule, "%s unknown variant type(%d)", operation, (int)tag);
}

void ixa_variant_report_value(const char *operation, const ixa_variant *v) {
  ixa_log_error(kModule, "%s unknown variant type(%s)", operation, ixa_variant_get_debug_string(v));
}

static void report_object_type(const char *operation, int32_t type) {
  ixa_log_error(kModule, "%s unknown variant object type(%d:%s)", operation, (int)type,
                ixa_variant_type_name(IXA_TAG_OBJECT, type));
}

// Owned pointer subtypes 0 to 30 that are plain blocks of the player heap,
// with the size-class shortcut that frees them (0: ixa_free).
static int plain_subtype_size(int32_t type) {
  switch (type) {
    case 0: case 4: case 5: case 12: case 15: case 16: case 19: case 20: case 21: case 22:
    case 24: case 25: case 26: case 27:
      return 0;
    case 2: case 13: case 23:
      return 16;
    case 6:
      return 8;
    case 9:
      return 32;
    default:
      return -1;
  }
}

static bool deleted_by_object_release(int32_t type) {
  if (type < 31 || type > 137) return false;
  switch (type) {
    case 71: case 80: case 86: case 89: case 90: case 95: case 96: case 97: case 99: case 100:
    case 101: case 102: case 103: case 104: case 105: case 106: case 107: case 129: case 130:
    case 135:
      return false;
    default:
      return true;
  }
}

static ixa_class_release class_releases[167 - 140];

void ixa_variant_set_class_release(int32_t type, ixa_class_release release) {
  if (type >= 140 && type <= 166) class_releases[type - 140] = release;
}

// Types 140 to 166 but 150, 156, 157 and 160: their class's own release;
// the record goes back to the heap when it answers 0 (the Function record
// is freed by its own release).
static bool released_by_class(int32_t type, void *p) {
  if (type < 140 || type > 166 || type == 150 || type == 156 || type == 157 || type == 160)
    return false;
  ixa_class_release release = class_releases[type - 140];
  if (!release) return false;
  if (release(p) == 0 && type != IXA_TYPE_FUNCTION) ixa_free(p);
  return true;
}

static ixa_class_release record_releases[31];

void ixa_variant_set_record_release(int32_t type, ixa_class_release release) {
  if (type >= 0 && type < 31) record_releases[type] = release;
}

static void release_owned_object(int32_t type, void *p) {
  static const char kOp[] = "variant_object_free";
  if (type == 28) ixa_log_fatal(kModule, "fixed work remain.");
  if (type >= 0 && type < 31 && record_releases[type]) {
    if (record_releases[type](p) == 0) ixa_free(p);
    return;
  }
  if (deleted_by_object_release(type)) {
    ixa_object_delete((ixa_object *)p);
    return;
  }
  // Stage and Stage3D records are counted objects of the layer's heap.
  if (type == 89 || type == 96) {
    ixa_object_delete((ixa_object *)p);
    return;
  }
  if (released_by_class(type, p)) return;
  if (type == 11) {
    ixa_accessor_pair_release((ixa_accessor_pair *)p);
    ixa_free16(p);
    return;
  }
  if (type == 168) {
    variant_object_free((ixa_variant *)p);
    ixa_free(p);
    return;
  }
  if (type == 14) {
    ixa_projection_release((ixaPerspectiveProjection *)p);
    ixa_free(p);
    return;
  }
  switch (plain_subtype_size(type)) {
    case 0: ixa_free(p); return;
    case 8: ixa_free8(p); return;
    case 16: ixa_free16(p); return;
    case 32: ixa_free32(p); return;
    default:
      // Records whose teardown belongs to modules not present here.
      report_object_type(kOp, type);
      ixa_free(p);
  }
}

ixa_accessor_pair *ixa_accessor_pair_new(void) { return (ixa_accessor_pair *)ixa_alloc16(); }

void ixa_accessor_pair_release(ixa_accessor_pair *pair) {
  ixa_class_release release = class_releases[IXA_TYPE_FUNCTION - 140];
  for (void **function : {&pair->getter, &pair->setter}) {
    if (*function && release) release(*function);
    else if (*function) report_object_type("ixa_accessor_pair_release", IXA_TYPE_FUNCTION);
    *function = nullptr;
  }
}

void variant_object_free(ixa_variant *v) {
  switch (v->tag) {
    case IXA_TAG_STRING:
    case IXA_TAG_BUILTIN_CLOSURE:
      ixa_free(v->v.p);
      break;
    case IXA_TAG_OBJECT:
      if (v->v.p) release_owned_object(v->sub, v->v.p);
      break;
  }
  memset(v, 0, sizeof *v);
}

static void release_if_owning(ixa_variant *v) {
  if (ixa_variant_tag_owns(v->tag)) variant_object_free(v);
}

void ixa_value_clear(void *value) { memset(value, 0, sizeof(ixa_variant)); }

void ixa_variant_move(ixa_variant *target, ixa_variant *source) {
  variant_object_free(target);
  *target = *source;
  memset(source, 0, sizeof *source);
}

static void set(ixa_variant *v, int16_t tag, int16_t sub) {
  release_if_owning(v);
  memset(v, 0, sizeof *v);
  v->tag = tag;
  v->sub = sub;
}

void ixa_variant_init_nan(ixa_variant *v) {
  memset(v, 0, sizeof *v);
  v->tag = IXA_TAG_NAN;
  v->sub = (int16_t)nan_serial;
  nan_serial = (uint16_t)(nan_serial + 2);
}

void ixa_variant_set_nan(ixa_variant *v) {
  release_if_owning(v);
  ixa_variant_init_nan(v);
}

void ixa_variant_set_boolean(ixa_variant *v, int32_t flag) {
  set(v, IXA_TAG_BOOLEAN, 0);
  v->v.b = (uint8_t)flag;
}

void ixa_variant_set_integer(ixa_variant *v, int32_t i) {
  set(v, IXA_TAG_INTEGER, 0);
  v->v.i = i;
}

void ixa_variant_init_s64(ixa_variant *v, int64_t i) {
  memset(v, 0, sizeof *v);
  v->tag = IXA_TAG_S64;
  v->v.s64 = i;
}

void ixa_variant_set_s64(ixa_variant *v, int64_t i) {
  release_if_owning(v);
  ixa_variant_init_s64(v, i);
}

void ixa_variant_init_double(ixa_variant *v, double d) {
  memset(v, 0, sizeof *v);
  v->tag = IXA_TAG_DOUBLE;
  v->v.d = d;
}

void ixa_variant_set_double(ixa_variant *v, double d) {
  release_if_owning(v);
  ixa_variant_init_double(v, d);
}

void ixa_variant_init_float(ixa_variant *v, float f) {
  uint32_t bits;
  memcpy(&bits, &f, 4);
  memset(v, 0, sizeof *v);
  if (bits == 0x7FC00000u) {
    ixa_variant_init_nan(v);
  } else if (bits == 0x7F800000u || bits == 0xFF800000u) {
    v->tag = IXA_TAG_INFINITY;
    v->v.i = bits == 0x7F800000u ? 1 : -1;
  } else {
    v->tag = IXA_TAG_FLOAT;
    v->v.f = f;
  }
}

void ixa_variant_set_float(ixa_variant *v, float f) {
  release_if_owning(v);
  ixa_variant_init_float(v, f);
}

void ixa_variant_set_infinity(ixa_variant *v, int32_t sign) {
  set(v, IXA_TAG_INFINITY, 0);
  v->v.i = (int8_t)sign;
}

static bool holds_text(const ixa_variant *v, const char *text) {
  return v->tag == IXA_TAG_STRING && v->v.text && strcmp(v->v.text, text) == 0;
}

void ixa_variant_set_text(ixa_variant *v, const char *text) {
  if (text && holds_text(v, text)) return;
  char *copy = ixa_str32_dup(text);
  set(v, IXA_TAG_STRING, 0);
  v->v.p = copy;
}

void ixa_variant_set_str32(ixa_variant *v, const char *text) {
  if (text && holds_text(v, text)) return;
  char *copy = ixa_str32_clone(text);
  set(v, IXA_TAG_STRING, 0);
  v->v.p = copy;
}

void ixa_variant_set_string(ixa_variant *v, char *text) {
  if (v->tag == IXA_TAG_STRING && v->v.p == text) return;
  set(v, IXA_TAG_STRING, 0);
  v->v.p = text;
}

void ixa_variant_set_const_string(ixa_variant *v, int32_t id) {
  set(v, IXA_TAG_CONST_STRING, (int16_t)id);
}

void ixa_variant_set_const_text(ixa_variant *v, int32_t id, const char *text) {
  set(v, IXA_TAG_CONST_STRING, (int16_t)id);
  v->v.text = text;
}

void ixa_variant_set_name_ref(ixa_variant *v, const ixa_name_ref *name) {
  ixa_variant_set_const_text(v, name->id, name->id >= IXA_NAME_FIRST ? nullptr : name->text);
}

void ixa_variant_set_pointer(ixa_variant *v, void *pointer, int32_t type) {
  set(v, IXA_TAG_POINTER, (int16_t)type);
  v->v.p = pointer;
}

void ixa_variant_set_null(ixa_variant *v) { ixa_variant_set_pointer(v, nullptr, 0); }

// A new block holding a copy of `bytes` bytes, or null.
static void *duplicate(const void *p, int32_t bytes) {
  void *copy = ixa_alloc(bytes);
  if (copy) memcpy(copy, p, (size_t)bytes);
  return copy;
}

static ixa_class_copy class_copies[4];

// Slot of a type whose deep copy its owner supplies, or -1.
static int copy_slot(int32_t type) {
  switch (type) {
    case 1: return 0;
    case 33: return 1;
    case 36: return 2;
    case 45: return 3;
    default: return -1;
  }
}

void ixa_variant_set_class_copy(int32_t type, ixa_class_copy copy) {
  int slot = copy_slot(type);
  if (slot >= 0) class_copies[slot] = copy;
}

// Mode 3: an object of its own for the types that have a deep copy; false
// for the others.
static bool deep_copy(ixa_variant *target, const ixa_variant *source) {
  int slot = copy_slot(source->sub);
  if (slot >= 0) {
    if (!class_copies[slot]) return false;
    target->v.p = class_copies[slot](source->v.p);
    return true;
  }
  switch (source->sub) {
    case 15:
      target->v.p = duplicate(source->v.p, 80);
      return true;
    case 20:
      target->v.p = duplicate(source->v.p, 32);
      return true;
    case 168: {
      auto *inner = (ixa_variant *)ixa_alloc(sizeof(ixa_variant));
      if (inner) ixa_variant_copy(inner, (ixa_variant *)source->v.p, IXA_COPY_CLONE);
      target->v.p = inner;
      return true;
    }
    default:
      return false;
  }
}

static void copy_object(ixa_variant *target, ixa_variant *source, int32_t mode) {
  *target = *source;
  if (!source->v.p) return;
  switch (mode) {
    case IXA_COPY_TRANSFER:
      if (ixa_object_object_share(source->v.p, source->sub) != 0) source->tag = IXA_TAG_POINTER;
      return;
    case IXA_COPY_CLONE:
      if (deep_copy(target, source)) return;
      // No deep copy for this type: the target takes a share as an ordinary
      // copy does, so that both can be released.
      [[fallthrough]];
    case IXA_COPY_SHARE:
    case IXA_COPY_KEEP_TYPED:  // an ordinary copy that keeps typed slots
      if (ixa_object_object_share(source->v.p, source->sub) != 0) target->tag = IXA_TAG_POINTER;
      return;
    case IXA_COPY_BORROW:
      target->tag = IXA_TAG_POINTER;
      return;
  }
}

static void copy_string(ixa_variant *target, ixa_variant *source, int32_t mode) {
  *target = *source;
  if (mode == IXA_COPY_TRANSFER) source->v.p = nullptr;
  else if (source->v.p) target->v.p = ixa_str32_clone(source->v.text);
}

static void copy_closure(ixa_variant *target, ixa_variant *source, int32_t mode) {
  *target = *source;
  if (mode == IXA_COPY_TRANSFER) source->v.p = nullptr;
  else if (source->v.p) target->v.p = duplicate(source->v.p, sizeof(ixa_bound_method));
}

void ixa_variant_copy(ixa_variant *target, ixa_variant *source, int32_t mode) {
  if (!target || target == source) return;
  if (!source) {
    variant_object_free(target);
    return;
  }
  if (ixa_variant_tag_plain(target->tag) && ixa_variant_tag_plain(source->tag)) {
    *target = *source;
    return;
  }
  if (target->tag == IXA_TAG_INT) {
    target->v.bits = 0;
    target->v.i = ixa_variant_to_int32(source);
    return;
  }
  if (target->tag == IXA_TAG_UINT) {
    target->v.bits = 0;
    target->v.u = ixa_variant_to_uint32(source);
    return;
  }
  variant_object_free(target);
  switch (source->tag) {
    case IXA_TAG_UNDEFINED:
      return;
    case IXA_TAG_STRING:
      copy_string(target, source, mode);
      return;
    case IXA_TAG_INT:
      *target = *source;
      if (mode != IXA_COPY_KEEP_TYPED) target->tag = IXA_TAG_INTEGER;
      return;
    case IXA_TAG_UINT:
      *target = *source;
      if (mode == IXA_COPY_KEEP_TYPED) return;
      if (source->v.u <= 0x7FFFFFFFu) target->tag = IXA_TAG_INTEGER;
      else ixa_variant_init_s64(target, (int64_t)source->v.u);
      return;
    case IXA_TAG_OBJECT:
      copy_object(target, source, mode);
      return;
    case IXA_TAG_ARRAY_INDEX:
      ixa_variant_set_integer(target, source->v.i);
      return;
    case IXA_TAG_BUILTIN_CLOSURE:
      copy_closure(target, source, mode);
      return;
    default:
      if (source->tag >= 0 && source->tag <= IXA_TAG_LAST) *target = *source;
      else ixa_variant_report_tag("ixa_variant_copy", source->tag);
  }
}

// Object types whose value is the object itself.
static bool value_is_itself(int32_t t) {
  return (t >= 31 && t <= 41) || (t >= 45 && t <= 50) || (t >= 52 && t <= 59) || t == 64 ||
         t == 66 || t == 69 || t == 85 || t == 88 || t == 96 || t == 109 ||
         (t >= 126 && t <= 128) || t == 131 || t == 132 || t == 134 || t == 136 || t == 137 ||
         t == 139 || t == 141 || (t >= 144 && t <= 146) || t == 158 || (t >= 162 && t <= 164);
}

void ixa_variant_value_of(const ixa_variant *value, ixa_variant *result) {
  variant_object_free(result);
  auto *source = const_cast<ixa_variant *>(value);
  if (value->tag < 0 || value->tag > IXA_TAG_CATCH) {
    ixa_variant_report_tag("ixa_variant_value_of", value->tag);
    return;
  }
  if (value->tag == IXA_TAG_POINTER || value->tag == IXA_TAG_OBJECT) {
    int32_t t = value->sub;
    if (t == 357 || (!value->v.p && t < 167)) return;
    if (!(t >= 167 && t <= 358) && !value_is_itself(t))
      report_object_type("ixa_variant_value_of", t);
  } else if (value->tag == IXA_TAG_ARRAY_INDEX) {
    ixa_variant_report_tag("ixa_variant_value_of", value->tag);
  }
  ixa_variant_copy(result, source, IXA_COPY_SHARE);
}
