// Node records: links by node number, values in the record or in a data
// block, list surgery and finders, and the absolute path of a node.
#include <cstddef>
#include <cstring>

#include "kzm-error.h"
#include "kzm-printf.h"
#include "property/property-size.h"
#include "property/property.h"

namespace {

int32_t prop_error(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

bool same_list_end(property_node parent, property_node node, int32_t field, uint32_t mode) {
  return node_follow(mode, parent, field) == node;
}

// Places text in front of *pos; false when it does not fit.
bool put_front(char *buffer, int32_t *pos, const char *text, int32_t length) {
  if (*pos < length) return false;
  *pos -= length;
  std::memcpy(buffer + *pos, text, length);
  return true;
}

int32_t same_named_before(uint32_t mode, property_node node) {
  int32_t k = 0;
  for (property_node p = node_prev(mode, node); p; p = node_prev(mode, p))
    if (nodename_equal(&p->name, &node->name)) ++k;
  return k;
}

}  // namespace

extern "C" {

property_heap *node_heap(uint32_t mode, property_node node) {
  property_node anchor = node_anchor(mode, node);
  return reinterpret_cast<property_heap *>(property_node_bytes(anchor) - anchor->value);
}

property node_document(uint32_t mode, property_node node) {
  return reinterpret_cast<property>(reinterpret_cast<uint8_t *>(node_heap(mode, node)) -
                                    offsetof(struct property_s, heap));
}

static void release_node(uint32_t mode, property_heap *heap, property_node node) {
  if (node_size(node) > 4 && node->value) property_heap_free(heap, node_block(node));
  node_set_size(node, 0);
  node->value = 0;
  if (mode) nodename_release(heap, &node->name);
  property_heap_free_node(heap, node);
}

// Post-order, attributes before children: always takes the first entry of
// a list, so the links it reads are never those of a released slot.
void node_free(uint32_t mode, property_heap *heap, property_node node) {
  if (!node) return;
  property_node current = node;
  for (;;) {
    for (;;) {
      property_node below = node_first_attribute(mode, current);
      if (!below) below = node_first_child(mode, current);
      if (!below) break;
      current = below;
    }
    if (current == node) {
      release_node(mode, heap, current);
      return;
    }
    property_node parent = node_parent(mode, current);
    property_node next = node_next(mode, current);
    uint32_t next_number = node_link(mode, current, PROPERTY_LINK_NEXT);
    int32_t field = same_list_end(parent, current, PROPERTY_LINK_ATTR, mode) ? PROPERTY_LINK_ATTR
                                                                             : PROPERTY_LINK_CHILD;
    node_set_link(mode, parent, field, next_number);
    if (next) node_set_link(mode, next, PROPERTY_LINK_PREV, 0);
    release_node(mode, heap, current);
    current = next ? next : parent;
  }
}

int32_t node_resize_value_full(property_error_context *ctx, property_heap *heap,
                               property_node node, uint32_t size, int32_t keep) {
  if (size > PROPERTY_MAX_VALUE_SIZE)
    return property_error_set(ctx, prop_error(KZM_PROP_ARG_SIZE), (int32_t)size,
                              PROPERTY_MAX_VALUE_SIZE);
  uint32_t old = node_size(node);
  if (old <= 4 && size <= 4) {
    if (size == 0) node->value = 0;
  } else if (old <= 4) {
    void *block = property_heap_alloc(heap, size);
    if (!block) return property_error_set(ctx, prop_error(KZM_PROP_MEM_VALUE));
    if (keep && old) std::memcpy(block, &node->value, old);
    node_set_block(node, block);
  } else if (size > 4) {
    void *block = node->value ? property_heap_realloc(heap, node_block(node), size, keep)
                              : property_heap_alloc(heap, size);
    if (!block) return property_error_set(ctx, prop_error(KZM_PROP_MEM_VALUE));
    node_set_block(node, block);
  } else {
    uint32_t kept = 0;
    void *block = node_block(node);
    if (keep && block) std::memcpy(&kept, block, size);
    if (block) property_heap_free(heap, block);
    node->value = kept;
  }
  node_set_size(node, size);
  return 0;
}

int32_t node_store_value(property_error_context *ctx, property_heap *heap, property_node node,
                         const void *data, uint32_t size) {
  int32_t rc = node_resize_value(ctx, heap, node, size, 0);
  if (rc < 0) return rc;
  if (size == 0) return 0;
  uint8_t *target = static_cast<uint8_t *>(node_value(node));
  std::memmove(target, data, size);
  std::memset(target + size, 0, property_round4(size) - size);
  return (int32_t)size;
}

int32_t node_write_value(property_error_context *ctx, property_heap *heap, property_node node,
                         uint32_t type, const void *data, uint32_t size) {
  if (!property_type_valid(type))
    return property_error_set(ctx, prop_error(KZM_PROP_ARG_TYPE), (int32_t)type);
  if (type != node->type) {
    bool node_array = node->type & PROP_TYPE_ARRAY_BIT, given_array = type & PROP_TYPE_ARRAY_BIT;
    if (node_array && !given_array) return property_error_set(ctx, prop_error(KZM_PROP_TYPE_ARRAY));
    if (given_array && !node_array)
      return property_error_set(ctx, prop_error(KZM_PROP_TYPE_NOTARRAY));
    return property_error_set(ctx, prop_error(KZM_PROP_TYPE_DIFF), property_type_name(node->type),
                              property_type_name(type));
  }
  int32_t rc = node_store_value(ctx, heap, node, data, size);
  if (rc < 0) return rc;
  node->type = (uint8_t)(type & 0x7f);
  return rc;
}

int32_t node_read_value(property_error_context *ctx, property_node node, uint32_t type,
                        void *buffer, uint32_t buffer_size) {
  if (!property_type_valid(type))
    return property_error_set(ctx, prop_error(KZM_PROP_ARG_TYPE), (int32_t)type);
  if (node->type == PROP_TYPE_VOID) return property_error_set(ctx, prop_error(KZM_PROP_TYPE_VOID));
  if ((type & PROP_TYPE_MASK) != (node->type & PROP_TYPE_MASK))
    return property_error_set(ctx, prop_error(KZM_PROP_TYPE_DIFF), property_type_name(node->type),
                              property_type_name(type));
  uint32_t size = node_size(node);
  if (buffer_size < size)
    return property_error_set(ctx, prop_error(KZM_PROP_ARG_BUFSIZE), (int32_t)buffer_size,
                              (int32_t)size);
  if (size) std::memcpy(buffer, node_value(node), size);
  return (int32_t)size;
}

property_node node_copy(property_error_context *ctx, uint32_t mode, property_heap *heap,
                        property_node source) {
  property_node copy = node_alloc(ctx, heap);
  if (!copy) return nullptr;
  copy->type = source->type;
  if (nodename_copy(ctx, mode, heap, &copy->name, &source->name) < 0 ||
      node_store_value(ctx, heap, copy, node_value(source), node_size(source)) < 0) {
    node_free(mode, heap, copy);
    property_error_set(ctx, prop_error(KZM_PROP_MEM_NODE));
    return nullptr;
  }
  return copy;
}

property_node node_unlink(uint32_t mode, property_node node) {
  property_node parent = node_parent(mode, node);
  property_node prev = node_prev(mode, node), next = node_next(mode, node);
  uint32_t next_number = node_link(mode, node, PROPERTY_LINK_NEXT);
  if (prev) {
    node_set_link(mode, prev, PROPERTY_LINK_NEXT, next_number);
  } else {
    int32_t field = same_list_end(parent, node, PROPERTY_LINK_CHILD, mode) ? PROPERTY_LINK_CHILD
                                                                           : PROPERTY_LINK_ATTR;
    node_set_link(mode, parent, field, next_number);
  }
  if (next)
    node_set_link(mode, next, PROPERTY_LINK_PREV, node_link(mode, node, PROPERTY_LINK_PREV));
  return parent;
}

void node_remove_child(uint32_t mode, property_heap *heap, property_node parent,
                       property_node node) {
  (void)parent;
  node_unlink(mode, node);
  node_free(mode, heap, node);
}

property_node node_last_child(uint32_t mode, property_node node) {
  property_node child = node_first_child(mode, node);
  if (!child) return nullptr;
  for (property_node next = node_next(mode, child); next; next = node_next(mode, next))
    child = next;
  return child;
}

property_node node_find_child(uint32_t mode, property_node parent, const property_nodename *name,
                              int32_t index, property_node *prev) {
  property_node before = nullptr;
  if (index >= 0) {
    for (property_node child = node_first_child(mode, parent); child;
         before = child, child = node_next(mode, child)) {
      if (!nodename_equal(&child->name, name)) continue;
      if (index <= 1) {
        if (prev) *prev = before;
        return child;
      }
      --index;
    }
    if (prev) *prev = before;
    return nullptr;
  }
  if (prev) *prev = nullptr;
  for (property_node child = node_last_child(mode, parent); child; child = node_prev(mode, child)) {
    if (nodename_equal(&child->name, name) && ++index == 0) return child;
  }
  return nullptr;
}

property_node node_find_attribute(uint32_t mode, property_node node, const property_nodename *name,
                                  property_node *prev, property_node *next) {
  property_node before = nullptr;
  for (property_node attr = node_first_attribute(mode, node); attr;
       before = attr, attr = node_next(mode, attr)) {
    int order = nodename_compare(&attr->name, name);
    if (order < 0) continue;
    *prev = before;
    if (order == 0) {
      *next = node_next(mode, attr);
      return attr;
    }
    *next = attr;
    return nullptr;
  }
  *prev = before;
  *next = nullptr;
  return nullptr;
}

int32_t property_node_path_text(uint32_t mode, property_node node, char *buffer, int32_t size,
                                int32_t with_index) {
  const int32_t too_small = prop_error(KZM_PROP_ARG_BUFSIZE);
  if (size <= 0) return too_small;
  char name[PROPERTY_EXTENDED_NAME_MAX + 16];
  property_node attribute = nullptr;
  if (node_is_attribute(node)) {
    attribute = node;
    node = node_parent(mode, node);
  }
  int32_t pos = size;
  for (; !node_is_anchor(mode, node); node = node_parent(mode, node)) {
    int32_t length = nodename_to_text(&node->name, name, sizeof name);
    int32_t k = with_index ? same_named_before(mode, node) : 0;
    length += k ? std_snprintf(name + length, (int)sizeof name - length, "#%u/", (unsigned)k)
                : std_snprintf(name + length, (int)sizeof name - length, "/");
    if (!put_front(buffer, &pos, name, length)) return too_small;
  }
  if (!put_front(buffer, &pos, "/", 1)) return too_small;
  if (attribute) {
    int32_t length = nodename_to_text(&attribute->name, name, sizeof name);
    name[length++] = '@';
    if (!put_front(buffer, &pos, name, length)) return too_small;
  }
  int32_t length = size - pos - 1;
  std::memmove(buffer, buffer + pos, length);
  buffer[length] = 0;
  return length;
}

}  // extern "C"
