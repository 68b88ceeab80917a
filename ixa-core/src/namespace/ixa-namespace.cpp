// Namespace and QName: constructors from script values, their members and
// string forms.
#include "ixa-namespace.h"

#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-str32.h"

// Builds name pairs from a call's arguments and answers member reads and toString on them. A
// constructor takes a zeroed pair, fills its two slots with texts the pair will own, and hands it
// to the call's result; the handlers read the slots later and ixa_name_pair_release ends them.
// Either slot may stay null, so the readers check before using one. A handler returns -4 before it
// touches the result when the member is not one it knows.
static const char kModule[] = "ixa-abc-class";
enum { kStringClass = 42 };

ixa_name_pair *ixa_name_pair_new(void) {
  auto *pair = (ixa_name_pair *)ixa_alloc(sizeof(ixa_name_pair));
  // Zero means one owner and two absent texts, so a constructor may leave a slot unset.
  memset(pair, 0, sizeof *pair);
  return pair;
}

// The count holds references beyond the first: with count 2, two calls return -6 and the third
// frees the texts. The record's own block is not freed here, only cleared.
int32_t ixa_name_pair_release(void *record) {
  auto *pair = (ixa_name_pair *)record;
  if (pair->count > 0) {
    pair->count--;
    return -6;
  }
  ixa_free(pair->first);
  ixa_free(pair->second);
  memset(pair, 0, sizeof *pair);
  return 0;
}

static void set_result(ixa_native_call *call, ixa_name_pair *pair, int16_t type) {
  // The old value goes first, because the lines below overwrite the tag and pointer that describe
  // it.
  variant_object_free(call->result);
  call->result->tag = IXA_TAG_OBJECT;
  call->result->sub = type;
  call->result->v.p = pair;
}

static char *string_form(const ixa_variant *v) {
  return v ? ixa_variant_get_string_core(v, nullptr, 0, 1) : nullptr;
}

// The sub type must match before the cast, since both record kinds and other objects share the
// same untyped pointer.
static ixa_name_pair *pair_of(const ixa_variant *v, int16_t type) {
  bool object = v && (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER);
  return object && v->sub == type ? (ixa_name_pair *)v->v.p : nullptr;
}

int32_t ixa_namespace_construct(ixa_native_call *call) {
  if (call->argc > 2) ixa_report_new_argc("Namespace", call->argc);
  ixa_name_pair *ns = ixa_name_pair_new();
  // A single argument is the uri, not the prefix. Extra arguments are reported, yet the first two
  // are still used; with none, both texts stay null.
  if (call->argc >= 2) {
    ns->first = string_form(ixa_native_call_arg(call, 0));
    ns->second = string_form(ixa_native_call_arg(call, 1));
  } else if (call->argc == 1) {
    ns->second = string_form(ixa_native_call_arg(call, 0));
  }
  set_result(call, ns, IXA_TYPE_NAMESPACE);
  return 0;
}

// The old text is freed before the copy is made, so uri must not point into ns->second.
void ixa_namespace_set_uri(ixa_name_pair *ns, const char *uri) {
  ixa_free(ns->second);
  ns->second = uri ? ixa_str32_dup(uri) : nullptr;
}

char *ixa_namespace_copy_uri(const ixa_name_pair *ns) {
  return ns->second ? ixa_str32_dup(ns->second) : nullptr;
}

static void set_text_or_empty(ixa_variant *result, const char *text) {
  ixa_variant_set_text(result, text ? text : "");
}

int32_t ixa_namespace_get_member(ixa_name_pair *ns, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "uri")) return -4;
  set_text_or_empty(call->result, ns->second);
  return 0;
}

int32_t ixa_namespace_method(ixa_name_pair *ns, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "toString")) return -4;
  if (call->argc != 0) ixa_report_method_argc_of("Namespace", call);
  set_text_or_empty(call->result, ns->second);
  return 0;
}

char *ixa_namespace_name(const ixa_name_pair *ns, char *buffer, int32_t size, ixa_name_ref *name) {
  const char *uri = ns->second ? ns->second : "";
  int32_t needed = ixa_str32_padded((int32_t)strlen(uri));
  // A text that needs exactly size bytes still goes into the buffer. The name only borrows the
  // text, so neither the buffer nor a new block may go away while the name is in use.
  char *text = needed > size ? (char *)ixa_alloc(needed) : buffer;
  memset(text, 0, (size_t)needed);
  memcpy(text, uri, strlen(uri));
  name->text = text;
  name->id = 0;
  return text;
}

static bool string_like(const ixa_variant *v) {
  if (!v) return false;
  if (v->tag == IXA_TAG_STRING || v->tag == IXA_TAG_CONST_STRING) return true;
  return v->tag == IXA_TAG_OBJECT && v->sub == kStringClass;
}

// A constructor argument's string form, with the log line for values that
// are no strings.
static char *qname_part(const ixa_variant *v, const char *argument) {
  if (!string_like(v))
    ixa_log_error(kModule, "%s %s %s unknown type(%s)", "QName", "new", argument,
                  v ? ixa_variant_get_debug_string(v) : "???");
  return string_form(v);
}

int32_t ixa_qname_construct(ixa_native_call *call) {
  if (call->argc != 2) ixa_report_new_argc("QName", call->argc);
  ixa_name_pair *qn = ixa_name_pair_new();
  const ixa_variant *uri = ixa_native_call_arg(call, 0);
  const ixa_variant *local = ixa_native_call_arg(call, 1);
  // A Namespace gives its uri and a QName its local name, both as copies, so the new pair never
  // shares a text with its source. The uri of a QName passed as local name is ignored.
  if (const ixa_name_pair *ns = pair_of(uri, IXA_TYPE_NAMESPACE))
    qn->first = ixa_namespace_copy_uri(ns);
  else
    qn->first = qname_part(uri, "uri");
  if (const ixa_name_pair *other = pair_of(local, IXA_TYPE_QNAME))
    qn->second = other->second ? ixa_str32_dup(other->second) : nullptr;
  else
    qn->second = qname_part(local, "localName");
  set_result(call, qn, IXA_TYPE_QNAME);
  return 0;
}

int32_t ixa_qname_get_member(ixa_name_pair *qn, ixa_native_call *call) {
  if (ixa_native_call_named(call, "uri")) {
    // A missing uri reads as null, whereas a missing local name reads as an empty text.
    if (qn->first)
      ixa_variant_set_text(call->result, qn->first);
    else
      ixa_variant_set_null(call->result);
  } else if (ixa_native_call_named(call, "localName")) {
    set_text_or_empty(call->result, qn->second);
  } else {
    return -4;
  }
  return 0;
}

int32_t ixa_qname_method(ixa_name_pair *qn, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "toString")) return -4;
  if (call->argc != 0) ixa_report_method_argc_of("QName", call);
  const char *uri = qn->first ? qn->first : "";
  const char *local = qn->second ? qn->second : "";
  // Uri "ab" and local name "c" need 2 + 2 + 1 = 5 characters for "ab::c"; a missing uri gives
  // "::c".
  size_t length = strlen(uri) + 2 + strlen(local);
  int32_t size = ixa_str32_padded((int32_t)length);
  char *text = (char *)ixa_alloc(size);
  memset(text, 0, (size_t)size);
  memcpy(text, uri, strlen(uri));
  memcpy(text + strlen(uri), "::", 2);
  memcpy(text + strlen(uri) + 2, local, strlen(local));
  ixa_variant_set_string(call->result, text);
  return 0;
}
