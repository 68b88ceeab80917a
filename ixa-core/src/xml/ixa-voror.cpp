// Scripts open nodes of the layer's property document by path, read and
// write their typed values and step between them; nodes come back as XML
// node objects of the layer's system XML.
#include "ixa-voror.h"

#include <string.h>

#include "ixa-abc-vm.h"
#include "ixa-date.h"
#include "ixa-emanager.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "kzm-printf.h"

// Answers script calls by function name: ixa_voror_call tries the queries, then the two tables of
// steps and counts, then the remaining names, and last the version questions. Arguments become a
// node through designate, which takes a path or a node object, or through node_arg, which takes a
// node object alone. The answer is left in call->result, and a node travels with its owner, the
// XML it was found in. Paths without a base node start at the layer's system XML, which is made on
// demand and bound to the document root again on each fetch.
static const char kModule[] = "ixa-xml";
static const char kClass[] = "voror";
// 146 is the class id of method closures; call_back tests it before it passes the pointer on as a
// function.
enum { kPathSize = 256, kNameSize = 64, kPropNameSize = 32, kCallKindCall = 6,
       kFunctionType = 146, kMsPerSecond = 1000 };

static const ixa_version_record kVersion = {"zezev3", 0, 0, 11, 2011, 4, 15, 17, 0};

// Answers -4 with the result untouched when the name is none of the three.
int32_t ixa_version_answer(const ixa_version_record *r, ixa_native_call *call) {
  char text[128];
  if (ixa_native_call_named(call, "get_version")) {
    // One byte each for minor and patch, so 1.2.3 gives 0x010203 and newer versions compare higher
    // as long as both stay below 256.
    ixa_variant_set_integer(call->result, r->major << 16 | r->minor << 8 | r->patch);
    return 0;
  }
  if (ixa_native_call_named(call, "get_version_str")) {
    std_snprintf(text, sizeof text, "%d.%d.%d", r->major, r->minor, r->patch);
  } else if (ixa_native_call_named(call, "get_version_full_str")) {
    std_snprintf(text, sizeof text, "%s ver %d.%d.%d %04d/%02d/%02d %02d:%02d", r->name, r->major,
                 r->minor, r->patch, r->year, r->month, r->day, r->hour, r->minute);
  } else {
    return -4;
  }
  ixa_variant_set_text(call->result, text);
  return 0;
}

// Without a document the node is null too, which callers test before they search.
static void bind_to_root(ixa_xml *xml, ixa_movie_work *m) {
  xml->document = reinterpret_cast<property>(m->property_document);
  xml->node = xml->document ? property_search(xml->document, nullptr, "/") : nullptr;
}

// Peeking makes nothing and may answer null; the other mode makes the XML or abandons the script.
// An XML that exists already is bound again, so it follows the layer if its document has changed.
ixa_xml *ixa_xml_system_get(int32_t mode) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) {
    if (mode == IXA_SYSTEM_XML_PEEK) return nullptr;
    // The lines below use m, so they rely on this call not returning.
    ixa_abandon(kModule, "system xml can not create");
  }
  if (!m->system_xml && mode == IXA_SYSTEM_XML_PEEK) return nullptr;
  if (!m->system_xml) m->system_xml = ixa_xml_new();
  bind_to_root(m->system_xml, m);
  return m->system_xml;
}

void ixa_voror_release_layer(ixa_movie_work *m) {
  if (m->emanager) ixa_emanager_release(m->emanager);
  ixa_free(m->emanager);
  // Both fields are nulled, so a later ixa_xml_system_get makes a new XML instead of using the
  // deleted one.
  m->emanager = nullptr;
  if (m->system_xml) ixa_object_delete(&m->system_xml->header);
  m->system_xml = nullptr;
}

static void text_of(const ixa_variant *v, char *text, int32_t size) {
  text[0] = 0;
  // A missing, undefined or null value becomes empty text here, before the general conversion
  // could turn it into some word.
  bool empty = !v || v->tag == IXA_TAG_UNDEFINED || (v->tag == IXA_TAG_POINTER && !v->v.p);
  if (!empty) ixa_variant_get_string_core(v, text, size, 0);
}

// A node named by the first `n` arguments, with its owner.
typedef struct designation {
  ixa_xml *owner;
  property_node node;
  bool by_path;
} designation;

// Takes three forms: a path searched from the system root, a node object with a path below it, or
// a node object alone. n says how many arguments may name the node, which can be fewer than the
// call has. The owner can be set while the node is null, so callers test the node. `report`
// affects the logging and not the outcome.
static void designate(ixa_native_call *call, int32_t n, bool report, designation *d) {
  const char *function = ixa_native_call_member(call);
  ixa_variant *first = ixa_native_call_arg(call, 0);
  char path[kPathSize];
  d->owner = nullptr;
  d->node = nullptr;
  // Callers also need this to tell where the arguments after the designation start.
  d->by_path = ixa_xml_is_text_value(first);
  if (d->by_path) {
    text_of(first, path, sizeof path);
    d->owner = ixa_xml_system_get(IXA_SYSTEM_XML_CREATE);
    if (d->owner->node) d->node = property_search(d->owner->document, d->owner->node, path);
    if (!d->node && report) ixa_log_warning(kModule, "%s(\"%s\") node is not exist", function, path);
    return;
  }
  ixa_xml_node *base = ixa_xml_node_of_value(first);
  if (n >= 2) {
    text_of(ixa_native_call_arg(call, 1), path, sizeof path);
    if (base && base->node) {
      d->owner = base->owner;
      // No document is passed, since the search starts at the base node.
      d->node = property_search(nullptr, base->node, path);
    }
    if (!d->node && report) {
      char name[kNameSize] = "NULL";
      if (base && base->node) ixa_xml_name_of(base->node, name, sizeof name);
      ixa_log_warning(kModule, "%s(%s, \"%s\") node is not exist", function, name, path);
    }
    return;
  }
  // A text node object is refused when it stands alone, though the form with a path accepts it as
  // a base.
  if (base && base->node && !(base->flags & IXA_XML_NODE_TEXT)) {
    d->owner = base->owner;
    d->node = base->node;
  } else if (report) {
    ixa_log_warning(kModule, "%s(NULL) node is not exist", function);
  }
}

static void check_argc(const ixa_native_call *call, int32_t low, int32_t high) {
  if (call->argc < low || call->argc > high) ixa_report_method_argc_of(kClass, call);
}

static int32_t min_of(int32_t a, int32_t b) { return a < b ? a : b; }

static bool is_attribute(property_node node) {
  // The type word carries other bits besides the kind, so they are masked off before the
  // comparison.
  return (property_node_type(node) & PROP_TYPE_MASK) == PROP_TYPE_ATTR;
}

static void search(ixa_native_call *call, bool report) {
  check_argc(call, 1, 2);
  designation d;
  designate(call, min_of(call->argc, 2), report, &d);
  // An attribute is answered as its text; other nodes, and a missing one, go out as a node result.
  if (d.node && is_attribute(d.node)) ixa_variant_set_string(call->result, ixa_xml_node_text(d.node));
  else ixa_xml_set_node_result(call->result, d.owner, d.node, 0);
}

static void value(ixa_native_call *call, bool report) {
  check_argc(call, 1, 3);
  designation d;
  designate(call, min_of(call->argc, 2), report, &d);
  variant_object_free(call->result);
  ixa_xml_get_value(d.node, call->result, false);
  if (call->result->tag != IXA_TAG_UNDEFINED) return;
  // The fallback follows the designation. In (path, 5) it is argument 1 and needs two arguments;
  // in (node, path, 5) it is argument 2 and needs three. In (node, path) the second argument is
  // the path, so there is no fallback.
  if (ixa_variant *fallback = ixa_native_call_arg(call, d.by_path ? 1 : 2))
    if ((d.by_path ? 2 : 3) <= call->argc) ixa_variant_copy(call->result, fallback, IXA_COPY_SHARE);
}

static void date_value(ixa_native_call *call) {
  check_argc(call, 1, 2);
  designation d;
  designate(call, min_of(call->argc, 2), true, &d);
  variant_object_free(call->result);
  ixa_xml_get_value(d.node, call->result, false);
  ixa_variant *r = call->result;
  bool date = r->tag == IXA_TAG_OBJECT && r->sub == IXA_TYPE_DATE;
  // An undefined value stays undefined instead of becoming a date made from zero, and a date is
  // passed through as it is.
  if (r->tag == IXA_TAG_UNDEFINED || date) return;
  // The number is read before the old value is freed, because r holds both.
  ixa_date *made = ixa_date_new((uint64_t)ixa_variant_get_s64(r));
  variant_object_free(r);
  r->tag = IXA_TAG_OBJECT;
  r->sub = IXA_TYPE_DATE;
  r->v.p = made;
}

static void set_value(ixa_native_call *call) {
  check_argc(call, 2, 3);
  designation d;
  // The last argument is the value to write, so it is left out of the designation: (node, 5)
  // writes to the node itself, while (node, path, 5) writes below it.
  designate(call, call->argc - 1, true, &d);
  ixa_variant *written = call->argc >= 1 ? ixa_native_call_arg(call, call->argc - 1) : nullptr;
  bool done = false;
  // Attributes are written as text through the property library, where a status of 0 or more is
  // success; other nodes go through ixa_xml_set_value, where success is exactly 0.
  if (d.node && written && is_attribute(d.node)) {
    char text[kPathSize];
    ixa_variant_get_string_core(written, text, sizeof text, 0);
    int32_t status = property_node_write(d.node, PROP_TYPE_ATTR, text);
    ixa_xml_report_write(d.node, PROP_TYPE_ATTR, status);
    done = status >= 0;
  } else if (d.node && written) {
    done = ixa_xml_set_value(d.node, written) == 0;
  }
  ixa_variant_set_boolean(call->result, done);
}

// The node object argument of the one-argument functions.
static ixa_xml_node *node_arg(ixa_native_call *call) {
  check_argc(call, 1, 1);
  ixa_xml_node *n = ixa_xml_node_of_value(ixa_native_call_arg(call, 0));
  // A node object that no longer holds a node counts as no node, so callers have one null to test.
  return n && n->node ? n : nullptr;
}

// The owner's root is hidden from scripts: neither the root itself nor its direct children have a
// parent here. With root /r, the parent of /r/a is null and that of /r/a/b is /r/a. A null n is
// allowed, so node_arg's answer can be passed straight in.
static property_node parent_of(const ixa_xml_node *n) {
  if (!n || (n->owner && n->owner->node == n->node)) return nullptr;
  property_node parent = property_node_traversal(n->node, PROP_TRAVERSE_PARENT);
  return parent && !(n->owner && n->owner->node == parent) ? parent : nullptr;
}

static const struct {
  const char *name;
  uint32_t mode;
} kSteps[] = {
    {"ixa_node_child", PROP_TRAVERSE_CHILD},  {"ixa_node_next", PROP_TRAVERSE_NEXT},
    {"ixa_node_prev", PROP_TRAVERSE_PREV},    {"ixa_node_last", PROP_TRAVERSE_LAST},
    {"ixa_node_first", PROP_TRAVERSE_FIRST},  {"ixa_node_next_same_name", PROP_TRAVERSE_NEXT_SAME},
    {"ixa_node_prev_same_name", PROP_TRAVERSE_PREV_SAME},
};

static const struct {
  const char *name;
  uint32_t mode;
} kCounts[] = {
    {"ixa_node_has_child", PROP_HAS_CHILDREN},
    {"ixa_node_has_sibling", PROP_HAS_SIBLINGS},
    {"ixa_node_has_attrib", PROP_HAS_ATTRIBUTES},
    {"ixa_node_has_same_name_sibling", PROP_HAS_SAME_NAME},
};

// True means the name was found in a table, even when the argument held no node; the result is
// then a null node or 0.
static bool node_step(ixa_native_call *call) {
  for (const auto &step : kSteps) {
    if (!ixa_native_call_named(call, step.name)) continue;
    ixa_xml_node *n = node_arg(call);
    property_node next = n ? property_node_traversal(n->node, step.mode) : nullptr;
    ixa_xml_set_node_result(call->result, n ? n->owner : nullptr, next, 0);
    return true;
  }
  for (const auto &count : kCounts) {
    if (!ixa_native_call_named(call, count.name)) continue;
    ixa_xml_node *n = node_arg(call);
    int32_t has = n ? property_node_has(n->node, count.mode) : 0;
    // A negative answer, which signals failure, is shown to scripts as 0.
    ixa_variant_set_integer(call->result, has > 0 ? has : 0);
    return true;
  }
  return false;
}

static void absolute_path(ixa_native_call *call) {
  ixa_xml_node *n = node_arg(call);
  if (!n) return ixa_variant_set_null(call->result);
  char path[kPathSize] = {}, root[kPathSize] = {};
  property_node_absolute_path(n->node, path, sizeof path, 0);
  if (n->owner && n->owner->node) property_node_absolute_path(n->owner->node, root, sizeof root, 0);
  // Paths are given relative to the owner's root: with root /r, /r/a/b becomes /a/b. If the root's
  // path is empty or is not a prefix, the full path is kept.
  size_t skip = root[0] && strncmp(path, root, strlen(root)) == 0 ? strlen(root) : 0;
  ixa_variant_set_text(call->result, path + skip);
}

static void node_name(ixa_native_call *call) {
  ixa_xml_node *n = node_arg(call);
  if (!n) return ixa_variant_set_null(call->result);
  char name[kNameSize];
  ixa_xml_name_of(n->node, name, sizeof name);
  ixa_variant_set_text(call->result, name);
}

// The fifth argument of "ixa_prop", a script function, hears of the node.
static void call_back(const ixa_variant *function, const ixa_variant *node, bool found) {
  // The pointer is about to be run as a function, so tag, class id and null are checked first;
  // other values are ignored silently.
  bool callable = function && (function->tag == IXA_TAG_OBJECT || function->tag == IXA_TAG_POINTER) &&
                  function->sub == kFunctionType && function->v.p;
  if (!callable) return;
  ixa_value_stack arguments;
  ixa_value_stack_init(&arguments, 2);
  ixa_value_stack_push(&arguments, 2);
  // Depth 0 is the top of the stack, so the node lies on top and the found flag below it.
  ixa_variant_copy(ixa_value_stack_at(&arguments, 0), const_cast<ixa_variant *>(node), IXA_COPY_SHARE);
  ixa_variant_set_boolean(ixa_value_stack_at(&arguments, 1), found);
  ixa_variant answer = {};
  ixa_native_call call = ixa_native_call_over_stack(nullptr, &arguments, 2, &answer);
  ixa_object_call_function(function->v.p, nullptr, &call, kCallKindCall);
  // The function's answer is not used, but it may own an object and has to be freed.
  variant_object_free(&answer);
  ixa_value_stack_pop(&arguments, arguments.count);
  ixa_value_stack_release(&arguments);
}

static void prop(ixa_native_call *call) {
  check_argc(call, 2, 5);
  // With no arguments there is no path to search, so the answer is a null pointer of the node
  // type.
  if (call->argc <= 0) return ixa_variant_set_pointer(call->result, nullptr, IXA_TYPE_XML_NODE);
  ixa_xml *system = ixa_xml_system_get(IXA_SYSTEM_XML_CREATE);
  char path[kPathSize], name[kPropNameSize] = {};
  text_of(ixa_native_call_arg(call, 0), path, sizeof path);
  if (call->argc >= 2) text_of(ixa_native_call_arg(call, 1), name, sizeof name);
  property_node node = system->node ? property_search(system->document, system->node, path) : nullptr;
  // The host gets one chance to supply the property. The system XML is then fetched again, which
  // binds it to the document as it stands after the host has answered, and the search is repeated
  // once.
  if (!node && ixa_xml_ask_host(path)) {
    system = ixa_xml_system_get(IXA_SYSTEM_XML_CREATE);
    if (system->node) node = property_search(system->document, system->node, path);
  }
  ixa_xml_set_node_result(call->result, system, node, 0);
  if (node) {
    ixa_name_key key = {path, 1, 0};
    // The second argument is stored on the system XML under the path. The first name stored for a
    // path stays; later calls do not replace it.
    if (!ixa_object_find_member(&system->header, &key)) ixa_object_set_string_copy(&system->header, &key, name);
  } else if (!ixa_xml_layer_quiet()) {
    ixa_log_warning(kModule, "can not get top property[%s]", path);
  }
  // The callback runs for a missing node too, with false as its flag, and after the result has
  // been set, since it is given a copy of it.
  if (call->argc >= 5) call_back(ixa_native_call_arg(call, 4), call->result, node != nullptr);
}

// True means that the name was handled, not that a node was found. The two check functions differ
// from their partners in staying silent about a missing node.
static bool node_query(ixa_native_call *call) {
  if (ixa_native_call_named(call, "ixa_node_search")) search(call, true);
  else if (ixa_native_call_named(call, "ixa_node_check")) search(call, false);
  else if (ixa_native_call_named(call, "ixa_node_value")) value(call, true);
  else if (ixa_native_call_named(call, "ixa_node_check_value")) value(call, false);
  else if (ixa_native_call_named(call, "ixa_node_date_value")) date_value(call);
  else if (ixa_native_call_named(call, "ixa_node_set_value")) set_value(call);
  else return false;
  return true;
}

int32_t ixa_voror_call(ixa_native_call *call) {
  if (node_query(call) || node_step(call)) return 0;
  if (ixa_native_call_named(call, "ixa_prop_init")) {
    check_argc(call, 0, 0);
    ixa_xml_system_get(IXA_SYSTEM_XML_CREATE);
    ixa_variant_set_integer(call->result, 0);
  } else if (ixa_native_call_named(call, "ixa_prop")) {
    prop(call);
  } else if (ixa_native_call_named(call, "ixa_node_array_value")) {
    check_argc(call, 1, 2);
    designation d;
    designate(call, min_of(call->argc, 2), true, &d);
    variant_object_free(call->result);
    // The true flag sets this call apart from the plain value functions, which pass false; there
    // is no fallback argument here.
    ixa_xml_get_value(d.node, call->result, true);
  } else if (ixa_native_call_named(call, "ixa_node_parent")) {
    ixa_xml_node *n = node_arg(call);
    ixa_xml_set_node_result(call->result, n ? n->owner : nullptr, parent_of(n), 0);
  } else if (ixa_native_call_named(call, "ixa_node_has_parent")) {
    ixa_variant_set_integer(call->result, parent_of(node_arg(call)) ? 1 : 0);
  } else if (ixa_native_call_named(call, "ixa_node_name")) {
    node_name(call);
  } else if (ixa_native_call_named(call, "ixa_node_absolute_path")) {
    absolute_path(call);
  } else {
    // The argument count is checked after the name has matched, so an unknown name answers -4
    // without a complaint about its arguments.
    if (ixa_version_answer(&kVersion, call) != 0) return -4;
    check_argc(call, 0, 0);
  }
  return 0;
}
