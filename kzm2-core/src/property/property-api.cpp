// Exported property operations: documents in caller memory, their flags and
// sticky error, the node operations on top of the path walker, and reading
// and writing whole documents through callbacks, files and memory.
#include <cstring>

#include "kzm-desc.h"
#include "kzm-error.h"
#include "kzm-log.h"
#include "kzm-memfs.h"
#include "kzm-std-number.h"
#include "kzm-vfs.h"
#include "boot/boot-config.h"
#include "vfs/drivers/vfs-memfs.h"
#include "property/property-format.h"
#include "property/property-held-file.h"
#include "property/property.h"

namespace {

const char kModule[] = "property";
const int32_t kBadDescriptor = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_BADF);
const int32_t kBadArgument = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_INVAL);

int32_t prop_error(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

void log_null(const char *operation, const char *argument) {
  log_warning(kModule, "%s: %s==NULL", operation, argument);
}

void log_null_pair(const char *operation, const char *second) {
  log_warning(kModule, "%s: %s==NULL and %s==NULL", operation, "prop", second);
}

property_node anchor_of(property prop) { return property_heap_anchor(&prop->heap); }

uint32_t mode_of(property prop) { return node_mode(anchor_of(prop)); }

// Where a node operation starts: the node, or the document's anchor.
struct Start {
  property prop;
  property_node node;
  uint32_t mode;
};

Start start_at(property prop, property_node node) {
  if (node) {
    uint32_t mode = node_mode(node);
    return {node_document(mode, node), node, mode};
  }
  return {prop, anchor_of(prop), mode_of(prop)};
}

property document_of(property_node node) { return node_document(node_mode(node), node); }

int32_t report(property_error_context *ctx, property prop) {
  return property_error_report(ctx, prop);
}

int32_t fail(property_error_context *ctx, property prop, int32_t code) {
  property_error_set(ctx, prop_error(code));
  return report(ctx, prop);
}

// A value as the create and write operations take it after their fixed
// arguments.
struct Value {
  uint32_t type;
  const void *data;
  uint32_t size;
  bool bool_elements;
  uint8_t bytes[16];
};

bool is_array_refused(uint32_t element) {
  return element == PROP_TYPE_VOID || element == PROP_TYPE_BIN || element == PROP_TYPE_STR ||
         element == PROP_TYPE_ATTR || element == PROP_TYPE_ARRAY;
}

int32_t convert_array(property_error_context *ctx, uint32_t type_arg, va_list ap, Value *v) {
  uint32_t element = (uint32_t)va_arg(ap, int) & PROP_TYPE_MASK;
  const void *data = va_arg(ap, const void *);
  int count = va_arg(ap, int);
  if (element == 0 || element > PROP_TYPE_VB)
    return property_error_set(ctx, prop_error(KZM_PROP_ARG_TYPE), (int32_t)type_arg);
  if (is_array_refused(element))
    return property_error_set(ctx, prop_error(KZM_PROP_ARG_ARRAYTYPE), property_type_name(element));
  int64_t size = (int64_t)count * property_type_elem_size(element) * property_type_count(element);
  if (count < 0 || size > PROPERTY_MAX_VALUE_SIZE)
    return property_error_set(ctx, prop_error(KZM_PROP_ARG_SIZE), (int32_t)size,
                              PROPERTY_MAX_VALUE_SIZE);
  v->type = element | PROP_TYPE_ARRAY_BIT;
  v->data = data;
  v->size = (uint32_t)size;
  v->bool_elements = property_type_elem_kind(element) == PROP_TYPE_BOOL;
  return 0;
}

int32_t convert_value(property_error_context *ctx, uint32_t type_arg, va_list ap, Value *v) {
  uint32_t type = type_arg & PROP_TYPE_MASK;
  std::memset(v, 0, sizeof *v);
  if (type == PROP_TYPE_ARRAY) return convert_array(ctx, type_arg, ap, v);
  if (type == 0 || type > PROP_TYPE_VB)
    return property_error_set(ctx, prop_error(KZM_PROP_ARG_TYPE), (int32_t)type_arg);
  v->type = type;
  v->data = v->bytes;
  v->size = (uint32_t)property_type_size(type);
  switch (type) {
    case PROP_TYPE_VOID:
      return 0;
    case PROP_TYPE_S8:
    case PROP_TYPE_U8:
    case PROP_TYPE_S16:
    case PROP_TYPE_U16:
    case PROP_TYPE_S32:
    case PROP_TYPE_U32:
    case PROP_TYPE_TIME: {
      uint32_t n = (uint32_t)va_arg(ap, int);
      std::memcpy(v->bytes, &n, v->size);
      return 0;
    }
    case PROP_TYPE_S64:
    case PROP_TYPE_U64: {
      int64_t n = va_arg(ap, int64_t);
      std::memcpy(v->bytes, &n, 8);
      return 0;
    }
    case PROP_TYPE_BOOL:
      v->bytes[0] = va_arg(ap, int) != 0;
      return 0;
    case PROP_TYPE_BIN: {
      v->data = va_arg(ap, const void *);
      int count = va_arg(ap, int);
      if (count < 0 || count > PROPERTY_MAX_VALUE_SIZE)
        return property_error_set(ctx, prop_error(KZM_PROP_ARG_SIZE), count,
                                  PROPERTY_MAX_VALUE_SIZE);
      v->size = (uint32_t)count;
      break;
    }
    case PROP_TYPE_STR:
    case PROP_TYPE_ATTR: {
      const char *text = va_arg(ap, const char *);
      v->data = text;
      v->size = text ? (uint32_t)std::strlen(text) + 1 : 1;
      break;
    }
    default:
      v->data = va_arg(ap, const void *);
      v->bool_elements = property_type_elem_kind(type) == PROP_TYPE_BOOL;
      break;
  }
  if (!v->data && v->size)
    return property_error_set(ctx, prop_error(KZM_PROP_ARG_VALUE), "value", 0);
  return 0;
}

void normalize_bools(property_node node) {
  uint8_t *p = static_cast<uint8_t *>(node_value(node));
  for (uint32_t i = 0, n = node_size(node); i < n; ++i) p[i] = p[i] != 0;
}

property_node value_node_of(property_node result, const Value &v) {
  if (result && v.bool_elements && (result->type & PROP_TYPE_MASK) != PROP_TYPE_ATTR)
    normalize_bools(result);
  return result;
}

int32_t count_list(uint32_t mode, property_node first, property_node like) {
  int32_t count = 0;
  for (property_node n = first; n; n = node_next(mode, n))
    if (!like || nodename_equal(&n->name, &like->name)) ++count;
  return count;
}

property_node own_list_first(uint32_t mode, property_node node) {
  property_node parent = node_parent(mode, node);
  return node_is_attribute(node) ? node_first_attribute(mode, parent)
                                 : node_first_child(mode, parent);
}

property_node same_named(uint32_t mode, property_node node, bool forward) {
  for (property_node n = forward ? node_next(mode, node) : node_prev(mode, node); n;
       n = forward ? node_next(mode, n) : node_prev(mode, n))
    if (nodename_equal(&n->name, &node->name)) return n;
  return nullptr;
}

bool is_reserved(const char *name) { return name[0] == '_' && name[1] == '_'; }

int32_t rename_element(property_error_context *ctx, uint32_t mode, property prop,
                       property_node node, const property_nodename *name) {
  if (!(prop->flags & PROP_FLAG_APPEND)) {
    property_node parent = node_parent(mode, node);
    for (property_node n = node_first_child(mode, parent); n; n = node_next(mode, n))
      if (n != node && nodename_equal(&n->name, name))
        return property_error_set(ctx, prop_error(KZM_PROP_NODE_DUPNODE), name);
  }
  return nodename_replace(ctx, mode, &prop->heap, &node->name, name);
}

int32_t rename_attribute(property_error_context *ctx, uint32_t mode, property prop,
                         property_node node, const property_nodename *name, const char *text) {
  if (is_reserved(text)) return property_error_set(ctx, prop_error(KZM_PROP_PATH_RESERVED), text);
  property_node owner = node_parent(mode, node), prev, next;
  if (node_find_attribute(mode, owner, name, &prev, &next))
    return property_error_set(ctx, prop_error(KZM_PROP_NODE_DUPNODE), name);
  int32_t rc = nodename_replace(ctx, mode, &prop->heap, &node->name, name);
  if (rc < 0) return rc;
  node_unlink(mode, node);
  node_find_attribute(mode, owner, &node->name, &prev, &next);
  node_insert_attribute(mode, owner, node, prev, next);
  return 0;
}

int32_t attribute_number(property_error_context *ctx, property_node node, int32_t *number) {
  if (!node_is_attribute(node))
    return property_error_set(ctx, prop_error(KZM_PROP_TYPE_DIFF), property_type_name(node->type),
                              property_type_name(PROP_TYPE_ATTR));
  const char *text = static_cast<const char *>(node_value(node));
  if (!text) text = "";
  char *end;
  *number = std_strtol(text, &end, 0);
  if (*end) return property_error_set(ctx, prop_error(KZM_PROP_NODE_NOTNUM), text);
  return (int32_t)node_size(node);
}

int32_t node_attribute(const char *name, property_node node, int32_t *number) {
  property_error_context ctx = {name, 0, {}};
  int32_t rc = attribute_number(&ctx, node, number);
  if (rc < 0) return report(&ctx, document_of(node));
  return rc;
}

int32_t path_attribute(const char *operation, property prop, property_node node, const char *path,
                       void *value, int32_t *number) {
  if (!path) return log_null(operation, "path"), kBadArgument;
  if (!value) return log_null(operation, "value"), kBadArgument;
  if (!prop && !node) return log_null_pair(operation, "node"), kBadDescriptor;
  Start start = start_at(prop, node);
  property_error_context ctx = {"property_get_attribute_as_s32", 0, {}};
  property_node found = property_node_search(&ctx, start.mode, start.node, path);
  int32_t rc = found ? attribute_number(&ctx, found, number) : ctx.code;
  if (rc < 0) return report(&ctx, start.prop);
  return rc;
}

}  // namespace

extern "C" {

property property_create(uint32_t flags, void *buffer, uint32_t size) {
  if (!buffer) return nullptr;
  uintptr_t address = ((uintptr_t)buffer + 7) & ~(uintptr_t)7;
  uint32_t skipped = (uint32_t)(address - (uintptr_t)buffer);
  if (size < skipped || size - skipped <= PROPERTY_HEADER_SIZE) return nullptr;
  uint32_t area = size - skipped - PROPERTY_HEADER_SIZE;
  if (area < PROPERTY_NODE_SIZE) return nullptr;
  property prop = reinterpret_cast<property>(address);
  std::memset(prop, 0, PROPERTY_HEADER_SIZE);
  property_heap_init(&prop->heap, reinterpret_cast<uint8_t *>(prop) + PROPERTY_HEADER_SIZE, area,
                     (flags & PROP_FLAG_MODE_EXTEND) != 0);
  prop->flags = flags;
  prop->skipped = (uint8_t)skipped;
  return prop;
}

void property_destroy(property prop) {
  if (!prop) log_null("destroy", "prop");
}

void *property_get_buffer(property prop) {
  if (!prop) return nullptr;
  return reinterpret_cast<uint8_t *>(prop) - prop->skipped;
}

void property_clear(property prop) {
  if (!prop) return log_null("clear", "prop");
  property_heap_reset(&prop->heap, mode_of(prop));
  prop->error = 0;
}

uint32_t property_set_flag(property prop, uint32_t set, uint32_t clear) {
  if (!prop) return log_null("set_flag", "prop"), 0;
  set &= ~(uint32_t)PROP_FLAG_MODE_EXTEND;
  clear &= ~(uint32_t)PROP_FLAG_MODE_EXTEND;
  if (prop->passcode == 0) prop->flags = set | (prop->flags & ~clear);
  return prop->flags;
}

int32_t property_lock_flag(property prop, uint32_t passcode) {
  if (!prop) return log_null("lock_flag", "prop"), kBadDescriptor;
  property_error_context ctx = {"property_lock_flag", 0, {}};
  if (passcode == 0) return fail(&ctx, prop, KZM_PROP_ARG_PASSCODE);
  if (prop->passcode != 0) return fail(&ctx, prop, KZM_PROP_PERM_LOCK);
  prop->passcode = passcode;
  return 0;
}

int32_t property_unlock_flag(property prop, uint32_t passcode) {
  if (!prop) return log_null("unlock_flag", "prop"), kBadDescriptor;
  if (prop->passcode == 0) return 0;
  property_error_context ctx = {"property_unlock_flag", 0, {}};
  if (passcode != prop->passcode) return fail(&ctx, prop, KZM_PROP_PERM_UNLOCK);
  prop->passcode = 0;
  return 0;
}

void property_clear_error(property prop) {
  if (!prop) return log_null("clear_error", "prop");
  prop->error = 0;
}

int32_t property_get_error(property prop) {
  if (!prop) return log_null("get_error", "prop"), kBadDescriptor;
  return prop->error;
}

int32_t property_query_freesize(property prop, uint32_t *fragments) {
  if (!prop) return log_null("query_freesize", "prop"), kBadDescriptor;
  struct property_heap_stat stat;
  property_heap_stat(&prop->heap, &stat);
  if (fragments) *fragments = stat.free_data_runs;
  return (int32_t)(stat.gap + stat.free_data_bytes);
}

property_node property_search(property prop, property_node node, const char *path) {
  if (!path) return log_null("search", "path"), nullptr;
  if (!prop && !node) return log_null_pair("search", "node"), nullptr;
  Start start = start_at(prop, node);
  property_error_context ctx = {"property_search", 0, {}};
  return property_node_search(&ctx, start.mode, start.node, path);
}

int32_t property_node_refer(property prop, property_node node, const char *path, uint32_t type,
                            void *buffer, uint32_t size) {
  if (!path) return log_null("node_refer", "path"), kBadArgument;
  if (!buffer) return log_null("node_refer", "buf"), kBadArgument;
  if (!prop && !node) return log_null_pair("node_refer", "node"), kBadDescriptor;
  Start start = start_at(prop, node);
  property_error_context ctx = {"property_node_refer", 0, {}};
  property_node found = property_node_search(&ctx, start.mode, start.node, path);
  if (!found) return report(&ctx, start.prop);
  int32_t rc = node_read_value(&ctx, found, type, buffer, size);
  return rc < 0 ? report(&ctx, start.prop) : rc;
}

property_node property_node_create(property prop, property_node parent, uint32_t type,
                                   const char *path, ...) {
  if (!path) return log_null("node_create", "path"), nullptr;
  if (!prop && !parent) return log_null_pair("node_create", "parent"), nullptr;
  Start start = start_at(prop, parent);
  property_error_context ctx = {"property_node_create", 0, {}};
  if (parent && node_is_attribute(parent))
    return fail(&ctx, start.prop, KZM_PROP_NODE_ISATTR), nullptr;
  Value v;
  va_list ap;
  va_start(ap, path);
  int32_t rc = convert_value(&ctx, type, ap, &v);
  va_end(ap);
  if (rc < 0) return report(&ctx, start.prop), nullptr;
  property_node result = property_node_create_path(&ctx, start.mode, start.node, path, v.type,
                                                   v.data, v.size, start.prop->flags);
  if (result && node_is_anchor(start.mode, result)) {
    property_error_set(&ctx, prop_error(KZM_PROP_PATH_NODENAME), path);
    result = nullptr;
  }
  if (!result) return report(&ctx, start.prop), nullptr;
  return value_node_of(result, v);
}

property_node property_node_remove(property_node node) {
  if (!node) return log_null("node_remove", "node"), nullptr;
  uint32_t mode = node_mode(node);
  property prop = node_document(mode, node);
  property_error_context ctx = {"property_node_remove", 0, {}};
  if (!(prop->flags & PROP_FLAG_CREATE)) return fail(&ctx, prop, KZM_PROP_PERM_CREATE), nullptr;
  property_node parent = node_unlink(mode, node);
  node_free(mode, &prop->heap, node);
  return node_is_anchor(mode, parent) ? nullptr : parent;
}

int32_t property_node_rename(property_node node, const char *name) {
  if (!node) return log_null("node_rename", "node"), kBadDescriptor;
  if (!name) return log_null("node_rename", "name"), kBadArgument;
  uint32_t mode = node_mode(node);
  property prop = node_document(mode, node);
  property_error_context ctx = {"property_node_rename", 0, {}};
  if (!(prop->flags & PROP_FLAG_CREATE)) return fail(&ctx, prop, KZM_PROP_PERM_CREATE);
  property_nodename record;
  if (nodename_create_temp(&ctx, mode, &record, name, (uint32_t)std::strlen(name)) < 0) {
    property_error_set(&ctx, prop_error(KZM_PROP_PATH_NODENAME), name);
    return report(&ctx, prop);
  }
  if (nodename_equal(&node->name, &record)) return 0;
  int32_t rc = node_is_attribute(node) ? rename_attribute(&ctx, mode, prop, node, &record, name)
                                       : rename_element(&ctx, mode, prop, node, &record);
  return rc < 0 ? report(&ctx, prop) : 0;
}

int32_t property_node_write(property_node node, uint32_t type, ...) {
  if (!node) return log_null("node_write", "node"), kBadDescriptor;
  uint32_t mode = node_mode(node);
  property prop = node_document(mode, node);
  property_error_context ctx = {"property_node_write", 0, {}};
  if (!(prop->flags & PROP_FLAG_WRITE)) return fail(&ctx, prop, KZM_PROP_PERM_WRITE);
  Value v;
  va_list ap;
  va_start(ap, type);
  int32_t rc = convert_value(&ctx, type, ap, &v);
  va_end(ap);
  if (rc < 0) return report(&ctx, prop);
  rc = node_write_value(&ctx, &prop->heap, node, v.type, v.data, v.size);
  if (rc < 0) return report(&ctx, prop);
  value_node_of(node, v);
  return rc;
}

int32_t property_node_read(property_node node, uint32_t type, void *buffer, uint32_t size) {
  if (!node) return log_null("node_read", "node"), kBadDescriptor;
  if (!buffer) return log_null("node_read", "buf"), kBadArgument;
  property_error_context ctx = {"property_node_read", 0, {}};
  int32_t rc = node_read_value(&ctx, node, type, buffer, size);
  return rc < 0 ? report(&ctx, document_of(node)) : rc;
}

void *property_node_refdata(property_node node) {
  if (!node) return log_null("node_refdata", "node"), nullptr;
  return node_value(node);
}

int32_t property_node_datasize(property_node node) {
  if (!node) return log_null("node_datasize", "node"), kBadArgument;
  return (int32_t)node_size(node);
}

int32_t property_node_type(property_node node) {
  if (!node) return log_null("node_type", "node"), kBadArgument;
  uint32_t mode = node_mode(node);
  int32_t type = node->type & PROP_TYPE_MASK;
  if (node_link(mode, node, PROPERTY_LINK_ATTR)) type += 0x40;
  if (node_link(mode, node, PROPERTY_LINK_CHILD)) type += 0x80;
  return type;
}

int32_t property_node_is_array(property_node node) {
  if (!node) return log_null("node_is_array", "node"), 0;
  return (node->type & PROP_TYPE_ARRAY_BIT) ? 1 : 0;
}

int32_t property_node_get_attribute_s32(property_node node, int32_t *value) {
  if (!node) return log_null("node_get_attribute_s32", "node"), kBadDescriptor;
  if (!value) return log_null("node_get_attribute_s32", "value"), kBadArgument;
  int32_t number = 0;
  int32_t rc = node_attribute("property_node_get_attribute_s32", node, &number);
  if (rc >= 0) *value = number;
  return rc;
}

int32_t property_node_get_attribute_u32(property_node node, uint32_t *value) {
  if (!node) return log_null("node_get_attribute_u32", "node"), kBadDescriptor;
  if (!value) return log_null("node_get_attribute_u32", "value"), kBadArgument;
  int32_t number = 0;
  int32_t rc = node_attribute("property_node_get_attribute_u32", node, &number);
  if (rc >= 0) *value = (uint32_t)number;
  return rc;
}

int32_t property_node_get_attribute_bool(property_node node, uint8_t *value) {
  if (!node) return log_null("node_get_attribute_bool", "node"), kBadDescriptor;
  if (!value) return log_null("node_get_attribute_bool", "value"), kBadArgument;
  int32_t number = 0;
  int32_t rc = node_attribute("property_node_get_attribute_bool", node, &number);
  if (rc >= 0) *value = number != 0;
  return rc;
}

int32_t property_get_attribute_s32(property prop, property_node node, const char *path,
                                   int32_t *value) {
  int32_t number = 0;
  int32_t rc = path_attribute("get_atrribute_s32", prop, node, path, value, &number);
  if (rc >= 0) *value = number;
  return rc;
}

int32_t property_get_attribute_u32(property prop, property_node node, const char *path,
                                   uint32_t *value) {
  int32_t number = 0;
  int32_t rc = path_attribute("get_atrribute_u32", prop, node, path, value, &number);
  if (rc >= 0) *value = (uint32_t)number;
  return rc;
}

int32_t property_get_attribute_bool(property prop, property_node node, const char *path,
                                    uint8_t *value) {
  int32_t number = 0;
  int32_t rc = path_attribute("get_atrribute_bool", prop, node, path, value, &number);
  if (rc >= 0) *value = number != 0;
  return rc;
}

property_node property_node_traversal(property_node node, uint32_t direction) {
  if (!node) return log_null("traversal", "node"), nullptr;
  uint32_t mode = node_mode(node);
  switch (direction) {
    case PROP_TRAVERSE_PARENT: {
      property_node parent = node_parent(mode, node);
      return node_is_anchor(mode, parent) ? nullptr : parent;
    }
    case PROP_TRAVERSE_CHILD:
      return node_first_child(mode, node);
    case PROP_TRAVERSE_ATTR:
      return node_first_attribute(mode, node);
    case PROP_TRAVERSE_FIRST:
      return own_list_first(mode, node);
    case PROP_TRAVERSE_NEXT:
      return node_next(mode, node);
    case PROP_TRAVERSE_PREV:
      return node_prev(mode, node);
    case PROP_TRAVERSE_LAST: {
      property_node last = node;
      for (property_node n = node_next(mode, node); n; n = node_next(mode, n)) last = n;
      return last;
    }
    case PROP_TRAVERSE_NEXT_SAME:
      return same_named(mode, node, true);
    case PROP_TRAVERSE_PREV_SAME:
      return same_named(mode, node, false);
    default: {
      property_error_context ctx = {"property_node_traversal", 0, {}};
      property_error_set(&ctx, prop_error(KZM_PROP_ARG_VALUE), "direct", (int32_t)direction);
      report(&ctx, node_document(mode, node));
      return nullptr;
    }
  }
}

int32_t property_node_has(property_node node, uint32_t has) {
  if (!node) return log_null("node_has", "node"), kBadArgument;
  uint32_t mode = node_mode(node);
  switch (has) {
    case PROP_HAS_PARENT:
      return node_is_anchor(mode, node_parent(mode, node)) ? 0 : 1;
    case PROP_HAS_CHILDREN:
      return count_list(mode, node_first_child(mode, node), nullptr);
    case PROP_HAS_SIBLINGS:
      return count_list(mode, own_list_first(mode, node), nullptr);
    case PROP_HAS_ATTRIBUTES:
      return count_list(mode, node_first_attribute(mode, node), nullptr);
    case PROP_HAS_SAME_NAME:
      return count_list(mode, own_list_first(mode, node), node);
    default: {
      property_error_context ctx = {"property_node_has", 0, {}};
      property_error_set(&ctx, prop_error(KZM_PROP_ARG_VALUE), "mode", (int32_t)has);
      return report(&ctx, node_document(mode, node));
    }
  }
}

int32_t property_node_name(property_node node, char *buffer, uint32_t size) {
  if (!node) return log_null("node_name", "node"), kBadDescriptor;
  if (!buffer) return log_null("node_name", "name"), kBadArgument;
  int32_t rc = nodename_to_text(&node->name, buffer, size);
  return rc < 0 ? rc : 0;
}

property property_node_get_desc(property_node node) {
  if (!node) return log_null("node_get_desc", "node"), nullptr;
  return document_of(node);
}

int32_t property_node_absolute_path(property_node node, char *buffer, uint32_t size,
                                    int32_t with_index) {
  if (!node) return log_null("node_absolute_path", "node"), kBadDescriptor;
  if (!buffer) return log_null("node_absolute_path", "path"), kBadArgument;
  int32_t room = size > 0x7fffffffu ? 0x7fffffff : (int32_t)size;
  return property_node_path_text(node_mode(node), node, buffer, room, with_index);
}

}  // extern "C"

// ---- Whole-document reading and writing ----

namespace {

const int32_t kNoDescriptor = -1;
const uint32_t kMinFileBuffer = 848;
const uint8_t kBinaryMagicFirst = 0xa0;

// The memory behind a property_mem_read or property_mem_write, registered
// as a descriptor for the length of the call.
struct property_mem_stream {
  uint8_t *data;
  uint32_t size;
  uint32_t position;
};

property_mem_stream *mem_stream_of(const char *operation, uint32_t id) {
  void *object = nullptr;
  if (KZM_DESC_TYPE(id) != KZM_DTYPE_ISTREAM || !kzm_desc_lookup(id, &object) || !object) {
    log_warning("prop", "%s: invalid id %08x", operation, id);
    return nullptr;
  }
  return static_cast<property_mem_stream *>(object);
}

uint32_t mem_take(property_mem_stream *s, uint32_t wanted) {
  uint32_t left = s->size - s->position;
  return wanted < left ? wanted : left;
}

int32_t mem_read(uint32_t id, void *buffer, uint32_t size, void *) {
  property_mem_stream *s = mem_stream_of("mem_read", id);
  if (!s) return kBadArgument;
  uint32_t n = mem_take(s, size);
  if (n) std::memcpy(buffer, s->data + s->position, n);
  s->position += n;
  return (int32_t)n;
}

int32_t mem_write(uint32_t id, const void *bytes, uint32_t size, void *) {
  property_mem_stream *s = mem_stream_of("mem_write", id);
  if (!s) return kBadArgument;
  uint32_t n = mem_take(s, size);
  if (n) std::memcpy(s->data + s->position, bytes, n);
  s->position += n;
  return (int32_t)n;
}

int32_t count_only(uint32_t, const void *, uint32_t size, void *) { return (int32_t)size; }

int32_t file_write(uint32_t fd, const void *bytes, uint32_t size, void *) {
  return kzm_fs_write((int32_t)fd, bytes, size);
}

// A null data pointer is an empty memory, never one to copy from or into.
uint32_t mem_id(property_mem_stream *s, void *data, uint32_t size) {
  *s = {static_cast<uint8_t *>(data), data ? size : 0, 0};
  return kzm_desc_alloc(KZM_DTYPE_ISTREAM, nullptr, s);
}

property_istream *input_of(property prop) {
  return reinterpret_cast<property_istream *>(prop->stream);
}

property_ostream *output_of(property prop) {
  return reinterpret_cast<property_ostream *>(prop->stream);
}

enum class Format { kBinary, kXml, kJson, kUnknown };

// The format of the input, told from its first bytes only. A stream that
// starts like a binary magic but is not one for this form and mode goes to
// the binary reader, which names the broken magic.
int32_t recognise(property_istream *in, int32_t form, uint32_t mode, Format *format) {
  int32_t first = property_istream_peekc(in, 0);
  if (first < 0 && first != prop_error(KZM_PROP_EOF)) return first;
  if (format_binary_check(in, form, mode) == 1) *format = Format::kBinary;
  else if (property_xml_detect(in)) *format = Format::kXml;
  else if (property_json_detect(in)) *format = Format::kJson;
  else if (first == kBinaryMagicFirst) *format = Format::kBinary;
  else *format = Format::kUnknown;
  return 0;
}

// The XML read over bytes that start with the ring's unread ones and hold
// all that the input has after them; the ring is left empty.
property_node read_held(property_error_context *ctx, property prop, property_istream *in,
                        const uint8_t *bytes, uint32_t size, uint32_t *taken) {
  property_node top = property_read_xml_in_place(ctx, prop, bytes, size, taken);
  property_istream_consume(in, in->count);
  return top;
}

property_node read_mem_stream(property_error_context *ctx, property prop, property_istream *in,
                              property_mem_stream *s, uint32_t *taken) {
  uint32_t start = s->position - in->count;
  property_node top = read_held(ctx, prop, in, s->data + start, s->size - start, taken);
  s->position = start + *taken;
  return top;
}

property_node read_memfs(property_error_context *ctx, property prop, property_istream *in,
                         const uint8_t *after, uint32_t rest, uint32_t *taken) {
  uint32_t count = in->count;
  property_node top = read_held(ctx, prop, in, after - count, count + rest, taken);
  kzm_memfs_seek(in->context, (int32_t)(*taken - count), 1);
  return top;
}

// False when the file stays with the ring.
bool read_file(property_error_context *ctx, property prop, property_istream *in,
               property_node *top, uint32_t *taken) {
  property_held_file held;
  int32_t fd = (int32_t)in->context;
  int32_t rc = property_held_file_take(in, fd, &held);
  if (rc == 0) return false;
  if (rc < 0) return property_error_set(ctx, rc), true;
  *top = read_held(ctx, prop, in, held.bytes, held.size, taken);
  property_held_file_release(fd, &held, *taken);
  return true;
}

// Input from a memory stream or a memory file is all there already, and a
// file can be read whole: the XML reader reads it in place from the first
// byte the ring has not handed out, and the input moves just past what it
// took, as though the ring had not read ahead. False for other input.
bool read_in_place(property_error_context *ctx, property prop, property_istream *in,
                   property_node *top, uint32_t *taken) {
  if (in->read == mem_read) {
    property_mem_stream *s = mem_stream_of("mem_read", in->context);
    if (s) *top = read_mem_stream(ctx, prop, in, s, taken);
    return s != nullptr;
  }
  uint32_t rest = 0;
  const uint8_t *after = in->read == kzm_memfs_read ? kzm_memfs_rest(in->context, &rest) : nullptr;
  if (after) return *top = read_memfs(ctx, prop, in, after, rest, taken), true;
  return in->read == kzm_boot_read_file && read_file(ctx, prop, in, top, taken);
}

property_node read_xml(property_error_context *ctx, property prop, property_istream *in,
                       uint32_t *consumed) {
  property_node top = nullptr;
  uint32_t taken = 0;
  if (!read_in_place(ctx, prop, in, &top, &taken))
    return property_read_xml(ctx, prop, in, consumed);
  if (consumed) *consumed = taken;
  return top;
}

property_node read_tree(property_error_context *ctx, property prop, uint32_t mode, bool meta,
                        uint32_t *consumed) {
  property_istream *in = input_of(prop);
  int32_t form = meta ? PROPERTY_BINARY_META : PROPERTY_BINARY_WHOLE;
  Format format;
  int32_t rc = recognise(in, form, mode, &format);
  if (rc < 0) return property_error_set(ctx, rc), nullptr;
  if (format == Format::kBinary) return property_read_binary(ctx, prop, mode, in, form, consumed);
  if (meta) return property_error_set(ctx, prop_error(KZM_PROP_NOT_SUPPORTED)), nullptr;
  if (format == Format::kUnknown)
    return property_error_set(ctx, prop_error(KZM_PROP_UNKNOWN_FORMAT)), nullptr;
  if (format == Format::kXml) return read_xml(ctx, prop, in, consumed);
  return property_read_json(ctx, prop, in, consumed);
}

// An insert read builds the new subtree beside the node it replaces and
// swaps them only once the read succeeded, so a failed read leaves the
// document as it was.
int32_t read_document(const char *operation, const char *name, property prop, property_node *node,
                      property_read_func read, uint32_t context, bool meta) {
  if (!read) return log_null(operation, "read_func"), kBadArgument;
  if (!prop && !node) return log_null_pair(operation, "node"), kBadDescriptor;
  if (node && !*node) return log_null(operation, "node"), kBadDescriptor;
  property_error_context ctx = {name, 0, {}};
  property_node target = node ? *node : nullptr;
  if (target) {
    prop = document_of(target);
    if (node_is_attribute(target)) return fail(&ctx, prop, KZM_PROP_PERM_READ_ATTR);
  } else {
    property_clear(prop);
  }
  uint32_t mode = mode_of(prop);
  property_istream_init(input_of(prop), read, context);
  uint32_t consumed = 0;
  property_node top = read_tree(&ctx, prop, mode, meta, &consumed);
  if (ctx.code < 0) return report(&ctx, prop);
  property_node parent = anchor_of(prop), prev = nullptr, next = nullptr;
  if (target) {
    parent = node_parent(mode, target);
    prev = node_prev(mode, target);
    next = node_next(mode, target);
    node_unlink(mode, target);
    node_free(mode, &prop->heap, target);
  }
  if (top) node_insert_child(mode, parent, top, prev, next);
  if (node) *node = top;
  return (int32_t)consumed;
}

// The tree an operation works on: node's subtree, or the document's root.
property_node subtree_of(property_error_context *ctx, property *prop, property_node node,
                         int32_t attribute_error) {
  if (node) {
    *prop = document_of(node);
    if (node_is_attribute(node))
      return property_error_set(ctx, prop_error(attribute_error)), nullptr;
    return node;
  }
  property_node root = node_first_child(mode_of(*prop), anchor_of(*prop));
  if (!root) property_error_set(ctx, prop_error(KZM_PROP_NODE_EMPTY));
  return root;
}

int32_t read_data(property_error_context *ctx, property prop, property_node top) {
  property_istream *in = input_of(prop);
  uint32_t mode = mode_of(prop);
  Format format;
  int32_t rc = recognise(in, PROPERTY_BINARY_DATA, mode, &format);
  if (rc < 0) return property_error_set(ctx, rc);
  if (format == Format::kXml || format == Format::kJson)
    return property_error_set(ctx, prop_error(KZM_PROP_NOT_SUPPORTED));
  if (format == Format::kUnknown)
    return property_error_set(ctx, prop_error(KZM_PROP_UNKNOWN_FORMAT));
  rc = property_read_binary_data(ctx, prop, mode, top, in);
  return rc < 0 ? rc : rc + 4;
}

int32_t write_tree(property_error_context *ctx, property prop, property_node top, int32_t form) {
  property_ostream *out = output_of(prop);
  uint32_t format = prop->flags & (PROP_FLAG_BINARY | PROP_FLAG_JSON);
  if (format == PROP_FLAG_BINARY)
    return property_write_binary(ctx, mode_of(prop), top, out, prop->flags, form);
  if (form == PROPERTY_BINARY_WHOLE && format == PROP_FLAG_JSON)
    return property_write_json(ctx, top, out, prop->flags);
  if (form == PROPERTY_BINARY_WHOLE && format == 0)
    return property_write_xml(ctx, top, out, prop->flags);
  return property_error_set(ctx, prop_error(KZM_PROP_NOT_SUPPORTED));
}

int32_t write_document(const char *operation, const char *name, property prop, property_node node,
                       property_write_func write, uint32_t context, int32_t form,
                       const void *fingerprint, int32_t fingerprint_size) {
  if (!prop && !node) return log_null_pair(operation, "node"), kBadDescriptor;
  property_error_context ctx = {name, 0, {}};
  property_node top = subtree_of(&ctx, &prop, node, KZM_PROP_PERM_WRITE_ATTR);
  if (!top) return report(&ctx, prop);
  if (fingerprint && property_binary_check_fingerprint(&ctx, mode_of(prop), top, fingerprint,
                                                       fingerprint_size) < 0)
    return report(&ctx, prop);
  property_ostream_init(output_of(prop), prop->flags & PROP_FLAG_ENCODING,
                        write ? write : count_only, context);
  int32_t rc = write_tree(&ctx, prop, top, form);
  return rc < 0 ? report(&ctx, prop) : rc;
}

// The size formulas work in 32 bits; a text that declares impossible sizes
// must not wrap them into a small buffer that the read then overruns.
int32_t document_size(bool extended, uint32_t nodes, uint32_t values, uint32_t names) {
  if (!extended && nodes > PROPERTY_MAX_COMPACT_NODE) return prop_error(KZM_PROP_NODE_OVER_65535);
  uint64_t size = (uint64_t)(extended ? 56 : 52) * nodes + values + names + 8 + 638;
  if (size > INT32_MAX) return prop_error(KZM_PROP_MEM_NODE);
  return (int32_t)(extended ? property_size_extended(nodes, values, names)
                            : property_size_compact(nodes, values));
}

int32_t query_memsize(const char *operation, property_read_func read, uint32_t context,
                      bool extended, uint32_t *nodes, uint32_t *value_bytes, uint32_t *name_bytes) {
  if (!read) return log_null(operation, "read_func"), kBadArgument;
  property_error_context ctx = {operation, 0, {}};
  property_istream in;
  property_istream_init(&in, read, context);
  uint32_t mode = extended ? 0xffffffffu : 0;
  uint32_t n = 0, values = 0, names = 0;
  Format format;
  int32_t rc = recognise(&in, PROPERTY_BINARY_WHOLE, mode, &format);
  if (rc < 0) return rc;
  switch (format) {
    case Format::kBinary:
      rc = property_memsize_binary(&ctx, mode, &in, &n, &values, &names);
      break;
    case Format::kXml:
      rc = property_memsize_xml(&ctx, extended, &in, &n, &values, &names);
      break;
    case Format::kJson:
      rc = property_memsize_json(&ctx, extended, &in, &n, &values, &names);
      break;
    case Format::kUnknown:
      return prop_error(KZM_PROP_UNKNOWN_FORMAT);
  }
  if (rc < 0) return rc;
  if (nodes) *nodes = n;
  if (value_bytes) *value_bytes = values;
  if (name_bytes) *name_bytes = names;
  return document_size(extended, n, values, names);
}

}  // namespace

extern "C" {

int32_t property_read(property prop, property_node *node, property_read_func read,
                      uint32_t context) {
  return read_document("read", "property_read", prop, node, read, context, false);
}

int32_t property_read_meta(property prop, property_node *node, property_read_func read,
                           uint32_t context) {
  return read_document("read_meta", "property_read_meta", prop, node, read, context, true);
}

int32_t property_read_data(property prop, property_node node, property_read_func read,
                           uint32_t context) {
  if (!read) return log_null("read_data", "read_func"), kBadArgument;
  if (!prop && !node) return log_null_pair("read_data", "node"), kBadDescriptor;
  property_error_context ctx = {"property_read_data", 0, {}};
  property_node top = subtree_of(&ctx, &prop, node, KZM_PROP_PERM_READ_ATTR);
  if (!top) return report(&ctx, prop);
  property_istream_init(input_of(prop), read, context);
  int32_t rc = read_data(&ctx, prop, top);
  return rc < 0 ? report(&ctx, prop) : rc;
}

int32_t property_read_query_memsize(property_read_func read, uint32_t context, uint32_t *nr_node,
                                    uint32_t *sz_value) {
  return query_memsize("read_query_memsize", read, context, false, nr_node, sz_value, nullptr);
}

int32_t property_read_query_memsize_long(property_read_func read, uint32_t context,
                                         uint32_t *nr_node, uint32_t *sz_value, uint32_t *sz_name) {
  return query_memsize("read_query_memsize_long", read, context, true, nr_node, sz_value, sz_name);
}

property property_file_read(const char *path, uint32_t flags, void *buffer, uint32_t size) {
  if (!buffer || size < kMinFileBuffer) return nullptr;
  property prop = property_create(flags, buffer, size);
  if (!prop) return nullptr;
  int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, 0644);
  if (fd <= 0) return nullptr;
  int32_t rc = property_read(prop, nullptr, kzm_boot_read_file, (uint32_t)fd);
  kzm_fs_close(fd);
  if (rc < 0) {
    log_warning("prop", "read error '%s'(%08x)", path, (uint32_t)rc);
    return nullptr;
  }
  return prop;
}

property property_mem_read(const void *data, uint32_t data_size, uint32_t flags, void *buffer,
                           uint32_t size) {
  if (!buffer || size < kMinFileBuffer) return nullptr;
  property prop = property_create(flags, buffer, size);
  if (!prop) return nullptr;
  property_mem_stream stream;
  uint32_t id = mem_id(&stream, const_cast<void *>(data), data_size);
  if (!id) return nullptr;
  int32_t rc = property_read(prop, nullptr, mem_read, id);
  kzm_desc_free(id);
  if (rc < 0) {
    log_warning("prop", "read error by mem[%p:%u](%08x)", data, data_size, (uint32_t)rc);
    return nullptr;
  }
  return prop;
}

int32_t property_part_write(property prop, property_node node, property_write_func write,
                            uint32_t context) {
  return write_document("part_write", "property_part_write", prop, node, write, context,
                        PROPERTY_BINARY_WHOLE, nullptr, 0);
}

int32_t property_part_write_meta(property prop, property_node node, property_write_func write,
                                 uint32_t context) {
  return write_document("part_write_meta", "property_part_write_meta", prop, node, write, context,
                        PROPERTY_BINARY_META, nullptr, 0);
}

int32_t property_part_write_data(property prop, property_node node, property_write_func write,
                                 uint32_t context, const void *fingerprint,
                                 int32_t fingerprint_size) {
  return write_document("part_write_data", "property_part_write_data", prop, node, write, context,
                        PROPERTY_BINARY_DATA, fingerprint, fingerprint_size);
}

int32_t property_query_size(property prop) {
  if (!prop) return log_null("query_size", "prop"), kBadDescriptor;
  return write_document("query_size", "property_query_size", prop, nullptr, nullptr, 0,
                        PROPERTY_BINARY_WHOLE, nullptr, 0);
}

// A null document is refused before the file is opened: opening truncates.
int32_t property_file_write(property prop, const char *path) {
  if (!prop) return log_null("file_write", "prop"), kBadDescriptor;
  int32_t fd = kzm_fs_open(path, KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC, 0644);
  if (fd <= 0) return fd;
  int32_t rc = property_part_write(prop, nullptr, file_write, (uint32_t)fd);
  kzm_fs_close(fd);
  return rc;
}

int32_t property_mem_write(property prop, void *buffer, uint32_t size) {
  property_mem_stream stream;
  uint32_t id = mem_id(&stream, buffer, size);
  if (!id) return kNoDescriptor;
  int32_t rc = property_part_write(prop, nullptr, mem_write, id);
  kzm_desc_free(id);
  if (rc < 0) log_warning("prop", "write error by mem[%p:%u](%08x)", buffer, size, (uint32_t)rc);
  return rc;
}

int32_t property_get_fingerprint(property prop, property_node node, void *fingerprint,
                                 int32_t size) {
  if (!fingerprint) return log_null("get_fingerprint", "finger_print"), kBadArgument;
  if (!prop && !node) return log_null_pair("get_fingerprint", "node"), kBadDescriptor;
  property_error_context ctx = {"property_get_fingerprint", 0, {}};
  property_node top = node ? node : node_first_child(mode_of(prop), anchor_of(prop));
  if (node) prop = document_of(node);
  if (!top) return fail(&ctx, prop, KZM_PROP_NODE_EMPTY);
  int32_t rc = property_binary_fingerprint(&ctx, mode_of(prop), top, fingerprint, size);
  return rc < 0 ? report(&ctx, prop) : 0;
}

}  // extern "C"
