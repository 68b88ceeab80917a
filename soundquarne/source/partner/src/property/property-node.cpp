// The node functions of the document wrapper.
#include "kzm-log.h"
#include "kzm-property-descriptor.h"

namespace KzmXAlphaVersion::Property {

namespace KzmPropertyNode {

property_node Find(property_node node, const char *path) {
  return node ? property_search(nullptr, node, path) : nullptr;
}

bool CreateChild(property_node node, const char *name) {
  return property_node_create(nullptr, node, PROP_TYPE_VOID, name) != nullptr;
}

bool TryRead(property_node node, int64_t *out) {
  return node && property_node_read(node, PROP_TYPE_S64, out, sizeof *out) >= 0;
}

bool HasError(property_node node) { return property_get_error(property_node_get_desc(node)) != 0; }

}  // namespace KzmPropertyNode

int64_t ReadOrDefault(property_node node, int64_t default_value) {
  int64_t value;
  if (KzmPropertyNode::TryRead(node, &value)) return value;
  log_warning("KzmX::Property", "node.ReadOrDefault() failed.");
  return default_value;
}

int64_t ReadOrDefault(property_node parent, const char *name, int64_t default_value) {
  return ReadOrDefault(KzmPropertyNode::Find(parent, name), default_value);
}

}  // namespace KzmXAlphaVersion::Property
