// URLRequest (what a load names), the URLRequestMethod names, and
// URLVariables: name=value pairs decoded from a text and written back as
// one, every byte but letters and digits escaped.
#include <string>

#include <ctype.h>
#include <string.h>

#include "ixa-array.h"
#include "ixa-heap.h"
#include "ixa-loader.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Stores a request's url under IXA_LOADER_TEXT_KEY and its other properties as named members, with
// a fallback given at read time for those never set. A URLVariables object uses the same key for
// its undecoded source text and holds the decoded pairs as named members. Because the two kinds of
// member differ, to_string can walk the object and write the pairs without the source text. Both
// constructors report surplus arguments and go on with the first.
static const char kRequestClass[] = "URLRequest";
static const char kVariablesClass[] = "URLVariables";
static const char kVariablesWarning[] = "UrlVariables";
enum { kTextSize = 256 };

// The converted text is heap memory that is freed here, so the member depends on
// ixa_variant_set_text keeping a copy. A value that yields no text is stored as "".
static void set_key_text(ixa_object *o, uint8_t key, const ixa_variant *value) {
  char *text = ixa_variant_get_string_core(value, nullptr, 0, 1);
  if (ixa_member *m = ixa_object_add_key(o, key, true)) ixa_variant_set_text(&m->value, text ? text : "");
  ixa_free(text);
}

const char *ixa_url_request_url(ixa_object *request) {
  return ixa_object_key_get_text(request, IXA_LOADER_TEXT_KEY);
}

int32_t ixa_url_request_construct(ixa_native_call *call) {
  if (call->argc > 1) ixa_report_new_argc(kRequestClass, call->argc);
  ixa_object *request = ixa_object_new(IXA_TYPE_URL_REQUEST);
  if (!request) return -18;
  // A request loses the dynamic flag; ixa_url_variables_construct leaves the flags of its object
  // alone.
  request->object_flags &= (uint16_t)~IXA_OBJ_DYNAMIC;
  // Without an argument no key is added, and url then reads as null, not as "".
  if (const ixa_variant *url = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr)
    set_key_text(request, IXA_LOADER_TEXT_KEY, url);
  ixa_variant_set_pointer(call->result, request, IXA_TYPE_URL_REQUEST);
  call->result->tag = IXA_TAG_OBJECT;
  return 0;
}

// A stored member, or the fallback the member's reader gives.
static void read_or(ixa_object *o, const char *name, ixa_variant *result, const ixa_variant *fallback) {
  ixa_name_key key = ixa_builtin_name_key(name);
  ixa_object_read_value(o, &key, result, fallback);
}

int32_t ixa_url_request_get(ixa_object *request, ixa_native_call *call) {
  // Left as it is, this is undefined, the answer for a data member that was never set.
  ixa_variant fallback = {};
  if (ixa_native_call_named(call, "url")) {
    const char *url = ixa_url_request_url(request);
    if (url) ixa_variant_set_text(call->result, url);
    else ixa_variant_set_null(call->result);
  } else if (ixa_native_call_named(call, "data")) {
    read_or(request, "data", call->result, &fallback);
  } else if (ixa_native_call_named(call, "contentType") || ixa_native_call_named(call, "digest")) {
    // These two read as null until a value is stored.
    ixa_variant_set_null(&fallback);
    read_or(request, ixa_native_call_member(call), call->result, &fallback);
  } else if (ixa_native_call_named(call, "method")) {
    ixa_variant_set_const_string(&fallback, ixa_script_name_id("GET"));
    read_or(request, "method", call->result, &fallback);
  } else if (ixa_native_call_named(call, "requestHeaders")) {
    ixa_name_key key = ixa_builtin_name_key("requestHeaders");
    if (!ixa_object_read_value(request, &key, call->result, nullptr)) {
      // The empty array is made for this read and not stored on the request, so two reads before a
      // set give two arrays.
      ixa_object *headers = ixa_array_new(0);
      if (!headers) return -18;
      ixa_variant_set_pointer(call->result, headers, headers->type);
      call->result->tag = IXA_TAG_OBJECT;
    }
  } else {
    return -4;
  }
  return 0;
}

// The value to store is the call's result.
int32_t ixa_url_request_set(ixa_object *request, ixa_native_call *call) {
  if (ixa_native_call_named(call, "url")) {
    set_key_text(request, IXA_LOADER_TEXT_KEY, call->result);
    return 0;
  }
  static const char *const kStored[] = {"data", "digest", "method", "requestHeaders"};
  // Values are stored as given: a method outside the ixa_url_request_method_static names is
  // neither refused nor reported.
  for (const char *name : kStored) {
    if (!ixa_native_call_named(call, name)) continue;
    ixa_name_key key = ixa_builtin_name_key(name);
    ixa_object_add_member_value(request, &key, call->result, IXA_COPY_SHARE, true);
    return 0;
  }
  return -4;
}

// The value of each constant is its own name, so GET gives "GET".
int32_t ixa_url_request_method_static(ixa_native_call *call) {
  static const char *const kMethods[] = {"DELETE", "GET", "HEAD", "OPTIONS", "POST", "PUT"};
  for (const char *name : kMethods) {
    if (!ixa_native_call_named(call, name)) continue;
    ixa_variant_set_const_string(call->result, ixa_script_name_id(name));
    return 0;
  }
  return -4;
}

int32_t ixa_url_variables_construct(ixa_native_call *call) {
  if (call->argc > 1) ixa_report_new_argc(kVariablesClass, call->argc);
  ixa_object *variables = ixa_object_new(IXA_TYPE_URL_VARIABLES);
  if (!variables) return -18;
  if (const ixa_variant *source = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr) {
    char *text = ixa_variant_get_string_core(source, nullptr, 0, 1);
    // Pairs are decoded before the object is handed out in the result; without an argument there
    // is no source text and no pair.
    ixa_url_variables_decode(variables, text ? text : "");
    ixa_free(text);
  }
  ixa_variant_set_pointer(call->result, variables, IXA_TYPE_URL_VARIABLES);
  call->result->tag = IXA_TAG_OBJECT;
  return 0;
}

// One "name=value" piece as a string member; a piece without "=" is
// skipped. Escapes are kept as they are.
static void decode_piece(ixa_object *variables, char *piece) {
  // The first "=" splits the piece, so "a=b=c" becomes the name "a" with the value "b=c".
  char *equals = strchr(piece, '=');
  if (!equals) return;
  *equals = '\0';
  // piece can start at any byte of the caller's copy, so the key gets a str32 copy of its own,
  // freed once the member is set.
  char *name = ixa_str32_dup(piece);
  if (!name) return;
  int32_t builtin = ixa_builtin_name_find(name);
  // A builtin name carries its own id; any other name gets id 1 and is known by its text.
  // to_string makes the matching choice when it reads the name back.
  const ixa_name_key key = {name, (uint16_t)(builtin > 0 ? builtin : 1), 0};
  ixa_object_set_string_copy(variables, &key, equals + 1);
  ixa_free(name);
}

// Pairs are added to what the object already holds; nothing from an earlier decode is removed.
void ixa_url_variables_decode(ixa_object *variables, const char *source) {
  if (ixa_member *m = ixa_object_add_key(variables, IXA_LOADER_TEXT_KEY, true)) ixa_variant_set_text(&m->value, source);
  // Splitting writes zero bytes over "&" and "=", so it works on a copy and leaves source
  // unchanged.
  char *copy = ixa_str32_dup(source);
  if (!copy) return;
  for (char *piece = copy, *next; piece; piece = next) {
    // next is found before the piece is decoded. "a=1&b&c=3" gives "a=1", "b" and "c=3", of which
    // "b" sets nothing; a trailing "&" ends in an empty piece that is skipped too.
    next = strchr(piece, '&');
    if (next) *next++ = '\0';
    decode_piece(variables, piece);
  }
  ixa_free(copy);
}

// A space becomes "%20". As decoding keeps escapes, a value read as "%20" is written as "%2520",
// so decoding and writing back need not return the same text.
static void append_escaped(std::string &out, const char *text) {
  for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
    // Bytes are read as unsigned, so those from 0x80 up print as two hex digits, and the range
    // test escapes them even where the locale counts them as letters.
    if (isalnum(*p) && *p < 0x80) {
      out += (char)*p;
    } else {
      // Room for "%", two hex digits and the terminating zero.
      char escape[4];
      std_snprintf(escape, sizeof escape, "%%%02X", *p);
      out += escape;
    }
  }
}

static void to_string(ixa_object *variables, ixa_variant *result) {
  std::string out;
  for (int32_t i = 0; i < variables->member_count; i++) {
    const ixa_member *m = &variables->members[i];
    // Leaves out members stored under a key, such as the source text, and those marked as not
    // enumerable.
    if (m->kind != IXA_KIND_NAMED || (m->member_flags & IXA_MEMBER_NOT_ENUMERABLE)) continue;
    const char *name = m->name_id >= IXA_NAME_FIRST ? ixa_builtin_name_get(m->name_id) : m->name;
    char value[kTextSize];
    ixa_variant_get_string_core(&m->value, value, sizeof value, 0);
    // Testing out is enough to place the separator, because even a pair with an empty name and
    // value has written "=".
    if (!out.empty()) out += '&';
    append_escaped(out, name ? name : "");
    out += '=';
    append_escaped(out, value);
  }
  ixa_variant_set_text(result, out.c_str());
}

int32_t ixa_url_variables_method(ixa_object *variables, ixa_native_call *call) {
  if (ixa_native_call_named(call, "decode")) {
    if (call->argc != 1) ixa_report_method_argc_of(kVariablesWarning, call);
    const ixa_variant *source = ixa_native_call_arg(call, 0);
    char *text = source ? ixa_variant_get_string_core(source, nullptr, 0, 1) : nullptr;
    // A source without text decodes as "", which adds no pair.
    ixa_url_variables_decode(variables, text ? text : "");
    ixa_free(text);
    return 0;
  }
  if (!ixa_native_call_named(call, "toString")) return -4;
  if (call->argc != 0) ixa_report_method_argc_of(kVariablesWarning, call);
  to_string(variables, call->result);
  return 0;
}
