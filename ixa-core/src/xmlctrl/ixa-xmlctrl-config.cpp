// Reading a controller configuration: one binding per "data" node, each
// with its target path, value source, conditions and limits.
#include <stdlib.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-xmlctrl.h"
#include "kzm-printf.h"

// Turns a controller's configuration tree into an array of bindings. ixa_xmlctrl_parse_config
// counts the "data" nodes, allocates the array once and has parse_data fill one zeroed binding per
// node, which picks the path, source or limit parser by child name. Paths are resolved during
// parsing, against the controlled node and not the configuration, so bindings keep node handles.
// Unknown names and unresolved paths are logged and parsing goes on, leaving the matching fields
// at zero. ixa_xmlctrl_release_bindings frees what was allocated here.
static const char kModule[] = "ixa-xmlctrl";
enum { kNameSize = 64, kKeywordSize = 33, kPathIndexSize = 65, kElementSize = 17, kValueSize = 33, kPathSize = 256 };

// parse_keyword takes kind 0 to mean "not found", so no keyword may map to a kind of 0.
static const struct {
  const char *keyword;
  uint8_t kind;
} kKeywords[] = {
    {"XMOUSE", IXA_XMLCTRL_XMOUSE},           {"YMOUSE", IXA_XMLCTRL_YMOUSE},
    {"KEYTRG", IXA_XMLCTRL_KEYTRG},           {"KEYTRGCHG", IXA_XMLCTRL_KEYTRGCHG},
    {"KEYST", IXA_XMLCTRL_KEYST},             {"KEYSTCHG", IXA_XMLCTRL_KEYSTCHG},
    {"MOUSEBTN", IXA_XMLCTRL_MOUSEBTN},       {"MOUSEBTNTRG", IXA_XMLCTRL_MOUSEBTNTRG},
    {"MOUSEBTNRTRG", IXA_XMLCTRL_MOUSEBTNRTRG}, {"NODEVAL", IXA_XMLCTRL_NODEVAL},
    {"NODEVALIS", IXA_XMLCTRL_NODEVALIS},     {"NODEVALISTRG", IXA_XMLCTRL_NODEVALISTRG},
    {"MOUSEWHEEL", IXA_XMLCTRL_MOUSEWHEEL},
};

// Keys that need a name. Capitals and digits are not listed, because key_code uses the character
// itself as the code.
static const struct {
  const char *name;
  uint8_t code;
} kKeys[] = {{"SPACE", 32}, {"SHIFT", 16}, {"UP", 38}, {"DOWN", 40}, {"LEFT", 37}, {"RIGHT", 39}};

// The node's value bytes as a text of at most `size` - 1 bytes.
static void text_of(property_node node, char *text, int32_t size) {
  // The value is measured by its stored size, not by a terminator. A 40-byte value read into a
  // 33-byte buffer keeps 32 bytes and gets its own terminator; missing data gives an empty text.
  int32_t length = property_node_datasize(node);
  const char *data = (const char *)property_node_refdata(node);
  if (!data || length < 0) length = 0;
  if (length > size - 1) length = size - 1;
  if (length) memcpy(text, data, (size_t)length);
  text[length] = 0;
}

// An attribute's text, or false when the node has none of that name.
static bool attribute(property_node node, const char *name, char *text, int32_t size) {
  char path[kNameSize];
  // A trailing "@" selects an attribute, so "key" is searched as "key@" below the node. When false
  // is returned the caller's buffer has not been written.
  std_snprintf(path, sizeof path, "%s@", name);
  property_node attr = property_search(nullptr, node, path);
  if (!attr) return false;
  text_of(attr, text, size);
  return true;
}

static bool is_name(property_node node, const char *name) {
  char text[kNameSize];
  ixa_xml_name_of(node, text, sizeof text);
  return strcmp(text, name) == 0;
}

static property_node first_child(property_node node) { return property_node_traversal(node, PROP_TRAVERSE_CHILD); }
static property_node next(property_node node) { return property_node_traversal(node, PROP_TRAVERSE_NEXT); }

static bool is_number_type(int32_t type) {
  // Relies on the integer type constants lying in one run from S8 to U64.
  return (type >= PROP_TYPE_S8 && type <= PROP_TYPE_U64) || type == PROP_TYPE_FLOAT || type == PROP_TYPE_DOUBLE;
}

// Key names and single capitals or digits; 0 for anything else.
static uint8_t key_code(const char *name) {
  for (const auto &k : kKeys)
    if (strcmp(k.name, name) == 0) return k.code;
  // "A" gives 65 and "7" gives 55. A lowercase "a", an empty name or an unlisted longer one gives
  // 0, which parse_key reports as unknown.
  bool single = name[0] && !name[1];
  if (single && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return (uint8_t)name[0];
  return 0;
}

static void no_attribute(const char *keyword, const char *name) {
  ixa_log_error(kModule, "XMLController config XML kind[%s] no attribute[%s]", keyword, name);
}

static void parse_key(ixa_xmlctrl_source *s, property_node node, const char *keyword) {
  char name[kKeywordSize];
  if (!attribute(node, "key", name, sizeof name)) return no_attribute(keyword, "key");
  s->key = key_code(name);
  if (!s->key) ixa_log_error(kModule, "XMLController config XML kind[%s] unknown \"key\" attribute[%s]", keyword, name);
}

// The attributes are read from the configuration node, but the path they name is searched below
// the controlled node. A missing or unresolved path leaves s->node null, and the other attributes
// are still read.
static void parse_reference(ixa_xmlctrl_source *s, property_node node, const char *keyword, property_node controlled) {
  char path[kPathSize], text[kValueSize];
  if (!attribute(node, "path", path, sizeof path)) {
    no_attribute(keyword, "path");
  } else {
    s->node = property_search(nullptr, controlled, path);
    if (!s->node) ixa_log_error(kModule, "XMLController reference kind[%s] node[%s] not found", keyword, path);
  }
  if (attribute(node, "index", text, kElementSize)) {
    s->element = (uint8_t)strtol(text, nullptr, 10);
    // The flag tells an explicit index 0 from no index at all, as both leave element at 0.
    s->flags |= IXA_XMLCTRL_ELEMENT;
  }
  // A plain NODEVAL source has no constant. The two kinds that remain, NODEVALIS and NODEVALISTRG,
  // need a "value" attribute.
  if (s->kind == IXA_XMLCTRL_NODEVAL) return;
  if (!attribute(node, "value", text, sizeof text)) return no_attribute(keyword, "value");
  // Read as a decimal integer, stopping at the first other character: "12.5" gives 12, and a text
  // without digits gives 0.
  ixa_variant_set_integer(&s->constant, (int32_t)strtol(text, nullptr, 10));
}

static void parse_keyword(ixa_xmlctrl_source *s, property_node node, const char *role, property_node controlled) {
  char keyword[kKeywordSize];
  text_of(node, keyword, sizeof keyword);
  // Expects the kind to be 0 on entry, which holds for the zeroed records from parse_data. An
  // unmatched keyword then leaves it at 0 for the test below.
  for (const auto &k : kKeywords)
    if (strcmp(k.keyword, keyword) == 0) s->kind = k.kind;
  if (!s->kind) return ixa_log_error(kModule, "XMLController config XML unknown %s[%s]", role, keyword);
  // Both range tests depend on the order of the kind constants. A new kind placed inside one of
  // these runs would be parsed as a key or as a node reference too.
  if (s->kind >= IXA_XMLCTRL_KEYTRG && s->kind <= IXA_XMLCTRL_KEYSTCHG) parse_key(s, node, keyword);
  if (s->kind >= IXA_XMLCTRL_NODEVAL && s->kind <= IXA_XMLCTRL_NODEVALISTRG)
    parse_reference(s, node, keyword, controlled);
}

// The node's type selects the form: an S32 node holding 5 becomes the constant 5, while a string
// node holding "XMOUSE" is looked up as a keyword. The role is used for log messages.
static void parse_source(ixa_xmlctrl_source *s, property_node node, const char *role, property_node controlled) {
  variant_object_free(&s->constant);
  int32_t type = property_node_type(node) & PROP_TYPE_MASK;
  if (is_number_type(type)) {
    s->kind = IXA_XMLCTRL_CONSTANT;
    ixa_xml_get_value(node, &s->constant, false);
  } else if (type == PROP_TYPE_STR) {
    parse_keyword(s, node, role, controlled);
  } else {
    ixa_log_error(kModule, "XMLController config XML unknown %s type[%#x]", role, (unsigned)type);
  }
}

static void parse_path(ixa_xmlctrl_binding *b, property_node node, property_node controlled) {
  char path[kPathSize], index[kPathIndexSize];
  text_of(node, path, sizeof path);
  // The path text is kept even if the search below finds no node. A non-null path also marks the
  // binding as having had its "path" child.
  b->path = ixa_str32_dup(path);
  b->target = property_search(nullptr, controlled, path);
  if (!b->target) ixa_log_error(kModule, "XMLController modify node[%s] not found", path);
  if (!attribute(node, "index", index, sizeof index)) return;
  // Two forms are accepted, told apart by the first character. "3" is a fixed index of 3;
  // "sel/cur[2]" names the node "sel/cur" and index 2. A node path that begins with a digit would
  // be read as a number.
  if (index[0] >= '0' && index[0] <= '9') {
    b->index = (int16_t)strtol(index, nullptr, 10);
    b->flags |= IXA_XMLCTRL_INDEXED;
    return;
  }
  char *bracket = strchr(index, '[');
  // Text in neither form leaves the binding without an index.
  if (!bracket) return;
  *bracket = 0;
  // The bracket has been overwritten with a terminator, so index now holds just the node path.
  // strtol reads the number behind it and stops at the closing bracket.
  b->index_node = property_search(nullptr, controlled, index);
  b->index = (int16_t)strtol(bracket + 1, nullptr, 10);
  b->flags |= IXA_XMLCTRL_INDEXED | IXA_XMLCTRL_INDEX_NODE;
}

static void parse_limit(ixa_xmlctrl_binding *b, property_node node, uint8_t which, ixa_variant *value) {
  variant_object_free(value);
  ixa_xml_get_value(node, value, false);
  // The bit records that the limit was given, so a minimum of 0 differs from no minimum.
  b->limits |= which;
}

// Counts the children named a or b; b may be null when one name is enough.
static int32_t count_children(property_node node, const char *a, const char *b) {
  int32_t count = 0;
  for (property_node c = first_child(node); c; c = next(c)) count += is_name(c, a) || (b && is_name(c, b));
  return count;
}

static void parse_data(ixa_xmlctrl_binding *b, property_node data, property_node controlled) {
  // These two names must match the ones that fill b->conditions below. condition_count indexes
  // that array without a check, so a condition name added there but not here would write past its
  // end.
  int32_t conditions = count_children(data, "if", "notif");
  if (conditions) {
    b->conditions = (ixa_xmlctrl_source *)ixa_alloc(conditions * (int32_t)sizeof(ixa_xmlctrl_source));
    // Without memory for the conditions the binding stays zeroed, with no path and no source.
    if (!b->conditions) return;
    memset(b->conditions, 0, (size_t)conditions * sizeof(ixa_xmlctrl_source));
  }
  for (property_node c = first_child(data); c; c = next(c)) {
    char name[kNameSize];
    ixa_xml_name_of(c, name, sizeof name);
    // The first "path" child is the one used. A second one fails this test, matches no other name
    // and is logged as unknown, so the stored copy is not overwritten.
    if (strcmp(name, "path") == 0 && !b->path) parse_path(b, c, controlled);
    else if (strcmp(name, "kind") == 0) parse_source(&b->source, c, "kind", controlled);
    else if (strcmp(name, "if") == 0 || strcmp(name, "notif") == 0) {
      ixa_xmlctrl_source *s = &b->conditions[b->condition_count++];
      parse_source(s, c, "if", controlled);
      // Just "if" and "notif" get here, so the first letter tells them apart. "notif" inverts this
      // one condition, while "not" below inverts the binding's source.
      if (name[0] == 'n') s->flags |= IXA_XMLCTRL_INVERTED;
    } else if (strcmp(name, "not") == 0) b->source.flags |= IXA_XMLCTRL_INVERTED;
    else if (strcmp(name, "scale") == 0) parse_limit(b, c, IXA_XMLCTRL_SCALE, &b->scale);
    else if (strcmp(name, "min") == 0) parse_limit(b, c, IXA_XMLCTRL_MIN, &b->min);
    else if (strcmp(name, "max") == 0) parse_limit(b, c, IXA_XMLCTRL_MAX, &b->max);
    else if (strcmp(name, "add") == 0) b->flags |= IXA_XMLCTRL_ADD;
    else ixa_log_error(kModule, "XMLController config XML unknown data node[%s]", name);
  }
}

void ixa_xmlctrl_parse_config(ixa_xmlctrl *ctrl) {
  int32_t count = count_children(ctrl->config, "data", nullptr);
  if (count) {
    ctrl->bindings = (ixa_xmlctrl_binding *)ixa_alloc(count * (int32_t)sizeof(ixa_xmlctrl_binding));
    // The parsers rely on zeroed bindings: a null path, a zero condition_count and empty variants
    // that can be released before they are set.
    if (ctrl->bindings) memset(ctrl->bindings, 0, (size_t)count * sizeof(ixa_xmlctrl_binding));
  }
  for (property_node c = first_child(ctrl->config); c; c = next(c)) {
    char name[kNameSize];
    ixa_xml_name_of(c, name, sizeof name);
    if (strcmp(name, "data") == 0) {
      // If the allocation failed, "data" nodes are skipped and binding_count stays as it was,
      // while the other top nodes are still handled.
      if (ctrl->bindings) parse_data(&ctrl->bindings[ctrl->binding_count++], c, ctrl->controlled);
    } else if (strcmp(name, "eManager") == 0) {
      ctrl->input_flags |= IXA_XMLCTRL_EMANAGER;
    } else {
      ixa_log_error(kModule, "XMLController config XML unknown top node[%s]", name);
    }
  }
  // Set whatever was found, also when nodes were unknown or the allocation failed.
  ctrl->parsed = 1;
}

// Releases the variants and texts inside each binding before the arrays that contain them. Limits
// that were not configured are still zeroed variants and go through the same release. The node
// handles are left alone, since they come from searches and not from allocations made here.
void ixa_xmlctrl_release_bindings(ixa_xmlctrl *ctrl) {
  for (int32_t i = 0; i < ctrl->binding_count; i++) {
    ixa_xmlctrl_binding *b = &ctrl->bindings[i];
    for (int32_t c = 0; c < b->condition_count; c++) variant_object_free(&b->conditions[c].constant);
    variant_object_free(&b->source.constant);
    variant_object_free(&b->scale);
    variant_object_free(&b->min);
    variant_object_free(&b->max);
    ixa_free(b->conditions);
    ixa_free(b->path);
  }
  ixa_free(ctrl->bindings);
  ctrl->bindings = nullptr;
  // Back to 0 because the parser uses this count as its next index; a later parse must start at
  // the first element again.
  ctrl->binding_count = 0;
}
