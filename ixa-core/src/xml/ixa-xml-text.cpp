// Text of XML values: a node's value text, the written form of a node and
// its subtree, node names and kinds, and attributes set by name.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-xml.h"
#include "kzm-memfs.h"

static const char kModule[] = "ixa-xml";
enum { kAttributeText = 64, kNameSize = 64, kAttributeAccess = 0x10 };

static char *empty_text(void) { return ixa_str32_dup(""); }

char *ixa_xml_node_text(property_node node) {
  if (!node || (property_node_type(node) & PROP_TYPE_MASK) == PROP_TYPE_VOID) return empty_text();
  ixa_variant value = {};
  ixa_xml_get_value(node, &value, false);
  char *text = ixa_variant_get_string_core(&value, nullptr, 0, 1);
  variant_object_free(&value);
  return text;
}

// The node and its subtree as the document writes them; flag 0x100 set
// for node objects, clear for XML objects.
static char *written_form(property_node node, bool node_object) {
  property document = property_node_get_desc(node);
  if (node_object) property_set_flag(document, PROP_FLAG_XML_NO_HEADER, 0);
  else property_set_flag(document, 0, PROP_FLAG_XML_NO_HEADER);
  int32_t size = property_part_write(document, node, nullptr, 0);
  if (size < 0) size = 0;
  int32_t buffer_size = (size + 4) & ~3;
  auto *text = (char *)ixa_alloc(buffer_size);
  memset(text, 0, (size_t)buffer_size);
  int32_t file = kzm_memfs_open(text, size);
  if (file > 0) {
    property_part_write(document, node, kzm_memfs_write, (uint32_t)file);
    kzm_memfs_close((uint32_t)file);
  }
  return text;
}

static bool has_children(property_node node) {
  return property_node_traversal(node, PROP_TRAVERSE_CHILD) != nullptr;
}

static bool named(uint16_t id, const char *name) { return id && id == ixa_script_name_id(name); }

char *ixa_xml_to_xml_string(ixa_xml *xml, uint16_t member_id) {
  if (!xml->node) return empty_text();
  if (named(member_id, "toString") && !has_children(xml->node)) return ixa_xml_node_text(xml->node);
  return written_form(xml->node, false);
}

char *ixa_xml_node_to_string(ixa_xml_node *n, uint16_t member_id) {
  if (!n->node) return empty_text();
  bool value_only = (n->flags & IXA_XML_NODE_TEXT) ||
                    (property_node_type(n->node) & PROP_TYPE_MASK) == PROP_TYPE_ATTR ||
                    named(member_id, "text") ||
                    (named(member_id, "toString") && !has_children(n->node));
  return value_only ? ixa_xml_node_text(n->node) : written_form(n->node, true);
}

char *ixa_xml_text_of_value(const ixa_variant *v) {
  uint16_t to_string = (uint16_t)ixa_script_name_id("toString");
  if (ixa_xml *xml = ixa_xml_of_value(v)) return ixa_xml_to_xml_string(xml, to_string);
  if (ixa_xml_node *n = ixa_xml_node_of_value(v)) return ixa_xml_node_to_string(n, to_string);
  if (ixa_xml_list *list = ixa_xml_list_of_value(v)) return ixa_xml_list_text(list, to_string);
  return nullptr;
}

void ixa_xml_node_name(ixa_xml_node *n, ixa_variant *result, const char *where,
                       const ixa_native_call *call) {
  if (!n || !n->node) {
    ixa_log_error(kModule, "XML node is null at %s %s", where, ixa_native_call_member(call));
    return ixa_variant_set_pointer(result, nullptr, IXA_TYPE_XML_NODE);
  }
  if (n->flags & IXA_XML_NODE_TEXT) return ixa_variant_set_pointer(result, nullptr, IXA_TYPE_XML_NODE);
  char name[kNameSize];
  ixa_xml_name_of(n->node, name, sizeof name);
  ixa_variant_set_text(result, name);
}

void ixa_xml_node_kind(property_node node, ixa_variant *result, uint32_t text_flag) {
  const char *kind = (text_flag & IXA_XML_NODE_TEXT) ? "text"
                     : node && (property_node_type(node) & PROP_TYPE_MASK) == PROP_TYPE_ATTR
                         ? "attribute"
                         : "element";
  ixa_variant_set_const_string(result, ixa_script_name_id(kind));
}

int32_t ixa_xml_node_set_member(ixa_xml_node *n, ixa_native_call *call) {
  if (!n || !n->node || !(call->name_flags & kAttributeAccess)) return -4;
  char path[kNameSize + 4];
  const char *name = ixa_native_call_member(call);
  if (strlen(name) >= kNameSize) return -4;
  strcpy(path, name);
  strcat(path, "@");
  property_node attribute = property_search(nullptr, n->node, path);
  if (!attribute) return -4;
  char text[kAttributeText];
  ixa_variant_get_string_core(call->result, text, sizeof text, 0);
  ixa_xml_report_write(attribute, PROP_TYPE_ATTR, property_node_write(attribute, PROP_TYPE_ATTR, text));
  return 0;
}
