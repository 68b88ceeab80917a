// The eManager class of both dialects: the data top, events attached and
// detached by scripts, and values read, set and added to below the top.
#include <string.h>

#include "ixa-array.h"
#include "ixa-date.h"
#include "ixa-emanager.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-variant-arith.h"
#include "ixa-voror.h"
#include "ixa-xml.h"

// Answers the script calls of eManager on the record of the current layer. ixa_emanager_call picks
// a handler by name; the handlers turn their arguments into a property node, either given directly
// as XML or found by a path below the data top. add and set mark a node as changed after a
// successful write, and those marks are what the later dispatch compares with the attached events.
// get marks nothing and can answer a fallback.
static const char kModule[] = "ixa-emanager";
static const char kArgcClass[] = "eManager";
// below() receives a bare pointer and writes up to kPathText bytes, so the path buffers passed to
// it must be that large.
enum { kPathText = 128, kMsPerSecond = 1000 };

static const ixa_version_record kVersion = {"eManager3", 1, 0, 1, 2011, 4, 15, 17, 0};

static const char *class_text(void) { return ixa_class_text(IXA_CLASS_EMANAGER); }

static void check_argc(const ixa_native_call *call, int32_t low, int32_t high) {
  if (call->argc < low || call->argc > high) ixa_report_method_argc_of(kArgcClass, call);
}

// Null both for a value that is not XML and for an XML object without a node.
static property_node node_of(const ixa_variant *v) {
  ixa_xml_node *n = ixa_xml_node_of_value(v);
  return n ? n->node : nullptr;
}

static void set_data_top(ixa_emanager *record, ixa_native_call *call) {
  check_argc(call, 1, 1);
  ixa_variant *arg = ixa_native_call_arg(call, 0);
  ixa_xml_node *top = ixa_xml_node_of_value(arg);
  if (!top) {
    ixa_report_member_arg_class(class_text(), "set_data_top", "top", "XML", arg);
    return;
  }
  if (!top->node) ixa_report_arg_error(class_text(), "set_data_top", "top", arg);
  // Replaces just the top: events attached earlier keep the node they found under the previous
  // one.
  ixa_xml_set_node_result(&record->data_top, top->owner, top->node, 0);
}

static void attach(ixa_emanager *record, ixa_native_call *call) {
  check_argc(call, 3, 3);
  ixa_variant *target = ixa_native_call_arg(call, 0);
  ixa_variant *path = ixa_native_call_arg(call, 1);
  ixa_variant *method = ixa_native_call_arg(call, 2);
  if (!target || !path || !method) return;
  // This text is allocated and has to be freed here; ixa_emanager_attach stores its own trimmed
  // copy.
  char *text = ixa_variant_get_string_core(path, nullptr, 0, 1);
  // The script gets the event id, which it can pass to detach_event_id, or 0 for a path that is
  // too long.
  ixa_variant_set_integer(call->result, ixa_emanager_attach(record, target, text, method));
  ixa_free(text);
}

static void detach_id(ixa_emanager *record, ixa_native_call *call, ixa_variant *id) {
  // A count of 0 means that no attached event had this id.
  if (ixa_emanager_detach(record, ixa_variant_get_integer(id), nullptr, false) == 0)
    ixa_report_arg_error(class_text(), ixa_native_call_member(call), "id", id);
}

// The specific names fix the meaning of the argument. Plain detach_event goes by its kind: no
// argument releases all events, a number is an id, and another value is matched as the target
// object.
static void detach(ixa_emanager *record, ixa_native_call *call) {
  ixa_variant *arg = call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  if (ixa_native_call_named(call, "detach_event_all")) {
    check_argc(call, 0, 0);
    ixa_emanager_detach(record, 0, nullptr, true);
  } else if (ixa_native_call_named(call, "detach_event_id")) {
    check_argc(call, 1, 1);
    if (arg) detach_id(record, call, arg);
  } else if (ixa_native_call_named(call, "detach_event_obj")) {
    check_argc(call, 1, 1);
    // Targets are matched by pointer. A null pointer turns the call into a search for id 0, which
    // matches no event because ids count up from 1.
    if (arg) ixa_emanager_detach(record, 0, arg->v.p, false);
  } else {
    check_argc(call, 0, 1);
    if (!arg) ixa_emanager_detach(record, 0, nullptr, true);
    else if (ixa_variant_is_number(arg)) detach_id(record, call, arg);
    else ixa_emanager_detach(record, 0, arg->v.p, false);
  }
}

// The node a path names below a base node.
static property_node below(property_node base, const ixa_variant *path, char *text) {
  // The path text stays in the caller's buffer; without a base node no search is made.
  text[0] = 0;
  if (path) ixa_variant_get_string_core(path, text, kPathText, 0);
  return base ? property_search(nullptr, base, text) : nullptr;
}

static property_node top_of(const ixa_emanager *record) { return node_of(&record->data_top); }

// add and set: [xml,] path, value.
static property_node write_target(ixa_emanager *record, ixa_native_call *call, ixa_variant **value,
                                  char *path) {
  ixa_variant *a0 = ixa_native_call_arg(call, 0), *a1 = ixa_native_call_arg(call, 1);
  path[0] = 0;
  // With two arguments, ("a/b", 5) aims at a/b below the data top and (xml, 5) at the XML's own
  // node. With three, (xml, "a/b", 5) searches below the XML, or below the data top if the first
  // argument has no node.
  if (call->argc == 2) {
    *value = a1;
    if (ixa_xml_is_text_value(a0)) return below(top_of(record), a0, path);
    return node_of(a0);
  }
  *value = ixa_native_call_arg(call, 2);
  property_node base = node_of(a0);
  return below(base ? base : top_of(record), a1, path);
}

static void report_missing(const char *operation, ixa_native_call *call) {
  // Zeroed so that arguments not given print as empty text.
  char texts[3][kPathText] = {};
  for (int32_t i = 0; i < 3 && i < call->argc; i++)
    if (ixa_variant *v = ixa_native_call_arg(call, i)) ixa_variant_get_string_core(v, texts[i], kPathText, 0);
  if (strcmp(operation, "get") == 0)
    ixa_log_error(kModule, "eManager.get(%s, %s) node can not get", texts[0], texts[1]);
  else
    ixa_log_error(kModule, "eManager.%s(%s, %s, %s) node can not get", operation, texts[0], texts[1],
                  texts[2]);
}

static void add(ixa_emanager *record, ixa_native_call *call) {
  check_argc(call, 2, 3);
  ixa_variant *increment = nullptr;
  char path[kPathText];
  property_node node = call->argc >= 2 ? write_target(record, call, &increment, path) : nullptr;
  if (!node || !increment) return report_missing("add", call);
  ixa_variant value = {}, sum = {};
  ixa_xml_get_value(node, &value, false);
  ixa_variant_add2(&sum, &value, increment);
  // Marked whenever the write succeeds, without comparing old and new: adding 0 also counts as a
  // change here, unlike in set.
  if (ixa_xml_set_value(node, &sum) == 0) ixa_emanager_mark_node(node);
  variant_object_free(&value);
  variant_object_free(&sum);
}

// Declared ahead because same_arrays and same_value call each other for nested arrays.
static bool same_value(const ixa_variant *a, const ixa_variant *b);

static bool same_arrays(ixa_object *a, ixa_object *b) {
  if (ixa_array_length(a) != ixa_array_length(b)) return false;
  for (int32_t i = 0; i < ixa_array_length(a); i++)
    if (!same_value(ixa_array_slot(a, i), ixa_array_slot(b, i))) return false;
  return true;
}

static bool same_value(const ixa_variant *a, const ixa_variant *b) {
  ixa_object *la = ixa_array_of_value(a), *lb = ixa_array_of_value(b);
  // An array never equals a value that is not one. Two references to the same array are equal
  // without a walk through the slots.
  if (la || lb) return la && lb && (la == lb || same_arrays(la, lb));
  int32_t out = 1;
  // A comparison that fails counts as different, so set goes on to write.
  return ixa_variant_compare(&out, a, b, 0) == 0 && out == 0;
}

// A time node compares whole seconds; a Date counts as its time.
static int64_t seconds_of(const ixa_variant *v) {
  bool date = (v->tag == IXA_TAG_OBJECT || v->tag == IXA_TAG_POINTER) && v->sub == IXA_TYPE_DATE && v->v.p;
  // Date times are divided down and lose their fraction: 1500 ms becomes 1. Other values are taken
  // as seconds already.
  return date ? (int64_t)(((ixa_date *)v->v.p)->time / kMsPerSecond) : ixa_variant_get_s64(v);
}

// True only when the value differed and was stored. An equal value and a failed write both give
// false, so callers mark real changes alone. The node must not be null.
bool ixa_emanager_set_node(property_node node, ixa_variant *value) {
  ixa_variant old = {};
  ixa_xml_get_value(node, &old, false);
  bool time = (property_node_type(node) & PROP_TYPE_MASK) == PROP_TYPE_TIME;
  bool same = time ? seconds_of(&old) == seconds_of(value) : same_value(&old, value);
  variant_object_free(&old);
  return !same && ixa_xml_set_value(node, value) == 0;
}

static void set(ixa_emanager *record, ixa_native_call *call) {
  check_argc(call, 2, 3);
  ixa_variant *value = nullptr;
  char path[kPathText];
  property_node node = call->argc >= 2 ? write_target(record, call, &value, path) : nullptr;
  if (!node || !value) return report_missing("set", call);
  // Setting the stored value again records no path and so does not by itself cause another call of
  // the attached methods.
  if (ixa_emanager_set_node(node, value)) ixa_emanager_mark_node(node);
}

static void get(ixa_emanager *record, ixa_native_call *call) {
  check_argc(call, 1, 3);
  ixa_variant *a0 = ixa_native_call_arg(call, 0);
  bool xml_first = ixa_xml_is_node_value(a0);
  char path[kPathText];
  property_node node = nullptr;
  ixa_variant *fallback = nullptr;
  // One argument is a node or a path. With two, (xml, path) has no fallback, while (path,
  // fallback) has one. With three, the second is the path and the third the fallback; a first
  // argument that is not XML is passed over and the search starts at the data top.
  if (call->argc == 1) {
    node = xml_first ? node_of(a0) : below(top_of(record), a0, path);
  } else if (call->argc == 2) {
    node = xml_first ? below(node_of(a0), ixa_native_call_arg(call, 1), path) : below(top_of(record), a0, path);
    if (!xml_first) fallback = ixa_native_call_arg(call, 1);
  } else if (call->argc >= 3) {
    node = below(xml_first ? node_of(a0) : top_of(record), ixa_native_call_arg(call, 1), path);
    fallback = ixa_native_call_arg(call, 2);
  }
  // The old result is released before either the node's value or the fallback is put there.
  variant_object_free(call->result);
  if (node) return ixa_xml_get_value(node, call->result, false);
  // The miss is logged even when a fallback is going to be answered.
  report_missing("get", call);
  if (fallback) ixa_variant_copy(call->result, fallback, IXA_COPY_SHARE);
}

int32_t ixa_emanager_call(ixa_native_call *call) {
  // The version query and set_debug are answered before the record is fetched, so they work
  // without a current layer and do not create a record.
  if (ixa_version_answer(&kVersion, call) == 0) return 0;
  if (ixa_native_call_named(call, "set_debug")) return 0;
  ixa_emanager *record = ixa_emanager_record(true);
  // Happens when there is no current layer; the same -4 is given for an unknown name.
  if (!record) return -4;
  if (ixa_native_call_named(call, "set_data_top")) set_data_top(record, call);
  else if (ixa_native_call_named(call, "attach_event")) attach(record, call);
  else if (ixa_native_call_named(call, "detach_event") || ixa_native_call_named(call, "detach_event_all") ||
           ixa_native_call_named(call, "detach_event_id") || ixa_native_call_named(call, "detach_event_obj"))
    detach(record, call);
  else if (ixa_native_call_named(call, "add")) add(record, call);
  else if (ixa_native_call_named(call, "get")) get(record, call);
  else if (ixa_native_call_named(call, "set")) set(record, call);
  else return -4;
  return 0;
}
