// Creating the nodes a path names and storing the value in the last one;
// a failed call takes back every node it made.
#include "kzm-error.h"
#include "property/property.h"

namespace {

struct CreateState {
  property_heap *heap;
  uint32_t flags;
  uint32_t type;
  const void *data;
  uint32_t size;
  const char *path;
  property_node first_created;
};

int32_t fail(property_error_context *ctx, int32_t code) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, code));
}

bool may_create(property_error_context *ctx, uint32_t flags) {
  if (!(flags & PROP_FLAG_CREATE)) return fail(ctx, KZM_PROP_PERM_CREATE), false;
  if (!(flags & PROP_FLAG_WRITE)) return fail(ctx, KZM_PROP_PERM_WRITE), false;
  return true;
}

property_node overwrite(property_error_context *ctx, CreateState *state, property_node found) {
  if (!(state->flags & PROP_FLAG_WRITE)) return fail(ctx, KZM_PROP_PERM_WRITE), nullptr;
  if (node_write_value(ctx, state->heap, found, state->type, state->data, state->size) < 0)
    return nullptr;
  return found;
}

// Type, name and value of a new element node; false (node freed) on failure.
bool fill_new_node(property_error_context *ctx, uint32_t mode, CreateState *state,
                   property_node node, const property_nodename *name, bool value_here) {
  if (value_here) {
    if ((state->type & PROP_TYPE_MASK) == PROP_TYPE_ATTR) {
      property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_TYPE_DIFF),
                         property_type_name(PROP_TYPE_ATTR), property_type_name(PROP_TYPE_VOID));
      node_free(mode, state->heap, node);
      return false;
    }
    node->type = (uint8_t)(state->type & 0x7f);
    if (node_store_value(ctx, state->heap, node, state->data, state->size) < 0) {
      node_free(mode, state->heap, node);
      return false;
    }
  }
  if (nodename_copy(ctx, mode, state->heap, &node->name, name) < 0) {
    node_free(mode, state->heap, node);
    return false;
  }
  return true;
}

// A long list appended to node by node (an answer's thousands of entries,
// each with its own members) would walk the whole list for each entry. The
// node this thread appended last, or the ancestor of it that is a child of
// the parent, is tried first: it is taken only while it is still a live
// last child of that parent, whatever else changed the document since.
struct AppendHint {
  property_heap *heap;
  property_node last;
};
thread_local AppendHint t_append_hint;
// How far up from the last appended node the parent is looked for.
constexpr int kHintDepth = 16;

bool still_last_child(uint32_t mode, property_node parent, property_node node) {
  if (node_is_attribute(node) || node_next(mode, node)) return false;
  property_node prev = node_prev(mode, node);
  return prev ? node_next(mode, prev) == node : node_first_child(mode, parent) == node;
}

property_node last_child(uint32_t mode, property_heap *heap, property_node parent) {
  property_node node = t_append_hint.heap == heap ? t_append_hint.last : nullptr;
  for (int up = 0; node && up < kHintDepth && property_heap_holds_node(heap, node); ++up) {
    property_node above = node_parent(mode, node);
    if (above == parent) {
      if (still_last_child(mode, parent, node)) return node;
      break;
    }
    if (node_is_anchor(mode, above)) break;
    node = above;
  }
  return node_last_child(mode, parent);
}

property_node create_node(property_error_context *ctx, uint32_t mode, property_node current,
                          const property_nodename *name, int32_t index, int32_t,
                          int32_t attribute_seen, int32_t last, void *user) {
  CreateState *state = static_cast<CreateState *>(user);
  bool value_here = last && !attribute_seen;
  property_node prev = nullptr;
  property_node found = node_find_child(mode, current, name, index, &prev);
  if (found) {
    if (!value_here) return found;
    if (!((state->flags & PROP_FLAG_APPEND) && index == 0)) return overwrite(ctx, state, found);
    prev = last_child(mode, state->heap, current);
  }
  if (node_is_anchor(mode, current) && node_first_child(mode, current))
    return fail(ctx, KZM_PROP_NODE_DUPROOT), nullptr;
  if (!may_create(ctx, state->flags)) return nullptr;
  property_node node = node_alloc(ctx, state->heap);
  if (!node || !fill_new_node(ctx, mode, state, node, name, value_here)) return nullptr;
  if (index < 0)
    node_insert_child(mode, current, node, nullptr, node_first_child(mode, current));
  else
    node_insert_child(mode, current, node, prev,
                      prev ? node_next(mode, prev) : node_first_child(mode, current));
  if (!node_next(mode, node)) t_append_hint = {state->heap, node};
  if (!state->first_created) state->first_created = node;
  return node;
}

property_node create_attribute(property_error_context *ctx, uint32_t mode, property_node current,
                               const property_nodename *name, int32_t, void *user) {
  CreateState *state = static_cast<CreateState *>(user);
  property_node prev, next;
  property_node found = node_find_attribute(mode, current, name, &prev, &next);
  if ((state->type & 0x7f) != PROP_TYPE_ATTR) {
    property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_TYPE_DIFF),
                       property_type_name(state->type), property_type_name(PROP_TYPE_ATTR));
    return nullptr;
  }
  if (found) {
    if (!(state->flags & PROP_FLAG_WRITE)) return fail(ctx, KZM_PROP_PERM_WRITE), nullptr;
    if (node_store_value(ctx, state->heap, found, state->data, state->size) < 0) return nullptr;
    return found;
  }
  // The anchor stands for the document, which has no attributes.
  if (node_is_anchor(mode, current)) {
    property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_PATH_NOTFOUND), state->path);
    return nullptr;
  }
  if (!may_create(ctx, state->flags)) return nullptr;
  property_node node = node_alloc(ctx, state->heap);
  if (!node) return nullptr;
  node->type = PROP_TYPE_ATTR;
  if (nodename_copy(ctx, mode, state->heap, &node->name, name) < 0 ||
      node_store_value(ctx, state->heap, node, state->data, state->size) < 0) {
    node_free(mode, state->heap, node);
    return nullptr;
  }
  return node_insert_attribute(mode, current, node, prev, next);
}

}  // namespace

extern "C" {

property_node property_node_create_path(property_error_context *ctx, uint32_t mode,
                                        property_node start, const char *path, uint32_t type,
                                        const void *data, uint32_t size, uint32_t flags) {
  CreateState state = {node_heap(mode, start), flags, type, data, size, path, nullptr};
  property_node result =
      property_path_walk(ctx, mode, start, path, create_node, create_attribute, &state);
  if (!result && state.first_created) {
    node_unlink(mode, state.first_created);
    node_free(mode, state.heap, state.first_created);
  }
  return result;
}

}  // extern "C"
