// Native call records and the member messages of module "ixa-action".
#include "ixa-native-call.h"

#include "ixa-class-table.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Builds and reads the record through which a built-in member is called, and turns misuse of such
// a member into an error line. Arguments stay on the value stack and are found by their depth from
// the top. The message functions put a placeholder for missing texts, so callers can pass whatever
// names they know. Those that take a record pull the member name, id, count or value from it and
// pass them to the plain ones.
static const char kModule[] = "ixa-action";
static const char kNone[] = "???";

static const char *text_or_none(const char *text) { return text ? text : kNone; }
// Covers a null pointer, such as ixa_native_call_arg returns for an argument that is not there.
static const char *value_text(const ixa_variant *v) {
  return v ? ixa_variant_get_debug_string(v) : kNone;
}
// Indexed by the IXA_ACCESS_ numbers 0 to 2, so the words must keep that order; another number
// gives the placeholder.
static const char *access_word(int32_t access) {
  static const char *const words[] = {"get", "set", "construct"};
  return access >= 0 && access <= 2 ? words[access] : kNone;
}

// Fields not set here are zero: no name, name id 0, header 0 and mode 0, so a caller that needs
// the member named fills that in afterwards. The record borrows the stack, state and result and
// must not outlive them.
ixa_native_call ixa_native_call_over_stack(ixa_exec_state *state, ixa_value_stack *stack, int32_t argc,
                                           ixa_variant *result) {
  ixa_native_call call = {};
  call.result = result;
  call.stack = stack;
  call.state = state;
  call.argc = argc;
  call.in_order = 1;
  return call;
}

ixa_variant *ixa_native_call_arg(const ixa_native_call *call, int32_t i) {
  if (!call->stack || i < 0 || i >= call->argc) return nullptr;
  // With three arguments in order, i = 0 gives depth 2 and i = 2 gives depth 0, the top. Out of
  // order with header 2, i = 0 gives depth 2 and i = 1 depth 3, so the first argument is then the
  // one nearest the top.
  int32_t depth = call->in_order ? call->argc - 1 - i : call->header + i;
  if (depth < 0 || depth >= call->stack->count) return nullptr;
  // The pointer aims into the stack's own storage and goes stale when the stack grows.
  return ixa_value_stack_at(call->stack, depth);
}

// Text wins over the id, and an empty text counts as none. The answer is never null, so it can go
// straight to a %s.
const char *ixa_native_call_member(const ixa_native_call *call) {
  if (call->name && call->name[0]) return call->name;
  const char *text = call->name_id >= IXA_NAME_FIRST ? ixa_builtin_name_get(call->name_id) : nullptr;
  return text_or_none(text);
}

// Ids alone are compared, so text in the record plays no part. The name is looked up again on each
// call that gets past the first test.
bool ixa_native_call_named(const ixa_native_call *call, const char *name) {
  return call->name_id >= IXA_NAME_FIRST && call->name_id == ixa_script_name_id(name);
}

// A name that is not built in leaves id 0 and no text in the key.
ixa_name_key ixa_builtin_name_key(const char *name) {
  return ixa_name_key{nullptr, (uint16_t)ixa_script_name_id(name), 0};
}

const char *ixa_class_text(int32_t class_number) {
  // The class table is asked only for numbers in its range; other numbers, and classes whose name
  // id is 0, end as the placeholder.
  uint16_t id = class_number >= IXA_CLASS_FIRST && class_number <= IXA_CLASS_LAST
                    ? ixa_class_data_get_class_name_id(class_number)
                    : 0;
  return text_or_none(id ? ixa_builtin_name_get(id) : nullptr);
}

void ixa_report_function_argc(const char *member, int32_t id, int32_t argc) {
  ixa_log_error(kModule, "callFunction [%s:%#x] unsupported variable nr(%d)", text_or_none(member),
                id, argc);
}

void ixa_report_method_argc(const char *class_text, const char *member, int32_t id, int32_t argc) {
  ixa_log_error(kModule, "callMethod at %s [%s:%#x] unsupported variable nr(%d)",
                text_or_none(class_text), text_or_none(member), id, argc);
}

void ixa_report_construct_unsupported(int32_t constructor_id) {
  ixa_log_error(kModule, "construct %s is not supported.",
                text_or_none(ixa_builtin_name_get(constructor_id)));
}

void ixa_report_construct_arg_class(const char *constructor, const char *argument,
                                    const char *expected, const ixa_variant *value) {
  ixa_log_error(kModule, "construct %s %s is not %s(%s)", text_or_none(constructor),
                text_or_none(argument), text_or_none(expected), value_text(value));
}

void ixa_report_construct_arg_error(const char *constructor, const char *argument,
                                    const ixa_variant *value) {
  ixa_log_error(kModule, "construct %s %s value(%s) error.", text_or_none(constructor),
                text_or_none(argument), value_text(value));
}

void ixa_report_construct_arg_unsupported(const char *constructor, const char *argument,
                                          const ixa_variant *value) {
  ixa_log_error(kModule, "construct %s %s value(%s) is not supported.", text_or_none(constructor),
                text_or_none(argument), value_text(value));
}

void ixa_report_execute_error(const char *class_text, const char *member) {
  ixa_log_error(kModule, "%s.%s execute error.", text_or_none(class_text), text_or_none(member));
}

void ixa_report_unsupported(const char *class_text, const char *member) {
  ixa_log_error(kModule, "%s.%s is not supported.", text_or_none(class_text), text_or_none(member));
}

// Names no class; ixa_report_member_arg_class gives the same line with the class in front.
void ixa_report_arg_class(const char *member, const char *argument, const char *expected,
                          const ixa_variant *value) {
  ixa_log_error(kModule, "%s %s is not %s(%s)", text_or_none(member), text_or_none(argument),
                text_or_none(expected), value_text(value));
}

void ixa_report_member_arg_class(const char *class_text, const char *member, const char *argument,
                                 const char *expected, const ixa_variant *value) {
  ixa_log_error(kModule, "%s.%s %s is not %s(%s)", text_or_none(class_text), text_or_none(member),
                text_or_none(argument), text_or_none(expected), value_text(value));
}

// format_tail is printed through %s and not used as a format, so a percent sign in it would appear
// as it is.
static void report_arg(const char *format_tail, const char *class_text, const char *member,
                       const char *argument, const ixa_variant *value) {
  ixa_log_error(kModule, "%s.%s %s value(%s) %s", text_or_none(class_text), text_or_none(member),
                text_or_none(argument), value_text(value), format_tail);
}

void ixa_report_arg_unsupported(const char *class_text, const char *member, const char *argument,
                                const ixa_variant *value) {
  report_arg("is not supported.", class_text, member, argument, value);
}

void ixa_report_arg_error(const char *class_text, const char *member, const char *argument,
                          const ixa_variant *value) {
  report_arg("error.", class_text, member, argument, value);
}

void ixa_report_arg_unknown_type(const char *class_text, const char *member,
                                 const char *argument, const ixa_variant *value) {
  report_arg("is unknown type.", class_text, member, argument, value);
}

void ixa_report_data_class(int32_t access, const char *class_text, const char *member,
                           const char *expected, const ixa_variant *value) {
  ixa_log_error(kModule, "%s %s.%s data is not %s(%s)", access_word(access),
                text_or_none(class_text), text_or_none(member), text_or_none(expected),
                value_text(value));
}

// Differs from report_arg in starting with the access word and naming no argument.
static void report_value(const char *tail, int32_t access, const char *class_text,
                         const char *member, const ixa_variant *value) {
  ixa_log_error(kModule, "%s %s.%s value(%s) %s", access_word(access), text_or_none(class_text),
                text_or_none(member), value_text(value), tail);
}

void ixa_report_value_unsupported(int32_t access, const char *class_text, const char *member,
                                  const ixa_variant *value) {
  report_value("is not supported.", access, class_text, member, value);
}

void ixa_report_value_error(int32_t access, const char *class_text, const char *member,
                            const ixa_variant *value) {
  report_value("error.", access, class_text, member, value);
}

void ixa_report_value_unknown_type(int32_t access, const char *class_text, const char *member,
                                   const ixa_variant *value) {
  report_value("is unknown type.", access, class_text, member, value);
}

void ixa_report_read_only(int32_t access, const char *class_text, const char *member) {
  ixa_log_error(kModule, "%s %s.%s is read only.", access_word(access), text_or_none(class_text),
                text_or_none(member));
}

void ixa_report_null(const char *first, const char *second) {
  ixa_log_error(kModule, "%s %s is NULL", text_or_none(first), text_or_none(second));
}

void ixa_report_new_argc(const char *member, int32_t argc) {
  char text[64];
  // The 64 bytes hold 31 fixed characters, a terminator and 32 more for name and count together; a
  // longer name costs the end of the line.
  std_snprintf(text, sizeof text, "new[%s] unsupported variable nr[%d]", text_or_none(member), argc);
  // Passing the finished text through %s keeps percent signs in a member name from being read as a
  // format.
  ixa_log_error(kModule, "%s", text);
}

// The flag is true for a read. The access numbers run the other way, so IXA_ACCESS_GET, which is
// 0, would print "set" here.
void ixa_report_member_error(const char *class_text, const char *member, int32_t id, bool get) {
  char text[256];
  std_snprintf(text, sizeof text, "%s.%s[%#x] %s error", text_or_none(class_text),
               text_or_none(member), id, get ? "get" : "set");
  ixa_log_error(kModule, "%s", text);
}

void ixa_report_unknown_call_at(const char *call, int32_t argc, const char *target) {
  ixa_log_error(kModule, "unknown %s [vnr=%d] at %s", text_or_none(call), argc, text_or_none(target));
}

void ixa_report_method_argc_of(const char *class_text, const ixa_native_call *call) {
  ixa_report_method_argc(class_text, ixa_native_call_member(call), call->name_id, call->argc);
}

void ixa_report_function_argc_of(const ixa_native_call *call) {
  ixa_report_function_argc(ixa_native_call_member(call), call->name_id, call->argc);
}

void ixa_report_read_only_of(const char *class_text, const ixa_native_call *call) {
  ixa_report_read_only(IXA_ACCESS_SET, class_text, ixa_native_call_member(call));
}

// On a store the result slot holds the value being assigned, so that is the value shown.
void ixa_report_value_error_of(const char *class_text, const ixa_native_call *call) {
  ixa_report_value_error(IXA_ACCESS_SET, class_text, ixa_native_call_member(call), call->result);
}

void ixa_report_value_unsupported_of(const char *class_text, const ixa_native_call *call) {
  ixa_report_value_unsupported(IXA_ACCESS_SET, class_text, ixa_native_call_member(call),
                               call->result);
}
