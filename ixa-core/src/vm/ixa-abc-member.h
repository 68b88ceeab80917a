// Member access of the newer dialect: run-time names, reads, stores and
// calls of members on any value by its type and class id, the name lookup
// through the scopes (findproperty, getlex) and the global object.
#ifndef IXA_ABC_MEMBER_H
#define IXA_ABC_MEMBER_H

#include <stdint.h>

#include "ixa-abc-vm.h"
#include "ixa-abc-script.h"
#include "ixa-global.h"

enum {
  IXA_CLASS_LAST_VALUE = 355,
  // Class ids up to this one are objects with the generic member header.
  IXA_LAST_OBJECT_WORK = 125,
  // Flags of the native call record.
  IXA_CALL_SUPER = 0x02,
  IXA_CALL_INIT = 0x04,
  IXA_CALL_ATTRIBUTE = 0x10,
  IXA_CALL_NOT_PUBLIC = 0x40,
  // callproperty flags.
  IXA_ABC_KEEP_RESULT = 0x1,
  IXA_ABC_SUPER_CALL = 0x2,
  IXA_ABC_NAME_SIZE = 256
};

// A member name as an instruction gives it: from the multiname, or read
// off the operand stack for run-time names.
typedef struct ixa_abc_name {
  ixa_name_ref ref;
  // Stack values above the object that belong to the name.
  int32_t parts;
  bool attribute;
  bool not_public;
  // The run-time name value, when the name came from the stack.
  const ixa_variant *value;
  // Run-time name that is undefined, NaN or a non-zero Infinity.
  bool unusable;
  // An element index of an Array or Vector that has no such element:
  // later messages print "array(%d)" / "vector(%d)".
  char shown[32];
  char *text;
  alignas(4) char buffer[IXA_ABC_NAME_SIZE];
} ixa_abc_name;

// Stack values above the object a multiname kind takes (logged for type
// names and, at fatal level, for kinds outside 1..11).
int32_t ixa_abc_name_parts(const ixa_abc_block *block, int32_t multiname);
// Resolves the name of `multiname` with `above` values (stored value,
// arguments) on top of the name parts.
void ixa_abc_name_resolve(ixa_abc_frame *f, int32_t multiname, int32_t above, ixa_abc_name *name);
// The name a value on the stack gives (the record's other fields set).
void ixa_abc_name_of_value(const ixa_variant *value, ixa_abc_name *name);
void ixa_abc_name_release(ixa_abc_name *name);
// The name's text for messages ("???" when it has none).
const char *ixa_abc_name_text(const ixa_abc_name *name);
// A native call record naming the member.
void ixa_abc_name_call(const ixa_abc_name *name, ixa_abc_frame *f, ixa_variant *result,
                       ixa_native_call *call);

// Member access on a value (also for the class library and the player).
int32_t ixa_abc_getproperty_on(ixa_native_call *call, const ixa_variant *value, int32_t multiname);
int32_t ixa_abc_setproperty_on(const ixa_variant *value, ixa_native_call *call, bool init, bool attribute);
int32_t ixa_abc_callproperty_on(const ixa_variant *value, const ixa_abc_block *block, ixa_native_call *call,
                                int32_t multiname, int32_t name_index, bool keep_result);
int32_t ixa_abc_call_static(int32_t class_number, ixa_native_call *call);
// 0 when the value holds an object member of that name (the "in" test and
// the scope search).
bool ixa_abc_value_has_member(const ixa_variant *value, ixa_native_call *call);

// Opcode cores: each leaves its result on the operand stack.
int32_t ixa_abc_getproperty(ixa_abc_frame *f, int32_t multiname, int32_t super_flag);
// constructprop's receiver lookup: the member the multiname names (with
// its run-time parts, which lie below `above` values) on the object under
// them, into `result`; the stack is left as it is, the count of name parts
// in `parts`. IXA_SCRIPT_ABANDONED when the stack is too short.
int32_t ixa_abc_getproperty_below(ixa_abc_frame *f, int32_t multiname, int32_t above, ixa_variant *result,
                                  int32_t *parts);
int32_t ixa_abc_setproperty(ixa_abc_frame *f, int32_t multiname, int32_t super_flag, bool init);
int32_t ixa_abc_callproperty(ixa_abc_frame *f, int32_t multiname, int32_t argc, int32_t flags);
int32_t ixa_abc_findproperty(ixa_abc_frame *f, int32_t multiname, int32_t kind, bool strict);
int32_t ixa_abc_getlex(ixa_abc_frame *f, int32_t multiname, int32_t kind);
// The class a multiname names by lookup kind (0 a built-in class of the
// name's package, else a script class; 1 a built-in class by name alone,
// else a script class; 2 built-in only; 3 script only) into `result`.
bool ixa_abc_find_class_value(ixa_abc_frame *f, int32_t multiname, int32_t kind, ixa_variant *result);
int32_t ixa_abc_delete_property(ixa_abc_frame *f, int32_t multiname);
int32_t ixa_abc_method_hasnext2(ixa_abc_frame *f, int32_t object_register, int32_t index_register);
int32_t ixa_abc_getslot(ixa_abc_frame *f, int32_t index);
int32_t ixa_abc_getdescendants(ixa_abc_frame *f, int32_t multiname);
int32_t ixa_abc_applytype(ixa_abc_frame *f, int32_t argc);
int32_t ixa_abc_setslot(ixa_abc_frame *f, int32_t index);

// The status check after a member opcode: a script given up inside a
// member (a script function it ran) ends every method that called it.
void ixa_abc_member_status(ixa_abc_frame *f, int32_t status);

// Values of the member model: the global object is a null object value of
// class field IXA_CLASS_GLOBAL.
void ixa_abc_set_global_object(ixa_variant *v);
bool ixa_abc_is_global_object(const ixa_variant *v);
// The class number of a class value or class base value, else 0.
int32_t ixa_abc_class_number_of(const ixa_variant *v);

// Shared rules of the member model.
bool ixa_abc_is_object_value(const ixa_variant *v);
bool ixa_abc_is_number_value(const ixa_variant *v);
bool ixa_abc_is_string_value(const ixa_variant *v);
// Classes whose instances keep the generic member model (dynamic members
// and named native members): for reads, and the narrower list for stores.
bool ixa_abc_object_work_get(int32_t class_id);
bool ixa_abc_object_work_set(int32_t class_id);
// An element of an Array or Vector named by an integer-like run-time name.
bool ixa_abc_element_index(const ixa_abc_name *name, const ixa_variant *object, int32_t *index);
// The built-in class (167..355) the call's name names, else 0.
int32_t ixa_abc_builtin_class_of_name(const ixa_native_call *call);
ixa_name_key ixa_abc_call_key(const ixa_native_call *call);
// toString and valueOf of any value: the generic function of Object into
// the call's result; false for other names.
bool ixa_abc_generic_function(ixa_native_call *call);
// The error 1009 text for the member; -1009.
int32_t ixa_abc_null_reference(int32_t class_id, const ixa_native_call *call);

// The class model's members (class objects, scripts and their traits)
// reached by the record's name.
struct ixa_object;
int32_t ixa_abc_class_get_static(struct ixa_object *klass, ixa_native_call *call);
int32_t ixa_abc_script_get_trait(struct ixa_object *script, ixa_native_call *call);
int32_t ixa_abc_script_set_trait(struct ixa_object *script, ixa_native_call *call);
int32_t ixa_abc_script_call_trait(struct ixa_object *script, ixa_native_call *call);
int32_t ixa_abc_get_definition_by_multiname(const ixa_abc_block *block, int32_t multiname,
                                            ixa_native_call *call);
int32_t ixa_abc_find_class_slot(const ixa_variant *instance, ixa_variant *result, int32_t slot);
struct ixa_object *ixa_abc_get_class_from_method_id(const ixa_variant *instance, const ixa_abc_block *block,
                                                    int32_t method);

#endif
