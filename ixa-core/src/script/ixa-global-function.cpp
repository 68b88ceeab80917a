// The global function handler: fscommand and the global functions both
// dialects share.
#include "ixa-global-function.h"

#include <string.h>

#include "ixa-fscommand.h"
#include "ixa-global.h"
#include "ixa-heap.h"

enum { kFscommand = 1085, kArgumentSize = 64 };

// fscommand(command[, arguments]): the command is read as a member name,
// the arguments as text of at most 63 bytes.
static int32_t fscommand(ixa_native_call *call) {
  if (call->argc < 1 || call->argc > 2) ixa_report_function_argc_of(call);
  const ixa_variant *command = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  const ixa_variant *arguments = call->argc >= 2 ? ixa_native_call_arg(call, 1) : nullptr;
  if (!command) return 0;
  alignas(4) char name_buffer[256];
  ixa_name_ref name;
  ixa_variant_get_name(command, &name, name_buffer, sizeof name_buffer);
  char argument[kArgumentSize] = "";
  if (arguments) {
    alignas(4) char buffer[kArgumentSize];
    char *text = ixa_variant_get_string_core(arguments, buffer, (int32_t)sizeof buffer, 0);
    if (text) strncat(argument, text, sizeof argument - 1);
    if (text && text != buffer) ixa_free(text);
  }
  ixa_action_fscommand(name.text, name.id, argument);
  return 0;
}

int32_t ixa_global_function_call(ixa_native_call *call) {
  if (call->name_id == kFscommand) return fscommand(call);
  return ixa_global_shared_call(call);
}
