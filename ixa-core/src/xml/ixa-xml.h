// XML values over the platform's property documents: the XML object (a
// node of the layer's document or of a small document of its own), the
// node object that stands for one node or its value text, and the XMLList.
#ifndef IXA_XML_H
#define IXA_XML_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"
#include "kzm-property.h"

enum {
  IXA_TYPE_XML = 35,
  IXA_TYPE_XML_NODE = 36,
  IXA_TYPE_XML_LIST = 145,
  IXA_CLASS_XML = 171,
  IXA_CLASS_XML_LIST = 281,
  IXA_XML_LOADING = 2,
  IXA_XML_NOT_FOUND = 3,
  IXA_XML_LOADED = 4,
  IXA_XML_NODE_TEXT = 0x1,
  IXA_XML_NO_ROOT = -100,
  IXA_XML_OWN_DOCUMENT_SIZE = 57976,
  IXA_XML_PATH_LIMIT = 255
};

typedef struct ixa_xml {
  ixa_object header;
  uint8_t load_state;
  property document;
  property_node node;
  property_node fallback;
  property own_document;
  void *own_buffer;
} ixa_xml;

// A node object holds one reference on its owner, so that the owner's own
// document outlives every node object reached from it.
typedef struct ixa_xml_node {
  ixa_object header;
  ixa_xml *owner;
  property_node node;
  uint32_t flags;
  uint8_t pad[12];
} ixa_xml_node;

static_assert(sizeof(ixa_xml_node) == 64, "node objects are 64-byte records");

typedef struct ixa_xml_list {
  int16_t refs;
  int16_t count;
  ixa_xml_node **items;
} ixa_xml_list;

void ixa_xml_init(void);

// Records and their release.
ixa_xml *ixa_xml_new(void);
ixa_xml_node *ixa_xml_node_object_new(ixa_xml *owner, property_node node, uint32_t text_flag);
// A new node object in `result`, or a null object value of class id 36
// without a node.
void ixa_xml_set_node_result(ixa_variant *result, ixa_xml *owner, property_node node,
                             uint32_t text_flag);
// Releases an XML object or a node object whose last holder went.
void ixa_xml_object_delete(ixa_object *o);
ixa_xml_list *ixa_xml_list_new(void);
// Takes one reference on the item.
void ixa_xml_list_push(ixa_xml_list *list, ixa_xml_node *item);
int32_t ixa_xml_list_count(const ixa_xml_list *list);
void ixa_xml_set_list_result(ixa_variant *result, ixa_xml_list *list);

// Values naming these records (null when the value is none of them).
ixa_xml *ixa_xml_of_value(const ixa_variant *v);
ixa_xml_node *ixa_xml_node_of_value(const ixa_variant *v);
ixa_xml_list *ixa_xml_list_of_value(const ixa_variant *v);
// Whether the value is a text: a string, a constant string or a String.
bool ixa_xml_is_text_value(const ixa_variant *v);
// Whether the value is a null object value of class id 36 or a node object.
bool ixa_xml_is_node_value(const ixa_variant *v);

// Getting a node: from a text, or from the layer's document by file name.
void ixa_xml_parse(ixa_xml *xml, const char *text);
int32_t ixa_xml_load(ixa_xml *xml, const char *path);
// Paths that may reach the host's property loader: no ".." component, no
// backslash, no control byte, at most 255 bytes.
bool ixa_xml_path_allowed(const char *path);
// Asks the host for a property file when the path is allowed.
bool ixa_xml_ask_host(const char *path);
// Whether "not found" warnings are kept quiet for the current layer.
bool ixa_xml_layer_quiet(void);
int32_t ixa_xml_construct(ixa_native_call *call);

// Typed node values and script values.
void ixa_xml_get_value(property_node node, ixa_variant *result, bool wrap);
// 0 when written; the document's error, or -18 for a type without a
// conversion (reported).
int32_t ixa_xml_set_value(property_node node, ixa_variant *value);
// Element i of the bytes of a numeric or boolean node as a script value
// (unsigned 32-bit numbers past the signed range as 64-bit ones).
void ixa_xml_element_value(const uint8_t *data, int32_t type, int32_t i, ixa_variant *out);
// The error report of a failed node write (nothing for a status >= 0).
void ixa_xml_report_write(property_node node, int32_t type, int32_t status);
// A node's name (at most `size` - 1 bytes; empty without one).
void ixa_xml_name_of(property_node node, char *name, int32_t size);

// Text output.
char *ixa_xml_node_text(property_node node);
char *ixa_xml_to_xml_string(ixa_xml *xml, uint16_t member_id);
char *ixa_xml_node_to_string(ixa_xml_node *n, uint16_t member_id);
// The text of an XML object, a node object or an XMLList as a script
// value converts to text (its "toString" text); null for a null object
// and for other values.
char *ixa_xml_text_of_value(const ixa_variant *v);
void ixa_xml_node_name(ixa_xml_node *n, ixa_variant *result, const char *where,
                       const ixa_native_call *call);
void ixa_xml_node_kind(property_node node, ixa_variant *result, uint32_t text_flag);

// Members (0 when handled, -4 when the name is not theirs or a lenient
// lookup found nothing).
int32_t ixa_xml_get_member(ixa_xml *xml, ixa_native_call *call);
int32_t ixa_xml_node_get_member(ixa_xml_node *n, ixa_native_call *call);
int32_t ixa_xml_list_get_member(ixa_xml_list *list, ixa_native_call *call);
int32_t ixa_xml_method(ixa_xml *xml, ixa_native_call *call);
int32_t ixa_xml_node_method(ixa_xml_node *n, ixa_native_call *call);
int32_t ixa_xml_list_method(ixa_xml_list *list, ixa_native_call *call);
int32_t ixa_xml_list_construct(ixa_native_call *call);
int32_t ixa_xml_list_set_item(ixa_xml_list *list, ixa_native_call *call);
// The items' texts for a member, in order ("toString" of more than one
// item gives their written forms).
char *ixa_xml_list_text(ixa_xml_list *list, uint16_t member_id);

// The elements named `name` ("*": every one) below an XML object, a node
// object or each item of an XMLList, as a new XMLList in `result`; -4
// for other values.
int32_t ixa_xml_descendants(const ixa_variant *target, const char *name, ixa_variant *result);

// Setting an attribute through an attribute access on a node object.
int32_t ixa_xml_node_set_member(ixa_xml_node *n, ixa_native_call *call);

#endif
