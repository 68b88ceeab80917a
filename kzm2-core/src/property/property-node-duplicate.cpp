// Cloning a node, alone or with its subtree, under a parent of the same or
// another document of the same mode.
#include "kzm-error.h"
#include "kzm-log.h"
#include "property/property.h"

namespace {

int32_t prop_error(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

struct CloneState {
  property_heap *heap;
  property_node result;
  property_node current;
};

property_node last_attribute(uint32_t mode, property_node node) {
  property_node last = node_first_attribute(mode, node);
  if (!last) return nullptr;
  for (property_node n = node_next(mode, last); n; n = node_next(mode, n)) last = n;
  return last;
}

void copy_entered(property_error_context *ctx, uint32_t mode, property_node node, int32_t,
                  void *user) {
  CloneState *state = static_cast<CloneState *>(user);
  property_node copy = node_copy(ctx, mode, state->heap, node);
  if (!copy) return;
  if (state->result)
    node_insert_child(mode, state->current, copy, node_last_child(mode, state->current), nullptr);
  else
    state->result = copy;
  state->current = copy;
}

void copy_attribute(property_error_context *ctx, uint32_t mode, property_node node, int32_t,
                    void *user) {
  CloneState *state = static_cast<CloneState *>(user);
  property_node copy = node_copy(ctx, mode, state->heap, node);
  if (copy)
    node_insert_attribute(mode, state->current, copy, last_attribute(mode, state->current),
                          nullptr);
}

void copy_left(property_error_context *, uint32_t mode, property_node, int32_t, void *user) {
  CloneState *state = static_cast<CloneState *>(user);
  state->current = node_parent(mode, state->current);
}

property_node copy_tree(property_error_context *ctx, uint32_t mode, property_heap *heap,
                        property_node source, bool deep) {
  if (!deep) return node_copy(ctx, mode, heap, source);
  CloneState state = {heap, nullptr, nullptr};
  if (node_traverse(ctx, mode, source, copy_entered, copy_attribute, copy_left, &state) < 0) {
    node_free(mode, heap, state.result);
    return nullptr;
  }
  return state.result;
}

int32_t place_attribute(property_error_context *ctx, uint32_t mode, property_heap *heap,
                        property_node parent, property_node copy) {
  // The anchor stands for the document, which has no attributes.
  if (node_is_anchor(mode, parent))
    return property_error_set(ctx, prop_error(KZM_PROP_TYPE_DIFF),
                              property_type_name(PROP_TYPE_ATTR),
                              property_type_name(PROP_TYPE_VOID));
  property_node prev, next;
  property_node old = node_find_attribute(mode, parent, &copy->name, &prev, &next);
  if (old) {
    node_remove_child(mode, heap, parent, old);
    node_find_attribute(mode, parent, &copy->name, &prev, &next);
  }
  node_insert_attribute(mode, parent, copy, prev, next);
  return 0;
}

int32_t place_element(property_error_context *ctx, uint32_t mode, property_heap *heap,
                      property_node parent, property_node copy, uint32_t flags) {
  if (!(flags & PROP_FLAG_APPEND)) {
    property_node prev;
    property_node old = node_find_child(mode, parent, &copy->name, 0, &prev);
    if (old) {
      property_node next = node_next(mode, old);
      node_remove_child(mode, heap, parent, old);
      node_insert_child(mode, parent, copy, prev, next);
      return 0;
    }
  }
  if (node_is_anchor(mode, parent) && node_first_child(mode, parent))
    return property_error_set(ctx, prop_error(KZM_PROP_NODE_DUPROOT));
  node_insert_child(mode, parent, copy, node_last_child(mode, parent), nullptr);
  return 0;
}

}  // namespace

extern "C" {

property_node property_node_clone(property prop, property_node parent, property_node src,
                                  int32_t deep) {
  if (!src) return log_warning("property", "%s: %s==NULL", "node_clone", "src"), nullptr;
  if (!prop && !parent) {
    log_warning("property", "%s: %s==NULL and %s==NULL", "node_clone", "prop", "parent");
    return nullptr;
  }
  property_error_context ctx = {"property_node_clone", 0, {}};
  uint32_t mode = parent ? node_mode(parent) : node_mode(property_heap_anchor(&prop->heap));
  property target = parent ? node_document(mode, parent) : prop;
  property_node at = parent ? parent : property_heap_anchor(&prop->heap);
  uint32_t source_mode = node_mode(src);
  if (parent && node_is_attribute(parent)) {
    property_error_set(&ctx, prop_error(KZM_PROP_NODE_ISATTR));
  } else if (!(target->flags & PROP_FLAG_CREATE)) {
    property_error_set(&ctx, prop_error(KZM_PROP_PERM_CREATE));
  } else if (mode != source_mode) {
    property_error_set(&ctx, prop_error(KZM_PROP_PERM_CLONE), mode ? "ON" : "OFF",
                       source_mode ? "ON" : "OFF");
  } else {
    property_node copy = copy_tree(&ctx, mode, &target->heap, src, deep != 0);
    if (copy) {
      int32_t rc = node_is_attribute(copy)
                       ? place_attribute(&ctx, mode, &target->heap, at, copy)
                       : place_element(&ctx, mode, &target->heap, at, copy, target->flags);
      if (rc >= 0) return copy;
      node_free(mode, &target->heap, copy);
    }
  }
  property_error_report(&ctx, target);
  return nullptr;
}

}  // extern "C"
