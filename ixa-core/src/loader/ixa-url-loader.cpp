// URLLoader: with no network, a load completes at the next frame begin
// with the request's URL text itself as the data; an XML made from the
// loader then looks that name up in the layer's property document.
// XMLNode and XMLSocket exist so that scripts using them run.
#include <string.h>

#include "ixa-event-listener.h"
#include "ixa-event.h"
#include "ixa-heap.h"
#include "ixa-loader.h"
#include "ixa-play-events.h"
#include "ixa-script.h"

// Keeps a loader's whole state in members of its script object. Construction puts the loader on a
// list, load leaves the URL text under a pending key, and ixa_url_loader_step turns that key into
// the data member and the three events. Member entries handle one name per call and give -4 for a
// name they don't know, except that ixa_url_loader_method passes other names to the event
// dispatcher. Wrong argument counts are reported but don't stop a call.
static const char kLoaderClass[] = "URLLoader";
static const char kSocketClass[] = "XMLSocket";

// The tag is written last so that it replaces whatever tag ixa_variant_set_pointer leaves.
static void set_counted(ixa_variant *v, ixa_object *o) {
  ixa_variant_set_pointer(v, o, o->type);
  v->tag = IXA_TAG_OBJECT;
}

// A class the player only pretends to have: reported, then made.
static int32_t construct_plain(ixa_native_call *call, const char *name, int16_t type, int32_t least, int32_t most) {
  ixa_report_construct_unsupported(ixa_script_name_id(name));
  // With a range of 0 to 1, three arguments are reported and the object is still made.
  if (call->argc < least || call->argc > most) ixa_report_new_argc(name, call->argc);
  ixa_object *o = ixa_object_new(type);
  // On -18 the call's result has not been written.
  if (!o) return -18;
  set_counted(call->result, o);
  return 0;
}

int32_t ixa_url_loader_construct(ixa_native_call *call) {
  int32_t status = construct_plain(call, kLoaderClass, IXA_TYPE_URL_LOADER, 0, 1);
  // The object is read back out of the result, so this may run only after construct_plain has
  // returned 0.
  if (status == 0) ixa_url_loader_list_add((ixa_object *)call->result->v.p);
  return status;
}

int32_t ixa_url_loader_get(ixa_object *loader, ixa_native_call *call) {
  if (ixa_native_call_named(call, "data")) {
    ixa_name_key key = ixa_builtin_name_key("data");
    // Once data exists, the result is the loader itself, not the text; the text stays in the
    // loader's data member. Before that the result is cleared.
    if (ixa_object_find_member(loader, &key)) ixa_variant_set_pointer(call->result, loader, IXA_TYPE_URL_LOADER);
    else ixa_value_clear(call->result);
    return 0;
  }
  if (!ixa_native_call_named(call, "dataFormat")) return -4;
  ixa_variant text = {};
  // The answer while no dataFormat has been stored.
  ixa_variant_set_const_string(&text, ixa_script_name_id("text"));
  ixa_name_key key = ixa_builtin_name_key("dataFormat");
  ixa_object_read_value(loader, &key, call->result, &text);
  return 0;
}

// The value to store is the call's result.
int32_t ixa_url_loader_set(ixa_object *loader, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "dataFormat")) return -4;
  static const char *const kFormats[] = {"binary", "text", "variables"};
  char text[64];
  ixa_variant_get_string_core(call->result, text, sizeof text, 0);
  int32_t format = ixa_script_name_id("text");
  bool known = false;
  for (const char *f : kFormats)
    if (strcmp(text, f) == 0) format = ixa_script_name_id(f), known = true;
  // An unknown format such as "json" is reported, and "text" is stored in its place.
  if (!known) ixa_report_value_error_of(kLoaderClass, call);
  ixa_variant value = {};
  // The matched name is stored, not the caller's value, so a later get yields one of the three
  // formats.
  ixa_variant_set_const_string(&value, format);
  ixa_name_key key = ixa_builtin_name_key("dataFormat");
  ixa_object_add_member_value(loader, &key, &value, IXA_COPY_SHARE, true);
  return 0;
}

static void load(ixa_object *loader, ixa_native_call *call) {
  if (call->argc != 1) ixa_report_method_argc_of(kLoaderClass, call);
  ixa_variant undefined = {};
  // With two arguments the first is still used; with none, the report below is given an undefined
  // value.
  const ixa_variant *value = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  auto *request = (ixa_object *)ixa_loader_record_of(value, IXA_TYPE_URL_REQUEST);
  if (!request) {
    ixa_report_member_arg_class(kLoaderClass, "load", "request", "URLRequest", value ? value : &undefined);
    return;
  }
  const char *url = ixa_url_request_url(request);
  // Nothing completes here; the key is what marks the loader as having a load for
  // ixa_url_loader_step.
  if (ixa_member *m = ixa_object_add_key(loader, IXA_LOADER_PENDING_KEY, true)) ixa_variant_set_text(&m->value, url);
}

int32_t ixa_url_loader_method(ixa_object *loader, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "load")) return ixa_event_dispatcher_method(loader, call);
  load(loader, call);
  return 0;
}

// TEXT gives "text", the same spelling that the dataFormat setter accepts.
int32_t ixa_url_loader_data_format_static(ixa_native_call *call) {
  static const char *const kConstants[][2] = {{"BINARY", "binary"}, {"TEXT", "text"}, {"VARIABLES", "variables"}};
  for (const auto &c : kConstants) {
    if (!ixa_native_call_named(call, c[0])) continue;
    ixa_variant_set_const_string(call->result, ixa_script_name_id(c[1]));
    return 0;
  }
  return -4;
}

void ixa_url_loader_step(ixa_object *loader) {
  const char *url = ixa_object_key_get_text(loader, IXA_LOADER_PENDING_KEY);
  if (!url) return;
  ixa_name_key key = ixa_builtin_name_key("data");
  // The text is copied into data before the key goes, since url may point into the key's own
  // value. Deleting the key keeps the next step from completing the same load again.
  ixa_object_set_string_copy(loader, &key, url);
  ixa_object_delete_key(loader, IXA_LOADER_PENDING_KEY);
  ixa_object_set_abc_property_event(loader, IXA_LOADER_EV_OPEN, IXA_LOADER_ROW_OPEN, nullptr);
  ixa_object_set_abc_property_event(loader, IXA_LOADER_EV_PROGRESS, IXA_LOADER_ROW_OPEN, nullptr);
  ixa_object_set_abc_property_event(loader, IXA_LOADER_EV_COMPLETE, IXA_LOADER_ROW_COMPLETE, nullptr);
}

int32_t ixa_xml_node_class_construct(ixa_native_call *call) {
  return construct_plain(call, "XMLNode", IXA_TYPE_XMLNODE, 2, 2);
}

int32_t ixa_xml_node_class_get(ixa_object *node, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "attributes")) return -4;
  ixa_name_key key = ixa_builtin_name_key("attributes");
  // Created at the first read and stored on the node, so later reads find the same object.
  if (!ixa_object_find_member(node, &key)) ixa_object_set_object(node, &key, ixa_object_new(IXA_TYPE_OBJECT));
  ixa_object_read_value(node, &key, call->result, nullptr);
  return 0;
}

// appendChild is accepted and changes nothing.
int32_t ixa_xml_node_class_method(ixa_object *, ixa_native_call *call) {
  return ixa_native_call_named(call, "appendChild") ? 0 : -4;
}

int32_t ixa_xml_socket_construct(ixa_native_call *call) {
  return construct_plain(call, kSocketClass, IXA_TYPE_XML_SOCKET, 0, 2);
}

int32_t ixa_xml_socket_method(ixa_object *, ixa_native_call *call) {
  if (!ixa_native_call_named(call, "connect")) return -4;
  // A count other than 2 is reported, yet connect still returns 0 and opens nothing.
  if (call->argc != 2) ixa_report_method_argc_of(kSocketClass, call);
  return 0;
}
