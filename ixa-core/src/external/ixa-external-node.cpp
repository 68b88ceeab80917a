// Script values as the typed nodes of a host call and back.
#include <string.h>

#include "ixa-external.h"
#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-script.h"
#include "ixa-str32.h"
#include "ixa-xml.h"

static const char kModule[] = "ixa-actionc";
// A node record and the slack the document's heap may round a value to.
enum { kNodeRoom = 52, kValueSlack = 8 };

static bool is_integer(int32_t tag) { return tag == IXA_TAG_INTEGER || tag == IXA_TAG_INT || tag == IXA_TAG_UINT; }

bool ixa_external_is_text(const ixa_variant *value) {
  return value->tag != IXA_TAG_BOOLEAN && value->tag != IXA_TAG_FLOAT && !is_integer(value->tag);
}

uint32_t ixa_external_node_room(const ixa_variant *value, const char *text) {
  if (!ixa_external_is_text(value)) return kNodeRoom;
  uint32_t bytes = (uint32_t)strlen(text) + 1;
  return kNodeRoom + ((bytes + 7) & ~7u) + kValueSlack;
}

property_node ixa_external_write_node(property doc, property_node parent, const char *name,
                                      const ixa_variant *value, const char *text,
                                      const ixa_external_where *where) {
  if (value->tag == IXA_TAG_BOOLEAN)
    return property_node_create(doc, parent, PROP_TYPE_BOOL, name, (int)ixa_variant_get_boolean(value));
  if (is_integer(value->tag)) return property_node_create(doc, parent, PROP_TYPE_S32, name, (int)value->v.i);
  if (value->tag == IXA_TAG_FLOAT) {
    float f = value->v.f;
    return property_node_create(doc, parent, PROP_TYPE_FLOAT, name, &f);
  }
  if (value->tag != IXA_TAG_STRING && value->tag != IXA_TAG_CONST_STRING)
    ixa_report_arg_unknown_type(where->owner, where->member, "arguments", value);
  return property_node_create(doc, parent, PROP_TYPE_STR, name, text);
}

// A text node's value: the constant of a built-in name, else a string.
static void text_value(property_node node, ixa_variant *out) {
  int32_t size = property_node_datasize(node);
  if (size < 0) size = 0;
  int32_t padded = ixa_str32_padded(size);
  char *text = (char *)ixa_alloc(padded);
  memset(text, 0, (size_t)padded);
  if (const void *data = property_node_refdata(node)) memcpy(text, data, (size_t)size);
  if (int32_t id = ixa_script_name_id(text)) {
    ixa_variant_set_const_string(out, id);
    ixa_free(text);
    return;
  }
  ixa_variant_set_string(out, text);
}

static bool has_script_value(int32_t type) {
  return (type >= PROP_TYPE_S8 && type <= PROP_TYPE_U64) || type == PROP_TYPE_STR || type == PROP_TYPE_FLOAT ||
         type == PROP_TYPE_DOUBLE;
}

bool ixa_external_read_node(property_node node, ixa_variant *out, const ixa_external_where *where) {
  int32_t type = property_node_type(node) & PROP_TYPE_MASK;
  if (property_node_is_array(node) > 0 || !has_script_value(type)) {
    ixa_log_error(kModule, "%s.%s unknown return node type(%#x)", where->owner, where->member, (unsigned)type);
    return false;
  }
  if (type == PROP_TYPE_STR) {
    text_value(node, out);
    return true;
  }
  alignas(8) uint8_t bytes[8] = {};
  int32_t status = property_node_read(node, (uint32_t)type, bytes, sizeof bytes);
  if (status < 0) {
    ixa_log_error(kModule, "%s.%s return node(type=%#x) read failed(%#x)", where->owner, where->member,
                  (unsigned)type, (unsigned)status);
    return false;
  }
  ixa_xml_element_value(bytes, type, 0, out);
  return true;
}
