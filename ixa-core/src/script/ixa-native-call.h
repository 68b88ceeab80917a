// The native call record every built-in member of both engines is reached
// through, and the "ixa-action" messages reporting misuse of a member.
#ifndef IXA_NATIVE_CALL_H
#define IXA_NATIVE_CALL_H

#include <stdint.h>

#include "ixa-exec-state.h"
#include "ixa-value-stack.h"

// Calling contexts.
enum { IXA_CALL_MODE_ACTION = 2, IXA_CALL_MODE_HOST = 3 };
// Access words of the messages.
enum { IXA_ACCESS_GET = 0, IXA_ACCESS_SET = 1, IXA_ACCESS_CONSTRUCT = 2 };

typedef struct ixa_native_call {
  const char *name;
  int32_t qualifier;
  uint16_t name_id;
  uint8_t name_flags;
  ixa_variant *result;
  ixa_value_stack *stack;
  ixa_exec_state *state;
  int32_t header;
  int32_t argc;
  int32_t mode;
  uint8_t in_order;
} ixa_native_call;

// A record whose arguments are the top `argc` values of the stack, first
// argument lowest, answering into `result`.
ixa_native_call ixa_native_call_over_stack(ixa_exec_state *state, ixa_value_stack *stack, int32_t argc,
                                           ixa_variant *result);
// Argument i (0-based): the value argc - i below the top, or with in_order
// 0 the value header + 1 + i below it; null when the stack lacks it.
ixa_variant *ixa_native_call_arg(const ixa_native_call *call, int32_t i);
// The member's name: its text, else its built-in name, else "???".
const char *ixa_native_call_member(const ixa_native_call *call);
// Whether the call names the built-in name `name`.
bool ixa_native_call_named(const ixa_native_call *call, const char *name);
// The member key of a built-in name.
ixa_name_key ixa_builtin_name_key(const char *name);
// The text of a class number (or "???").
const char *ixa_class_text(int32_t class_number);

void ixa_report_function_argc(const char *member, int32_t member_id, int32_t argc);
void ixa_report_method_argc(const char *class_text, const char *member, int32_t member_id,
                            int32_t argc);
void ixa_report_construct_unsupported(int32_t constructor_id);
void ixa_report_construct_arg_class(const char *constructor, const char *argument,
                                    const char *expected, const ixa_variant *value);
void ixa_report_construct_arg_error(const char *constructor, const char *argument,
                                    const ixa_variant *value);
void ixa_report_construct_arg_unsupported(const char *constructor, const char *argument,
                                          const ixa_variant *value);
void ixa_report_execute_error(const char *class_text, const char *member);
void ixa_report_unsupported(const char *class_text, const char *member);
void ixa_report_arg_class(const char *member, const char *argument, const char *expected,
                          const ixa_variant *value);
void ixa_report_member_arg_class(const char *class_text, const char *member, const char *argument,
                                 const char *expected, const ixa_variant *value);
void ixa_report_arg_unsupported(const char *class_text, const char *member, const char *argument,
                                const ixa_variant *value);
void ixa_report_arg_error(const char *class_text, const char *member, const char *argument,
                          const ixa_variant *value);
void ixa_report_arg_unknown_type(const char *class_text, const char *member,
                                 const char *argument, const ixa_variant *value);
void ixa_report_data_class(int32_t access, const char *class_text, const char *member,
                           const char *expected, const ixa_variant *value);
void ixa_report_value_unsupported(int32_t access, const char *class_text, const char *member,
                                  const ixa_variant *value);
void ixa_report_value_error(int32_t access, const char *class_text, const char *member,
                            const ixa_variant *value);
void ixa_report_read_only(int32_t access, const char *class_text, const char *member);
void ixa_report_value_unknown_type(int32_t access, const char *class_text, const char *member,
                                   const ixa_variant *value);
void ixa_report_null(const char *first, const char *second);
void ixa_report_new_argc(const char *member, int32_t argc);
void ixa_report_member_error(const char *class_text, const char *member, int32_t member_id,
                             bool get);
void ixa_report_unknown_call_at(const char *call, int32_t argc, const char *target);

// Companions taking the call record (member name and argc from it; the
// "set" ones with access word 1).
void ixa_report_method_argc_of(const char *class_text, const ixa_native_call *call);
void ixa_report_function_argc_of(const ixa_native_call *call);
void ixa_report_read_only_of(const char *class_text, const ixa_native_call *call);
void ixa_report_value_error_of(const char *class_text, const ixa_native_call *call);
void ixa_report_value_unsupported_of(const char *class_text, const ixa_native_call *call);

#endif
