// Finding a node or attribute by path.
#include "kzm-error.h"
#include "property/property.h"

namespace {

int32_t not_found(property_error_context *ctx, const char *path) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_PATH_NOTFOUND), path);
}

property_node find_node(property_error_context *ctx, uint32_t mode, property_node current,
                        const property_nodename *name, int32_t index, int32_t, int32_t, int32_t,
                        void *user) {
  property_node found = node_find_child(mode, current, name, index, nullptr);
  if (!found) not_found(ctx, static_cast<const char *>(user));
  return found;
}

property_node find_attribute(property_error_context *ctx, uint32_t mode, property_node current,
                             const property_nodename *name, int32_t, void *user) {
  property_node prev, next;
  property_node found = node_find_attribute(mode, current, name, &prev, &next);
  if (!found) not_found(ctx, static_cast<const char *>(user));
  return found;
}

}  // namespace

extern "C" {

property_node property_node_search(property_error_context *ctx, uint32_t mode, property_node start,
                                   const char *path) {
  property_node found = property_path_walk(ctx, mode, start, path, find_node, find_attribute,
                                           const_cast<char *>(path));
  if (!found || !node_is_anchor(mode, found)) return found;
  property_node root = node_first_child(mode, found);
  if (!root) not_found(ctx, path);
  return root;
}

}  // extern "C"
