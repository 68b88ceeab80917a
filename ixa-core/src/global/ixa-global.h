// The functions of the global object, the conversion constructors of the
// value classes, the built-in class entry tables (constructors and static
// members read on a class value), classes found by name, and the members
// "call", "apply" and "length" of script functions with the call-kind
// descriptions every script error message uses.
#ifndef IXA_GLOBAL_H
#define IXA_GLOBAL_H

#include <stdint.h>

#include "ixa-abc.h"
#include "ixa-native-call.h"

enum {
  // Name ids of the global functions.
  IXA_NAME_PARSE_INT = 1057,
  IXA_NAME_PARSE_FLOAT = 1058,
  IXA_NAME_BOOLEAN = 1059,
  IXA_NAME_SET_INTERVAL = 1060,
  IXA_NAME_CLEAR_INTERVAL = 1061,
  IXA_NAME_ESCAPE = 1062,
  IXA_NAME_AS_SET_PROP_FLAGS = 1063,
  IXA_NAME_UNESCAPE = 1064,
  IXA_NAME_IS_NAN = 1065,
  IXA_NAME_IS_FINITE = 1066,
  IXA_NAME_TRACE = 1067,
  IXA_NAME_ADD_FRAME_SCRIPT = 1068,
  IXA_NAME_GET_DEFINITION_BY_NAME = 1069,
  IXA_NAME_GET_TIMER = 1070,
  IXA_NAME_SET_TIMEOUT = 1071,
  IXA_NAME_CLEAR_TIMEOUT = 1072,
  IXA_NAME_ESCAPE_MULTI_BYTE = 1073,
  IXA_NAME_UNESCAPE_MULTI_BYTE = 1074,
  IXA_NAME_GET_QUALIFIED_CLASS_NAME = 1075,
  IXA_NAME_DESCRIBE_TYPE = 1076,
  IXA_NAME_DECODE_URI = 1077,
  IXA_NAME_ENCODE_URI = 1078,
  IXA_NAME_DECODE_URI_COMPONENT = 1079,
  IXA_NAME_ENCODE_URI_COMPONENT = 1080,
  IXA_NAME_REGISTER_CLASS_ALIAS = 1081,
  IXA_NAME_GET_CLASS_BY_ALIAS = 1082,
  IXA_NAME_GET_QUALIFIED_SUPERCLASS_NAME = 1083,
  IXA_NAME_IS_XML_NAME = 1084,
  IXA_NAME_FSCOMMAND = 1085,
  // The owner class of the built-in function values of the global object.
  IXA_CLASS_GLOBAL = 357,
  // Call kinds of call and apply.
  IXA_CALL_KIND_FUNCTION_CALL = 30,
  IXA_CALL_KIND_FUNCTION_APPLY = 31,
  IXA_CALL_KIND_COUNT = 37
};

// The global functions both dialects share (parseInt, parseFloat, isNaN,
// isFinite, getTimer, escape, unescape): 0 with the answer in the call's
// result, or -4 when the name is none of them.
int32_t ixa_global_shared_call(ixa_native_call *call);
// "Error #1065: Variable <name> is not defined." as the pending error, the
// result cleared; -1065.
int32_t ixa_abc_report_not_defined(ixa_native_call *call, const char *name);

// The conversion constructors (String, Boolean, Number, int, uint and
// Object) by class number: 0, or -4 for any other class.
int32_t ixa_convert_construct(int32_t class_number, ixa_native_call *call);
bool ixa_convert_class(int32_t class_number);
// The value (null: none) converted to the class into `result`.
void ixa_convert_value(int32_t class_number, const ixa_variant *value, ixa_variant *result);
// The ixalib method "ixa_complete" (level).
int32_t ixa_ixalib_complete(ixa_native_call *call);

// Releases what the variant owned, then stores the object as a counted
// object value of the class id (taking over the caller's reference), or a
// null object value of it; answers the stored tag.
int32_t ixa_variant_set_counted_object(ixa_variant *v, ixa_object *object, int32_t class_id);
// A built-in class value: an object value of the class number without an
// object.
void ixa_variant_set_class_value(ixa_variant *v, int32_t class_number);

// The built-in class of a name: by name id, else (when the text may be
// used) by the text with its "::" read as "."; 0 when none.
int32_t ixa_class_find_by_name(int32_t name_id, const char *text, bool use_text);
// The class value of the call's name into its result: 0, or -4.
int32_t ixa_class_value_of_name(ixa_native_call *call);

// The entry tables of the built-in classes 167 to 355.
int32_t ixa_abc_method_getproperty_builtin_class(ixa_native_call *call, int32_t class_number);
int32_t ixa_abc_call_builtin_class(ixa_native_call *call, int32_t class_number);
// The functions of the global object by name id.
int32_t ixa_abc_call_global(ixa_native_call *call, const ixa_abc_block *block, int32_t multiname,
                            int32_t name_index);
int32_t ixa_abc_global_function_value(ixa_native_call *call);
// A built-in class called as a function.
int32_t ixa_abc_cast_call(ixa_native_call *call, int32_t class_number);
// Forgets the class aliases of the current movie.
void ixa_global_alias_clear(void);

// Members of the newer dialect's functions (method closures and built-in
// method values): "call" and "apply".
int32_t ixa_abc_function_method(const ixa_variant *function, ixa_native_call *call);
// The getter "length" of a method closure: its declared parameter count.
int32_t ixa_abc_function_get(const ixa_variant *function, ixa_native_call *call);
// Members of the older dialect's functions (built-in method values): "call"
// and "apply" run the method of that name on thisArg; the getters "call"
// and "apply" answer those members as method values of Function.
int32_t ixa_function_method(const ixa_variant *function, ixa_native_call *call);
int32_t ixa_function_get(const ixa_variant *function, ixa_native_call *call);

// The name of a call kind ("unknown function type(%d)" past the table).
const char *ixa_call_kind_name(int32_t kind, char *buffer, int32_t size);
// Where a script runs, for messages: the kind's name then its details.
void ixa_function_describe(char *buffer, int32_t size, int32_t kind, const ixa_native_call *call,
                           const struct ixa_play_work *work, const ixa_variant *clip,
                           int32_t number);

#endif
