// Node creation and typed reads. The throwing forms carry the path or name
// that failed so the record reader that catches them can say which.
#include "tl2d-property-utility.h"

#include "gamedata-readers.h"

namespace PropertyUtility {

// Wraps the property library's calls for making, finding and reading nodes, working from a node
// and passing no document. Creation comes in two styles: one answers a size or count, with -1 for
// failure, and the other turns failure into a PropertyInvalidPathException. The typed reads throw
// PropertyNotFoundException when the reader answers below zero.
property_node CreatePropertyNode(property_node parent, const char *name) {
  return property_node_create(nullptr, parent, PROP_TYPE_VOID, name);
}

property_node FindPropertyNodeAt(property_node node, const char *path) {
  return property_search(nullptr, node, path);
}

// Shared by both public forms, so they build the same node and differ only in how they report
// failure.
static property_node CreateOptionInts(property_node parent, const int32_t values[kOptionIntCount]) {
  return property_node_create(nullptr, parent, PROP_TYPE_ARRAY, "option_int", PROP_TYPE_S32, values,
                              kOptionIntCount);
}

property_node CreateOptionIntNode(property_node parent, const int32_t values[kOptionIntCount]) {
  property_node node = CreateOptionInts(parent, values);
  if (!node) throw PropertyInvalidPathException("option_int");
  return node;
}

int32_t CreateOptionIntNodeSized(property_node parent, const int32_t values[kOptionIntCount]) {
  // The answer is in bytes, four for each value, not the number of values.
  return CreateOptionInts(parent, values) ? kOptionIntCount * static_cast<int32_t>(sizeof(int32_t)) : -1;
}

int32_t CreateStringNode(property_node parent, const char *path, const char *text) {
  property_node node = property_node_create(nullptr, parent, PROP_TYPE_STR, path, text);
  return node ? property_node_datasize(node) : -1;
}

int32_t CreateByteArrayNode(property_node parent, const char *path, const int8_t *data, int32_t count) {
  // Refused before the library sees it; it also keeps -1 free to mean failure, as a stored count
  // is zero or more.
  if (count < 0) return -1;
  property_node node =
      property_node_create(nullptr, parent, PROP_TYPE_ARRAY, path, PROP_TYPE_S8, data, count);
  return node ? count : -1;
}

int32_t CreateStringNodeOrThrow(property_node parent, const char *path, const char *text) {
  int32_t size = CreateStringNode(parent, path, text);
  // Only a negative size is a failure, so a size of 0 is passed back to the caller.
  if (size < 0) throw PropertyInvalidPathException(path);
  return size;
}

int32_t CreateByteArrayNodeOrThrow(property_node parent, const char *path, const int8_t *data,
                                   int32_t count) {
  int32_t stored = CreateByteArrayNode(parent, path, data, count);
  if (stored < 0) throw PropertyInvalidPathException(path);
  return stored;
}

int32_t ReadS32OrThrow(property_node node, const char *path) {
  int32_t value = 0;
  // The starting 0 is not a default: a failed read throws, so a returned 0 was read from the node.
  if (ReadPropertyS32(nullptr, node, path, &value) < 0) throw PropertyNotFoundException(path);
  return value;
}

int8_t ReadS8OrThrow(property_node node, const char *path) {
  int8_t value = 0;
  if (ReadPropertyS8(nullptr, node, path, &value) < 0) throw PropertyNotFoundException(path);
  return value;
}

}  // namespace PropertyUtility
