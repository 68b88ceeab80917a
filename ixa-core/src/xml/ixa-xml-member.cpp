// Members of XML objects, node objects and lists: access by name and index,
// the selecting methods, descendants, parent, names, kinds, lengths and
// texts, and the XMLList constructor and index setter.
#include <stdlib.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-namespace.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-xml.h"

static const char kModule[] = "ixa-xml";
enum {
  kNameSize = 64,
  kLenientObject = IXA_OBJ_OWN_ONLY,
  kLenientCall = 0x1,
  kAttributeAccess = 0x10,
  kFilterText = 64
};

static bool named(const ixa_native_call *call, const char *name) {
  return ixa_native_call_named(call, name);
}

// A member name that is all decimal digits.
static bool index_of(const ixa_native_call *call, int32_t *index) {
  const char *name = call->name && call->name[0] ? call->name : nullptr;
  if (!name || !name[0] || strlen(name) > 9 || strspn(name, "0123456789") != strlen(name)) return false;
  *index = (int32_t)strtol(name, nullptr, 10);
  return true;
}

static bool lenient(const ixa_object *o, const ixa_native_call *call) {
  return (o && (o->object_flags & kLenientObject)) || (call->name_flags & kLenientCall);
}

static bool names_equal(property_node node, const char *name) {
  char own[kNameSize];
  ixa_xml_name_of(node, own, sizeof own);
  return strcmp(own, name) == 0;
}

static void push_new(ixa_xml_list *list, ixa_xml *owner, property_node node, uint32_t text_flag) {
  ixa_xml_node *item = ixa_xml_node_object_new(owner, node, text_flag);
  ixa_xml_list_push(list, item);
  item->header.share_count--;  // the list holds the one reference
}

// Children (or attributes) of a node in document order whose name equals
// `name`; null `name` takes every one.
static void push_matching(ixa_xml_list *list, ixa_xml *owner, property_node node, bool attributes,
                          const char *name) {
  if (!node) return;
  for (property_node c = property_node_traversal(node, attributes ? PROP_TRAVERSE_ATTR : PROP_TRAVERSE_CHILD);
       c; c = property_node_traversal(c, PROP_TRAVERSE_NEXT))
    if (!name || names_equal(c, name)) push_new(list, owner, c, 0);
}

static void select_by_name(ixa_xml_list *list, ixa_xml *owner, property_node node, const char *name,
                           bool attribute_access) {
  if (name[0] == '@') push_matching(list, owner, node, true, name + 1);
  else push_matching(list, owner, node, attribute_access, name);
}

static void set_self(ixa_variant *result, ixa_object *o) {
  variant_object_free(result);
  o->share_count++;
  result->tag = IXA_TAG_OBJECT;
  result->sub = o->type;
  result->v.p = o;
}

// A list of the name's hits in the result; -4 for a lenient empty one.
static int32_t list_by_name(ixa_native_call *call, bool is_lenient, ixa_xml_list *bases,
                            ixa_xml *owner, property_node node) {
  ixa_xml_list *list = ixa_xml_list_new();
  const char *name = ixa_native_call_member(call);
  bool attributes = (call->name_flags & kAttributeAccess) != 0;
  if (bases) {
    for (int32_t i = 0; i < bases->count; i++)
      select_by_name(list, bases->items[i]->owner, bases->items[i]->node, name, attributes);
  } else {
    select_by_name(list, owner, node, name, attributes);
  }
  ixa_variant value = {};
  ixa_xml_set_list_result(&value, list);
  if (is_lenient && list->count == 0) {
    variant_object_free(&value);
    return -4;
  }
  variant_object_free(call->result);
  *call->result = value;
  return 0;
}

static int32_t index_only_zero(ixa_object *o, ixa_native_call *call, int32_t index) {
  if (index == 0) {
    set_self(call->result, o);
    return 0;
  }
  if (!lenient(o, call)) ixa_log_error(kModule, "XML get member index(%d) is valid only 0.", (int)index);
  return -4;
}

int32_t ixa_xml_get_member(ixa_xml *xml, ixa_native_call *call) {
  int32_t index;
  if (index_of(call, &index)) return index_only_zero(&xml->header, call, index);
  return list_by_name(call, lenient(&xml->header, call), nullptr, xml, xml->node);
}

int32_t ixa_xml_node_get_member(ixa_xml_node *n, ixa_native_call *call) {
  int32_t index;
  if (index_of(call, &index)) return index_only_zero(&n->header, call, index);
  bool is_lenient = lenient(&n->header, call);
  int32_t status = list_by_name(call, is_lenient, nullptr, n->owner, n->node);
  if (status == 0 || !(call->name_flags & kLenientCall)) return status;
  ixa_name_key key = {call->name, call->name_id, 0};
  return ixa_object_read_value(&n->header, &key, call->result, nullptr) ? 0 : -4;
}

int32_t ixa_xml_list_get_member(ixa_xml_list *list, ixa_native_call *call) {
  int32_t index;
  if (index_of(call, &index)) {
    if (index < list->count) {
      set_self(call->result, &list->items[index]->header);
      return 0;
    }
    if (!lenient(nullptr, call))
      ixa_log_error(kModule, "XMLList get member index(%d) error(length=%d).", (int)index,
                    (int)list->count);
    return -4;
  }
  return list_by_name(call, lenient(nullptr, call), list, nullptr, nullptr);
}

// Selection: "child", "children", "elements", "attribute", "attributes".
static bool is_selection(const ixa_native_call *call) {
  return named(call, "child") || named(call, "children") || named(call, "elements") ||
         named(call, "attribute") || named(call, "attributes");
}

static bool argc_fits(const ixa_native_call *call) {
  if (named(call, "child") || named(call, "attribute")) return call->argc == 1;
  if (named(call, "elements")) return call->argc <= 1;
  return call->argc == 0;
}

typedef struct selection {
  bool attributes;
  bool elements;
  const char *filter;  // null: every node
  char text[kFilterText];
} selection;

static void selection_of(const ixa_native_call *call, const char *class_text, selection *s) {
  if (!argc_fits(call)) ixa_report_method_argc_of(class_text, call);
  s->attributes = named(call, "attribute") || named(call, "attributes");
  s->elements = named(call, "elements");
  s->filter = nullptr;
  bool takes_filter = named(call, "child") || named(call, "elements") || named(call, "attribute");
  ixa_variant *arg = takes_filter && call->argc >= 1 ? ixa_native_call_arg(call, 0) : nullptr;
  if (!arg) return;
  ixa_variant_get_string_core(arg, s->text, sizeof s->text, 0);
  if (strcmp(s->text, "*") == 0) return;
  s->filter = s->text;
  if (!s->attributes && s->text[0] == '@') {
    s->attributes = true;
    s->filter = s->text + 1;
  }
}

static void select_from(ixa_xml_list *list, const selection *s, ixa_xml *owner, property_node node,
                        uint32_t text_flag) {
  if (!node) return;
  int32_t type = property_node_type(node) & PROP_TYPE_MASK;
  bool text_item = !s->elements && !s->attributes && !s->filter && !(text_flag & IXA_XML_NODE_TEXT) &&
                   type != PROP_TYPE_VOID && type != PROP_TYPE_ATTR;
  if (text_item) push_new(list, owner, node, IXA_XML_NODE_TEXT);
  push_matching(list, owner, node, s->attributes, s->filter);
}

// Pre-order below `node` (itself excluded): matching elements, then their
// children, then the following siblings.
static void descend(ixa_xml_list *list, ixa_xml *owner, property_node node, const char *name) {
  for (property_node c = property_node_traversal(node, PROP_TRAVERSE_CHILD); c;
       c = property_node_traversal(c, PROP_TRAVERSE_NEXT)) {
    if (strcmp(name, "*") == 0 || names_equal(c, name)) push_new(list, owner, c, 0);
    descend(list, owner, c, name);
  }
}

// The name "descendants" looks for: "*", a QName's local name, or null
// after the value error.
static const char *descendants_name(const ixa_native_call *call, const char *class_text) {
  if (call->argc > 1) ixa_report_method_argc_of(class_text, call);
  if (call->argc < 1) return "*";
  ixa_variant *arg = ixa_native_call_arg(call, 0);
  bool qname = arg && (arg->tag == IXA_TAG_OBJECT || arg->tag == IXA_TAG_POINTER) &&
               arg->sub == IXA_TYPE_QNAME && arg->v.p;
  if (qname) {
    const char *local = ((ixa_name_pair *)arg->v.p)->second;
    return local ? local : "";
  }
  ixa_report_arg_error(class_text, ixa_native_call_member(call), "name", arg);
  return nullptr;
}

static void set_list(ixa_native_call *call, ixa_xml_list *list) {
  ixa_xml_set_list_result(call->result, list);
}

// The elements named `name` below every item of `bases`, or below `node`.
static ixa_xml_list *descendants_of(ixa_xml_list *bases, ixa_xml *owner, property_node node, const char *name) {
  ixa_xml_list *list = ixa_xml_list_new();
  if (name && bases) {
    for (int32_t i = 0; i < bases->count; i++)
      if (bases->items[i]->node) descend(list, bases->items[i]->owner, bases->items[i]->node, name);
  } else if (name && node) {
    descend(list, owner, node, name);
  }
  return list;
}

static void descendants_call(ixa_native_call *call, const char *class_text, ixa_xml_list *bases,
                             ixa_xml *owner, property_node node) {
  set_list(call, descendants_of(bases, owner, node, descendants_name(call, class_text)));
}

int32_t ixa_xml_descendants(const ixa_variant *target, const char *name, ixa_variant *result) {
  ixa_xml_list *list;
  if (ixa_xml *xml = ixa_xml_of_value(target)) list = descendants_of(nullptr, xml, xml->node, name);
  else if (ixa_xml_node *n = ixa_xml_node_of_value(target)) list = descendants_of(nullptr, n->owner, n->node, name);
  else if (ixa_xml_list *items = ixa_xml_list_of_value(target)) list = descendants_of(items, nullptr, nullptr, name);
  else return -4;
  ixa_xml_set_list_result(result, list);
  return 0;
}

static void parent_of(ixa_variant *result, ixa_xml *owner, property_node node, uint32_t text_flag) {
  variant_object_free(result);
  if (!node) return;
  if (text_flag & IXA_XML_NODE_TEXT) return ixa_xml_set_node_result(result, owner, node, 0);
  if (owner && owner->node == node) return;
  property_node parent = property_node_traversal(node, PROP_TRAVERSE_PARENT);
  if (parent) ixa_xml_set_node_result(result, owner, parent, 0);
}

static void set_text(ixa_native_call *call, char *text) { ixa_variant_set_string(call->result, text); }

int32_t ixa_xml_method(ixa_xml *xml, ixa_native_call *call) {
  static const char kClass[] = "xml";
  if (named(call, "length")) {
    if (call->argc != 0) ixa_report_method_argc_of(kClass, call);
    ixa_variant_set_integer(call->result, 1);
  } else if (is_selection(call)) {
    selection s;
    selection_of(call, "XML", &s);
    ixa_xml_list *list = ixa_xml_list_new();
    select_from(list, &s, xml, xml->node, 0);
    set_list(call, list);
  } else if (named(call, "parent")) {
    variant_object_free(call->result);
  } else if (named(call, "name") || named(call, "localName")) {
    char name[kNameSize];
    ixa_xml_name_of(xml->node, name, sizeof name);
    const char *colon = strchr(name, ':');
    if (xml->node) ixa_variant_set_text(call->result, colon ? colon + 1 : name);
    else ixa_variant_set_null(call->result);
  } else if (named(call, "toXMLString")) {
    set_text(call, ixa_xml_to_xml_string(xml, call->name_id));
  } else if (named(call, "descendants")) {
    descendants_call(call, kClass, nullptr, xml, xml->node);
  } else {
    return -4;
  }
  return 0;
}

int32_t ixa_xml_node_method(ixa_xml_node *n, ixa_native_call *call) {
  static const char kClass[] = "xmlNode";
  if (!n) {
    ixa_log_error(kModule, "ABC callproperty[%s] object is NULL.", ixa_native_call_member(call));
    return -4;
  }
  // Members of its own are the ordinary call path's.
  ixa_name_key key = {call->name, call->name_id, 0};
  if (ixa_object_find_member(&n->header, &key)) return -4;
  if (named(call, "text") || named(call, "toXMLString")) {
    if (named(call, "text") && call->argc != 0) ixa_report_method_argc_of(kClass, call);
    set_text(call, ixa_xml_node_to_string(n, call->name_id));
  } else if (named(call, "length")) {
    ixa_variant_set_integer(call->result, 1);
  } else if (named(call, "parent")) {
    parent_of(call->result, n->owner, n->node, n->flags);
  } else if (named(call, "name") || named(call, "localName")) {
    if (call->argc != 0) ixa_report_method_argc_of(kClass, call);
    ixa_xml_node_name(n, call->result, "call method", call);
  } else if (is_selection(call) && !named(call, "attributes")) {
    selection s;
    selection_of(call, "XML", &s);
    ixa_xml_list *list = ixa_xml_list_new();
    select_from(list, &s, n->owner, n->node, n->flags);
    set_list(call, list);
  } else if (named(call, "nodeKind")) {
    ixa_xml_node_kind(n->node, call->result, n->flags);
  } else if (named(call, "descendants")) {
    descendants_call(call, "xml", nullptr, n->owner, n->node);
  } else {
    return -4;
  }
  return 0;
}

char *ixa_xml_list_text(ixa_xml_list *list, uint16_t member_id) {
  if (member_id == ixa_script_name_id("toString") && list->count > 1)
    member_id = (uint16_t)ixa_script_name_id("toXMLString");
  size_t length = 0;
  char **parts = list->count ? (char **)ixa_alloc(list->count * (int32_t)sizeof(char *)) : nullptr;
  for (int32_t i = 0; i < list->count; i++) {
    parts[i] = ixa_xml_node_to_string(list->items[i], member_id);
    length += strlen(parts[i]);
  }
  int32_t size = ixa_str32_padded((int32_t)length);
  auto *text = (char *)ixa_alloc(size);
  memset(text, 0, (size_t)size);
  for (int32_t i = 0, at = 0; i < list->count; i++) {
    size_t part = strlen(parts[i]);
    memcpy(text + at, parts[i], part);
    at += (int32_t)part;
    ixa_free(parts[i]);
  }
  ixa_free(parts);
  return text;
}

int32_t ixa_xml_list_method(ixa_xml_list *list, ixa_native_call *call) {
  static const char kClass[] = "XMLList";
  if (named(call, "text") || named(call, "toXMLString")) {
    if (named(call, "text") && call->argc != 0) return -4;
    set_text(call, ixa_xml_list_text(list, call->name_id));
  } else if (named(call, "length")) {
    ixa_variant_set_integer(call->result, list->count);
  } else if (named(call, "hasOwnProperty")) {
    if (call->argc != 1) ixa_report_method_argc_of(kClass, call);
    ixa_variant *arg = ixa_native_call_arg(call, 0);
    char name[kNameSize] = {};
    if (arg) ixa_variant_get_string_core(arg, name, sizeof name, 0);
    ixa_variant probe = {};
    ixa_native_call get = *call;
    get.name = name;
    get.name_id = 1;
    get.name_flags = kLenientCall;
    get.result = &probe;
    get.argc = 0;
    bool found = ixa_xml_list_get_member(list, &get) == 0;
    variant_object_free(&probe);
    ixa_variant_set_boolean(call->result, found);
  } else if (named(call, "children")) {
    selection s;
    selection_of(call, kClass, &s);
    ixa_xml_list *result = ixa_xml_list_new();
    for (int32_t i = 0; i < list->count; i++)
      select_from(result, &s, list->items[i]->owner, list->items[i]->node, list->items[i]->flags);
    set_list(call, result);
  } else if (named(call, "nodeKind")) {
    if (list->count != 1) {
      ixa_log_error(kModule, "XMLList.nodeKind() can use only one element.");
      return 0;
    }
    ixa_xml_node_kind(list->items[0]->node, call->result, list->items[0]->flags);
  } else if (named(call, "descendants")) {
    descendants_call(call, "xml", list, nullptr, nullptr);
  } else {
    return -4;
  }
  return 0;
}

int32_t ixa_xml_list_construct(ixa_native_call *call) {
  if (call->argc > 1) ixa_report_new_argc("XMLList", call->argc);
  if (call->argc >= 1) {
    ixa_variant *arg = ixa_native_call_arg(call, 0);
    char text[32] = {};
    if (arg) ixa_variant_get_string_core(arg, text, sizeof text, 0);
    if (text[0]) ixa_report_construct_arg_unsupported("XMLList", "value", arg);
  }
  set_list(call, ixa_xml_list_new());
  return 0;
}

int32_t ixa_xml_list_set_item(ixa_xml_list *list, ixa_native_call *call) {
  int32_t index;
  if (!index_of(call, &index)) return -4;
  ixa_variant *value = call->result;
  ixa_xml_node *item = nullptr;
  if (ixa_xml *xml = ixa_xml_of_value(value)) {
    item = ixa_xml_node_object_new(xml, xml->node, 0);  // its one reference is the list's
  } else if (ixa_xml_node *n = ixa_xml_node_of_value(value)) {
    item = n;
    item->header.share_count++;
  }
  if (item) {
    if (index < list->count) {
      ixa_object_delete(&list->items[index]->header);
      list->items[index] = item;
    } else {
      ixa_xml_list_push(list, item);
      item->header.share_count--;
    }
    return 0;
  }
  if (index < list->count) {
    ixa_xml_set_value(list->items[index]->node, value);
    return 0;
  }
  ixa_log_error(kModule, "set XMLList[%d] unknown data type(%s)", (int)index,
                ixa_variant_get_debug_string(value));
  return -4;
}
