// The graphics data records: their classes' members as tables, the
// constructors, shared-record releases, and GraphicsPath's own methods.
#include "ixa-graphics-data.h"

#include <math.h>
#include <stddef.h>
#include <string.h>

#include "ixa-array.h"
#include "ixa-geom.h"
#include "ixa-heap.h"
#include "ixa-number.h"
#include "ixa-script.h"
#include "ixa-variant-arith.h"

namespace {

// Keeps the graphics data objects of scripts as plain records whose members are described by
// tables. Each table row gives a member's name, kind and offset, and the same rows drive
// construction, reading, writing and release, so most members need no code of their own. A script
// value leads to its record through its class number: record_of finds the class, member_named the
// row, and store or read converts according to the kind. References inside a record are counted
// variants, released when the last holder of the record lets go. The path methods append to two
// lists of a path record, and the constants are looked up by class and member name.
enum kind : uint8_t { kMatrix, kArray, kVector, kBitmap, kRepeat, kName, kFloat, kColour, kFill };

// The kind fixes the C type found at the offset: float for kFloat, uint32_t for kColour, uint16_t
// for kRepeat and kName, and an ixa_variant for the others. A row whose kind does not match its
// field would make store overwrite neighbouring fields. A member that is not readable can still be
// set.
struct member {
  const char *name;
  kind k;
  bool readable;
  uint16_t offset;
  const char *const *names;  // accepted names of a name member
  int32_t name_count;
};

// The rows stand in the order of the constructor's arguments, and constructor_args says how many
// of them it accepts. Moving a row therefore changes what an argument means. GraphicsPath has
// three rows but takes two arguments, so its winding can only be set as a member.
struct data_class {
  int16_t type;
  const char *name;
  int32_t size;
  const member *members;
  int32_t count;
  int32_t constructor_args;  // the first members, in order
  void (*defaults)(void *record);
};

const char *const kTypes[] = {"linear", "radial"};
const char *const kSpreads[] = {"pad", "reflect", "repeat"};
const char *const kInterpolations[] = {"rgb", "linearRGB"};
const char *const kWindings[] = {"evenOdd", "nonZero"};
const char *const kJoints[] = {"bevel", "miter", "round"};
const char *const kCaps[] = {"none", "round", "square"};

#define AT(record, field) (uint16_t)offsetof(record, field)

const member kBitmapFill[] = {
    {"bitmapData", kBitmap, false, AT(ixa_graphics_bitmap_fill, bitmap_data), nullptr, 0},
    {"matrix", kMatrix, true, AT(ixa_graphics_bitmap_fill, matrix), nullptr, 0},
    {"repeat", kRepeat, false, AT(ixa_graphics_bitmap_fill, repeat), nullptr, 0},
};
const member kGradientFill[] = {
    {"type", kName, true, AT(ixa_graphics_gradient_fill, type), kTypes, 2},
    {"colors", kArray, true, AT(ixa_graphics_gradient_fill, colors), nullptr, 0},
    {"alphas", kArray, true, AT(ixa_graphics_gradient_fill, alphas), nullptr, 0},
    {"ratios", kArray, true, AT(ixa_graphics_gradient_fill, ratios), nullptr, 0},
    {"matrix", kMatrix, true, AT(ixa_graphics_gradient_fill, matrix), nullptr, 0},
    {"spreadMethod", kName, true, AT(ixa_graphics_gradient_fill, spread), kSpreads, 3},
    {"interpolationMethod", kName, true, AT(ixa_graphics_gradient_fill, interpolation), kInterpolations, 2},
    {"focalPointRatio", kFloat, true, AT(ixa_graphics_gradient_fill, focal), nullptr, 0},
};
const member kSolidFill[] = {
    {"color", kColour, true, AT(ixa_graphics_solid_fill, color), nullptr, 0},
    {"alpha", kFloat, true, AT(ixa_graphics_solid_fill, alpha), nullptr, 0},
};
const member kPath[] = {
    {"commands", kVector, true, AT(ixa_graphics_path, commands), nullptr, 0},
    {"data", kVector, true, AT(ixa_graphics_path, data), nullptr, 0},
    {"winding", kName, true, AT(ixa_graphics_path, winding), kWindings, 2},
};
const member kTrianglePath[] = {
    {"vertices", kVector, true, AT(ixa_graphics_triangle_path, vertices), nullptr, 0},
    {"indices", kVector, true, AT(ixa_graphics_triangle_path, indices), nullptr, 0},
    {"uvtData", kVector, true, AT(ixa_graphics_triangle_path, uvt), nullptr, 0},
};
const member kStroke[] = {
    {"thickness", kFloat, true, AT(ixa_graphics_stroke, thickness), nullptr, 0},
    {"joints", kName, true, AT(ixa_graphics_stroke, joints), kJoints, 3},
    {"fill", kFill, true, AT(ixa_graphics_stroke, fill), nullptr, 0},
    {"miterLimit", kFloat, true, AT(ixa_graphics_stroke, miter_limit), nullptr, 0},
    {"caps", kName, true, AT(ixa_graphics_stroke, caps), kCaps, 3},
};

#undef AT

// Names are kept in records as 16-bit ids, not as text.
uint16_t id_of(const char *name) { return (uint16_t)ixa_script_name_id(name); }

void bitmap_fill_defaults(void *r) { static_cast<ixa_graphics_bitmap_fill *>(r)->repeat = 1; }
// The defaults run on a record that is already zeroed, so only fields with another starting value
// are set here.
void gradient_fill_defaults(void *r) {
  auto *g = static_cast<ixa_graphics_gradient_fill *>(r);
  g->type = id_of("linear"), g->spread = id_of("pad"), g->interpolation = id_of("rgb");
}
void solid_fill_defaults(void *r) { static_cast<ixa_graphics_solid_fill *>(r)->alpha = 1; }
void path_defaults(void *r) { static_cast<ixa_graphics_path *>(r)->winding = id_of("evenOdd"); }
void triangle_path_defaults(void *r) { static_cast<ixa_graphics_triangle_path *>(r)->culling = id_of("none"); }
void stroke_defaults(void *r) {
  auto *s = static_cast<ixa_graphics_stroke *>(r);
  s->joints = id_of("round"), s->caps = id_of("none"), s->miter_limit = 3;
}

#define ROWS(table) table, (int32_t)(sizeof table / sizeof table[0])
const data_class kClasses[] = {
    {IXA_TYPE_GRAPHICS_BITMAP_FILL, "GraphicsBitmapFill", sizeof(ixa_graphics_bitmap_fill), ROWS(kBitmapFill), 1,
     bitmap_fill_defaults},
    {IXA_TYPE_GRAPHICS_GRADIENT_FILL, "GraphicsGradientFill", sizeof(ixa_graphics_gradient_fill),
     ROWS(kGradientFill), 8, gradient_fill_defaults},
    {IXA_TYPE_GRAPHICS_SOLID_FILL, "GraphicsSolidFill", sizeof(ixa_graphics_solid_fill), ROWS(kSolidFill), 2,
     solid_fill_defaults},
    {IXA_TYPE_GRAPHICS_PATH, "GraphicsPath", sizeof(ixa_graphics_path), ROWS(kPath), 2, path_defaults},
    {IXA_TYPE_GRAPHICS_TRIANGLE_PATH, "GraphicsTrianglePath", sizeof(ixa_graphics_triangle_path),
     ROWS(kTrianglePath), 3, triangle_path_defaults},
    {IXA_TYPE_GRAPHICS_STROKE, "GraphicsStroke", sizeof(ixa_graphics_stroke), ROWS(kStroke), 1, stroke_defaults},
};
#undef ROWS

// Null means a class without a record, which the constructor accepts as an object with no members.
const data_class *class_of(int32_t type) {
  for (const data_class &c : kClasses)
    if (c.type == type) return &c;
  return nullptr;
}

const member *member_named(const data_class *c, const ixa_native_call *call) {
  for (int32_t i = 0; i < c->count; i++)
    if (strcmp(ixa_native_call_member(call), c->members[i].name) == 0) return &c->members[i];
  return nullptr;
}

template <typename T>
T *field(void *record, const member *m) {
  return reinterpret_cast<T *>(static_cast<uint8_t *>(record) + m->offset);
}

// These kinds hold an ixa_variant. Construction sets them to null and release frees them by this
// one test, so a new reference kind left out here would never be given back.
bool is_reference(kind k) { return k == kMatrix || k == kArray || k == kVector || k == kBitmap || k == kFill; }

// Object references the record holds are given back; the record itself
// stays while it is shared.
int32_t release_record(int32_t type, void *record) {
  // Each record has to begin with a 16-bit count of its additional holders. A new record has 0
  // there, meaning one holder.
  auto *shared = static_cast<int16_t *>(record);
  if (*shared > 0) {
    (*shared)--;
    // With a count of 2, the first two releases only lower it and answer -6; the third finds 0,
    // frees the references and answers 0.
    return -6;
  }
  const data_class *c = class_of(type);
  for (int32_t i = 0; c && i < c->count; i++)
    if (is_reference(c->members[i].k)) variant_object_free(field<ixa_variant>(record, &c->members[i]));
  return 0;
}

template <int Type>
int32_t release_of(void *record) {
  return release_record(Type, record);
}

bool empty_reference(const ixa_variant *v) {
  // Undefined and an object value without an object both count as empty; store_reference turns
  // either into null.
  return v->tag == IXA_TAG_UNDEFINED || ((v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !v->v.p);
}

// Whether a value fits an object member, and the class it should have.
bool fits(kind k, const ixa_variant *v, const char **expected) {
  static const char *const kExpected[] = {"Matrix", "Array", "Vector", "BitmapData"};
  // The first four kinds index the list of names, so kMatrix to kBitmap must stay at the front of
  // the enum and in this order.
  if (k <= kBitmap) *expected = kExpected[k];
  // An empty value fits every reference member, which is how a script clears one.
  if (empty_reference(v)) return true;
  switch (k) {
    case kMatrix: return ixa_geom_object_of(v, IXA_TYPE_MATRIX) != nullptr;
    case kArray: return v->tag == IXA_TAG_OBJECT && v->sub == IXA_TYPE_ARRAY;
    case kVector: return ixa_vector_of_value(v) != nullptr;
    case kBitmap: return ixa_graphics_bitmap_data_of(v) != nullptr;
    default:
      *expected = "IGraphicsFill";
      return (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) &&
             (v->sub == IXA_TYPE_GRAPHICS_BITMAP_FILL || v->sub == IXA_TYPE_GRAPHICS_GRADIENT_FILL ||
              v->sub == IXA_TYPE_GRAPHICS_SOLID_FILL);
  }
}

void store_reference(ixa_variant *to, ixa_variant *value) {
  // The old reference is given back before the new one is stored, otherwise it would stay counted.
  variant_object_free(to);
  if (!value || empty_reference(value)) ixa_variant_set_null(to);
  else ixa_variant_copy(to, value, IXA_COPY_SHARE);
}

int32_t store(const data_class *c, void *record, const member *m, ixa_variant *value) {
  const char *expected = nullptr;
  switch (m->k) {
    case kRepeat: *field<uint16_t>(record, m) = ixa_variant_get_boolean(value) ? 1 : 0; return 0;
    case kFloat: *field<float>(record, m) = (float)ixa_variant_get_dv(value); return 0;
    case kColour: {
      // The way through int64_t gives negative colours a defined result: -1 becomes 0xFFFFFFFF.
      // Converting a negative double straight to unsigned is undefined in C++. NaN and the
      // infinities become 0.
      double d = ixa_variant_get_dv(value);
      *field<uint32_t>(record, m) = isfinite(d) ? (uint32_t)(int64_t)d : 0;
      return 0;
    }
    case kName: {
      // Three is the length of the longest name list in the tables; a longer one needs a larger
      // array here.
      uint16_t ids[3];
      for (int32_t i = 0; i < m->name_count; i++) ids[i] = id_of(m->names[i]);
      int32_t id = ixa_variant_check_enum(value, ids, m->name_count, id_of(m->name));
      // A negative id is an error status; the field then keeps its former name.
      if (id < 0) return id;
      *field<uint16_t>(record, m) = (uint16_t)id;
      return 0;
    }
    default: break;
  }
  if (fits(m->k, value, &expected)) {
    store_reference(field<ixa_variant>(record, m), value);
    return 0;
  }
  // A wrong class is reported, but the status stays 0, unlike that of a refused name.
  ixa_report_data_class(IXA_ACCESS_SET, c->name, m->name, expected, value);
  // A wrongly typed fill is kept (drawing it is refused); other members
  // become null.
  store_reference(field<ixa_variant>(record, m), m->k == kFill ? value : nullptr);
  return 0;
}

void read(void *record, const member *m, ixa_variant *result) {
  // The result may still own a value, so it is released before it is overwritten.
  variant_object_free(result);
  switch (m->k) {
    case kRepeat: ixa_variant_set_boolean(result, *field<uint16_t>(record, m) != 0); return;
    case kFloat: ixa_variant_set_double(result, *field<float>(record, m)); return;
    // A colour is given as a double because values above 0x7FFFFFFF do not fit a signed 32-bit
    // integer.
    case kColour: ixa_variant_set_double(result, *field<uint32_t>(record, m)); return;
    case kName: ixa_variant_set_const_string(result, *field<uint16_t>(record, m)); return;
    default: ixa_variant_copy(result, field<ixa_variant>(record, m), IXA_COPY_SHARE); return;
  }
}

void *record_of(const ixa_variant *self, const data_class **c) {
  *c = (self->tag == IXA_TAG_OBJECT || self->tag == IXA_TAG_POINTER) ? class_of(self->sub) : nullptr;
  // Null covers a value that is no object, a class without a table and an object without a record,
  // so callers need to test only the record.
  return *c ? self->v.p : nullptr;
}

}  // namespace

// Ties each class number to its release function. A class added to kClasses needs a line here as
// well, or release_record is not registered for it.
void ixa_graphics_data_init(void) {
  ixa_variant_set_class_release(IXA_TYPE_GRAPHICS_BITMAP_FILL, release_of<IXA_TYPE_GRAPHICS_BITMAP_FILL>);
  ixa_variant_set_class_release(IXA_TYPE_GRAPHICS_GRADIENT_FILL, release_of<IXA_TYPE_GRAPHICS_GRADIENT_FILL>);
  ixa_variant_set_class_release(IXA_TYPE_GRAPHICS_SOLID_FILL, release_of<IXA_TYPE_GRAPHICS_SOLID_FILL>);
  ixa_variant_set_class_release(IXA_TYPE_GRAPHICS_PATH, release_of<IXA_TYPE_GRAPHICS_PATH>);
  ixa_variant_set_class_release(IXA_TYPE_GRAPHICS_TRIANGLE_PATH, release_of<IXA_TYPE_GRAPHICS_TRIANGLE_PATH>);
  ixa_variant_set_class_release(IXA_TYPE_GRAPHICS_STROKE, release_of<IXA_TYPE_GRAPHICS_STROKE>);
}

int32_t ixa_graphics_data_construct(int32_t type, ixa_native_call *call) {
  variant_object_free(call->result);
  // The result gets its class even when no record follows.
  call->result->tag = IXA_TAG_OBJECT;
  call->result->sub = (int16_t)type;
  const data_class *c = class_of(type);
  if (!c) {
    if (call->argc > 0) ixa_report_new_argc("GraphicsEndFill", call->argc);
    return 0;
  }
  // Surplus arguments are reported and then ignored by the loop below; missing ones leave the
  // defaults in place.
  if (call->argc > c->constructor_args) ixa_report_new_argc(c->name, call->argc);
  void *record = ixa_alloc(c->size);
  // Zeroing sets the holder count to 0 and must come before the null references and the defaults,
  // which it would wipe out.
  memset(record, 0, (size_t)c->size);
  for (int32_t i = 0; i < c->count; i++)
    if (is_reference(c->members[i].k)) ixa_variant_set_null(field<ixa_variant>(record, &c->members[i]));
  c->defaults(record);
  call->result->v.p = record;
  int32_t first_error = 0;
  for (int32_t i = 0; i < c->constructor_args && i < call->argc; i++) {
    ixa_variant *v = ixa_native_call_arg(call, i);
    // An undefined thickness is skipped, so the stroke keeps 0 instead of a converted undefined.
    if (!v || (type == IXA_TYPE_GRAPHICS_STROKE && v->tag == IXA_TAG_UNDEFINED)) continue;
    int32_t status = store(c, record, &c->members[i], v);
    // An error does not stop the loop: later arguments are still stored, and the first status is
    // the one kept.
    if (!first_error) first_error = status;
  }
  // Only the gradient fill takes names in its constructor, and a refused name is what makes store
  // answer an error. With both type and spreadMethod refused, the status of type is returned.
  return type == IXA_TYPE_GRAPHICS_GRADIENT_FILL ? first_error : 0;
}

int32_t ixa_graphics_data_get(const ixa_variant *self, ixa_native_call *call) {
  const data_class *c;
  void *record = record_of(self, &c);
  const member *m = record ? member_named(c, call) : nullptr;
  // A member that can only be set answers like an unknown one.
  if (!m || !m->readable) return -4;
  read(record, m, call->result);
  return 0;
}

int32_t ixa_graphics_data_set(const ixa_variant *self, ixa_native_call *call) {
  const data_class *c;
  void *record = record_of(self, &c);
  const member *m = record ? member_named(c, call) : nullptr;
  if (!m) return -4;
  // For a setter the call's result carries the value to assign.
  return store(c, record, m, call->result);
}

// Appends to a list member, made as a Vector of `element_class` when
// missing.
static ixa_object *list_member(ixa_variant *member, int32_t element_class) {
  // The list that is already there is used whatever its element class; a new one is stored in the
  // member first, so what is appended to it shows up in the record.
  ixa_object *list = ixa_vector_of_value(member);
  if (list) return list;
  list = ixa_vector_new(element_class, 0, false);
  variant_object_free(member);
  ixa_array_set_value(member, list);
  return list;
}

static void append(ixa_object *list, double value, bool whole) {
  ixa_variant v = {};
  if (whole) ixa_variant_set_integer(&v, (int32_t)value);
  else ixa_variant_set_double(&v, value);
  // Writing at the index equal to the length makes the list one element longer.
  ixa_vector_set_element(list, ixa_array_length(list), &v);
}

int32_t ixa_graphics_path_method(ixa_graphics_path *p, ixa_native_call *call) {
  // Each row gives the command code, the number of arguments, and how many zeros go in front of
  // them. The codes agree with the GraphicsPathCommand constants below and have to change together
  // with them.
  static const struct {
    const char *name;
    int32_t command, numbers, zeros;
  } kMethods[] = {{"moveTo", 1, 2, 0},       {"lineTo", 2, 2, 0},     {"curveTo", 3, 4, 0},
                  {"cubicCurveTo", 6, 6, 0}, {"wideMoveTo", 4, 2, 2}, {"wideLineTo", 5, 2, 2}};
  for (const auto &row : kMethods) {
    if (strcmp(ixa_native_call_member(call), row.name) != 0) continue;
    if (call->argc != row.numbers) ixa_report_method_argc_of("GraphicsPath", call);
    // Too few arguments leave both lists unchanged, so a command never stands without its numbers.
    // The answer is still 0, because the method was found.
    if (call->argc < row.numbers) return 0;
    append(list_member(&p->commands, IXA_CLASS_INT), row.command, true);
    ixa_object *data = list_member(&p->data, IXA_CLASS_NUMBER);
    // The zeros fill the first pair of a wide command: wideMoveTo(10, 20) appends command 4 and
    // the data 0, 0, 10, 20, while moveTo(10, 20) appends 1 and just 10, 20.
    for (int32_t i = 0; i < row.zeros; i++) append(data, 0, false);
    for (int32_t i = 0; i < row.numbers; i++) append(data, ixa_variant_get_dv(ixa_native_call_arg(call, i)), false);
    return 0;
  }
  return -4;
}

int32_t ixa_graphics_constant_get(const char *class_name, ixa_native_call *call) {
  // A row without a text is a number constant; in rows with a text the number is not used.
  static const struct {
    const char *class_name, *member, *text;
    int32_t number;
  } kConstants[] = {
      {"LineScaleMode", "NORMAL", "normal", 0},       {"LineScaleMode", "NONE", "none", 0},
      {"LineScaleMode", "VERTICAL", "vertical", 0},   {"LineScaleMode", "HORIZONTAL", "horizontal", 0},
      {"CapsStyle", "NONE", "none", 0},               {"CapsStyle", "ROUND", "round", 0},
      {"CapsStyle", "SQUARE", "square", 0},           {"JointStyle", "BEVEL", "bevel", 0},
      {"JointStyle", "MITER", "miter", 0},            {"JointStyle", "ROUND", "round", 0},
      {"GradientType", "LINEAR", "linear", 0},        {"GradientType", "RADIAL", "radial", 0},
      {"SpreadMethod", "PAD", "pad", 0},              {"SpreadMethod", "REFLECT", "reflect", 0},
      {"SpreadMethod", "REPEAT", "repeat", 0},        {"InterpolationMethod", "RGB", "rgb", 0},
      {"InterpolationMethod", "LINEAR_RGB", "linearRGB", 0},
      {"GraphicsPathCommand", "NO_OP", nullptr, 0},   {"GraphicsPathCommand", "MOVE_TO", nullptr, 1},
      {"GraphicsPathCommand", "LINE_TO", nullptr, 2}, {"GraphicsPathCommand", "CURVE_TO", nullptr, 3},
      {"GraphicsPathCommand", "WIDE_MOVE_TO", nullptr, 4},
      {"GraphicsPathCommand", "WIDE_LINE_TO", nullptr, 5},
      {"GraphicsPathCommand", "CUBIC_CURVE_TO", nullptr, 6},
      {"GraphicsPathWinding", "EVEN_ODD", "evenOdd", 0},
      {"GraphicsPathWinding", "NON_ZERO", "nonZero", 0},
      {"TriangleCulling", "NEGATIVE", "negative", 0}, {"TriangleCulling", "POSITIVE", "positive", 0},
      {"TriangleCulling", "NONE", "none", 0},
  };
  for (const auto &k : kConstants) {
    // Both names must match, since members such as NONE and ROUND occur in several classes with
    // their own rows.
    if (strcmp(k.class_name, class_name) != 0 || strcmp(ixa_native_call_member(call), k.member) != 0) continue;
    variant_object_free(call->result);
    int32_t id = k.text ? ixa_script_name_id(k.text) : 0;
    // A text that has a name id is answered through that id; id 0 means there is none, and the
    // text itself is stored.
    if (!k.text) ixa_variant_set_integer(call->result, k.number);
    else if (id) ixa_variant_set_const_string(call->result, id);
    else ixa_variant_set_text(call->result, k.text);
    return 0;
  }
  return -4;
}
