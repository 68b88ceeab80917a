// MotionBase objects: the keyframe array, its filling from property arrays,
// the filter class list and the members that read keyframes back.
#include <math.h>
#include <string.h>

#include "ixa-array.h"
#include "ixa-data.h"
#include "ixa-exec-state.h"
#include "ixa-geom-objects.h"
#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-system.h"
#include "ixa-motion.h"
#include "ixa-script.h"
#include "ixa-str32.h"

// Keeps a motion as an array of keyframes, one per frame from frame 0, and answers the script
// calls on it. ixa_motion_method finds the handler by name. The handlers that write check the name
// and the values, work out a frame range, grow the array to the end of the range and then write
// its keyframes; the handlers that read look up one keyframe by index. initFilters has to list the
// filter classes before addFilterPropertyArray can set a value. A refused argument does not fail
// the call, which answers 0; -4 means the name is unknown.
static const char kClass[] = "MotionBase";
// Frame indexes are 16-bit; a range reaching past this is refused.
enum { kFrameLimit = 0x7FFF };

static int32_t release_motion(void *record) { return ixa_motion_release((ixa_motion *)record); }
static int32_t release_keyframe(void *record) { return ixa_keyframe_release((ixa_keyframe *)record); }
static int32_t release_animator(void *record) { return ixa_animator_release((ixa_animator *)record); }

// Registers how the three types are released, so that dropping a value that holds a motion,
// keyframe or animator reaches its own release function.
void ixa_motion_init(void) {
  ixa_variant_set_class_release(IXA_TYPE_MOTION, release_motion);
  ixa_variant_set_class_release(IXA_TYPE_KEYFRAME, release_keyframe);
  ixa_variant_set_class_release(IXA_TYPE_ANIMATOR, release_animator);
}

// The tag is tested before the type because sub has another meaning under other tags, such as the
// name id in a constant string.
ixa_motion *ixa_motion_of(const ixa_variant *value) {
  bool reference = value && (value->tag == IXA_TAG_OBJECT || value->tag == IXA_TAG_POINTER);
  return reference && value->sub == IXA_TYPE_MOTION ? (ixa_motion *)value->v.p : nullptr;
}

ixa_keyframe *ixa_motion_keyframe(const ixa_motion *m, int32_t index) {
  return index >= 0 && index < m->keyframe_count ? m->keyframes[index] : nullptr;
}

float ixa_motion_data_scale(const ixa_native_call *call) {
  const ixa_data *data = call->state ? call->state->data : nullptr;
  return data ? data->scale_factor : 1.0f;
}

// An extra argument is reported but the motion is made anyway. Zeroing gives it no keyframes, no
// filter classes and a share count of 0, which stands for its one holder.
int32_t ixa_motion_construct(ixa_native_call *call) {
  if (call->argc > 1) ixa_report_new_argc(kClass, call->argc);
  auto *m = (ixa_motion *)ixa_alloc(sizeof(ixa_motion));
  memset(m, 0, sizeof *m);
  m->header.stamp = (uint32_t)ixa_get_current_layer();
  m->header.type = IXA_TYPE_MOTION;
  m->header.class_index = (int16_t)((int32_t)IXA_TYPE_MOTION + IXA_CLASS_OFFSET);
  // Taken once here; the writers below multiply positions by it, so they are stored already
  // scaled.
  m->scale = ixa_motion_data_scale(call);
  ixa_geom_set_result(call->result, &m->header);
  return 0;
}

// A keyframe that script still holds is not freed with its motion: the release only takes one
// holder away, and the filters go when the last holder releases it.
static void release_keyframe_record(ixa_keyframe *k) {
  if (ixa_keyframe_release(k) == 0) ixa_free(k);
}

int32_t ixa_motion_release(ixa_motion *m) {
  if (m->header.share_count > 0) {
    m->header.share_count--;
    return -6;
  }
  for (int32_t i = 0; i < m->keyframe_count; i++) release_keyframe_record(m->keyframes[i]);
  ixa_free(m->keyframes);
  ixa_free(m->filter_classes);
  ixa_member_table_release(&m->header);
  memset(m, 0, sizeof *m);
  return 0;
}

int32_t ixa_motion_duration(const ixa_motion *m) {
  return m->duration < m->keyframe_count ? m->keyframe_count : m->duration;
}

// Unlike ixa_motion_duration this also stores the result, so a duration shorter than the keyframe
// array is raised for good.
static int32_t duration_of(ixa_motion *m) {
  m->duration = (uint16_t)ixa_motion_duration(m);
  return m->duration;
}

// Never shrinks. The old keyframes keep their places and each new slot gets a default keyframe
// whose index is its position, so the entries below keyframe_count need no null test. The realloc
// can move the array, so a pointer to it must not be kept across this call.
static void grow_keyframes(ixa_motion *m, int32_t count) {
  if (count <= m->keyframe_count) return;
  m->keyframes = (ixa_keyframe **)ixa_realloc(m->keyframes, count * (int32_t)sizeof(ixa_keyframe *));
  for (int32_t i = m->keyframe_count; i < count; i++) m->keyframes[i] = ixa_keyframe_new(i);
  m->keyframe_count = (uint16_t)count;
  duration_of(m);
}

// The built-in name id a value gives (0 when it is not a built-in name).
static int32_t name_id_of(const ixa_variant *value) {
  if (!value) return 0;
  if (value->tag == IXA_TAG_CONST_STRING) return value->sub;
  const char *text = ixa_variant_get_text(value);
  return text ? ixa_script_name_id(text) : 0;
}

static bool is_defined(const ixa_variant *v) {
  return v->tag != IXA_TAG_UNDEFINED && !(v->tag == IXA_TAG_POINTER && !v->v.p);
}

static bool is_matrix3d(const ixa_variant *v) { return ixa_geom_object_of(v, IXA_TYPE_MATRIX3D) != nullptr; }

static int32_t int_arg(const ixa_native_call *call, int32_t i, int32_t fallback) {
  const ixa_variant *v = ixa_native_call_arg(call, i);
  return v && i < call->argc ? ixa_variant_get_integer(v) : fallback;
}

// What one property write needs: the method (for messages), the property,
// the value, and whether every given value marks its bit (an array of
// values) or only values away from the default do (a single value).
typedef struct property_write {
  const char *method;
  const char *name;
  const ixa_variant *value;
  bool marks_all;
  // The motion's scale, applied to positions and to the translation of a matrix; the other
  // properties ignore it.
  float scale;
} property_write;

static const char *const kChannelNames[4] = {"blue", "green", "red", "alpha"};

// The channel of "<colour>Multiplier" or "<colour>Offset", or -1.
static int32_t channel_of(const char *name, const char *suffix) {
  // For "redMultiplier" with the suffix "Multiplier", c = 2 matches "red" and what follows equals
  // the suffix, so the answer is 2. The whole rest has to match, so "redMultiplierX" gives -1.
  for (int32_t c = 0; c < 4; c++) {
    size_t n = strlen(kChannelNames[c]);
    if (strncmp(name, kChannelNames[c], n) == 0 && strcmp(name + n, suffix) == 0) return c;
  }
  return -1;
}

static int32_t clamp_byte(int32_t v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Truncates instead of rounding: 0.5 gives 127.5 and is stored as 127. Values outside 0 to 1 are
// clamped. A single value of 1 stores 255 and leaves the channel bit as it was, since 255 is the
// default.
static void write_multiplier(ixa_keyframe *k, int32_t channel, const property_write *w) {
  float f = ixa_variant_get_fv(w->value) * 255.0f;
  int32_t byte = f >= 255.0f ? 255 : f <= 0.0f ? 0 : (int32_t)f;
  k->multipliers[channel] = (uint8_t)byte;
  if (w->marks_all || byte < 255) k->channels |= (uint8_t)(1 << channel);
}

// The four offsets share one word, a byte each. Red at 64 is channel 2, so bits 16 to 23 are
// cleared and take 0x40, which gives 0x400000 when the rest is 0, and bit 0x40 is set in channels.
static void write_offset(ixa_keyframe *k, int32_t channel, const property_write *w) {
  int32_t byte = clamp_byte(ixa_variant_get_integer(w->value));
  int32_t shift = 8 * channel;
  k->offsets = (k->offsets & ~(0xFFu << shift)) | ((uint32_t)byte << shift);
  if (w->marks_all || byte != 0) k->channels |= (uint8_t)(0x10 << channel);
}

static void write_matrix3d(ixa_keyframe *k, const property_write *w) {
  ixa_object *o = ixa_geom_object_of(w->value, IXA_TYPE_MATRIX3D);
  if (!o) {
    ixa_report_member_arg_class(kClass, w->method, "values", "Matrix3D", w->value);
    return;
  }
  memcpy(k->matrix3d, ixa_matrix3d_raw(o), sizeof k->matrix3d);
  // Elements 12, 13 and 14 are the translation, the part of the matrix measured in lengths, so
  // they are scaled as x, y and z are.
  if (w->scale != 1.0f)
    for (int32_t i = 12; i < 15; i++) k->matrix3d[i] *= w->scale;
  k->flags_a |= IXA_KEY_MATRIX3D;
}

// Floats with a flag bit that a single value sets only away from `neutral`.
static bool write_marked_float(ixa_keyframe *k, const property_write *w) {
  static const struct {
    const char *name;
    size_t offset;
    uint8_t bit;
    float neutral;
    // Turns the script value into the stored one: rotations arrive in degrees and are kept in
    // radians, so 180 is stored as about 3.1416.
    float factor;
  } kMarked[] = {
      {"scaleX", offsetof(ixa_keyframe, scale_x), IXA_KEY_SCALE_X, 1.0f, 1.0f},
      {"scaleY", offsetof(ixa_keyframe, scale_y), IXA_KEY_SCALE_Y, 1.0f, 1.0f},
      {"skewX", offsetof(ixa_keyframe, skew_x), IXA_KEY_SKEW_X, 0.0f, 1.0f},
      {"skewY", offsetof(ixa_keyframe, skew_y), IXA_KEY_SKEW_Y, 0.0f, 1.0f},
      {"rotationX", offsetof(ixa_keyframe, rotation_x), IXA_KEY_ROTATION_X, 0.0f, IXA_RADIANS_PER_DEGREE},
      {"rotationY", offsetof(ixa_keyframe, rotation_y), IXA_KEY_ROTATION_Y, 0.0f, IXA_RADIANS_PER_DEGREE},
      {"rotationZ", offsetof(ixa_keyframe, rotation_z), IXA_KEY_ROTATION_Z, 0.0f, IXA_RADIANS_PER_DEGREE},
  };
  for (const auto &f : kMarked) {
    if (strcmp(w->name, f.name) != 0) continue;
    float v = ixa_variant_get_fv(w->value);
    *(float *)((char *)k + f.offset) = v * f.factor;
    // The test uses the value as given, before the factor. A single scaleX of 1 is stored without
    // setting its bit, while the same 1 in an array of values sets it. A bit set earlier stays set
    // either way.
    if (w->marks_all || v != f.neutral) k->flags_b |= f.bit;
    return true;
  }
  return false;
}

static bool write_position(ixa_keyframe *k, const property_write *w) {
  float v = ixa_variant_get_fv(w->value) * w->scale;
  if (strcmp(w->name, "x") == 0) k->x = v;
  else if (strcmp(w->name, "y") == 0) k->y = v;
  else if (strcmp(w->name, "z") == 0) k->z = v;
  else return false;
  return true;
}

static bool write_tint(ixa_keyframe *k, const property_write *w) {
  if (strcmp(w->name, "tintColor") == 0) {
    // The tint colour takes the whole offsets word, which write_offset fills a byte at a time, so
    // a tint written later replaces all four channel offsets.
    k->offsets = (uint32_t)ixa_variant_get_integer(w->value);
    k->flags_a |= IXA_KEY_TINT_COLOR;
  } else if (strcmp(w->name, "tintMultiplier") == 0) {
    k->tint_multiplier = ixa_variant_get_fv(w->value);
    k->flags_a |= IXA_KEY_TINT_MULTIPLIER;
  } else if (strcmp(w->name, "brightness") == 0) {
    k->brightness = ixa_variant_get_fv(w->value);
    k->flags_a |= IXA_KEY_BRIGHTNESS;
  } else {
    return false;
  }
  return true;
}

// Properties that take one value for the whole range only.
static bool write_single_only(ixa_keyframe *k, const property_write *w) {
  if (strcmp(w->name, "blendMode") == 0) {
    // Only text can name a blend mode. Other values, and text that is no built-in name, are
    // reported and give the normal mode.
    int32_t id = w->value->tag == IXA_TAG_CONST_STRING || w->value->tag == IXA_TAG_STRING ? name_id_of(w->value) : 0;
    if (!id) ixa_report_member_arg_class(kClass, w->method, "values", "String", w->value);
    k->blend_mode = (uint16_t)(id ? id : IXA_NAME_NORMAL);
  } else if (strcmp(w->name, "cacheAsBitmap") == 0) {
    bool on = ixa_variant_get_boolean(w->value);
    if (on) ixa_report_arg_unsupported(kClass, w->method, "values", w->value);
    k->flags_c = (uint8_t)(on ? k->flags_c | IXA_KEY_CACHE_AS_BITMAP : k->flags_c & ~IXA_KEY_CACHE_AS_BITMAP);
  } else if (strcmp(w->name, "opaqueBackground") == 0) {
    if (is_defined(w->value)) ixa_report_arg_unsupported(kClass, w->method, "values", w->value);
  } else if (strcmp(w->name, "visible") == 0) {
    // Clears both bits before setting one, so the keyframe is not marked visible and hidden
    // together.
    k->flags_c = (uint8_t)((k->flags_c & ~(IXA_KEY_VISIBLE | IXA_KEY_HIDDEN)) |
                           (ixa_variant_get_boolean(w->value) ? IXA_KEY_VISIBLE : IXA_KEY_HIDDEN));
  } else {
    return false;
  }
  return true;
}

// Writes one value into a keyframe; false when the name is not one the
// keyframe takes this way.
static bool write_property(ixa_keyframe *k, const property_write *w) {
  if (write_position(k, w) || write_marked_float(k, w) || write_tint(k, w)) return true;
  if (strcmp(w->name, "matrix3D") == 0) {
    write_matrix3d(k, w);
    return true;
  }
  int32_t c = channel_of(w->name, "Multiplier");
  if (c >= 0) {
    write_multiplier(k, c, w);
    return true;
  }
  c = channel_of(w->name, "Offset");
  if (c >= 0) {
    write_offset(k, c, w);
    return true;
  }
  return !w->marks_all && write_single_only(k, w);
}

static bool sets_3d(const char *name) {
  return strcmp(name, "z") == 0 || strcmp(name, "rotationX") == 0 || strcmp(name, "rotationY") == 0 ||
         strcmp(name, "rotationZ") == 0;
}

// The frame range of a call: start and end (exclusive) from the arguments
// at `first`, or the whole duration when either is missing or negative.
static bool frame_range(ixa_motion *m, const ixa_native_call *call, int32_t first, int32_t n,
                        int32_t *start, int32_t *end) {
  // The duration grows to cover the values before it serves as the default end. With a duration of
  // 4, 10 values and no start or end given, the range is 0 to 10.
  if (duration_of(m) < n) m->duration = (uint16_t)n;
  *start = int_arg(call, first, -1);
  *end = int_arg(call, first + 1, -1);
  if (*start < 0 || *end < 0) {
    *start = 0;
    *end = m->duration;
  }
  if (*end > kFrameLimit) {
    ixa_report_arg_error(kClass, ixa_native_call_member(call), "endFrame", ixa_native_call_arg(call, first + 1));
    return false;
  }
  // An empty or reversed range answers false without a report.
  return *end > *start;
}

// The values of a range: element i for frame start + i, a missing or
// undefined element taking the last defined one before it (the first
// defined one when none precedes). Answers the number of defined elements.
static int32_t spread_values(ixa_object *list, int32_t n, int32_t range, const ixa_variant **out) {
  const ixa_variant *first_defined = nullptr;
  int32_t defined = 0;
  for (int32_t i = 0; i < n; i++) {
    const ixa_variant *v = ixa_array_slot(list, i);
    if (!is_defined(v)) continue;
    if (!first_defined) first_defined = v;
    defined++;
  }
  // For [1, undefined, 3] over 5 frames, out becomes 1, 1, 3, 3, 3 and the answer is 2. The
  // entries point into the list's own slots, so the list must stay unchanged while they are in
  // use. With no defined element the entries are all null.
  const ixa_variant *last = first_defined;
  for (int32_t i = 0; i < range; i++) {
    const ixa_variant *v = i < n ? ixa_array_slot(list, i) : nullptr;
    if (v && is_defined(v)) last = v;
    out[i] = last;
  }
  return defined;
}

static void write_range(ixa_motion *m, property_write *w, int32_t start, int32_t range,
                        const ixa_variant *const *values) {
  for (int32_t i = 0; i < range; i++) {
    // Without an array of values, w->value stays the single value for all frames. A null entry
    // leaves its frame untouched. The keyframes of the range have to exist already.
    if (values) w->value = values[i];
    if (w->value) write_property(m->keyframes[start + i], w);
  }
}

// Lets a name be checked before any keyframe is added, so it has to list the same names that
// write_property accepts.
static bool known_single_name(const char *name) {
  static const char *const kNames[] = {"x", "y", "z", "matrix3D", "scaleX", "scaleY", "skewX", "skewY",
                                       "rotationX", "rotationY", "rotationZ", "tintColor", "tintMultiplier",
                                       "brightness", "blendMode", "cacheAsBitmap", "opaqueBackground", "visible"};
  for (const char *n : kNames)
    if (strcmp(name, n) == 0) return true;
  return channel_of(name, "Multiplier") >= 0 || channel_of(name, "Offset") >= 0;
}

static bool single_only_name(const char *name) {
  return strcmp(name, "blendMode") == 0 || strcmp(name, "cacheAsBitmap") == 0 ||
         strcmp(name, "opaqueBackground") == 0 || strcmp(name, "visible") == 0;
}

// The property name (a built-in name id) and the values Array of the
// arguments at `first` and `first + 1`; null, reported, when either is
// refused.
static ixa_object *name_and_values(ixa_native_call *call, int32_t first, int32_t *id) {
  const char *method = ixa_native_call_member(call);
  const ixa_variant *name_arg = ixa_native_call_arg(call, first);
  const ixa_variant *values_arg = ixa_native_call_arg(call, first + 1);
  *id = name_id_of(name_arg);
  if (!*id) {
    ixa_report_arg_error(kClass, method, "name", name_arg);
    return nullptr;
  }
  ixa_object *list = values_arg ? ixa_array_of_value(values_arg) : nullptr;
  if (!list || list->type != IXA_TYPE_ARRAY) {
    ixa_report_member_arg_class(kClass, method, "values", "Array", values_arg);
    return nullptr;
  }
  return list;
}

static int32_t add_property_array(ixa_motion *m, ixa_native_call *call) {
  const char *method = ixa_native_call_member(call);
  const ixa_variant *name_arg = ixa_native_call_arg(call, 0);
  int32_t id;
  ixa_object *list = name_and_values(call, 0, &id);
  if (!list) return 0;
  const char *name = ixa_builtin_name_get(id);
  int32_t n = ixa_array_length(list);
  // Only numbers and Matrix3D objects can vary from frame to frame. When the first element is
  // something else, such as a blend mode name, just that element is used, for the whole range.
  if (n > 1 && !is_matrix3d(ixa_array_slot(list, 0)) && !ixa_variant_is_number(ixa_array_slot(list, 0))) n = 1;
  int32_t start, end;
  if (n == 0 || !frame_range(m, call, 2, n, &start, &end)) return 0;
  int32_t range = end - start;
  const ixa_variant **values = nullptr;
  if (n >= 2) {
    values = (const ixa_variant **)ixa_alloc(range * (int32_t)sizeof(*values));
    int32_t defined = spread_values(list, n, range, values);
    // One defined value in the first slot counts as a single value: it is written to the whole
    // range but marks a bit only away from the default. So [1, undefined] for scaleX does not set
    // IXA_KEY_SCALE_X.
    if (defined == 1 && is_defined(ixa_array_slot(list, 0))) {
      ixa_free(values);
      values = nullptr;
    }
  }
  bool marks_all = values != nullptr;
  // Refused before grow_keyframes, so a bad name adds no keyframes, though frame_range may already
  // have raised the duration.
  if (!known_single_name(name) || (marks_all && single_only_name(name))) {
    ixa_free(values);
    ixa_report_arg_error(kClass, method, "name", name_arg);
    return 0;
  }
  grow_keyframes(m, end);
  if (sets_3d(name)) m->flags |= IXA_MOTION_3D;
  property_write w = {method, name, ixa_array_slot(list, 0), marks_all, m->scale};
  write_range(m, &w, start, range, values);
  ixa_free(values);
  return 0;
}

// The value of keyframe `i` of a filter property range: element i while
// there is one (a gap in a numeric array keeps the value before it), the
// last value after.
static const ixa_variant *filter_value(ixa_object *list, int32_t n, int32_t i, const ixa_variant *last) {
  // For [4, undefined, 9] over 5 frames the values are 4, 4, 9, 9, 9. In a list that starts with
  // something other than a number, an undefined element is passed on as it is.
  if (i >= n) return last;
  const ixa_variant *v = ixa_array_slot(list, i);
  bool numeric = ixa_variant_is_number(ixa_array_slot(list, 0));
  return numeric && !is_defined(v) && last ? last : v;
}

static int32_t add_filter_property_array(ixa_motion *m, ixa_native_call *call) {
  int32_t id;
  ixa_object *list = name_and_values(call, 1, &id);
  if (!list) return 0;
  int32_t index = int_arg(call, 0, -1);
  int32_t n = ixa_array_length(list);
  int32_t start, end;
  if (n == 0 || !frame_range(m, call, 3, n, &start, &end)) return 0;
  grow_keyframes(m, end);
  const ixa_variant *value = nullptr;
  for (int32_t i = 0; i < end - start; i++) {
    ixa_keyframe *k = m->keyframes[start + i];
    // Builds the records from the class list of initFilters, or keeps them with their values when
    // they already match. It has to come before filter_count is read below.
    ixa_keyframe_base_check_filters(k, m->filter_class_count, m->filter_classes);
    value = filter_value(list, n, i, value);
    // An index outside the class list sets nothing, but the keyframes of the range still get their
    // records.
    if (index < 0 || index >= k->filter_count) continue;
    // Every keyframe's record at the index is of the same kind: the first
    // refusal is the only one.
    if (ixa_keyframe_filter_set(k->filters[index], id, value) != 0) {
      ixa_report_arg_error(kClass, ixa_native_call_member(call), "name", ixa_native_call_arg(call, 1));
      return 0;
    }
  }
  return 0;
}

// The filter class list takes the names of the array's elements; frames
// 3 and 4 are read only when given (-1 otherwise). A keyframe holds at most
// 255 filters.
static int32_t init_filters(ixa_motion *m, ixa_native_call *call) {
  const ixa_variant *classes = ixa_native_call_arg(call, 0);
  ixa_object *list = classes ? ixa_array_of_value(classes) : nullptr;
  if (list && list->type != IXA_TYPE_ARRAY) list = nullptr;
  int32_t n = list ? ixa_array_length(list) : 0;
  if (n > UINT8_MAX) {
    ixa_report_arg_error(kClass, ixa_native_call_member(call), "filterClasses", classes);
    n = UINT8_MAX;
  }
  // Only the list changes here. Existing keyframes keep their records until addFilterPropertyArray
  // reaches them and compares them with the new list. A first argument that is no Array leaves the
  // list empty.
  ixa_free(m->filter_classes);
  m->filter_classes = n ? (uint16_t *)ixa_alloc(n * (int32_t)sizeof(uint16_t)) : nullptr;
  m->filter_class_count = n;
  for (int32_t i = 0; i < n; i++) {
    int32_t id = name_id_of(ixa_array_slot(list, i));
    if (id != IXA_NAME_COLOR_MATRIX_FILTER && id != IXA_NAME_DROP_SHADOW_FILTER)
      ixa_report_arg_error(kClass, ixa_native_call_member(call), "filterClasses", ixa_array_slot(list, i));
    // A refused name is reported but still takes its slot, so the classes after it keep their
    // index.
    m->filter_classes[i] = (uint16_t)id;
  }
  m->filter_frames[0] = (int16_t)int_arg(call, 2, -1);
  m->filter_frames[1] = (int16_t)int_arg(call, 3, -1);
  return 0;
}

// The keyframe an index argument names; a bad index is logged naming
// "index" and gives null.
static ixa_keyframe *indexed_keyframe(ixa_motion *m, ixa_native_call *call) {
  const ixa_variant *arg = ixa_native_call_arg(call, 0);
  ixa_keyframe *k = arg ? ixa_motion_keyframe(m, ixa_variant_get_integer(arg)) : nullptr;
  if (!k) ixa_report_arg_error(kClass, ixa_native_call_member(call), "index", arg);
  return k;
}

static void set_keyframe_value(ixa_variant *result, ixa_keyframe *k) {
  variant_object_free(result);
  // Counts the result as a further holder; the motion's own hold is not counted. release_keyframe
  // takes it down again when the value is released.
  k->count++;
  result->tag = IXA_TAG_OBJECT;
  result->sub = IXA_TYPE_KEYFRAME;
  result->v.p = k;
}

static int32_t get_current_keyframe(ixa_motion *m, ixa_native_call *call) {
  const ixa_variant *arg = ixa_native_call_arg(call, 0);
  // Takes the keyframe at exactly this index. One out of range gives null without a report, unlike
  // in indexed_keyframe.
  ixa_keyframe *k = arg ? ixa_motion_keyframe(m, ixa_variant_get_integer(arg)) : nullptr;
  if (k) set_keyframe_value(call->result, k);
  else ixa_variant_set_null(call->result);
  return 0;
}

static int32_t read_keyframe_member(ixa_motion *m, ixa_native_call *call, const char *name) {
  ixa_keyframe *k = indexed_keyframe(m, call);
  if (!k) ixa_variant_set_null(call->result);
  else ixa_keyframe_read(k, name, call->result);
  return 0;
}

static int32_t get_matrix3d(ixa_motion *m, ixa_native_call *call) { return read_keyframe_member(m, call, "matrix3D"); }
static int32_t get_color_transform(ixa_motion *m, ixa_native_call *call) { return read_keyframe_member(m, call, "color"); }

static int32_t get_filters(ixa_motion *m, ixa_native_call *call) {
  ixa_keyframe *k = indexed_keyframe(m, call);
  if (k) ixa_array_set_value(call->result, ixa_keyframe_base_get_filters_array(k));
  else ixa_variant_set_null(call->result);
  return 0;
}

static int32_t get_value(ixa_motion *m, ixa_native_call *call) {
  ixa_keyframe *k = indexed_keyframe(m, call);
  const ixa_variant *name_arg = ixa_native_call_arg(call, 1);
  int32_t id = name_id_of(name_arg);
  if (!id) ixa_report_arg_error(kClass, ixa_native_call_member(call), "tweenableName", name_arg);
  // Index and name are both checked first, so a call wrong in both gets two reports. The result is
  // then left as it was.
  if (!k || !id) return 0;
  if (ixa_keyframe_read(k, ixa_builtin_name_get(id), call->result) == 0) return 0;
  ixa_report_arg_error(kClass, ixa_native_call_member(call), "tweenableName", name_arg);
  ixa_variant_set_integer(call->result, 0);
  return 0;
}

static int32_t override_target_transform(ixa_motion *m, ixa_native_call *call) {
  static const uint8_t kBits[3] = {IXA_MOTION_OVERRIDE_SCALE, IXA_MOTION_OVERRIDE_SKEW, IXA_MOTION_OVERRIDE_ROTATE};
  for (int32_t i = 0; i < 3; i++) {
    const ixa_variant *v = i < call->argc ? ixa_native_call_arg(call, i) : nullptr;
    // A missing argument counts as true: a call without arguments turns on all three overrides,
    // and a single false turns off scale while turning on the other two.
    bool on = v ? ixa_variant_get_boolean(v) : true;
    m->flags = (uint8_t)(on ? m->flags | kBits[i] : m->flags & ~kBits[i]);
  }
  return 0;
}

static int32_t to_string(ixa_motion *, ixa_native_call *call) {
  ixa_variant_set_text(call->result, "[object Object]");
  return 0;
}

static int32_t value_of(ixa_motion *m, ixa_native_call *call) {
  m->header.share_count++;
  ixa_geom_set_result(call->result, &m->header);
  return 0;
}

static const struct {
  const char *name;
  int32_t min_args, max_args;
  int32_t (*run)(ixa_motion *, ixa_native_call *);
} kMethods[] = {
    {"addPropertyArray", 2, 4, add_property_array},
    {"initFilters", 2, 4, init_filters},
    {"addFilterPropertyArray", 3, 5, add_filter_property_array},
    {"getFilters", 1, 1, get_filters},
    {"getCurrentKeyframe", 1, 2, get_current_keyframe},
    {"getMatrix3D", 1, 1, get_matrix3d},
    {"getColorTransform", 1, 1, get_color_transform},
    {"getValue", 2, 2, get_value},
    {"overrideTargetTransform", 0, 3, override_target_transform},
    {"toString", 0, 0, to_string},
    {"valueOf", 0, 0, value_of},
};

int32_t ixa_motion_method(ixa_motion *m, ixa_native_call *call) {
  for (const auto &method : kMethods) {
    if (!ixa_native_call_named(call, method.name)) continue;
    // A wrong argument count is reported but the method still runs, so a handler cannot rely on
    // min_args and has to test its arguments itself.
    if (call->argc < method.min_args || call->argc > method.max_args) ixa_report_method_argc_of(kClass, call);
    return method.run(m, call);
  }
  return -4;
}

int32_t ixa_motion_get_member(ixa_motion *m, ixa_native_call *call) {
  if (ixa_native_call_named(call, "duration")) ixa_variant_set_integer(call->result, duration_of(m));
  else if (ixa_native_call_named(call, "is3D")) ixa_variant_set_boolean(call->result, (m->flags & IXA_MOTION_3D) != 0);
  else if (ixa_native_call_named(call, "spanStart")) ixa_variant_set_integer(call->result, m->span_start);
  else return -4;
  return 0;
}

static void set_transformation_point(ixa_motion *m, ixa_native_call *call) {
  ixa_object *point = ixa_geom_object_of(call->result, IXA_TYPE_POINT);
  if (point) {
    float xy[2];
    ixa_point_get(point, xy);
    m->point_x = xy[0] * m->scale;
    m->point_y = xy[1] * m->scale;
  } else {
    ixa_report_data_class(IXA_ACCESS_SET, kClass, "transformationPoint", "Point", call->result);
  }
  // Set after a refused value too; the stored point then keeps its earlier coordinates.
  m->flags |= IXA_MOTION_TRANSFORMATION_POINT;
}

static void set_initial_position(ixa_motion *m, ixa_native_call *call) {
  ixa_object *list = ixa_array_of_value(call->result);
  if (list && list->type == IXA_TYPE_ARRAY) {
    int32_t n = ixa_array_length(list);
    // Another length is reported, but up to three elements are still stored: [5, 6] sets the first
    // two and leaves the third as it was.
    if (n != 3) ixa_report_value_error_of(kClass, call);
    for (int32_t i = 0; i < n && i < 3; i++) m->initial[i] = ixa_variant_get_fv(ixa_array_slot(list, i)) * m->scale;
  } else {
    ixa_report_data_class(IXA_ACCESS_SET, kClass, "initialPosition", "Array", call->result);
  }
  m->flags |= IXA_MOTION_INITIAL_POSITION;
}

int32_t ixa_motion_set_member(ixa_motion *m, ixa_native_call *call) {
  if (ixa_native_call_named(call, "duration")) {
    int32_t v = ixa_variant_get_integer(call->result);
    // Kept between the number of keyframes and the frame limit: with 12 keyframes a 5 becomes 12,
    // and 40000 becomes 32767.
    m->duration = (uint16_t)(v < m->keyframe_count ? m->keyframe_count : v > kFrameLimit ? kFrameLimit : v);
  } else if (ixa_native_call_named(call, "is3D")) {
    bool on = ixa_variant_get_boolean(call->result);
    m->flags = (uint8_t)(on ? m->flags | IXA_MOTION_3D : m->flags & ~IXA_MOTION_3D);
  } else if (ixa_native_call_named(call, "spanStart")) {
    m->span_start = (int16_t)ixa_variant_get_integer(call->result);
  } else if (ixa_native_call_named(call, "transformationPoint")) {
    set_transformation_point(m, call);
  } else if (ixa_native_call_named(call, "initialPosition")) {
    set_initial_position(m, call);
  } else {
    return -4;
  }
  return 0;
}
