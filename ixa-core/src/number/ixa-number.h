// The numeric classes of the class library: Number methods and limits, the
// int and uint limits, Math, and the classes that only publish constants
// (Capabilities, BlendMode, Keyboard, ActionScriptVersion, ixalib3). Every
// handler answers 0 when the name is its own and -4 when it is not.
#ifndef IXA_NUMBER_H
#define IXA_NUMBER_H

#include <stddef.h>
#include <stdint.h>

#include "ixa-native-call.h"

enum {
  IXA_TYPE_NUMBER = 44,
  IXA_CLASS_NUMBER = 180,
  IXA_CLASS_INT = 303,
  IXA_CLASS_UINT = 304,
  IXA_CLASS_KEYBOARD = 305,
  IXA_CLASS_BLEND_MODE = 307,
  IXA_CLASS_CAPABILITIES = 322,
  IXA_CLASS_SCRIPT_VERSION = 329,
  IXA_CLASS_IXALIB3 = 347,
  IXA_CLASS_MATH = 351
};

// Built-in name ids of the members.
enum {
  IXA_NAME_NAN = 516,
  IXA_NAME_TO_STRING = 1152,
  IXA_NAME_MATH_FIRST = 1160,  // cos
  IXA_NAME_MATH_LAST = 1177,   // exp
  IXA_NAME_MAX_VALUE = 1814,
  IXA_NAME_MIN_VALUE = 1815,
  IXA_NAME_NEGATIVE_INFINITY = 1816,
  IXA_NAME_POSITIVE_INFINITY = 1817,
  IXA_NAME_E = 1831,  // then LN10, LN2, LOG10E, LOG2E, PI, SQRT1_2, SQRT2
  IXA_NAME_SQRT2 = 1838,
  IXA_NAME_TO_EXPONENTIAL = 2436,
  IXA_NAME_TO_FIXED = 2437,
  IXA_NAME_TO_PRECISION = 2438
};

// Methods of a number receiver (toString, toExponential, toFixed,
// toPrecision) and their reading as method values.
int32_t ixa_number_call(const ixa_variant *self, ixa_native_call *call);
int32_t ixa_number_get(const ixa_variant *self, ixa_native_call *call);

// Static members read from the classes.
int32_t ixa_number_class_get(ixa_native_call *call);
int32_t ixa_int_class_get(ixa_native_call *call);
int32_t ixa_uint_class_get(ixa_native_call *call);

// Math: constants and method values, and the methods.
int32_t ixa_math_class_get(ixa_native_call *call);
int32_t ixa_math_call(ixa_native_call *call);

// Classes whose members are built-in names: the row of the call's member
// answers its value's constant string.
typedef struct ixa_constant_name {
  const char *member, *value;
} ixa_constant_name;
int32_t ixa_constant_name_get(const ixa_constant_name *rows, int32_t count, ixa_native_call *call);
template <size_t N>
inline int32_t ixa_constant_names(const ixa_constant_name (&rows)[N], ixa_native_call *call) {
  return ixa_constant_name_get(rows, (int32_t)N, call);
}

int32_t ixa_capabilities_get(ixa_native_call *call);
int32_t ixa_blend_mode_get(ixa_native_call *call);
int32_t ixa_keyboard_get(ixa_native_call *call);
int32_t ixa_script_version_get(ixa_native_call *call);
int32_t ixa_ixalib3_get(ixa_native_call *call);
// System's "useCodePage": the current layer's code-page flag (false
// without a layer).
int32_t ixa_system_class_get(ixa_native_call *call);
int32_t ixa_ixalib3_set(ixa_native_call *call);

#endif
