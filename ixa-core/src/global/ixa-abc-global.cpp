// The functions of the global object of the newer dialect, the values of
// their names, and built-in classes called as functions.
#include <string.h>

#include "ixa-abc-script.h"
#include "ixa-array.h"
#include "ixa-class-methods.h"
#include "ixa-class-table.h"
#include "ixa-error.h"
#include "ixa-global-function.h"
#include "ixa-global.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-system.h"
#include "ixa-timer.h"
#include "ixa-variant-arith.h"
#include "kzm-printf.h"

// Calls to global names enter at ixa_abc_call_global, which tries the shared functions, then the
// functions handled here, then class casts and last the script's own traits. The shared functions
// return -4 for a name they do not handle, which lets the search go on; another status ends it.
// Failed definition and alias lookups set a pending error and return its negated number. The class
// aliases are the only state these functions keep between calls, and they last until
// ixa_global_alias_clear releases them.
static const char kModule[] = "ixa-abc-global";

enum {
  kSystemTrace = 0x10,
  kNameNull = 523,
  kArray = 170,
  kXml = 171,
  kNotDefined = 1065,
  kClassNotFound = 1014,
  kMessageSize = 160
};

// Class aliases in registration order: (alias, class) pairs.
static ixa_variant *aliases;
// Both count single variants, not pairs, so alias_count stays even: two registrations give a count
// of 4 in a capacity of 16.
static int32_t alias_count, alias_capacity;

// trace(...): the arguments' texts joined by single blanks.
static int32_t trace(ixa_native_call *call) {
  // With the trace flag off, the arguments are not even converted to text.
  if (!(ixa_system_get_flags() & kSystemTrace)) return 0;
  char *line = ixa_str32_dup("");
  for (int32_t i = 0; i < call->argc && line; i++) {
    ixa_variant *value = ixa_native_call_arg(call, i);
    char *text = value ? ixa_variant_get_string_core(value, nullptr, 0, 1) : nullptr;
    size_t used = strlen(line), add = text ? strlen(text) : 0;
    // The two extra bytes are for the blank and the terminator. With "abc" so far and "de" to add,
    // 3 + 2 + 2 = 7 bytes hold "abc de" and its end.
    char *longer = (char *)ixa_alloc((int32_t)ixa_str32_padded((int32_t)(used + add + 2)));
    if (longer) {
      memcpy(longer, line, used);
      if (i > 0) longer[used++] = ' ';
      // Copying add + 1 bytes brings the terminator along, so the next round can measure the line
      // with strlen. A missing text adds only the empty string's terminator.
      memcpy(longer + used, text ? text : "", add + 1);
    }
    ixa_free(line);
    ixa_free(text);
    // If the allocation failed, line is now null, which ends the loop, and an empty line is
    // traced. The old line was freed either way.
    line = longer;
  }
  ixa_log_trace(line ? line : "");
  ixa_free(line);
  return 0;
}

// The returned -1065 differs from -4, so callers take it as a failed call and not as a name still
// to be looked for elsewhere.
static int32_t not_defined(ixa_native_call *call, const char *name) {
  char text[kMessageSize];
  std_snprintf(text, sizeof text, "Error #%d: Variable %s is not defined.", kNotDefined, name);
  ixa_error_set_pending(text);
  variant_object_free(call->result);
  return -kNotDefined;
}

int32_t ixa_abc_report_not_defined(ixa_native_call *call, const char *name) { return not_defined(call, name); }

// A name tried as a script definition, a global function and a built-in
// class, in that order.
static int32_t get_definition_by_name(ixa_native_call *call) {
  // A wrong argument count is only reported; the function goes on with the first argument, if
  // there is one.
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant *value = ixa_native_call_arg(call, 0);
  if (!value) return not_defined(call, "undefined");
  alignas(4) char buffer[256];
  ixa_name_ref name;
  char *text = ixa_variant_get_name_text(value, &name, buffer, sizeof buffer);
  const char *printable = name.text ? name.text : ixa_builtin_name_get(name.id);
  // A name known only by its text gets an id here, because the function and class lookups below
  // compare ids.
  if (!name.id && name.text) name.id = (uint16_t)ixa_script_name_id(name.text);
  // The copy carries the looked-up name in place of the called one and leaves the caller's call
  // unchanged. Its result pointer is the same, so an answer still lands in the caller's result.
  ixa_native_call lookup = *call;
  lookup.name = name.text;
  lookup.name_id = name.id;
  // Each step runs only if the one before it failed, so a script definition hides a built-in
  // function or class of the same name.
  int32_t status = ixa_abc_get_definition_by_name(printable, call->result, call->state ? call->state->data : nullptr);
  if (status != 0) status = ixa_abc_global_function_value(&lookup);
  if (status != 0) status = ixa_class_value_of_name(&lookup);
  if (status != 0) status = not_defined(call, printable);
  // The text may lie in the local buffer or on the heap, and name.text and printable may point
  // into it, so it is released only after the last lookup and the error message.
  if (text && text != buffer) ixa_free(text);
  return status;
}

static int32_t qualified_name(ixa_native_call *call, bool super) {
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant undefined = {};
  ixa_variant *value = ixa_native_call_arg(call, 0);
  ixa_name_ref name = {};
  ixa_variant_get_qualified_class_name(value ? value : &undefined, super, &name);
  // A text name is handed over to the result, so it is not freed here; describe_type, which keeps
  // no such value, frees it. kNameNull turns into a null value only when the superclass was asked
  // for.
  if (name.text) ixa_variant_set_string(call->result, const_cast<char *>(name.text));
  else if (super && name.id == kNameNull) ixa_variant_set_null(call->result);
  else ixa_variant_set_const_string(call->result, name.id);
  return 0;
}

// The class name as an XML document: the XML class makes the object.
static int32_t describe_type(ixa_native_call *call) {
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant undefined = {};
  ixa_variant *value = ixa_native_call_arg(call, 0);
  ixa_name_ref name = {};
  ixa_variant_get_qualified_class_name(value ? value : &undefined, false, &name);
  const char *class_name = name.text ? name.text : ixa_builtin_name_get(name.id);
  ixa_log_error(kModule, "describeType(%s) is abnormal for ixa", class_name);
  char xml[kMessageSize];
  std_snprintf(xml, sizeof xml, "<type name=\"%s\"></type>", class_name);
  // The name has been written into xml by now and is not needed again.
  ixa_free(const_cast<char *>(name.text));
  // The constructor reads its one argument from this stack, so the stack must live until the call
  // returns. The slot is then popped to drop the text before the stack itself is released.
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 0);
  ixa_value_stack_push(&stack, 1);
  ixa_variant_set_text(ixa_value_stack_at(&stack, 0), xml);
  ixa_native_call construct = ixa_native_call_over_stack(call->state, &stack, 1, call->result);
  int32_t status = ixa_abc_call_builtin_class(&construct, kXml);
  ixa_value_stack_pop(&stack, 1);
  ixa_value_stack_release(&stack);
  return status;
}

// Room for a whole pair is secured at once, so a registration cannot stop between alias and class.
// On failure the old table stays in use.
static bool grow_aliases(void) {
  if (alias_count + 2 <= alias_capacity) return true;
  int32_t capacity = alias_capacity + 16;
  auto *grown = (ixa_variant *)ixa_alloc((int32_t)sizeof(ixa_variant) * capacity);
  if (!grown) return false;
  // Zeroed slots are empty variants, so a later copy into one finds no stray content.
  memset(grown, 0, sizeof(ixa_variant) * (size_t)capacity);
  // The variants move bit by bit and keep the references they hold, so the old block is freed
  // without releasing its entries.
  if (aliases) memcpy(grown, aliases, sizeof(ixa_variant) * (size_t)alias_count);
  ixa_free(aliases);
  aliases = grown;
  alias_capacity = capacity;
  return true;
}

static int32_t register_class_alias(ixa_native_call *call) {
  if (call->argc != 2) ixa_report_function_argc_of(call);
  ixa_variant *alias = ixa_native_call_arg(call, 0), *class_value = ixa_native_call_arg(call, 1);
  // A missing argument or a lack of memory leaves the table unchanged and still returns 0.
  if (!alias || !class_value || !grow_aliases()) return 0;
  ixa_variant_copy(&aliases[alias_count++], alias, IXA_COPY_SHARE);
  ixa_variant_copy(&aliases[alias_count++], class_value, IXA_COPY_SHARE);
  return 0;
}

static int32_t get_class_by_alias(ixa_native_call *call) {
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant *alias = ixa_native_call_arg(call, 0);
  // Aliases sit at even positions with their class right behind, hence the step of two. The scan
  // starts at the oldest pair and stops at the first match.
  for (int32_t i = 0; alias && i < alias_count; i += 2) {
    if (ixa_variant_strict_equals(&aliases[i], alias)) {
      ixa_variant_copy(call->result, &aliases[i + 1], IXA_COPY_SHARE);
      return 0;
    }
  }
  char text[kMessageSize];
  alignas(4) char buffer[64];
  char *name = alias ? ixa_variant_get_string_core(alias, buffer, sizeof buffer, 0) : nullptr;
  std_snprintf(text, sizeof text, "ERROR!!!!! #%d: Class %s could not be found.", kClassNotFound,
               name ? name : "undefined");
  if (name && name != buffer) ixa_free(name);
  ixa_error_set_pending(text);
  ixa_variant_set_null(call->result);
  return -kClassNotFound;
}

void ixa_global_alias_clear(void) {
  for (int32_t i = 0; i < alias_count; i++) variant_object_free(&aliases[i]);
  ixa_free(aliases);
  // Resetting the pointer along with both counts lets the next registration start a new table.
  aliases = nullptr;
  alias_count = alias_capacity = 0;
}

static bool name_start(unsigned char c) {
  // Bytes from 0x80 up are accepted as they are, so non-ASCII letters pass without being decoded.
  return c == '_' || c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
static bool name_char(unsigned char c) { return name_start(c) || c == '.' || c == '-' || (c >= '0' && c <= '9'); }

// A name an XML element or attribute may carry (no namespace prefix).
static bool xml_name(const char *t) {
  // An empty text fails here because its first byte is the terminator. "a-1" is a name, while "1a"
  // fails at its start and "a:b" at the colon.
  if (!t || !name_start((unsigned char)*t)) return false;
  for (t++; *t; t++)
    if (!name_char((unsigned char)*t)) return false;
  return true;
}

static int32_t is_xml_name(ixa_native_call *call) {
  if (call->argc != 1) ixa_report_function_argc_of(call);
  ixa_variant *value = ixa_native_call_arg(call, 0);
  // A missing or null value is not converted to text; xml_name gets a null pointer and answers
  // false.
  bool null = !value || ((value->tag == IXA_TAG_POINTER || value->tag == IXA_TAG_OBJECT) && !value->v.p);
  char *text = null ? nullptr : ixa_variant_get_string_core(value, nullptr, 0, 1);
  ixa_variant_set_boolean(call->result, xml_name(text));
  ixa_free(text);
  return 0;
}

// A function or class trait of the script that defines the called name;
// -4 when no script does.
static int32_t call_script_trait(ixa_native_call *call, const ixa_abc_block *block, int32_t multiname) {
  ixa_abc_script *script = nullptr;
  ixa_name_ref name = {call->name, call->name_id};
  // A multiname is resolved in its own block. Without one, the search goes by the name's text and
  // the data of the calling state.
  if (block && multiname) {
    if (!ixa_abc_find_trait_by_multiname(block, multiname, &name, true, &script)) return -4;
  } else {
    const char *text = call->name ? call->name : ixa_builtin_name_get(call->name_id);
    const ixa_data *data = call->state ? call->state->data : nullptr;
    if (!text || !ixa_abc_find_trait_by_name(text, true, data, &script)) return -4;
  }
  return script ? ixa_abc_script_call_trait(script, call) : -4;
}

// Names that are no class: a function of the script's traits, else
// unknown.
static int32_t call_other(ixa_native_call *call, const ixa_abc_block *block, int32_t multiname) {
  // Classes come first, so a script function with the name of a built-in class is not reached from
  // here: the call is a cast.
  int32_t n = ixa_class_find_by_name(call->name_id, call->name, call->name != nullptr);
  if (n) return ixa_abc_cast_call(call, n);
  int32_t status = call_script_trait(call, block, multiname);
  if (status != -4) return status;
  ixa_log_error(kModule, "unknown callproperty[%s:%#x] at global.", ixa_native_call_member(call),
                (unsigned)call->name_id);
  return -4;
}

int32_t ixa_abc_call_global(ixa_native_call *call, const ixa_abc_block *block, int32_t multiname, int32_t) {
  int32_t status = ixa_global_shared_call(call);
  if (status != -4) return status;
  switch (call->name_id) {
    case IXA_NAME_SET_INTERVAL: return ixa_timer_set(call, false);
    case IXA_NAME_CLEAR_INTERVAL: return ixa_timer_clear(call, false);
    case IXA_NAME_SET_TIMEOUT: return ixa_timer_set(call, true);
    case IXA_NAME_CLEAR_TIMEOUT: return ixa_timer_clear(call, true);
    case IXA_NAME_TRACE: return trace(call);
    case IXA_NAME_GET_DEFINITION_BY_NAME: return get_definition_by_name(call);
    case IXA_NAME_GET_QUALIFIED_CLASS_NAME: return qualified_name(call, false);
    case IXA_NAME_GET_QUALIFIED_SUPERCLASS_NAME: return qualified_name(call, true);
    case IXA_NAME_DESCRIBE_TYPE: return describe_type(call);
    case IXA_NAME_REGISTER_CLASS_ALIAS: return register_class_alias(call);
    case IXA_NAME_GET_CLASS_BY_ALIAS: return get_class_by_alias(call);
    case IXA_NAME_IS_XML_NAME: return is_xml_name(call);
    case IXA_NAME_FSCOMMAND: return ixa_global_function_call(call);
  }
  return call_other(call, block, multiname);
}

int32_t ixa_abc_global_function_value(ixa_native_call *call) {
  int32_t id = call->name_id;
  // The test relies on the order of the name ids, with the callable functions between the two
  // ends. Boolean is left out so that get_definition_by_name goes on to the class lookup, which
  // answers it with the class value.
  if (id < IXA_NAME_PARSE_INT || id > IXA_NAME_FSCOMMAND || id == IXA_NAME_BOOLEAN ||
      id == IXA_NAME_AS_SET_PROP_FLAGS || id == IXA_NAME_ADD_FRAME_SCRIPT)
    return -4;
  ixa_native_method_value(call->result, IXA_CLASS_GLOBAL, id);
  return 0;
}

static bool constructed_when_called(int32_t n) { return n == kArray || n == IXA_CLASS_ERROR; }

int32_t ixa_abc_cast_call(ixa_native_call *call, int32_t class_number) {
  if (constructed_when_called(class_number)) return ixa_abc_call_builtin_class(call, class_number);
  if (call->argc != 1)
    ixa_log_error(kModule, "cast to %s vnr error(%d != 1)", ixa_class_text(class_number), call->argc);
  ixa_variant *value = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  ixa_variant undefined = {};
  ixa_variant copy = {};
  // The result may be the argument's own slot, so the value is held in a copy before the result is
  // written.
  ixa_variant_copy(&copy, value ? value : &undefined, IXA_COPY_SHARE);
  if (ixa_convert_class(class_number)) {
    ixa_convert_value(class_number, &copy, call->result);
    variant_object_free(&copy);
    return 0;
  }
  ixa_variant_move(call->result, &copy);
  // The cast works in place on the result. A failed one is logged and gives null with status 0, so
  // the script runs on.
  if (ixa_variant_class_cast(call->result, class_number) == 0) return 0;
  ixa_log_error(kModule, "[%s] can not cast to [%s].", ixa_variant_get_debug_string(value ? value : &undefined),
                ixa_class_text(class_number));
  ixa_variant_set_null(call->result);
  return 0;
}
