// Depth-first walk over a subtree without recursion: a node is entered,
// its attributes are visited, its children walked, and then it is left.
#include "property/property.h"

namespace {

enum State { kEnter, kAttribute, kLeave };

bool call(node_traverse_step step, property_error_context *ctx, uint32_t mode, property_node node,
          int32_t depth, void *user) {
  if (step) step(ctx, mode, node, depth, user);
  return ctx->code >= 0;
}

}  // namespace

extern "C" {

int32_t node_traverse(property_error_context *ctx, uint32_t mode, property_node start,
                      node_traverse_step enter, node_traverse_step attribute,
                      node_traverse_step leave, void *user) {
  property_node node = start;
  int32_t depth = 0, count = 0;
  State state = kEnter;
  for (;;) {
    switch (state) {
      case kEnter: {
        property_node first_attr = node_first_attribute(mode, node);
        property_node first_child = node_first_child(mode, node);
        if (!call(enter, ctx, mode, node, depth, user)) return ctx->code;
        ++depth;
        if (first_attr) {
          node = first_attr;
          state = kAttribute;
        } else if (first_child) {
          node = first_child;
        } else {
          --depth;
          state = kLeave;
        }
        break;
      }
      case kAttribute: {
        if (!call(attribute, ctx, mode, node, depth, user)) return ctx->code;
        ++count;
        property_node next = node_next(mode, node);
        if (next) {
          node = next;
          break;
        }
        node = node_parent(mode, node);
        property_node first_child = node_first_child(mode, node);
        if (first_child) {
          node = first_child;
          state = kEnter;
        } else {
          --depth;
          state = kLeave;
        }
        break;
      }
      case kLeave: {
        if (!call(leave, ctx, mode, node, depth, user)) return ctx->code;
        ++count;
        if (node == start) return count;
        property_node next = node_next(mode, node);
        if (next) {
          node = next;
          state = kEnter;
        } else {
          node = node_parent(mode, node);
          --depth;
        }
        break;
      }
    }
  }
}

}  // extern "C"
