// Filter objects: each class's record kind, defaults and members, one
// field table per class in the order of its constructor's arguments, so
// members and constructors read and write through the same rules.
#include <math.h>
#include <string.h>

#include <initializer_list>

#include "ixa-array.h"
#include "ixa-filter-class.h"
#include "ixa-filter.h"
#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-str32.h"

// Gives each filter class a byte record and describes its script members by tables of name, value
// kind and byte offset. Construction, member access and writes to a bare record find the class by
// type and the field by name id or argument position, then go through one switch for reading and
// one for writing. Gradient filters differ in that their colors, alphas and ratios are Arrays held
// as members of the object, and a rebuild of the record follows when one is stored. A new record
// gets its defaults first, so fields that are not written keep them.
static const float kPi = 3.14159265358979f;
// The flag bits share one byte with the type, which takes the two bits of kTypeBits: 0x80 is
// inner, 0x10 is full and neither is outer. Writes to either must therefore leave the other's bits
// alone.
enum { kComposite = 0x20, kKnockout = 0x40, kInner = 0x80, kTypeBits = 0x90, kGradientFixed = 28 };

// Selects how a field's bytes are converted to and from a script value. read_field and write_field
// both switch on it without a default, so a new kind needs a case in each.
enum field_kind {
  F_NUMBER,
  F_ANGLE,
  F_COLOR,
  F_ALPHA,
  F_QUALITY,
  F_FLAG,
  F_HIDE,  // the inverse of the composite-source flag
  F_TYPE,
  F_LIST,  // a gradient's colors, alphas or ratios member
  F_MATRIX,
  F_BITMAP,  // always null, ignored when written
  F_POINT,
  F_MODE
};

// `offset` is the byte position in the record, and `bit` is the mask that F_FLAG and F_HIDE use.
// F_LIST fields ignore both, since their values go through object members.
typedef struct field {
  const char *name;
  uint8_t kind;
  uint8_t offset;
  uint8_t bit;
} field;

// `read_only` refuses writes through ixa_filter_set_member and ixa_filter_record_set; the
// constructor does not look at it and still stores its arguments.
typedef struct filter_class {
  int16_t type;
  uint8_t kind;
  uint8_t size;  // bytes copied between objects and filter lists
  const char *name;
  const field *fields;
  int32_t field_count;
  bool read_only;
} filter_class;

static const field kBlur[] = {{"blurX", F_NUMBER, 4, 0}, {"blurY", F_NUMBER, 8, 0}, {"quality", F_QUALITY, 2, 0}};
// Alpha at byte 7 is the fourth byte of the colour that starts at 4. A colour write touches three
// bytes, so the two members can be set in either order. The other tables pair colour and alpha the
// same way.
static const field kGlow[] = {{"color", F_COLOR, 4, 0},    {"alpha", F_ALPHA, 7, 0},
                              {"blurX", F_NUMBER, 8, 0},   {"blurY", F_NUMBER, 12, 0},
                              {"strength", F_NUMBER, 16, 0}, {"quality", F_QUALITY, 3, 0},
                              {"inner", F_FLAG, 2, kInner}, {"knockout", F_FLAG, 2, kKnockout}};
static const field kDropShadow[] = {{"distance", F_NUMBER, 16, 0}, {"angle", F_ANGLE, 20, 0},
                                    {"color", F_COLOR, 4, 0},      {"alpha", F_ALPHA, 7, 0},
                                    {"blurX", F_NUMBER, 8, 0},     {"blurY", F_NUMBER, 12, 0},
                                    {"strength", F_NUMBER, 24, 0}, {"quality", F_QUALITY, 3, 0},
                                    {"inner", F_FLAG, 2, kInner},  {"knockout", F_FLAG, 2, kKnockout},
                                    {"hideObject", F_HIDE, 2, kComposite}};
static const field kBevel[] = {{"distance", F_NUMBER, 20, 0},    {"angle", F_ANGLE, 24, 0},
                               {"highlightColor", F_COLOR, 8, 0}, {"highlightAlpha", F_ALPHA, 11, 0},
                               {"shadowColor", F_COLOR, 4, 0},    {"shadowAlpha", F_ALPHA, 7, 0},
                               {"blurX", F_NUMBER, 12, 0},        {"blurY", F_NUMBER, 16, 0},
                               {"strength", F_NUMBER, 28, 0},     {"quality", F_QUALITY, 3, 0},
                               {"type", F_TYPE, 2, 0},            {"knockout", F_FLAG, 2, kKnockout}};
// Flags sit at byte 3 and quality at 4, one later than in the glow and bevel records, because byte
// 2 holds the number of colours. Bytes 6 and 7 hold the record size.
static const field kGradient[] = {{"distance", F_NUMBER, 16, 0}, {"angle", F_ANGLE, 20, 0},
                                  {"colors", F_LIST, 0, 0},      {"alphas", F_LIST, 0, 0},
                                  {"ratios", F_LIST, 0, 0},      {"blurX", F_NUMBER, 8, 0},
                                  {"blurY", F_NUMBER, 12, 0},    {"strength", F_NUMBER, 24, 0},
                                  {"quality", F_QUALITY, 4, 0},  {"type", F_TYPE, 3, 0},
                                  {"knockout", F_FLAG, 3, kKnockout}};
static const field kColorMatrix[] = {{"matrix", F_MATRIX, 0, 0}};
static const field kDisplacement[] = {{"mapBitmap", F_BITMAP, 0, 0},   {"mapPoint", F_POINT, 8, 0},
                                      {"componentX", F_NUMBER, 16, 0}, {"componentY", F_NUMBER, 20, 0},
                                      {"scaleX", F_NUMBER, 24, 0},     {"scaleY", F_NUMBER, 28, 0},
                                      {"mode", F_MODE, 2, 0},          {"color", F_COLOR, 4, 0},
                                      {"alpha", F_ALPHA, 7, 0}};

// Expands to two initialisers, the table and its length. It needs a real array: on a pointer the
// sizeof division would give a wrong count.
#define FIELDS(table) table, (int32_t)(sizeof table / sizeof table[0])
// The sizes cover the kind byte and its neighbours as well as the fields, except for the colour
// matrix, whose 80 bytes are twenty floats with no header.
static const filter_class kClasses[] = {
    {IXA_TYPE_DROP_SHADOW_FILTER, IXA_FILTER_DROP_SHADOW, 28, "DropShadowFilter", FIELDS(kDropShadow), false},
    {IXA_TYPE_BLUR_FILTER, IXA_FILTER_BLUR, 12, "BlurFilter", FIELDS(kBlur), false},
    {IXA_TYPE_GLOW_FILTER, IXA_FILTER_GLOW, 20, "GlowFilter", FIELDS(kGlow), false},
    {IXA_TYPE_BEVEL_FILTER, IXA_FILTER_BEVEL, 32, "BevelFilter", FIELDS(kBevel), false},
    {IXA_TYPE_GRADIENT_GLOW_FILTER, IXA_FILTER_GRADIENT_GLOW, kGradientFixed, "GradientGlowFilter",
     FIELDS(kGradient), false},
    {IXA_TYPE_GRADIENT_BEVEL_FILTER, IXA_FILTER_GRADIENT_BEVEL, kGradientFixed, "GradientBevelFilter",
     FIELDS(kGradient), false},
    {IXA_TYPE_COLOR_MATRIX_FILTER, IXA_FILTER_MATRIX, 80, "ColorMatrixFilter", FIELDS(kColorMatrix), false},
    {IXA_TYPE_DISPLACEMENT_FILTER, IXA_FILTER_DISPLACEMENT, 32, "DisplacementMapFilter", FIELDS(kDisplacement),
     true},
};

// Also serves as the test for whether a type is a filter at all: null means it is not.
static const filter_class *class_of_type(int32_t type) {
  for (const filter_class &c : kClasses)
    if (c.type == type) return &c;
  return nullptr;
}

int32_t ixa_filter_type_of_kind(int32_t kind) {
  for (const filter_class &c : kClasses)
    if (c.kind == kind) return c.type;
  return 0;
}

// For gradients this is the fixed part alone, so it must not be used to copy a whole gradient
// record. Unknown types give 0.
int32_t ixa_filter_copy_size(int32_t type) {
  const filter_class *c = class_of_type(type);
  return c ? c->size : 0;
}

bool ixa_filter_class_number(int32_t class_number) {
  return class_of_type(class_number - IXA_CLASS_OFFSET) != nullptr;
}

static bool gradient(const filter_class *c) {
  return c->kind == IXA_FILTER_GRADIENT_GLOW || c->kind == IXA_FILTER_GRADIENT_BEVEL;
}

// Copies bytes instead of casting the pointer, which keeps float access to a byte record within
// the aliasing rules.
static void put_f32(uint8_t *r, int32_t at, float v) { memcpy(r + at, &v, 4); }
static float get_f32(const uint8_t *r, int32_t at) {
  float v;
  memcpy(&v, r + at, 4);
  return v;
}

// Sets the alpha byte to 255 too, unlike a script write to a colour member.
static void set_colour(uint8_t *r, int32_t at, uint8_t red, uint8_t green, uint8_t blue) {
  r[at] = red, r[at + 1] = green, r[at + 2] = blue, r[at + 3] = 255;
}

// The class's defaults; every other byte is zero.
static void set_defaults(const filter_class *c, uint8_t *r) {
  switch (c->kind) {
    case IXA_FILTER_BLUR: r[2] = 1, put_f32(r, 4, 4), put_f32(r, 8, 4); return;
    case IXA_FILTER_GLOW:
      r[3] = 1, set_colour(r, 4, 255, 0, 0), put_f32(r, 8, 6), put_f32(r, 12, 6), put_f32(r, 16, 2);
      return;
    case IXA_FILTER_DROP_SHADOW:
      // The composite bit is set so that hideObject, which is its inverse, reads false by default.
      r[2] = kComposite, r[3] = 1, set_colour(r, 4, 0, 0, 0);
      for (int32_t at : {8, 12, 16}) put_f32(r, at, 4);
      put_f32(r, 20, kPi / 4), put_f32(r, 24, 1);
      return;
    case IXA_FILTER_BEVEL:
      // With kInner set the default type reads "inner"; the gradients below leave their flag byte
      // zero and so start as "outer".
      r[2] = kInner | kComposite, r[3] = 1, set_colour(r, 4, 0, 0, 0), set_colour(r, 8, 255, 255, 255);
      for (int32_t at : {12, 16, 20}) put_f32(r, at, 4);
      put_f32(r, 24, kPi / 4), put_f32(r, 28, 1);
      return;
    case IXA_FILTER_GRADIENT_GLOW:
    case IXA_FILTER_GRADIENT_BEVEL:
      r[1] = 128, r[4] = 1;
      for (int32_t at : {8, 12, 16}) put_f32(r, at, 4);
      // Angles are stored in radians, so this default reads as 45 degrees in script.
      put_f32(r, 20, kPi / 4), put_f32(r, 24, 1);
      return;
    case IXA_FILTER_MATRIX:
      // A step of six floats follows the diagonal of the 4x5 matrix: indices 0, 6, 12 and 18, at
      // bytes 0, 24, 48 and 72.
      for (int32_t i = 0; i < 4; i++) put_f32(r, 4 * (6 * i), 1);
      return;
    case IXA_FILTER_DISPLACEMENT: {
      // The mode is kept as a 16-bit name id, not as text, which lets read_field return it as a
      // constant string without a lookup.
      uint16_t wrap = (uint16_t)ixa_script_name_id("wrap");
      memcpy(r + 2, &wrap, 2);
      return;
    }
  }
}

static int32_t record_size(const filter_class *c, int32_t colours) {
  return gradient(c) ? ixa_filter_gradient_size(colours) : c->size;
}

// `colours` affects the size of gradient records only. Returns null for a type that is not a
// filter.
ixa_object *ixa_filter_object_new(int32_t type, int32_t colours) {
  const filter_class *c = class_of_type(type);
  if (!c) return nullptr;
  int32_t size = record_size(c, colours);
  auto *r = static_cast<uint8_t *>(ixa_alloc(size));
  memset(r, 0, (size_t)size);
  // A colour matrix record begins with its first multiplier, and a kind byte would overwrite part
  // of that float.
  if (c->kind != IXA_FILTER_MATRIX) r[0] = c->kind;
  // The size is stored low byte first: 300 becomes 44 and 1.
  if (gradient(c)) r[6] = (uint8_t)size, r[7] = (uint8_t)(size >> 8);
  set_defaults(c, r);
  return ixa_geom_new_object((int16_t)type, 0, r, true);
}

// Accepts a value only if its tag is an object or pointer, the pointer is set, and the type noted
// in the value agrees with the object's own type. Anything else gives null.
ixa_object *ixa_filter_object_of(const ixa_variant *value) {
  if (!value || (value->tag != IXA_TAG_OBJECT && value->tag != IXA_TAG_POINTER) || !value->v.p) return nullptr;
  auto *o = (ixa_object *)value->v.p;
  return class_of_type(value->sub) && o->type == value->sub ? o : nullptr;
}

// Gives null for a null object or one of another type, so callers that have not checked the type
// must test the result.
uint8_t *ixa_filter_object_record(ixa_object *o) {
  return o && class_of_type(o->type) ? static_cast<uint8_t *>(ixa_geom_native_record(o)) : nullptr;
}

// Ids below IXA_NAME_FIRST are refused before any comparison, so they cannot match a field. The
// search compares name ids, not text.
static const field *find_field(const filter_class *c, int32_t name_id) {
  if (name_id < IXA_NAME_FIRST) return nullptr;
  for (int32_t i = 0; i < c->field_count; i++)
    if (ixa_script_name_id(c->fields[i].name) == name_id) return &c->fields[i];
  return nullptr;
}

uint8_t ixa_filter_alpha_byte(float a) {
  // The fraction is dropped: 0.5 gives 127.5 and is stored as 127, which reads back as about
  // 0.498. Both limits are tested before the cast because converting a float outside the integer's
  // range is undefined.
  float scaled = a * 255.0f;
  if (!(scaled >= 1.0f)) return 0;  // NaN too
  return scaled >= 255.0f ? 255 : (uint8_t)(int32_t)scaled;
}

static void read_field(ixa_object *o, const field *f, ixa_variant *out) {
  const uint8_t *r = ixa_filter_object_record(o);
  switch (f->kind) {
    case F_NUMBER: ixa_variant_set_double(out, get_f32(r, f->offset)); return;
    case F_ANGLE: ixa_variant_set_double(out, get_f32(r, f->offset) * 360.0f / (2 * kPi)); return;
    case F_COLOR:
      ixa_variant_set_integer(out, r[f->offset] << 16 | r[f->offset + 1] << 8 | r[f->offset + 2]);
      return;
    case F_ALPHA: ixa_variant_set_double(out, r[f->offset] * (1.0f / 255.0f)); return;
    case F_QUALITY: ixa_variant_set_integer(out, r[f->offset]); return;
    case F_FLAG: ixa_variant_set_boolean(out, (r[f->offset] & f->bit) != 0); return;
    case F_HIDE: ixa_variant_set_boolean(out, (r[f->offset] & f->bit) == 0); return;
    case F_TYPE: {
      // Masking hides the knockout and composite bits. If both type bits are set no name fits, and
      // string id 0 is returned.
      int32_t bits = r[f->offset] & kTypeBits;
      const char *name = bits == kInner ? "inner" : bits == 0 ? "outer" : bits == 0x10 ? "full" : nullptr;
      ixa_variant_set_const_string(out, name ? ixa_script_name_id(name) : 0);
      return;
    }
    // The record is not consulted here: the Array is the object's own member, and null is passed
    // as the value to fall back on.
    case F_LIST: {
      ixa_variant empty = {};
      ixa_variant_set_null(&empty);
      ixa_name_key key = ixa_builtin_name_key(f->name);
      ixa_object_read_value(o, &key, out, &empty);
      return;
    }
    case F_MATRIX: ixa_filter_matrix_read((const float *)r, out); return;
    case F_BITMAP: ixa_variant_set_null(out); return;
    case F_POINT: ixa_geom_set_point_result(out, get_f32(r, f->offset), get_f32(r, f->offset + 4)); return;
    case F_MODE: {
      uint16_t mode;
      memcpy(&mode, r + f->offset, 2);
      ixa_variant_set_const_string(out, mode);
      return;
    }
  }
}

static void write_type(const filter_class *c, const field *f, uint8_t *r, const ixa_variant *v, int32_t access) {
  alignas(4) char text[16] = {};
  ixa_variant_get_string_core(v, text, (int32_t)sizeof text, 0);
  // Starting from inner means that unknown text is reported and then stored as inner.
  int32_t bits = kInner;
  if (strcmp(text, "outer") == 0) bits = 0;
  else if (strcmp(text, "full") == 0) bits = 0x10;
  else if (strcmp(text, "inner") != 0) ixa_report_value_error(access, c->name, f->name, v);
  // Clears just the two type bits before setting the new ones: a byte of 0xE0 written as "full"
  // becomes 0x60 and then 0x70, with knockout and composite kept.
  r[f->offset] = (uint8_t)((r[f->offset] & ~kTypeBits) | bits);
}

static void write_mode(const filter_class *c, const field *f, uint8_t *r, const ixa_variant *v, int32_t access) {
  static const char *const kModes[] = {"clamp", "color", "ignore", "wrap"};
  alignas(4) char text[16] = {};
  ixa_variant_get_string_core(v, text, (int32_t)sizeof text, 0);
  const char *mode = nullptr;
  for (const char *m : kModes)
    if (strcmp(text, m) == 0) mode = m;
  if (!mode) ixa_report_value_error(access, c->name, f->name, v);
  // An unknown mode is reported and then stored as "wrap", so the record does not keep its earlier
  // mode.
  uint16_t id = (uint16_t)ixa_script_name_id(mode ? mode : "wrap");
  memcpy(r + f->offset, &id, 2);
}

static void write_list(ixa_object *o, const filter_class *c, const field *f, const ixa_variant *v,
                       int32_t access) {
  ixa_object *list = ixa_array_of_value(v);
  // A value that is not an Array is reported and leaves both the member and the record as they
  // were.
  if (!list) {
    ixa_report_data_class(access, c->name, f->name, "Array", v);
    return;
  }
  ixa_object_object_share(list, list->type);
  ixa_name_key key = ixa_builtin_name_key(f->name);
  // The member must be stored before the rebuild, which is given nothing but the object and has to
  // find the new list there.
  ixa_object_set_object(o, &key, list);
  ixa_filter_gradient_rebuild(o);
}

// Writes one field of record `r` from a value; `access` names the kind of
// write in reports. Only a gradient's lists need the object `o`.
static void write_field(ixa_object *o, uint8_t *r, const filter_class *c, const field *f, const ixa_variant *v,
                        int32_t access) {
  switch (f->kind) {
    case F_NUMBER: put_f32(r, f->offset, ixa_variant_get_fv(v)); return;
    // Degrees become radians, the reverse of read_field: 90 is stored as about 1.5708.
    case F_ANGLE: put_f32(r, f->offset, ixa_variant_get_fv(v) * 2 * kPi / 360.0f); return;
    case F_COLOR: {
      // Bits above the low 24 are dropped: 0x11FF8000 stores FF, 80 and 00.
      uint32_t rgb = (uint32_t)ixa_variant_get_integer(v);
      r[f->offset] = (uint8_t)(rgb >> 16), r[f->offset + 1] = (uint8_t)(rgb >> 8), r[f->offset + 2] = (uint8_t)rgb;
      return;
    }
    case F_ALPHA: r[f->offset] = ixa_filter_alpha_byte(ixa_variant_get_fv(v)); return;
    case F_QUALITY: {
      // For 300 a drop shadow stores 255 and the others 44; for -1 it stores 0 and the others 255.
      int32_t q = ixa_variant_get_integer(v);
      // Only the drop shadow keeps the quality in range; the others keep its low byte.
      if (c->kind == IXA_FILTER_DROP_SHADOW) q = q < 0 ? 0 : q > 255 ? 255 : q;
      r[f->offset] = (uint8_t)q;
      return;
    }
    case F_FLAG:
    case F_HIDE: {
      // The comparison works as an exclusive or: a flag takes the value as it is, while F_HIDE
      // flips it, so hideObject = true clears the composite bit.
      bool on = ixa_variant_get_boolean(v) != (f->kind == F_HIDE);
      r[f->offset] = (uint8_t)(on ? r[f->offset] | f->bit : r[f->offset] & ~f->bit);
      return;
    }
    case F_TYPE: write_type(c, f, r, v, access); return;
    case F_LIST: write_list(o, c, f, v, access); return;
    case F_MATRIX: ixa_filter_matrix_write((float *)r, v, access); return;
    case F_BITMAP: return;
    case F_POINT: {
      // A value that is not a Point is reported and both coordinates keep their old values.
      const float *p = ixa_geom_point_of(v);
      if (!p) ixa_report_data_class(access, c->name, f->name, "Point", v);
      else put_f32(r, f->offset, p[0]), put_f32(r, f->offset + 4, p[1]);
      return;
    }
    case F_MODE: write_mode(c, f, r, v, access); return;
  }
}

// Returns -4 and leaves the result untouched when the name is no field of this class.
int32_t ixa_filter_get_member(ixa_object *o, ixa_native_call *call) {
  const filter_class *c = class_of_type(o->type);
  const field *f = c ? find_field(c, call->name_id) : nullptr;
  if (!f) return -4;
  read_field(o, f, call->result);
  return 0;
}

// The value to store arrives in call->result, the same slot that a read fills.
int32_t ixa_filter_set_member(ixa_object *o, ixa_native_call *call) {
  const filter_class *c = class_of_type(o->type);
  const field *f = c && !c->read_only ? find_field(c, call->name_id) : nullptr;
  if (!f) return -4;
  write_field(o, ixa_filter_object_record(o), c, f, call->result, IXA_ACCESS_SET);
  return 0;
}

int32_t ixa_filter_record_set(int32_t type, uint8_t *record, int32_t name_id, const ixa_variant *value) {
  const filter_class *c = class_of_type(type);
  const field *f = c && !c->read_only ? find_field(c, name_id) : nullptr;
  // A list needs an object to hold its Array and there is none here. Refusing F_LIST is what
  // allows write_field to be given a null object.
  if (!f || f->kind == F_LIST || f->kind == F_MATRIX) return -4;
  write_field(nullptr, record, c, f, value, IXA_ACCESS_SET);
  return 0;
}

// Clones: bevels and colour matrices, whose records are fixed-size.
static ixa_object *copy_of(ixa_object *o) {
  ixa_object *copy = ixa_filter_object_new(o->type, 0);
  // Copying `size` bytes is enough only while clone is limited to classes without a variable part,
  // as ixa_filter_method ensures. Adding a gradient there would need another way to copy.
  memcpy(ixa_filter_object_record(copy), ixa_filter_object_record(o), (size_t)class_of_type(o->type)->size);
  return copy;
}

int32_t ixa_filter_method(ixa_object *o, ixa_native_call *call) {
  bool clonable = o->type == IXA_TYPE_BEVEL_FILTER || o->type == IXA_TYPE_COLOR_MATRIX_FILTER;
  if (!clonable || !ixa_native_call_named(call, "clone")) return -4;
  // Extra arguments are reported, but the clone is still made.
  if (call->argc != 0) ixa_report_method_argc_of(class_of_type(o->type)->name, call);
  ixa_geom_set_result(call->result, copy_of(o));
  return 0;
}

// Arguments in field order; missing trailing ones keep the defaults. A
// gradient's missing arrays are empty ones.
int32_t ixa_filter_construct(int32_t class_number, ixa_native_call *call) {
  const filter_class *c = class_of_type(class_number - IXA_CLASS_OFFSET);
  if (!c) return -4;
  if (call->argc > c->field_count) ixa_report_new_argc(c->name, call->argc);
  ixa_object *o = ixa_filter_object_new(c->type, 0);
  for (int32_t i = 0; i < c->field_count; i++) {
    const field *f = &c->fields[i];
    const ixa_variant *v = i < call->argc ? ixa_native_call_arg(call, i) : nullptr;
    // The record is fetched again for each argument, so a rebuild caused by a list write cannot
    // leave an old pointer in use.
    if (v) write_field(o, ixa_filter_object_record(o), c, f, v, IXA_ACCESS_CONSTRUCT);
    ixa_name_key key = ixa_builtin_name_key(f->name);
    // Looking for the member, not the argument, also covers a list argument that was refused for
    // not being an Array: it too ends up as an empty one.
    if (f->kind == F_LIST && !ixa_object_find_member(o, &key)) ixa_object_set_object(o, &key, ixa_array_new(0));
  }
  // Runs once all three lists exist, including the empty ones added above, which did not trigger a
  // rebuild themselves.
  if (gradient(c)) ixa_filter_gradient_rebuild(o);
  ixa_geom_set_result(call->result, o);
  return 0;
}
