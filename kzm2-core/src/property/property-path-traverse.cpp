// Path walker: elements separated by "/", "#N" indices and one "name@"
// attribute element that belongs to the node the whole path reaches.
#include "kzm-error.h"
#include "kzm-std-number.h"
#include "property/property.h"

namespace {

int32_t path_error(property_error_context *ctx, int32_t code, const char *path) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, code), path);
}

const char *skip_slashes(const char *p) {
  while (*p == '/') ++p;
  return p;
}

// Reads "#N" at p; false when no number or the number is not followed by
// the end or "/".
bool read_index(const char *p, int32_t *index, const char **end) {
  char *after;
  int32_t n = std_strtol(p + 1, &after, 0);
  if (after == p + 1 || (after == p + 2 && p[1] == '-')) return false;
  if (*after && *after != '/') return false;
  *index = n >= 0 ? n + 1 : n;
  *end = after;
  return true;
}

}  // namespace

extern "C" {

property_node property_path_walk(property_error_context *ctx, uint32_t mode, property_node start,
                                 const char *path, property_path_node_step node_step,
                                 property_path_attribute_step attribute_step, void *user) {
  property_node current = start;
  const char *attribute = nullptr;
  uint32_t attribute_length = 0;
  int32_t element = 0;
  const char *p = skip_slashes(path);
  while (*p) {
    const char *name = p, *q = p + 1;
    while (*q && *q != '@' && *q != '#' && *q != '/') ++q;
    if (*q == '@') {
      if (attribute) {
        path_error(ctx, KZM_PROP_PATH_NODENAME, path);
        return nullptr;
      }
      attribute = name;
      attribute_length = (uint32_t)(q - name);
      p = skip_slashes(q + 1);
      continue;
    }
    uint32_t name_length = (uint32_t)(q - name);
    int32_t index = 0;
    if (*q == '#' && !read_index(q, &index, &q)) {
      path_error(ctx, KZM_PROP_PATH_NODENAME, path);
      return nullptr;
    }
    p = skip_slashes(q);
    bool last = *p == 0;
    property_nodename record;
    if (nodename_create_temp(ctx, mode, &record, name, name_length) < 0) {
      path_error(ctx, KZM_PROP_PATH_NODENAME, path);
      return nullptr;
    }
    current =
        node_step(ctx, mode, current, &record, index, ++element, attribute != nullptr, last, user);
    if (!current) return nullptr;
  }
  if (!attribute) return current;
  property_nodename record;
  if (nodename_create_temp(ctx, mode, &record, attribute, attribute_length) < 0) {
    path_error(ctx, KZM_PROP_PATH_ATTRNAME, path);
    return nullptr;
  }
  if (attribute_length >= 2 && attribute[0] == '_' && attribute[1] == '_') {
    path_error(ctx, KZM_PROP_PATH_RESERVED, path);
    return nullptr;
  }
  return attribute_step(ctx, mode, current, &record, element, user);
}

}  // extern "C"
