// Buffer sizes for a subtree: node, value and name counts and the sizes of
// its compact binary meta and data parts.
#include "kzm-error.h"
#include "kzm-log.h"
#include "property/property-size.h"
#include "property/property.h"

namespace {

struct Counters {
  uint32_t meta;
  uint32_t one_byte;
  uint32_t two_byte;
  uint32_t four_byte;
  uint32_t value_bytes;
  uint32_t name_bytes;
};

void count_node(property_error_context *, uint32_t mode, property_node node, int32_t, void *user) {
  Counters *c = static_cast<Counters *>(user);
  c->meta += nodename_binary_size(&node->name) + 1;
  uint32_t type = node_type(node), size = node_size(node);
  bool array = type & PROP_TYPE_ARRAY_BIT;
  int32_t type_size = property_type_size(type);
  if (!array && type_size == 1)
    c->one_byte += 1;
  else if (!array && type_size == 2)
    c->two_byte += 2;
  else
    c->four_byte += property_round4(size) + ((type_size == -1 || array) ? 4 : 0);
  c->value_bytes += (uint32_t)property_value_block(size);
  if (mode) {
    c->name_bytes += (uint32_t)property_block_size(nodename_length(&node->name));
  }
}

void count_leave(property_error_context *, uint32_t, property_node, int32_t, void *user) {
  static_cast<Counters *>(user)->meta += 1;
}

}  // namespace

extern "C" {

int32_t property_node_query_stat(property prop, property_node node, property_node_stat *stat) {
  if (!stat) {
    log_warning("property", "%s: %s==NULL", "node_query_stat", "stat");
    return KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_INVAL);
  }
  if (!prop && !node) {
    log_warning("property", "%s: %s==NULL and %s==NULL", "node_query_stat", "prop", "node");
    return KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_BADF);
  }
  uint32_t mode = node ? node_mode(node) : node_mode(property_heap_anchor(&prop->heap));
  property_node start = node ? node : node_first_child(mode, property_heap_anchor(&prop->heap));
  property_node_stat result = {0, 0, 0, 0, 0};
  if (start) {
    property_error_context ctx = {"node_query_stat", 0, {}};
    Counters c = {1, 0, 0, 0, 0, 0};
    int32_t count = node_traverse(&ctx, mode, start, count_node, count_node, count_leave, &c);
    result.node_count = (uint32_t)count;
    result.value_bytes = c.value_bytes;
    result.name_bytes = c.name_bytes;
    result.meta_size = property_round4(c.meta);
    result.data_size = c.four_byte + property_round4(c.one_byte) + property_round4(c.two_byte);
  }
  *stat = result;
  return (int32_t)(mode ? property_size_extended(result.node_count, result.value_bytes,
                                                 result.name_bytes)
                        : property_size_compact(result.node_count, result.value_bytes));
}

}  // extern "C"
