// Walks over the nodes of the lists' property documents, and the vector
// node types they use.
#ifndef IXAU_NGP_NODES_H
#define IXAU_NGP_NODES_H

#include <stdint.h>

#include "kzm-property.h"

enum { IXAU_PROP_2S16 = 18, IXAU_PROP_2U16 = 19, IXAU_PROP_4S16 = 38, IXAU_PROP_4U16 = 39 };

// Every child of `parent` of a name, in order.
template <typename Visit>
void ixau_each_named(property prop, property_node parent, const char *name, Visit visit) {
  for (property_node node = parent ? property_search(prop, parent, name) : nullptr; node;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT_SAME))
    visit(node);
}

// Every child of `parent`, whatever its name.
template <typename Visit>
void ixau_each_child(property_node parent, Visit visit) {
  for (property_node node = parent ? property_node_traversal(parent, PROP_TRAVERSE_CHILD) : nullptr; node;
       node = property_node_traversal(node, PROP_TRAVERSE_NEXT))
    visit(node);
}

inline int32_t ixau_count_named(property prop, property_node parent, const char *name) {
  int32_t count = 0;
  ixau_each_named(prop, parent, name, [&](property_node) { count++; });
  return count;
}

inline int32_t ixau_count_children(property_node parent) {
  int32_t count = 0;
  ixau_each_child(parent, [&](property_node) { count++; });
  return count;
}

#endif
