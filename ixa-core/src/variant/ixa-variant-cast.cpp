// Casts of script values to built-in classes and the class-typed initial
// values of slots.
#include <math.h>

#include "ixa-class-test.h"
#include "ixa-log.h"
#include "ixa-object.h"
#include "ixa-variant-arith.h"

// Casts values in place to classes given by number, and supplies the initial values and the store
// check of class-typed slots. The string, boolean and numeric classes convert the value, while the
// classes in kCheckedCasts go through ixa_variant_check_class, which accepts or refuses it. A
// number outside the range tables is logged but still handled. An instance carries its class
// number less IXA_CLASS_OFFSET in sub, whereas a built-in class value carries the class number
// itself.
enum {
  kObject = 167,
  kXml = 171,
  kString = 178,
  kBoolean = 179,
  kNumber = 180,
  kXmlList = 281,
  kInt = 303,
  kUint = 304,
  kStringObjectType = 42,
  kRefused = -7
};

static void report_class(const char *operation, int32_t n) {
  ixa_log_error("ixa-variant", "%s unknown variant object type(%d:%s)", operation, n,
                ixa_variant_type_name(IXA_TAG_OBJECT, n));
}

// Tables are flat pairs of inclusive bounds, ended by a 0 in the low position: 173, 173 is the
// single class 173. An unpaired entry would shift every later pair.
static bool in(int32_t n, const int16_t *ranges) {
  for (; ranges[0]; ranges += 2)
    if (n >= ranges[0] && n <= ranges[1]) return true;
  return false;
}

// Classes whose slots start as a null object of their type.
static const int16_t kNullInitial[] = {167, 171, 173, 173, 175, 178, 181, 181, 183, 186,
                                       188, 206, 208, 212, 214, 214, 217, 230, 232, 232,
                                       235, 238, 244, 291, 294, 302, 316, 316, 328, 328, 0};
// Classes whose casts are the slot check.
static const int16_t kCheckedCasts[] = {
    168, 168, 170, 170, 172, 172, 175, 176, 181, 181, 184, 186, 189, 194, 196, 196, 200, 202,
    205, 206, 215, 215, 222, 222, 226, 226, 232, 232, 245, 246, 249, 249, 252, 256, 262, 274,
    276, 277, 280, 280, 282, 282, 289, 289, 294, 297, 316, 316, 328, 328, 0};

void ixa_variant_class_init(ixa_variant *value, int32_t n) {
  switch (n) {
    case kBoolean: return ixa_variant_set_boolean(value, 0);
    case kNumber: return ixa_variant_set_integer(value, 0);
    case kInt:
      ixa_variant_set_integer(value, 0);
      // Set after ixa_variant_set_integer, which gives the value its own tag.
      value->tag = IXA_TAG_INT;
      return;
    case kUint:
      ixa_variant_set_integer(value, 0);
      value->tag = IXA_TAG_UINT;
      return;
  }
  if (!in(n, kNullInitial)) report_class("ixa_variant_class_init", n);
  ixa_variant_set_pointer(value, nullptr, n - IXA_CLASS_OFFSET);
}

static bool is_object(const ixa_variant *v) {
  return v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT;
}
static bool is_null(const ixa_variant *v) { return is_object(v) && !v->v.p; }

int32_t ixa_variant_check_class(ixa_variant *value, int32_t n) {
  // Undefined is accepted but turned into null, so this check can modify the value.
  if (value->tag == IXA_TAG_UNDEFINED) {
    ixa_variant_set_null(value);
    return 0;
  }
  // A null instance passes for any class. From kObject up, sub is a class number, so such a value
  // is not taken for a null instance.
  if (is_null(value) && value->sub < kObject) return 0;
  if (is_object(value) && value->sub + IXA_CLASS_OFFSET == n) return 0;
  return ixa_value_is_class_id(value, n) ? 0 : kRefused;
}

// Null stays null instead of becoming a text, and a string object is kept as the object it is.
static int32_t cast_string(ixa_variant *value) {
  bool text = value->tag == IXA_TAG_STRING || value->tag == IXA_TAG_CONST_STRING;
  bool string_object = is_object(value) && value->v.p && value->sub == kStringObjectType;
  if (is_null(value) || text || string_object) return 0;
  // The text is made from the old value before it replaces that value, and it is not freed here.
  ixa_variant_set_string(value, ixa_variant_get_string_core(value, nullptr, 0, 1));
  return 0;
}

static int32_t cast_uint(ixa_variant *value) {
  if (value->tag == IXA_TAG_UINT) return 0;
  float f = ixa_variant_get_fv(value);
  // NaN, infinities and magnitudes from about 9.2e18 up give 0, because converting a float beyond
  // the int64 range is undefined. 3.7 gives 3.
  int64_t t = isfinite(f) && fabsf(f) < 9.2e18f ? (int64_t)truncf(f) : 0;
  // 3000000000 does not fit a signed 32-bit integer, so it is stored as an int64.
  if (t < 0x80000000ll) ixa_variant_set_integer(value, (int32_t)t);
  else ixa_variant_set_s64(value, t);
  return 0;
}

int32_t ixa_variant_class_cast(ixa_variant *value, int32_t n) {
  switch (n) {
    case kObject: return 0;
    case kXml:
    case kXmlList:
      // The conversion of undefined and null through the XML classes is
      // the class library's: without it they stay the null value.
      if (value->tag == IXA_TAG_UNDEFINED || is_null(value)) {
        ixa_variant_set_null(value);
        return 0;
      }
      return ixa_variant_check_class(value, n);
    case kString: return cast_string(value);
    case kBoolean:
      if (value->tag != IXA_TAG_BOOLEAN) ixa_variant_set_boolean(value, ixa_variant_get_boolean(value));
      return 0;
    case kNumber: ixa_variant_to_number(value, value); return 0;
    case kInt:
      // Integer and int values keep their tags; anything else, uint included, is rewritten through
      // ixa_variant_set_integer.
      if (value->tag != IXA_TAG_INTEGER && value->tag != IXA_TAG_INT)
        ixa_variant_set_integer(value, ixa_variant_get_integer(value));
      return 0;
    case kUint: return cast_uint(value);
  }
  if (!in(n, kCheckedCasts)) report_class("ixa_variant_class_cast", n);
  return ixa_variant_check_class(value, n);
}

// The meaning of 0 depends on the class value: for a built-in class it reports success, for a
// Class object it says the value was replaced by null.
int32_t ixa_variant_cast(ixa_variant *value, const ixa_variant *class_value) {
  bool object = is_object(class_value);
  int32_t id = object ? class_value->sub : 0;
  if (object && id >= kObject && id <= 355) return ixa_variant_class_cast(value, id);
  if (!object || id != IXA_TYPE_CLASS) {
    ixa_log_error("ixa-variant", "%s unknown variant type(%s)", "ixa_variant_cast",
                  ixa_variant_get_debug_string(class_value));
    return kRefused;
  }
  if (is_null(value)) return 1;
  // Script classes (Class objects) belong to the newer dialect's class
  // model: no value is known to be an instance of one yet.
  ixa_log_error("ixa-variant", "%s value(%s) is not %s", "ixa_variant_cast",
                ixa_variant_get_debug_string(value), ixa_variant_get_debug_string(class_value));
  // Comes after the log call, so the message still shows the refused value.
  ixa_variant_set_null(value);
  return 0;
}
