// Documents from JSON: builds an unlinked subtree from the parser's events.
// Arrays are held aside while they may still become one typed array node,
// so the document never holds element nodes that a conversion would throw
// away, and a buffer sized by the size pass is enough for the read.
#include <cstddef>
#include <cstring>

#include "kzm-error.h"
#include "kzm-heap.h"
#include "kzm-printf.h"
#include "property/property-format.h"
#include "property/property-json-name.h"
#include "property/property-json-parser.h"

namespace {

enum {
  kLevels = JSON_MAX_DEPTH + 2, // containers at depth -1 to 64
  kNames = JSON_MAX_DEPTH + 1,  // members at depth 0 to 64
  kInlineName = JSON_NAME_PIECE + 8,
  kInlineStage = 512,
  kHashFrom = 32, // children of a node before a name table speeds up the duplicate check
  kEncodingUtf8 = 160
};

// Scalar kinds and inner array codes that a typed array can be made of.
enum { kCodeBoolArray = 13, kCodeS32Array = 18, kCodeS64Array = 22, kCodeU64Array = 26,
       kCodeDoubleArray = 30 };

struct NameBuffer {
  char *heap_text;
  uint32_t capacity;
  char inline_text[kInlineName];
};

// One open object or array. An array starts out staging: its elements are
// kept in the reader's staging bytes (scalars of one kind, or typed inner
// arrays of one code and count); once an element breaks that, the staged
// elements become nodes and later elements are made as nodes directly, in
// the place the array would take (its parent's node).
struct Level {
  bool is_array;
  bool staging;
  property_node node;  // object: its node (none at the top); broken array: where elements go
  int32_t owner;       // the level whose `last` tracks node's children
  property_node last;
  uint32_t children;     // linked into node, when this level is the owner
  uint64_t name_bits;    // name_bit of each of those children
  property_node *table;  // the children by name hash, or null (then they are scanned)
  uint32_t table_slots;
  uint32_t table_entries;
  bool table_failed;
  const char *name; // array: its member name
  int32_t name_length;
  uint32_t stage_start;
  int32_t entry_kind; // scalar kind, or code of the inner arrays
  int32_t entry_count;
  uint32_t entry_size;
  int32_t entries;
};

struct Reader {
  property_heap *heap;
  uint32_t mode;
  int32_t extended;
  property_node root;
  property_node string_target; // takes the later pieces of a string
  uint8_t *stage;
  uint32_t stage_used;
  uint32_t stage_capacity;
  uint32_t levels_ready; // levels and name buffers set up so far, from 0
  uint32_t names_ready;
  Level levels[kLevels];
  NameBuffer names[kNames];
  uint8_t stage_inline[kInlineStage];
};

int32_t fail(property_error_context *ctx, int32_t code) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, code));
}

int32_t fail_name(property_error_context *ctx, int32_t code, const char *text, uint32_t length) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, code), text, length);
}

Reader *reader_of(void *user) { return static_cast<Reader *>(user); }

// ---- names ----

char *name_text(NameBuffer *b) { return b->heap_text ? b->heap_text : b->inline_text; }

const char *store_name_piece(property_error_context *ctx, NameBuffer *b, const char *piece,
                             int32_t offset, int32_t length_after) {
  uint32_t need = (uint32_t)length_after + 1;
  if (need > b->capacity) {
    uint32_t capacity = need > 2 * b->capacity ? need : 2 * b->capacity;
    char *text = static_cast<char *>(kzm_heap_alloc(b->heap_text, capacity, 0));
    if (!text) return fail(ctx, KZM_PROP_MEM_NODENAME), nullptr;
    if (!b->heap_text) std::memcpy(text, b->inline_text, (size_t)offset);
    b->heap_text = text;
    b->capacity = capacity;
  }
  char *text = name_text(b);
  std::memcpy(text + offset, piece, (size_t)(length_after - offset));
  text[length_after] = 0;
  return text;
}

// Levels and name buffers are set up when a document first reaches their
// depth: most documents are shallow, and small ones are read often.
NameBuffer *name_buffer(Reader *r, uint32_t depth) {
  for (; r->names_ready <= depth; ++r->names_ready) {
    NameBuffer *b = &r->names[r->names_ready];
    b->heap_text = nullptr;
    b->capacity = kInlineName;
  }
  return &r->names[depth];
}

const char *member_name_piece(property_error_context *ctx, int32_t depth, const char *,
                              const char *piece, int32_t offset, int32_t length_after,
                              int32_t *name_kind, void *user) {
  Reader *r = reader_of(user);
  if (json_check_name(ctx, depth > 0, r->extended, name_kind, piece, offset, length_after) < 0)
    return nullptr;
  if (length_after < JSON_NAME_PIECE) return piece; // whole, and kept for the member
  return store_name_piece(ctx, name_buffer(r, (uint32_t)depth), piece, offset, length_after);
}

// ---- nodes ----

// Node and attribute names reach the reader checked against the document's
// rules by json_check_name: an extended name is only stored, not checked
// again; a compact one still has to be packed.
int32_t temp_name(property_error_context *ctx, const Reader *r, property_nodename *temp,
                  const char *text, uint32_t length) {
  if (!r->mode) return nodename_create_temp(ctx, 0, temp, text, length);
  std::memset(temp, 0, sizeof *temp);
  return nodename_store_extended(ctx, nullptr, temp, text, length);
}

property_node make_node(property_error_context *ctx, Reader *r, const char *text,
                        uint32_t length) {
  property_node node = node_alloc(ctx, r->heap);
  if (!node) return nullptr;
  std::memset(node->name.bytes, 0, 12); // no stale text address for node_free to release
  int32_t rc = r->mode ? nodename_store_extended(ctx, r->heap, &node->name, text, length)
                       : nodename_pack(&node->name, text, length);
  if (rc < 0) {
    if (ctx->code >= 0) property_error_set(ctx, rc, text);
    node_free(r->mode, r->heap, node);
    return nullptr;
  }
  return node;
}

void drop_table(Level *l) {
  if (l->table) kzm_heap_free(l->table);
  l->table = nullptr;
  l->table_slots = 0;
}

void table_put(Level *l, property_node node) {
  uint32_t mask = l->table_slots - 1;
  uint32_t slot = json_name_hash(&node->name) & mask;
  while (l->table[slot]) slot = (slot + 1) & mask;
  l->table[slot] = node;
  ++l->table_entries;
}

// Same-named siblings always stand together (a repeated name outside an
// array is refused), so the table holds only the first of each run: the
// duplicate check needs no more, and a wide array of one name would
// otherwise pile every element onto one probe chain.
bool starts_run(property_node prev, property_node node) {
  return !prev || !nodename_equal(&prev->name, &node->name);
}

// Sized to be at most a quarter full; a failed allocation falls back to
// scanning for good.
void table_build(uint32_t mode, Level *l, uint32_t wanted) {
  drop_table(l);
  uint32_t slots = 64;
  while (slots < 4 * wanted) slots *= 2;
  l->table = static_cast<property_node *>(kzm_heap_alloc(nullptr, slots * sizeof *l->table, 0));
  if (!l->table) {
    l->table_failed = true;
    return;
  }
  std::memset(l->table, 0, slots * sizeof *l->table);
  l->table_slots = slots;
  l->table_entries = 0;
  property_node prev = nullptr;
  for (property_node c = node_first_child(mode, l->node); c; c = node_next(mode, c)) {
    if (starts_run(prev, c)) table_put(l, c);
    prev = c;
  }
}

// Keeps the table at most half full.
void table_add(uint32_t mode, Level *l, property_node prev, property_node node) {
  if (l->table_failed || l->children < kHashFrom) return;
  if (!l->table)
    table_build(mode, l, l->children);
  else if (!starts_run(prev, node))
    return;
  else if (2 * (l->table_entries + 1) <= l->table_slots)
    table_put(l, node);
  else
    table_build(mode, l, l->table_entries + 1);
}

// Valid names are equal exactly when their texts are, so a child whose bit
// is not set cannot bear the name: most members need no look-up. An empty
// text takes every bit, so that the look-up still refuses it.
uint64_t name_bit(const char *text, uint32_t length) {
  if (length == 0) return ~0ull;
  uint32_t mix = length * 31 + (uint8_t)text[0] + 7u * (uint8_t)text[length - 1];
  return 1ull << (mix & 63);
}

bool has_child(property_error_context *ctx, Reader *r, const Level *owner, const char *text,
               uint32_t length) {
  if (!(owner->name_bits & name_bit(text, length))) return false;
  property_nodename temp;
  if (temp_name(ctx, r, &temp, text, length) < 0) return false;
  if (!owner->table) {
    property_node prev;
    return node_find_child(r->mode, owner->node, &temp, 0, &prev) != nullptr;
  }
  uint32_t mask = owner->table_slots - 1;
  for (uint32_t slot = json_name_hash(&temp) & mask; owner->table[slot]; slot = (slot + 1) & mask)
    if (nodename_equal(&owner->table[slot]->name, &temp)) return true;
  return false;
}

// Checks a member makes before its node: a second root, a repeated name.
int32_t check_member(property_error_context *ctx, Reader *r, const Level *container,
                     const char *text, uint32_t length) {
  if (!container->node) {
    if (r->root) return fail_name(ctx, KZM_PROP_JSON_DUPROOT, text, length);
    return 0;
  }
  if (has_child(ctx, r, &r->levels[container->owner], text, length))
    return fail_name(ctx, KZM_PROP_JSON_DUPNAME, text, length);
  return ctx->code < 0 ? ctx->code : 0;
}

// A new node at the end of the container's place (the root at the top).
property_node add_node(property_error_context *ctx, Reader *r, int32_t index, const char *text,
                       uint32_t length) {
  Level *container = &r->levels[index];
  if (!container->is_array && check_member(ctx, r, container, text, length) < 0) return nullptr;
  property_node node = make_node(ctx, r, text, length);
  if (!node) return nullptr;
  if (!container->node) {
    r->root = node;
    return node;
  }
  Level *owner = &r->levels[container->owner];
  property_node prev = owner->last;
  node_insert_child(r->mode, container->node, node, prev, nullptr);
  owner->last = node;
  ++owner->children;
  owner->name_bits |= name_bit(text, length);
  table_add(r->mode, owner, prev, node);
  return node;
}

int32_t store(property_error_context *ctx, Reader *r, property_node node, uint32_t type,
              const void *data, uint32_t size) {
  int32_t rc = node_store_value(ctx, r->heap, node, data, size);
  if (rc < 0) return rc;
  node->type = (uint8_t)type;
  return 0;
}

uint32_t scalar_size(int32_t kind) {
  switch (kind) {
    case JSON_KIND_BOOL: return 1;
    case JSON_KIND_S32: return 4;
    case JSON_KIND_S64:
    case JSON_KIND_U64:
    case JSON_KIND_DOUBLE: return 8;
    default: return 0;
  }
}

uint32_t scalar_type(int32_t kind) {
  switch (kind) {
    case JSON_KIND_BOOL: return PROP_TYPE_BOOL;
    case JSON_KIND_S32: return PROP_TYPE_S32;
    case JSON_KIND_S64: return PROP_TYPE_S64;
    case JSON_KIND_U64: return PROP_TYPE_U64;
    case JSON_KIND_DOUBLE: return PROP_TYPE_DOUBLE;
    default: return PROP_TYPE_VOID;
  }
}

// Gives a node (or "<value>" its enclosing node) a scalar's type and value.
int32_t set_scalar(property_error_context *ctx, Reader *r, property_node node, int32_t kind,
                   const json_value *value) {
  if (kind == JSON_KIND_STRING) {
    r->string_target = value->u.string.total < 0 ? node : nullptr;
    return store(ctx, r, node, PROP_TYPE_STR, value->u.string.bytes,
                 (uint32_t)value->u.string.length + 1);
  }
  if (kind == JSON_KIND_NULL) return store(ctx, r, node, PROP_TYPE_VOID, nullptr, 0);
  return store(ctx, r, node, scalar_type(kind), &value->u, scalar_size(kind));
}

int32_t append_piece(property_error_context *ctx, Reader *r, const json_value *value) {
  property_node node = r->string_target;
  if (!node) return 0;
  uint32_t old = node_size(node);
  uint32_t length = (uint32_t)value->u.string.length;
  uint32_t size = old + length;
  int32_t rc = node_resize_value(ctx, r->heap, node, size, 1);
  if (rc < 0) return rc;
  uint8_t *bytes = static_cast<uint8_t *>(node_value(node));
  std::memcpy(bytes + old - 1, value->u.string.bytes, length);
  std::memset(bytes + size - 1, 0, ((size + 3) & ~3u) - size + 1);
  if (value->u.string.total >= 0) r->string_target = nullptr;
  return 0;
}

int32_t add_attribute(property_error_context *ctx, Reader *r, property_node parent,
                      const char *text, uint32_t length, int32_t kind, const json_value *value) {
  property_nodename temp;
  property_node prev, next;
  if (temp_name(ctx, r, &temp, text, length) < 0) return ctx->code;
  if (node_find_attribute(r->mode, parent, &temp, &prev, &next))
    return fail_name(ctx, KZM_PROP_JSON_DUPNAME, text, length);
  property_node node = make_node(ctx, r, text, length);
  if (!node) return ctx->code;
  char number[JSON_ATTRIBUTE_TEXT_MAX];
  const char *data = number;
  uint32_t size;
  if (kind == JSON_KIND_STRING) {
    data = value->u.string.bytes;
    size = (uint32_t)value->u.string.length + 1;
  } else {
    size = (uint32_t)json_attribute_text(kind, value, number) + 1;
  }
  if (store(ctx, r, node, PROP_TYPE_ATTR, data, size) < 0) {
    node_free(r->mode, r->heap, node);
    return ctx->code;
  }
  node_insert_attribute(r->mode, parent, node, prev, next);
  r->string_target = kind == JSON_KIND_STRING && value->u.string.total < 0 ? node : nullptr;
  return 0;
}

// ---- staging ----

uint8_t *stage_reserve(property_error_context *ctx, Reader *r, uint32_t n) {
  uint32_t need = r->stage_used + n;
  if (need > PROPERTY_MAX_VALUE_SIZE)
    return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_ARG_SIZE), (int32_t)need,
                              (int32_t)PROPERTY_MAX_VALUE_SIZE),
           nullptr;
  if (need > r->stage_capacity) {
    uint32_t capacity = need > 2 * r->stage_capacity ? need : 2 * r->stage_capacity;
    bool on_heap = r->stage != r->stage_inline;
    uint8_t *grown =
        static_cast<uint8_t *>(kzm_heap_alloc(on_heap ? r->stage : nullptr, capacity, 0));
    if (!grown) return fail(ctx, KZM_PROP_MEM_VALUE), nullptr;
    if (!on_heap) std::memcpy(grown, r->stage_inline, r->stage_used);
    r->stage = grown;
    r->stage_capacity = capacity;
  }
  uint8_t *at = r->stage + r->stage_used;
  r->stage_used = need;
  return at;
}

bool stageable_scalar(const Level *l, int32_t kind) {
  if (scalar_size(kind) == 0) return false;
  return l->entries == 0 || (l->entry_kind == kind && l->entry_count == 0);
}

// An inner typed array that a typed array of arrays can hold.
bool stageable_inner(const Level *l, const json_array_info *info) {
  int32_t n = info->count;
  bool vector = n >= 2 && n <= 4;
  switch (info->code) {
    case kCodeBoolArray: vector = vector || n == 16; break;
    case kCodeS32Array:
    case kCodeS64Array:
    case kCodeU64Array:
    case kCodeDoubleArray: break;
    default: return false;
  }
  if (!vector) return false;
  return l->entries == 0 || (l->entry_kind == info->code && l->entry_count == n);
}

void count_entry(Level *l, int32_t kind, int32_t count, uint32_t size) {
  l->entry_kind = kind;
  l->entry_count = count;
  l->entry_size = size;
  ++l->entries;
}

int32_t stage_scalar(property_error_context *ctx, Reader *r, Level *l, int32_t kind,
                     const json_value *value) {
  uint32_t size = scalar_size(kind);
  uint8_t *at = stage_reserve(ctx, r, size);
  if (!at) return ctx->code;
  std::memcpy(at, &value->u, size);
  count_entry(l, kind, 0, size);
  return 0;
}

uint32_t entry_type(const Level *l) {
  if (l->entry_count == 0) return scalar_type(l->entry_kind);
  switch (l->entry_kind) {
    case kCodeBoolArray: return PROP_TYPE_BOOL | PROP_TYPE_ARRAY_BIT;
    case kCodeS32Array: return PROP_TYPE_S32 | PROP_TYPE_ARRAY_BIT;
    case kCodeS64Array: return PROP_TYPE_S64 | PROP_TYPE_ARRAY_BIT;
    case kCodeU64Array: return PROP_TYPE_U64 | PROP_TYPE_ARRAY_BIT;
    default: return PROP_TYPE_DOUBLE | PROP_TYPE_ARRAY_BIT;
  }
}

int32_t ready(property_error_context *ctx, Reader *r, int32_t index);

int32_t refuse_array_root(property_error_context *ctx, Reader *r, const Level *l) {
  property_nodename name;
  if (temp_name(ctx, r, &name, l->name, (uint32_t)l->name_length) < 0)
    return ctx->code;
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_JSON_ARRAYROOT), &name);
}

// The array stops staging: its staged elements become nodes in its place.
int32_t break_array(property_error_context *ctx, Reader *r, int32_t index) {
  int32_t rc = ready(ctx, r, index - 1);
  if (rc < 0) return rc;
  Level *l = &r->levels[index];
  Level *parent = &r->levels[index - 1];
  // Elements cannot be roots. Refused before any node is built, so a
  // document sized by the size pass still gets this code, not PROP_MEM_NODE.
  if (!parent->node) return refuse_array_root(ctx, r, l);
  l->staging = false;
  l->node = parent->node;
  l->owner = parent->owner;
  uint32_t type = entry_type(l);
  for (int32_t k = 0; k < l->entries; ++k) {
    property_node node = add_node(ctx, r, index, l->name, (uint32_t)l->name_length);
    if (!node) return ctx->code;
    const uint8_t *bytes = r->stage + l->stage_start + (uint32_t)k * l->entry_size;
    if (store(ctx, r, node, type, bytes, l->entry_size) < 0) return ctx->code;
  }
  return 0;
}

// Makes the level able to take a node: a staging array breaks.
int32_t ready(property_error_context *ctx, Reader *r, int32_t index) {
  Level *l = &r->levels[index];
  if (l->is_array && l->staging) return break_array(ctx, r, index);
  return 0;
}

// ---- events ----

Level *clear_level(Reader *r, uint32_t index) {
  for (; r->levels_ready <= index; ++r->levels_ready)
    std::memset(&r->levels[r->levels_ready], 0, sizeof(Level));
  Level *l = &r->levels[index];
  drop_table(l);
  std::memset(l, 0, sizeof *l);
  return l;
}

void open_object(Reader *r, int32_t index, property_node node) {
  Level *l = clear_level(r, (uint32_t)index);
  l->node = node;
  l->owner = index;
}

int32_t on_object_start(property_error_context *ctx, Reader *r, int32_t depth, const char *name,
                        int32_t name_length, int32_t name_kind) {
  if (depth < 0) {
    open_object(r, 0, nullptr);
    return 0;
  }
  if (name_kind != JSON_NAME_NODE) return fail(ctx, KZM_PROP_JSON_LITERAL);
  if (ready(ctx, r, depth) < 0) return ctx->code;
  property_node node = add_node(ctx, r, depth, name, (uint32_t)name_length);
  if (!node) return ctx->code;
  open_object(r, depth + 1, node);
  return 0;
}

int32_t on_array_start(property_error_context *ctx, Reader *r, int32_t depth, const char *name,
                       int32_t name_length, int32_t name_kind) {
  if (depth < 0) return fail(ctx, KZM_PROP_JSON_NOTOBJ);
  if (name_kind != JSON_NAME_NODE) return fail(ctx, KZM_PROP_JSON_LITERAL);
  Level *container = &r->levels[depth];
  if (!container->is_array &&
      check_member(ctx, r, container, name, (uint32_t)name_length) < 0)
    return ctx->code;
  if (!(container->is_array && container->staging)) r->stage_used = 0;
  Level *l = clear_level(r, (uint32_t)depth + 1);
  l->is_array = true;
  l->staging = true;
  l->name = name;
  l->name_length = name_length;
  l->stage_start = r->stage_used;
  return 0;
}

// A typed array: into the enclosing staging array, or as one node.
int32_t finish_typed(property_error_context *ctx, Reader *r, int32_t depth,
                     const json_array_info *info) {
  Level *l = &r->levels[depth + 1];
  Level *container = &r->levels[depth];
  uint32_t size = r->stage_used - l->stage_start;
  if (container->is_array && container->staging && stageable_inner(container, info)) {
    count_entry(container, info->code, info->count, size);
    return 0;
  }
  if (ready(ctx, r, depth) < 0) return ctx->code;
  property_node node = add_node(ctx, r, depth, l->name, (uint32_t)l->name_length);
  if (!node) return ctx->code;
  if (store(ctx, r, node, info->type, r->stage + l->stage_start, size) < 0) return ctx->code;
  r->stage_used = l->stage_start;
  return 0;
}

int32_t on_array_end(property_error_context *ctx, Reader *r, int32_t depth,
                     const json_value *value) {
  const json_array_info *info = &value->u.array;
  Level *l = &r->levels[depth + 1];
  if (l->staging) {
    if (info->code != 0 && l->entries == info->count && l->entries > 0)
      return finish_typed(ctx, r, depth, info);
    if (l->entries == 0) {
      if (ready(ctx, r, depth) < 0) return ctx->code;
      return add_node(ctx, r, depth, l->name, (uint32_t)l->name_length) ? 0 : ctx->code;
    }
    if (break_array(ctx, r, depth + 1) < 0) return ctx->code;
  }
  return 0;
}

int32_t on_scalar(property_error_context *ctx, Reader *r, int32_t depth, const char *name,
                  int32_t name_length, int32_t name_kind, int32_t kind, const json_value *value) {
  if (kind == JSON_KIND_STRING_MORE) return append_piece(ctx, r, value);
  Level *container = &r->levels[depth];
  if (name_kind == JSON_NAME_VALUE) return set_scalar(ctx, r, container->node, kind, value);
  if (name_kind == JSON_NAME_ATTRIBUTE)
    return add_attribute(ctx, r, container->node, name + 1, (uint32_t)name_length - 1, kind,
                         value);
  if (container->is_array && container->staging && stageable_scalar(container, kind))
    return stage_scalar(ctx, r, container, kind, value);
  if (ready(ctx, r, depth) < 0) return ctx->code;
  property_node node = add_node(ctx, r, depth, name, (uint32_t)name_length);
  if (!node) return ctx->code;
  return set_scalar(ctx, r, node, kind, value);
}

void on_value(property_error_context *ctx, int32_t depth, const char *name, int32_t name_length,
              int32_t name_kind, int32_t kind, const json_value *value, void *user) {
  Reader *r = reader_of(user);
  switch (kind) {
    case JSON_KIND_OBJECT_START:
      on_object_start(ctx, r, depth, name, name_length, name_kind);
      return;
    case JSON_KIND_OBJECT_END:
      drop_table(&r->levels[depth + 1]);
      if (depth < 0 && !r->root) fail(ctx, KZM_PROP_JSON_EMPTYOBJ);
      return;
    case JSON_KIND_ARRAY_START:
      on_array_start(ctx, r, depth, name, name_length, name_kind);
      return;
    case JSON_KIND_ARRAY_END:
      on_array_end(ctx, r, depth, value);
      return;
    default:
      on_scalar(ctx, r, depth, name, name_length, name_kind, kind, value);
      return;
  }
}

void release_buffers(Reader *r) {
  for (uint32_t i = 0; i < r->levels_ready; ++i) drop_table(&r->levels[i]);
  for (uint32_t i = 0; i < r->names_ready; ++i)
    if (r->names[i].heap_text) kzm_heap_free(r->names[i].heap_text);
  if (r->stage != r->stage_inline) kzm_heap_free(r->stage);
}

void mark_input(property prop) {
  if (prop->passcode != 0) return;
  uint32_t kept = prop->flags & ~(PROP_FLAG_ENCODING | PROP_FLAG_INPUT_BINARY);
  prop->flags = kept | PROP_FLAG_INPUT_JSON | kEncodingUtf8;
}

}  // namespace

extern "C" {

int32_t json_attribute_text(int32_t kind, const json_value *value, char *buffer) {
  int size = JSON_ATTRIBUTE_TEXT_MAX;
  switch (kind) {
    case JSON_KIND_BOOL: return std_snprintf(buffer, size, "%d", value->u.boolean ? 1 : 0);
    case JSON_KIND_S32: return std_snprintf(buffer, size, "%d", (int)value->u.s32);
    case JSON_KIND_S64: return std_snprintf(buffer, size, "%ld", (long)value->u.s64);
    case JSON_KIND_U64: return std_snprintf(buffer, size, "%lu", (unsigned long)value->u.u64);
    case JSON_KIND_DOUBLE: return std_snprintf(buffer, size, "%f", value->u.d);
    default:
      buffer[0] = 0;
      return 0;
  }
}

property_node property_read_json(property_error_context *ctx, property prop, property_istream *in,
                                 uint32_t *consumed) {
  Reader r;
  std::memset(&r, 0, offsetof(Reader, levels));
  r.heap = &prop->heap;
  r.mode = node_mode(property_heap_anchor(r.heap));
  r.extended = r.mode != 0;
  r.stage = r.stage_inline;
  r.stage_capacity = kInlineStage;
  // Elements take their array's name, as the parser gives them without an
  // element name event.
  json_events events = {member_name_piece, nullptr, nullptr, on_value, on_value, in};
  int32_t result = json_parse_document(ctx, &events, &r);
  release_buffers(&r);
  if (result < 0) {
    node_free(r.mode, r.heap, r.root);
    return nullptr;
  }
  mark_input(prop);
  if (consumed) *consumed = (uint32_t)result;
  return r.root;
}

int32_t property_json_detect(property_istream *in) {
  for (uint32_t offset = 0; offset < PROPERTY_STREAM_BUFFER; ++offset) {
    int32_t c = property_istream_peekc(in, offset);
    if (c == '{' || c == '[') return 1;
    if (c != '\t' && c != '\n' && c != '\r' && c != ' ') return 0;
  }
  return 0;
}

}  // extern "C"
