// Writers of single request nodes; each answers the value's width so that
// request builders can sum what they wrote.
#include "gamedata-property-file.h"

namespace {

// Creates one typed child node per call under a given parent and turns the outcome into a byte
// count. Each value writer passes the new node and its width through this helper, so a null node
// becomes -1 instead of a width. The -1 is not 0: a builder that adds it unchecked ends up one
// byte short. No state is kept between calls; the document and parent come from the caller each
// time.
int32_t width_if(property_node created, int32_t width) { return created ? width : -1; }

}  // namespace

// A null node gives null without searching, so the result of one lookup can go straight into the
// next. The path is searched relative to the node, with no document passed.
property_node FindPropertyNode(property_node node, const char *path) {
  return node ? property_search(nullptr, node, path) : nullptr;
}

int32_t WritePropertyS8(property doc, property_node parent, const char *name, int8_t value) {
  return width_if(property_node_create(doc, parent, PROP_TYPE_S8, name, (int)value), 1);
}

int32_t WritePropertyBool(property doc, property_node parent, const char *name, bool value) {
  return width_if(property_node_create(doc, parent, PROP_TYPE_BOOL, name, value ? 1 : 0), 1);
}

int32_t WritePropertyU8(property doc, property_node parent, const char *name, uint8_t value) {
  return width_if(property_node_create(doc, parent, PROP_TYPE_U8, name, (int)value), 1);
}

int32_t WritePropertyS16(property doc, property_node parent, const char *name, int16_t value) {
  return width_if(property_node_create(doc, parent, PROP_TYPE_S16, name, (int)value), 2);
}

int32_t WritePropertyU16(property doc, property_node parent, const char *name, uint16_t value) {
  return width_if(property_node_create(doc, parent, PROP_TYPE_U16, name, (int)value), 2);
}

int32_t WritePropertyS32(property doc, property_node parent, const char *name, int32_t value) {
  return width_if(property_node_create(doc, parent, PROP_TYPE_S32, name, (int)value), 4);
}

// The cast keeps the 32 bits, so 4294967295 is handed over as -1; the U32 type on the node is what
// marks it as unsigned.
int32_t WritePropertyU32(property doc, property_node parent, const char *name, uint32_t value) {
  return width_if(property_node_create(doc, parent, PROP_TYPE_U32, name, (int)value), 4);
}

int32_t WritePropertyS64(property doc, property_node parent, const char *name, int64_t value) {
  return width_if(property_node_create(doc, parent, PROP_TYPE_S64, name, value), 8);
}

int32_t WritePropertyU64(property doc, property_node parent, const char *name, uint64_t value) {
  return width_if(property_node_create(doc, parent, PROP_TYPE_U64, name, (int64_t)value), 8);
}

int32_t WritePropertyS32Array(property doc, property_node parent, const char *name,
                              const int32_t *values, int32_t count) {
  // Refused before anything is created, so a bad count leaves no node behind. A count of 0 goes
  // through and answers 0.
  if (count < 0) return -1;
  // The element type follows the name as an argument of its own. The count is in elements while
  // the answer is in bytes: 3 values answer 12.
  return width_if(property_node_create(doc, parent, PROP_TYPE_ARRAY, name, (int)PROP_TYPE_S32,
                                       values, (int)count),
                  4 * count);
}

// Answers the node rather than a width, because a void node carries no value and serves as the
// parent of further writes.
property_node CreatePropertyChild(property doc, property_node parent, const char *name) {
  return property_node_create(doc, parent, PROP_TYPE_VOID, name);
}

property_node NextSameNameNode(property_node node) {
  return node ? property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME) : nullptr;
}
