/* Inside of a property document: header, heap control, node records, error
 * contexts and the node operations the document, path and format units are
 * built from. A document lives in one caller buffer; every link inside it is
 * a node number counted in 48-byte slots down from the anchor. */
#ifndef KZM_PRIVATE_PROPERTY_H
#define KZM_PRIVATE_PROPERTY_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kzm-property.h"
#include "property/property-size.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  PROPERTY_HEADER_SIZE = 576,
  PROPERTY_NODE_SIZE = 48,
  PROPERTY_MAX_VALUE_SIZE = 0xffffff,
  PROPERTY_MAX_COMPACT_NODE = 65535,
  PROPERTY_COMPACT_NAME_MAX = 36,
  PROPERTY_EXTENDED_NAME_MAX = 4096,
  PROPERTY_MODE_BYTE_COMPACT = 1,
  PROPERTY_MODE_BYTE_EXTENDED = 0xfe,
  PROPERTY_FREE_SLOT = 255,
  PROPERTY_HEAP_NONE = 1
};

/* Offsets counted from the heap control's own address. */
typedef struct property_heap {
  uint32_t anchor;
  uint32_t data_start;
  uint32_t data_top;
  uint32_t node_bottom;
  uint32_t free_head;
  uint32_t free_tail;
} property_heap;

/* Named like its operation, so always written "struct property_heap_stat". */
struct property_heap_stat {
  uint32_t gap;
  uint32_t free_node_bytes;
  uint32_t free_node_runs;
  uint32_t free_data_bytes;
  uint32_t free_data_runs;
};

struct property_s {
  uint8_t stream[536]; /* input or output stream while reading or writing */
  property_heap heap;
  uint32_t flags;
  int32_t error;
  uint32_t passcode;
  uint8_t skipped;
  uint8_t zero[3];
};

/* The first 28 bytes of a node record. Packed: seven words of six-bit codes,
 * byte 24 the length code 6 * length + 1. Extended: text address and
 * length, the high halves of the six links, byte 24 = 0xfe. */
typedef union property_nodename {
  uint32_t words[7];
  uint8_t bytes[28];
  struct {
    uint8_t address[8]; /* a pointer, unaligned so that the record stays 28 bytes */
    uint32_t length;
    uint16_t high[6];
    uint8_t mode;
    uint8_t unused[3];
  } ext;
} property_nodename;

static inline const char *nodename_text(const property_nodename *record) {
  const char *text;
  memcpy(&text, record->ext.address, sizeof text);
  return text;
}

static inline void nodename_set_text(property_nodename *record, const char *text) {
  memcpy(record->ext.address, &text, sizeof text);
}

enum {
  PROPERTY_LINK_INDEX = 0,
  PROPERTY_LINK_PREV = 1,
  PROPERTY_LINK_NEXT = 2,
  PROPERTY_LINK_PARENT = 3,
  PROPERTY_LINK_CHILD = 4,
  PROPERTY_LINK_ATTR = 5
};

struct property_node_s {
  property_nodename name;
  uint32_t value;
  uint16_t link[6];
  uint16_t size_low;
  uint8_t size_high;
  uint8_t type;
};

#ifdef __cplusplus
// The node record as raw bytes: offsets and links are counted from its first
// byte, which may lie past the name record.
inline uint8_t *property_node_bytes(property_node node) {
  return reinterpret_cast<uint8_t *>(node);
}
#endif

#ifdef __cplusplus
static_assert(sizeof(struct property_s) == 576, "document header");
static_assert(offsetof(struct property_s, heap) == 536, "heap control");
static_assert(sizeof(property_nodename) == 28, "name record");
static_assert(offsetof(struct property_node_s, name) == 0, "node bytes start at the name");
static_assert(sizeof(struct property_node_s) == 48, "node record");
static_assert(offsetof(struct property_node_s, value) == 28, "value field");
#endif

typedef struct property_error_context {
  const char *name;
  int32_t code;
  union {
    const char *text[2];
    struct {
      const char *text;
      int32_t number;
    } text_number;
    int32_t number[2];
    char store[40];
  } args;
} property_error_context;

/* Errors (property-error). The arguments follow the code's row: texts as
 * const char *, numbers as int32_t, a node name as const property_nodename *,
 * and a text by address and uint32_t length. */
int32_t property_error_set(property_error_context *ctx, int32_t code, ...);
/* Records a failure as the document's sticky error (the first one only)
 * and logs it when the document asks for it. */
int32_t property_error_report(property_error_context *ctx, property prop);

/* Types (property-type). */
int32_t property_type_valid(uint32_t type);
int32_t property_type_size(uint32_t type);
int32_t property_type_count(uint32_t type);
int32_t property_type_elem_size(uint32_t type);
int32_t property_type_elem_kind(uint32_t type);
int32_t property_type_swap_size(uint32_t type);
const char *property_type_name(uint32_t type);
uint32_t property_type_lookup(const char *name);
int32_t property_type_value_size(uint32_t type);

/* Heap (property-heap). */
int32_t property_heap_init(property_heap *heap, void *area, uint32_t size, int32_t extended);
void property_heap_reset(property_heap *heap, uint32_t mode);
property_node property_heap_alloc_node(property_error_context *ctx, property_heap *heap);
void property_heap_free_node(property_heap *heap, property_node node);
/* Whether p is a node slot of the heap in use (not free, not in the gap). */
int32_t property_heap_holds_node(property_heap *heap, const void *p);
/* A block of n payload bytes, n a block size, from the gap's lower edge;
 * null when the gap is too small. */
static inline void *property_heap_take_edge(property_heap *heap, uint32_t n) {
  if ((uint64_t)heap->data_top + 4 + n > heap->node_bottom) return NULL;
  uint8_t *block = (uint8_t *)heap + heap->data_top;
  memcpy(block, &n, 4);
  heap->data_top += 4 + n;
  return block + 4;
}
/* A block of n payload bytes, n a block size, from the free list, else from
 * the edge. */
void *property_heap_alloc_listed(property_heap *heap, uint32_t n);
/* Inline: a document being read has no free blocks, and takes each block
 * from the edge. */
static inline void *property_heap_alloc(property_heap *heap, uint32_t size) {
  uint32_t n = (uint32_t)property_block_size(size);
  if (heap->free_head != PROPERTY_HEAP_NONE) return property_heap_alloc_listed(heap, n);
  return property_heap_take_edge(heap, n);
}
void *property_heap_realloc(property_heap *heap, void *payload, uint32_t size, int32_t keep);
void property_heap_free(property_heap *heap, void *payload);
void property_heap_stat(property_heap *heap, struct property_heap_stat *stat);
/* A heap without free blocks or slots takes every block and slot from its
 * edges: rewound to a control saved by the mark, it has given back all it
 * took since. 0 (nothing saved) when it holds free blocks or slots. */
int32_t property_heap_mark(property_heap *heap, property_heap *mark);
void property_heap_rewind(property_heap *heap, const property_heap *mark);
static inline property_node property_heap_anchor(property_heap *heap) {
  return (property_node)((uint8_t *)heap + heap->anchor);
}
uint32_t property_size_compact(uint32_t nodes, uint32_t value_bytes);
uint32_t property_size_extended(uint32_t nodes, uint32_t value_bytes, uint32_t name_bytes);

/* Names (property-nodename). */
int32_t nodename_check_compact(const char *text, uint32_t length);
int32_t nodename_check_extended(const char *text, uint32_t length);
int32_t nodename_pack(property_nodename *record, const char *text, uint32_t length);
int32_t nodename_make_extended(property_error_context *ctx, property_heap *heap,
                               property_nodename *record, const char *text, uint32_t length);
/* nodename_make_extended for a text its caller has already checked. */
int32_t nodename_store_extended(property_error_context *ctx, property_heap *heap,
                                property_nodename *record, const char *text, uint32_t length);
/* A name record over text for comparing: packed or pointing at the text. */
int32_t nodename_create_temp(property_error_context *ctx, uint32_t mode, property_nodename *record,
                             const char *text, uint32_t length);
int32_t nodename_copy(property_error_context *ctx, uint32_t mode, property_heap *heap,
                      property_nodename *target, const property_nodename *source);
int32_t nodename_replace(property_error_context *ctx, uint32_t mode, property_heap *heap,
                         property_nodename *target, const property_nodename *source);
void nodename_release(property_heap *heap, property_nodename *record);
int32_t nodename_to_text(const property_nodename *record, char *buffer, uint32_t size);
int32_t nodename_equal(const property_nodename *a, const property_nodename *b);
int32_t nodename_compare(const property_nodename *a, const property_nodename *b);
uint32_t nodename_length(const property_nodename *record);
/* Bytes the name takes in the binary meta part. */
uint32_t nodename_binary_size(const property_nodename *record);

/* The compact binary form of a name, through the byte functions of a
 * stream: a reader returns the bytes it placed (fewer at the end of the
 * input) or a negative code; a writer returns the bytes it took or a
 * negative code. */
typedef int32_t (*property_byte_reader)(void *stream, void *buffer, uint32_t size);
typedef int32_t (*property_byte_writer)(void *stream, const void *data, uint32_t size);
int32_t nodename_read_binary(property_error_context *ctx, property_nodename *record,
                             property_heap *heap, property_byte_reader read, void *stream);
/* nodename_read_binary from bytes in memory: the bytes taken when all of the
 * name is among the available ones, else 0 (the stream path then reads it
 * and reports what is wrong), or a code when its text cannot be stored. */
int32_t nodename_decode_binary(property_error_context *ctx, property_nodename *record,
                               property_heap *heap, const uint8_t *in, uint32_t available);
int32_t nodename_skip_binary(property_error_context *ctx, uint32_t mode, property_byte_reader read,
                             void *stream, uint32_t *length);
/* The bytes of the binary form (at most 4098) into out; their number. */
uint32_t nodename_encode_binary(const property_nodename *record, uint8_t *out);
int32_t nodename_write_binary(const property_nodename *record, property_byte_writer write,
                              void *stream);
struct mdigest_ctx;
void nodename_digest(const property_nodename *record, struct mdigest_ctx *digest);

/* Nodes (property-node). */
static inline uint32_t node_mode(const struct property_node_s *node) {
  return (node->name.bytes[24] & 1) ? 0u : 0xffffffffu;
}
/* The link and value accessors are inline: every reader, writer and walk
 * goes through them once or more per node. */
static inline uint32_t node_link(uint32_t mode, const struct property_node_s *node,
                                 int32_t field) {
  return node->link[field] | (((uint32_t)node->name.ext.high[field] << 16) & mode);
}

static inline void node_set_link(uint32_t mode, property_node node, int32_t field,
                                 uint32_t number) {
  node->link[field] = (uint16_t)number;
  if (mode) node->name.ext.high[field] = (uint16_t)(number >> 16);
}

static inline property_node node_at(property_node anchor, uint32_t number) {
  return (property_node)((uint8_t *)anchor - (size_t)PROPERTY_NODE_SIZE * number);
}

static inline property_node node_anchor(uint32_t mode, property_node node) {
  return (property_node)((uint8_t *)node +
                         (size_t)PROPERTY_NODE_SIZE * node_link(mode, node, PROPERTY_LINK_INDEX));
}

static inline property_node node_follow(uint32_t mode, property_node node, int32_t field) {
  uint32_t number = node_link(mode, node, field);
  return number ? node_at(node_anchor(mode, node), number) : NULL;
}

static inline property_node node_first_child(uint32_t mode, property_node node) {
  return node_follow(mode, node, PROPERTY_LINK_CHILD);
}

static inline property_node node_first_attribute(uint32_t mode, property_node node) {
  return node_follow(mode, node, PROPERTY_LINK_ATTR);
}

static inline property_node node_next(uint32_t mode, property_node node) {
  return node_follow(mode, node, PROPERTY_LINK_NEXT);
}

static inline property_node node_prev(uint32_t mode, property_node node) {
  return node_follow(mode, node, PROPERTY_LINK_PREV);
}

static inline property_node node_parent(uint32_t mode, property_node node) {
  return node_at(node_anchor(mode, node), node_link(mode, node, PROPERTY_LINK_PARENT));
}

static inline uint32_t node_type(property_node node) { return node->type; }

static inline uint32_t node_size(property_node node) {
  return node->size_low | ((uint32_t)node->size_high << 16);
}

/* A value of more than four bytes lies in a data block below the record,
 * at the distance the value field holds. */
static inline void *node_block(property_node node) {
  return node->value ? (uint8_t *)node - node->value : NULL;
}

static inline void *node_value(property_node node) {
  uint32_t size = node_size(node);
  if (size == 0) return NULL;
  if (size <= 4) return &node->value;
  return node_block(node);
}

static inline int32_t node_is_attribute(property_node node) {
  return (node->type & PROP_TYPE_MASK) == PROP_TYPE_ATTR;
}

static inline int32_t node_is_anchor(uint32_t mode, property_node node) {
  return node_link(mode, node, PROPERTY_LINK_INDEX) == 0;
}
property_heap *node_heap(uint32_t mode, property_node node);
property node_document(uint32_t mode, property_node node);

/* A slot made an empty node without links; its own number stays. */
static inline void node_blank(uint32_t mode, property_node node) {
  if (mode) {
    nodename_set_text(&node->name, NULL);
    node->name.ext.length = 0;
  }
  node->name.bytes[24] = mode ? PROPERTY_MODE_BYTE_EXTENDED : PROPERTY_MODE_BYTE_COMPACT;
  node->type = PROP_TYPE_VOID;
  node->size_low = 0;
  node->size_high = 0;
  node->value = 0;
  for (int32_t f = PROPERTY_LINK_PREV; f <= PROPERTY_LINK_ATTR; ++f)
    node_set_link(mode, node, f, 0);
}

/* The node number of the slot at this offset. */
static inline uint32_t property_heap_slot_number(const property_heap *heap, uint32_t slot) {
  return (heap->anchor - slot) / PROPERTY_NODE_SIZE;
}

/* The slot below the lowest one, numbered, when the gap has room for it
 * and a compact document may number it; else null, nothing taken. */
static inline property_node property_heap_take_slot(property_heap *heap, uint32_t mode) {
  if (heap->node_bottom < heap->data_top + PROPERTY_NODE_SIZE) return NULL;
  uint32_t slot = heap->node_bottom - PROPERTY_NODE_SIZE;
  uint32_t number = property_heap_slot_number(heap, slot);
  if (!mode && number > PROPERTY_MAX_COMPACT_NODE) return NULL;
  property_node node = (property_node)((uint8_t *)heap + slot);
  node_set_link(mode, node, PROPERTY_LINK_INDEX, number);
  heap->node_bottom = slot;
  return node;
}

/* Whether the heap holds free slots: the anchor's bytes 8-11 head their
 * runs. */
static inline int32_t property_heap_has_free_slots(property_heap *heap) {
  uint32_t runs;
  memcpy(&runs, property_heap_anchor(heap)->name.bytes + 8, 4);
  return runs != 0;
}

/* Inline: a document being read has no free slots, and takes each slot
 * from the gap's upper edge. */
static inline property_node node_alloc(property_error_context *ctx, property_heap *heap) {
  uint32_t mode = node_mode(property_heap_anchor(heap));
  property_node node =
      property_heap_has_free_slots(heap) ? NULL : property_heap_take_slot(heap, mode);
  if (!node) return property_heap_alloc_node(ctx, heap);
  node_blank(mode, node);
  return node;
}
void node_free(uint32_t mode, property_heap *heap, property_node node);
/* For an extended document being read: a slot, numbered, and then a block
 * of n payload bytes (n a block size), as node_alloc and property_heap_alloc
 * take them one after the other, when the heap has no free slots or blocks
 * and its gap holds both; else null, nothing taken. Only the slot's number,
 * which *number gives too, is written in its record. */
static inline property_node property_heap_take_slot_block(property_heap *heap, uint32_t n,
                                                          void **block, uint32_t *number) {
  if (property_heap_has_free_slots(heap) || heap->free_head != PROPERTY_HEAP_NONE ||
      (uint64_t)heap->data_top + 4 + n + PROPERTY_NODE_SIZE > heap->node_bottom)
    return NULL;
  property_node node = property_heap_take_slot(heap, 0xffffffffu);
  *number = property_heap_slot_number(heap, heap->node_bottom);
  *block = property_heap_take_edge(heap, n);
  return node;
}
static inline void node_set_size(property_node node, uint32_t size) {
  node->size_low = (uint16_t)size;
  node->size_high = (uint8_t)(size >> 16);
}

static inline void node_set_block(property_node node, void *payload) {
  node->value = (uint32_t)((uint8_t *)node - (uint8_t *)payload);
}

/* Every resize, out of line; node_resize_value takes the common ones. */
int32_t node_resize_value_full(property_error_context *ctx, property_heap *heap,
                               property_node node, uint32_t size, int32_t keep);
/* Inline: a node made just now has an empty value, which it sizes in its
 * record or from the edge of a heap without free blocks. */
static inline int32_t node_resize_value(property_error_context *ctx, property_heap *heap,
                                        property_node node, uint32_t size, int32_t keep) {
  if (node_size(node) == 0 && size <= 4) {
    if (size == 0) node->value = 0;
    node_set_size(node, size);
    return 0;
  }
  if (node_size(node) == 0 && size <= PROPERTY_MAX_VALUE_SIZE &&
      heap->free_head == PROPERTY_HEAP_NONE) {
    void *block = property_heap_take_edge(heap, (uint32_t)property_block_size(size));
    if (block) {
      node_set_block(node, block);
      node_set_size(node, size);
      return 0;
    }
  }
  return node_resize_value_full(ctx, heap, node, size, keep);
}
int32_t node_store_value(property_error_context *ctx, property_heap *heap, property_node node,
                         const void *data, uint32_t size);
int32_t node_write_value(property_error_context *ctx, property_heap *heap, property_node node,
                         uint32_t type, const void *data, uint32_t size);
int32_t node_read_value(property_error_context *ctx, property_node node, uint32_t type,
                        void *buffer, uint32_t buffer_size);
property_node node_copy(property_error_context *ctx, uint32_t mode, property_heap *heap,
                        property_node source);
/* Links node between prev and next (either null at an end) of the list
 * that the parent's link `head` starts. */
static inline property_node node_insert_into(uint32_t mode, int32_t head, property_node parent,
                                             property_node node, property_node prev,
                                             property_node next) {
  node_set_link(mode, node, PROPERTY_LINK_PARENT, node_link(mode, parent, PROPERTY_LINK_INDEX));
  node_set_link(mode, node, PROPERTY_LINK_PREV,
                prev ? node_link(mode, prev, PROPERTY_LINK_INDEX) : 0);
  node_set_link(mode, node, PROPERTY_LINK_NEXT,
                next ? node_link(mode, next, PROPERTY_LINK_INDEX) : 0);
  uint32_t number = node_link(mode, node, PROPERTY_LINK_INDEX);
  if (prev)
    node_set_link(mode, prev, PROPERTY_LINK_NEXT, number);
  else
    node_set_link(mode, parent, head, number);
  if (next) node_set_link(mode, next, PROPERTY_LINK_PREV, number);
  return node;
}

static inline property_node node_insert_child(uint32_t mode, property_node parent,
                                              property_node node, property_node prev,
                                              property_node next) {
  return node_insert_into(mode, PROPERTY_LINK_CHILD, parent, node, prev, next);
}

static inline property_node node_insert_attribute(uint32_t mode, property_node parent,
                                                  property_node node, property_node prev,
                                                  property_node next) {
  return node_insert_into(mode, PROPERTY_LINK_ATTR, parent, node, prev, next);
}
property_node node_unlink(uint32_t mode, property_node node);
void node_remove_child(uint32_t mode, property_heap *heap, property_node parent,
                       property_node node);
property_node node_find_child(uint32_t mode, property_node parent, const property_nodename *name,
                              int32_t index, property_node *prev);
property_node node_last_child(uint32_t mode, property_node node);
property_node node_find_attribute(uint32_t mode, property_node node, const property_nodename *name,
                                  property_node *prev, property_node *next);

typedef void (*node_traverse_step)(property_error_context *ctx, uint32_t mode, property_node node,
                                   int32_t depth, void *user);
int32_t node_traverse(property_error_context *ctx, uint32_t mode, property_node start,
                      node_traverse_step enter, node_traverse_step attribute,
                      node_traverse_step leave, void *user);

/* Paths (property-path-traverse, property-node-search, property-node-create). */
typedef property_node (*property_path_node_step)(property_error_context *ctx, uint32_t mode,
                                                 property_node current,
                                                 const property_nodename *name, int32_t index,
                                                 int32_t element, int32_t attribute_seen,
                                                 int32_t last, void *user);
typedef property_node (*property_path_attribute_step)(property_error_context *ctx, uint32_t mode,
                                                      property_node current,
                                                      const property_nodename *name,
                                                      int32_t elements, void *user);
property_node property_path_walk(property_error_context *ctx, uint32_t mode, property_node start,
                                 const char *path, property_path_node_step node_step,
                                 property_path_attribute_step attribute_step, void *user);
property_node property_node_search(property_error_context *ctx, uint32_t mode, property_node start,
                                   const char *path);
property_node property_node_create_path(property_error_context *ctx, uint32_t mode,
                                        property_node start, const char *path, uint32_t type,
                                        const void *data, uint32_t size, uint32_t flags);
int32_t property_node_path_text(uint32_t mode, property_node node, char *buffer, int32_t size,
                                int32_t with_index);

/* Text helpers (property-util). */
int32_t parse_integer_text(const char *text, uint64_t *value, int32_t is_signed, int64_t minimum,
                           int64_t maximum);
int32_t parse_ip4_text(const char *text, uint8_t bytes[4]);
/* Encoding code (0, 32, ..., 160) of a name, letters in either case; 0 when
 * unknown. */
uint32_t property_encoding_lookup(const char *name, uint32_t length);
/* "ASCII" to "UTF-8" by code / 32 of the low 8 bits; null for none. */
const char *property_encoding_name(uint32_t code);

#ifdef __cplusplus
}
#endif

#endif
