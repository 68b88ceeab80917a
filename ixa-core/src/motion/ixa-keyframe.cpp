// Keyframe records: their defaults, release, the KeyframeBase members and
// the keyframe colour as a ColorTransform.
#include <math.h>
#include <string.h>

#include "ixa-geom-objects.h"
#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-motion.h"
#include "ixa-str32.h"
#include "ixa-matrix-internal.h"

// Creates and releases keyframe records and reads or writes their members by name for script. The
// plain floats are found through one table of names and offsets, used for reading and writing
// alike, while rotations are stored in radians and turned into degrees on reading. Colour and
// matrix come back as new objects, or as null when the keyframe's flags say none was set. The
// member calls answer -4 for a name they do not know.
static const float kDegreesPerRadian = 360.0f / (2.0f * (float)M_PI);

ixa_keyframe *ixa_keyframe_new(int32_t index) {
  auto *k = (ixa_keyframe *)ixa_alloc(sizeof(ixa_keyframe));
  memset(k, 0, sizeof *k);
  k->blend_mode = IXA_NAME_NORMAL;
  k->index = (int16_t)index;
  k->flags_c = IXA_KEY_VISIBLE;
  k->scale_x = 1.0f;
  k->scale_y = 1.0f;
  // Sets elements 0, 5, 10 and 15, the diagonal, which makes the zeroed 4 by 4 matrix an identity.
  for (int32_t i = 0; i < 4; i++) k->matrix3d[i * 5] = 1.0f;
  // A multiplier byte of 255 reads as 1.0, so an untouched channel leaves its colour as it is.
  memset(k->multipliers, 255, sizeof k->multipliers);
  return k;
}

// count holds the holders beyond the first. While one is left the call only takes it away and
// answers -6; an answer of 0 means the filters are freed and the record itself is still to be
// freed by the caller.
int32_t ixa_keyframe_release(ixa_keyframe *k) {
  if (k->count > 0) {
    k->count--;
    return -6;
  }
  ixa_keyframe_free_filters(k);
  return 0;
}

// Keyframe channel c (blue, green, red, alpha) in a ColorTransform's order
// (red, green, blue, alpha).
static const int32_t kTransformChannel[4] = {2, 1, 0, 3};

ixa_object *ixa_keyframe_color_transform(const ixa_keyframe *k) {
  bool tinted = (k->flags_a & (IXA_KEY_TINT_COLOR | IXA_KEY_TINT_MULTIPLIER)) != 0;
  if (!tinted && !k->channels) return nullptr;
  ixa_object *o = ixa_geom_new_color_transform();
  ixaColorTransform *c = ixa_geom_color_transform_data(o);
  // A tint replaces the channel values altogether; with only the tint multiplier set, the tint
  // colour is black.
  if (tinted) {
    uint32_t rgb = (k->flags_a & IXA_KEY_TINT_COLOR) ? k->offsets & 0xFFFFFF : 0;
    ixa_color_transform_tint(c, rgb, k->tint_multiplier);
    return o;
  }
  for (int32_t channel = 0; channel < 4; channel++) {
    int32_t t = kTransformChannel[channel];
    // Bits 0 to 3 of channels mark multipliers, bits 4 to 7 offsets. Red is channel 2: a
    // multiplier byte of 51 under bit 0x04 gives mult[0] = 0.2.
    if (k->channels & (1 << channel)) c->mult[t] = (float)k->multipliers[channel] / 255.0f;
    if (k->channels & (0x10 << channel)) c->add[t] = (float)((k->offsets >> (8 * channel)) & 0xFF) / 255.0f;
  }
  return o;
}

static void set_object_or_null(ixa_variant *result, ixa_object *o) {
  if (o) ixa_geom_set_result(result, o);
  else ixa_variant_set_null(result);
}

static ixa_object *matrix3d_of(const ixa_keyframe *k) {
  if (!(k->flags_a & IXA_KEY_MATRIX3D)) return nullptr;
  ixa_object *o = ixa_matrix3d_new();
  memcpy(ixa_matrix3d_raw(o), k->matrix3d, sizeof k->matrix3d);
  return o;
}

// The members stored as plain floats.
static float *float_member(ixa_keyframe *k, const char *name) {
  static const struct {
    const char *name;
    size_t offset;
  } kFloats[] = {{"x", offsetof(ixa_keyframe, x)},           {"y", offsetof(ixa_keyframe, y)},
                 {"z", offsetof(ixa_keyframe, z)},           {"scaleX", offsetof(ixa_keyframe, scale_x)},
                 {"scaleY", offsetof(ixa_keyframe, scale_y)}, {"skewX", offsetof(ixa_keyframe, skew_x)},
                 {"skewY", offsetof(ixa_keyframe, skew_y)}};
  for (const auto &f : kFloats)
    if (strcmp(name, f.name) == 0) return (float *)((char *)k + f.offset);
  return nullptr;
}

static float degrees(float radians) { return radians * kDegreesPerRadian; }

int32_t ixa_keyframe_read(ixa_keyframe *k, const char *name, ixa_variant *result) {
  if (const float *f = float_member(k, name)) ixa_variant_set_float(result, *f);
  else if (strcmp(name, "rotationX") == 0) ixa_variant_set_float(result, degrees(k->rotation_x));
  else if (strcmp(name, "rotationY") == 0) ixa_variant_set_float(result, degrees(k->rotation_y));
  else if (strcmp(name, "rotationConcat") == 0) ixa_variant_set_float(result, degrees(k->rotation_z));
  else if (strcmp(name, "index") == 0) ixa_variant_set_integer(result, k->index);
  else if (strcmp(name, "blank") == 0) ixa_variant_set_boolean(result, (k->flags_c & IXA_KEY_BLANK) != 0);
  else if (strcmp(name, "blendMode") == 0) ixa_variant_set_const_string(result, k->blend_mode);
  else if (strcmp(name, "color") == 0) set_object_or_null(result, ixa_keyframe_color_transform(k));
  else if (strcmp(name, "matrix3D") == 0) set_object_or_null(result, matrix3d_of(k));
  else return -4;
  return 0;
}

int32_t ixa_keyframe_get_member(ixa_keyframe *k, ixa_native_call *call) {
  return ixa_keyframe_read(k, ixa_native_call_member(call), call->result);
}

int32_t ixa_keyframe_set_member(ixa_keyframe *k, ixa_native_call *call) {
  const char *name = ixa_native_call_member(call);
  bool position = strcmp(name, "x") == 0 || strcmp(name, "y") == 0 || strcmp(name, "z") == 0;
  // The three names are all in float_member's table, so the pointer is not null here.
  if (position) *float_member(k, name) = ixa_variant_get_fv(call->result);
  else if (strcmp(name, "index") == 0) k->index = (int16_t)ixa_variant_get_integer(call->result);
  else return -4;
  return 0;
}
