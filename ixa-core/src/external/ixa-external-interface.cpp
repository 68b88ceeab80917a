// ExternalInterface: a script calls a host function with its arguments as
// "IN" nodes of a document of its own and reads the host's "OUT" node; it
// registers functions the host may call back on the layer.
#include <string.h>

#include "ixa-class-methods.h"
#include "ixa-class-table.h"
#include "ixa-external.h"
#include "ixa-heap.h"
#include "ixa-library-call.h"
#include "ixa-movie-work.h"
#include "ixa-render-query.h"
#include "ixa-str32.h"

enum {
  kDocumentFlags = 23,
  kDocumentBase = 946,
  kNameSize = 128,
  kTextSize = 256  // a text node holds at most 255 bytes
};

static const char kClass[] = "ExternalInterface";

// The arguments after the function name, with the texts of those written
// as text nodes, and the document size that holds them all.
typedef struct call_arguments {
  int32_t count;
  ixa_variant **values;
  char (*texts)[kTextSize];
  uint32_t document_size;
} call_arguments;

static bool gather(ixa_native_call *call, call_arguments *a) {
  a->count = call->argc - 1;
  a->document_size = kDocumentBase;
  if (!a->count) return true;
  a->values = (ixa_variant **)ixa_alloc(a->count * (int32_t)sizeof(ixa_variant *));
  a->texts = (char (*)[kTextSize])ixa_alloc(a->count * kTextSize);
  if (!a->values || !a->texts) return false;
  for (int32_t i = 0; i < a->count; i++) {
    ixa_variant *v = ixa_native_call_arg(call, i + 1);
    a->values[i] = v;
    a->texts[i][0] = 0;
    if (ixa_external_is_text(v)) ixa_variant_get_string_core(v, a->texts[i], kTextSize, 0);
    a->document_size += ixa_external_node_room(v, a->texts[i]);
  }
  return true;
}

static void release(call_arguments *a) {
  ixa_free(a->values);
  ixa_free(a->texts);
}

// Every argument becomes an "IN" node, or the call is not made: the host
// must never run with arguments missing.
static bool write_arguments(property doc, property_node call_node, const call_arguments *a) {
  static const ixa_external_where where = {kClass, "call"};
  for (int32_t i = 0; i < a->count; i++)
    if (!ixa_external_write_node(doc, call_node, "IN", a->values[i], a->texts[i], &where)) return false;
  return true;
}

static void read_answer(property_node call_node, ixa_variant *result) {
  static const ixa_external_where where = {kClass, "call"};
  property_node out = property_search(nullptr, call_node, "OUT");
  if (!out) return;
  ixa_variant value = {};
  if (ixa_external_read_node(out, &value, &where)) ixa_variant_move(result, &value);
}

static void call_host(ixa_native_call *call) {
  variant_object_free(call->result);
  ixa_variant_set_null(call->result);
  if (call->argc < 1) return ixa_report_method_argc_of(kClass, call);
  char name[kNameSize];
  ixa_variant_get_string_core(ixa_native_call_arg(call, 0), name, sizeof name, 0);
  call_arguments a = {};
  void *memory = nullptr;
  property doc = nullptr;
  if (gather(call, &a)) {
    uint32_t size = a.document_size & ~7u;
    memory = ixa_alloc((int32_t)size);
    doc = memory ? property_create(kDocumentFlags, memory, size) : nullptr;
  }
  property_node call_node = doc ? property_node_create(doc, nullptr, PROP_TYPE_VOID, "call") : nullptr;
  if (!call_node || !write_arguments(doc, call_node, &a)) {
    ixa_report_execute_error(ixa_class_text(IXA_CLASS_EXTERNAL_INTERFACE), "call");
  } else if (ixa_render_call_function(name, call_node) == 0) {
    read_answer(call_node, call->result);
  }
  if (doc) property_destroy(doc);
  ixa_free(memory);
  release(&a);
}

static ixa_external_callbacks *layer_table(void) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return nullptr;
  if (!m->external_callbacks) {
    m->external_callbacks = (ixa_external_callbacks *)ixa_alloc(sizeof(ixa_external_callbacks));
    if (m->external_callbacks) *m->external_callbacks = ixa_external_callbacks{};
  }
  return m->external_callbacks;
}

static ixa_external_callback *new_entry(ixa_external_callbacks *table) {
  int32_t size = (table->count + 1) * (int32_t)sizeof(ixa_external_callback);
  auto *grown = (ixa_external_callback *)ixa_realloc(table->entries, size);
  if (!grown) return nullptr;
  table->entries = grown;
  ixa_external_callback *e = &grown[table->count++];
  *e = ixa_external_callback{};
  return e;
}

static void add_callback(ixa_native_call *call) {
  if (call->argc != 2) ixa_report_method_argc_of(kClass, call);
  if (call->argc < 2) return;
  ixa_external_callbacks *table = layer_table();
  ixa_external_callback *e = table ? new_entry(table) : nullptr;
  if (!e) return;
  ixa_variant *name = ixa_native_call_arg(call, 0);
  // A constant string is a built-in name or a text of the data; only the
  // built-in one lives as long as the table, the other is copied.
  if (name->tag == IXA_TAG_CONST_STRING && !name->v.text) {
    e->flags = IXA_EXTERNAL_BUILTIN_NAME;
    e->name = ixa_builtin_name_get(name->sub);
  } else {
    char text[kNameSize];
    ixa_variant_get_string_core(name, text, sizeof text, 0);
    e->name = ixa_str32_dup(text);
  }
  ixa_variant_copy(&e->closure, ixa_native_call_arg(call, 1), IXA_COPY_SHARE);
}

void ixa_external_callbacks_free(ixa_external_callbacks *table) {
  if (!table) return;
  for (int32_t i = 0; i < table->count; i++) {
    ixa_external_callback *e = &table->entries[i];
    if (!(e->flags & IXA_EXTERNAL_BUILTIN_NAME)) ixa_free(const_cast<char *>(e->name));
    variant_object_free(&e->this_value);
    variant_object_free(&e->closure);
  }
  ixa_free(table->entries);
  ixa_free(table);
}

int32_t ixa_external_interface_static(ixa_native_call *call) {
  if (ixa_native_call_named(call, "call")) call_host(call);
  else if (ixa_native_call_named(call, "addCallback")) add_callback(call);
  else if (ixa_native_call_named(call, "available")) ixa_variant_set_boolean(call->result, 1);
  else return -4;
  return 0;
}

int32_t ixa_external_interface_static_get(ixa_native_call *call) {
  if (ixa_native_call_named(call, "available")) return ixa_external_interface_static(call);
  static const char *const kMethods[] = {"call", "addCallback"};
  return ixa_static_methods(call, IXA_CLASS_NUMBER_EXTERNAL_INTERFACE, kMethods);
}
