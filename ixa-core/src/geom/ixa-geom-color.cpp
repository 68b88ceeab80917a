// ColorTransform and Color: four multipliers and four offsets (stored
// divided by 255); Color adds tint and brightness.
#include <math.h>
#include <string.h>

#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-script.h"

// Backs the script classes ColorTransform and Color with one kind of record, four multipliers and
// four offsets. Member access turns a name into an index from 0 to 7 and scales offsets by 255 on
// the way in and out. Color handles its tint and brightness names first and passes the rest on to
// the ColorTransform handlers. Tint settings are remembered as object members while brightness is
// derived from the record, so setting either one overwrites the red, green and blue values the
// other left.
static const float kInverse255 = 1.0f / 255.0f;

// The record starts as the identity, so constructor arguments that are not given leave their
// members neutral.
static ixa_object *new_with_record(int16_t type) {
  auto *c = (ixaColorTransform *)ixa_alloc32();
  ixa_color_transform_identity(c);
  return ixa_geom_new_object(type, IXA_RECORD_COLOR_TRANSFORM, c, true);
}

ixa_object *ixa_geom_new_color_transform(void) { return new_with_record(IXA_TYPE_COLOR_TRANSFORM); }
ixa_object *ixa_geom_new_color(void) { return new_with_record(IXA_TYPE_COLOR); }

ixaColorTransform *ixa_geom_color_transform_data(ixa_object *o) {
  return (ixaColorTransform *)ixa_geom_native_record(o);
}

// The eight members in constructor order: multipliers, then offsets.
static const char *const kMembers[8] = {
    "redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
    "redOffset",     "greenOffset",     "blueOffset",     "alphaOffset"};

// Index 0..3 picks a multiplier and 4..7 an offset. The order of kMembers depends on this split
// and must change with it.
static float *field(ixaColorTransform *c, int32_t i) { return i < 4 ? &c->mult[i] : &c->add[i - 4]; }

static float script_value(ixaColorTransform *c, int32_t i) { return i < 4 ? *field(c, i) : *field(c, i) * 255.0f; }

// Offsets shrink to the stored scale: 51 is kept as 0.2, and script_value turns it back into 51.
static void set_script_value(ixaColorTransform *c, int32_t i, float v) {
  *field(c, i) = i < 4 ? v : v * kInverse255;
}

static int32_t member_index(const ixa_native_call *call) {
  for (int32_t i = 0; i < 8; i++)
    if (ixa_geom_named(call, kMembers[i])) return i;
  return -1;
}

void ixa_geom_color_transform_init_args(ixa_object *o, ixa_native_call *call) {
  if (call->argc > 8) ixa_report_new_argc(ixa_native_call_member(call), call->argc);
  ixaColorTransform *c = ixa_geom_color_transform_data(o);
  // Stops at the arguments given, and ignores those past the eighth after the report above.
  for (int32_t i = 0; i < 8 && i < call->argc; i++) set_script_value(c, i, ixa_geom_arg_float(call, i, NAN));
}

static int32_t construct(ixa_object *o, ixa_native_call *call) {
  ixa_geom_color_transform_init_args(o, call);
  ixa_geom_set_result(call->result, o);
  return 0;
}

int32_t ixa_geom_color_transform_construct(ixa_native_call *call) {
  return construct(ixa_geom_new_color_transform(), call);
}
int32_t ixa_geom_color_construct(ixa_native_call *call) { return construct(ixa_geom_new_color(), call); }

// Uses the offsets alone and drops fractions, so 0.5 gives 127. The three bytes stay apart only
// while each offset lies within 0..1.
static int32_t color_of(const ixaColorTransform *c) {
  return ((int32_t)(255.0f * c->add[0]) << 16) | ((int32_t)(255.0f * c->add[1]) << 8) |
         (int32_t)(255.0f * c->add[2]);
}

// Zero multipliers make the result one flat colour whatever the input. For 0xFF8000 the bytes are
// 255, 128 and 0. Alpha's multiplier and offset are left as they were.
static void set_color(ixaColorTransform *c, int32_t v) {
  const int32_t bytes[3] = {(v / 65536) % 256, (v / 256) % 256, v % 256};
  for (int32_t i = 0; i < 3; i++) {
    c->mult[i] = 0.0f;
    c->add[i] = (float)bytes[i] / 255.0f;
  }
}

int32_t ixa_geom_color_transform_get(ixa_object *o, ixa_native_call *call) {
  ixaColorTransform *c = ixa_geom_color_transform_data(o);
  int32_t i = member_index(call);
  if (i >= 0) ixa_variant_set_float(call->result, script_value(c, i));
  else if (ixa_geom_named(call, "color")) ixa_variant_set_integer(call->result, color_of(c));
  else return -4;
  return 0;
}

// The new value comes in through call->result. Returns -4 when the name is neither one of the
// eight members nor "color".
int32_t ixa_geom_color_transform_set(ixa_object *o, ixa_native_call *call) {
  ixaColorTransform *c = ixa_geom_color_transform_data(o);
  int32_t i = member_index(call);
  if (i >= 0) set_script_value(c, i, ixa_variant_get_fv(call->result));
  else if (ixa_geom_named(call, "color")) set_color(c, ixa_variant_get_integer(call->result));
  else return -4;
  return 0;
}

static int32_t to_string(ixa_object *o, ixa_native_call *call) {
  ixaColorTransform *c = ixa_geom_color_transform_data(o);
  double v[8];
  for (int32_t i = 0; i < 8; i++) v[i] = script_value(c, i);
  ixa_geom_set_text(call->result, "(%s=%g, %s=%g, %s=%g, %s=%g, %s=%g, %s=%g, %s=%g, %s=%g)",
                    kMembers[0], v[0], kMembers[1], v[1], kMembers[2], v[2], kMembers[3], v[3],
                    kMembers[4], v[4], kMembers[5], v[5], kMembers[6], v[6], kMembers[7], v[7]);
  return 0;
}

// second applied first, this one after it.
static int32_t concat(ixa_object *o, ixa_native_call *call) {
  ixaColorTransform *second = ixa_geom_color_transform_data(
      ixa_geom_arg_object(call, 0, IXA_TYPE_COLOR_TRANSFORM, o->type, "second"));
  ixaColorTransform *c = ixa_geom_color_transform_data(o);
  // The record is both an input and the destination. Nothing changes when no record comes back for
  // the argument.
  if (second) ixa_color_transform_concat(c, c, second);
  return 0;
}

static const ixa_geom_method kMethods[] = {{"toString", 0, 0, to_string}, {"concat", 1, 1, concat}};

int32_t ixa_geom_color_transform_call(ixa_object *o, ixa_native_call *call) {
  return ixa_geom_dispatch(kMethods, sizeof kMethods / sizeof kMethods[0], "colorTransform_W", o, call);
}

// Color's tint values live in dynamic members of their own names.
static ixa_name_key tint_key(const char *name) {
  int32_t id = ixa_script_name_id(name);
  return id ? ixa_name_key{nullptr, (uint16_t)id, 0} : ixa_name_key{name, 1, 1};
}

alignas(4) static const char kTintColor[12] = "tintColor";
alignas(4) static const char kTintMultiplier[16] = "tintMultiplier";

static int32_t tint_color(ixa_object *o) {
  ixa_name_key key = tint_key(kTintColor);
  return ixa_object_get_integer(o, &key, nullptr);
}

// A multiplier that was never set counts as 0, meaning no tint: setting tintColor alone gives
// multipliers of 1 and offsets of 0.
static float tint_multiplier(ixa_object *o) {
  ixa_name_key key = tint_key(kTintMultiplier);
  ixa_member *m = ixa_object_find_member(o, &key);
  return m ? ixa_variant_get_fv(&m->value) : 0.0f;
}

// Recomputes from both stored members, so tintColor and tintMultiplier can be set in either order.
// A tint of 0xFF0000 at 0.5 gives offsets of 0.5, 0 and 0 and multipliers of 0.5. Alpha is not
// touched.
static void apply_tint(ixa_object *o) {
  ixaColorTransform *c = ixa_geom_color_transform_data(o);
  int32_t t = tint_color(o);
  float k = tint_multiplier(o);
  const int32_t bytes[3] = {(t >> 16) & 255, (t >> 8) & 255, t & 255};
  for (int32_t i = 0; i < 3; i++) {
    c->add[i] = (float)bytes[i] * k / 255.0f;
    c->mult[i] = 1.0f - k;
  }
}

static void set_brightness(ixaColorTransform *c, float x) {
  // Zero resets the whole record, alpha included, while other values change red, green and blue
  // only.
  if (x == 0.0f) {
    ixa_color_transform_identity(c);
    return;
  }
  for (int32_t i = 0; i < 3; i++) {
    // Positive values fade towards white and negative ones towards black: 0.25 gives offset 0.25
    // and multiplier 0.75, and -0.25 gives offset 0 and multiplier 0.75.
    c->add[i] = x > 0.0f ? x : 0.0f;
    c->mult[i] = x > 0.0f ? 1.0f - x : 1.0f + x;
  }
}

int32_t ixa_geom_color_get(ixa_object *o, ixa_native_call *call) {
  ixaColorTransform *c = ixa_geom_color_transform_data(o);
  if (ixa_geom_named(call, kTintColor)) ixa_variant_set_integer(call->result, tint_color(o));
  else if (ixa_geom_named(call, kTintMultiplier)) ixa_variant_set_float(call->result, tint_multiplier(o));
  else if (ixa_geom_named(call, "brightness"))
    ixa_variant_set_float(call->result, 255.0f * c->add[0] != 0.0f ? 1.0f - c->mult[0] : c->mult[0] - 1.0f);
  else return ixa_geom_color_transform_get(o, call);
  return 0;
}

int32_t ixa_geom_color_set(ixa_object *o, ixa_native_call *call) {
  if (ixa_geom_named(call, kTintColor)) {
    ixa_name_key key = tint_key(kTintColor);
    // The member is stored first because apply_tint reads it back from the object.
    ixa_object_set_integer(o, &key, ixa_variant_get_integer(call->result));
    apply_tint(o);
  } else if (ixa_geom_named(call, kTintMultiplier)) {
    ixa_name_key key = tint_key(kTintMultiplier);
    ixa_object_set_float(o, &key, ixa_variant_get_fv(call->result));
    apply_tint(o);
  } else if (ixa_geom_named(call, "brightness")) {
    set_brightness(ixa_geom_color_transform_data(o), ixa_variant_get_fv(call->result));
  } else {
    return ixa_geom_color_transform_set(o, call);
  }
  return 0;
}
