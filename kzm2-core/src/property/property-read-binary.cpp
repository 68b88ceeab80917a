// Compact binary reader: builds a subtree node by node from the meta
// section, fills its values from the data section, or fills the values of
// an existing subtree from a data part whose fingerprint matches it.
#include <cstring>

#include "kzm-error.h"
#include "property/property-binary.h"
#include "property/property-format.h"
#include "property/property-size.h"

namespace {

const uint32_t kNameCodeUnderscore = 37;

int32_t fail(property_error_context *ctx, int32_t code) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, code));
}

// A stream result as 0, or its failure set in the context.
int32_t stream_result(property_error_context *ctx, int32_t rc) {
  return rc < 0 ? property_error_set(ctx, rc) : 0;
}

// What the reader asks of a node's type at every node, looked up once.
struct TypeLayout {
  bool valid;
  int8_t binary_class;
  uint8_t size;
  uint8_t swap_size;
};

struct LayoutTable {
  TypeLayout rows[256];
  LayoutTable() {
    for (uint32_t type = 0; type < 256; ++type)
      rows[type] = {property_type_valid(type) != 0, (int8_t)property_binary_class(type),
                    (uint8_t)property_type_size(type), (uint8_t)property_type_swap_size(type)};
  }
};

// The type table is constant data, ready before this one is built.
const LayoutTable kLayouts;

const TypeLayout &layout_of(uint32_t type) { return kLayouts.rows[type & 0xff]; }

int32_t istream_bytes(void *stream, void *buffer, uint32_t size) {
  return property_istream_read(static_cast<property_istream *>(stream), buffer, size);
}

// The readers walk the ring's buffered stretch with their own cursor and
// tell the stream what they took before any stream call: the ring's
// bookkeeping per byte and per value cost more than the decoding. The
// stream then sees the same calls in the same states, so the reads asked
// of the caller's callback stay the same.
struct Window {
  property_istream *in;
  const uint8_t *start;
  const uint8_t *cur;
  const uint8_t *end;
};

void settle(Window *w) {
  property_istream_consume(w->in, (uint32_t)(w->cur - w->start));
  uint32_t run;
  w->start = w->cur = property_istream_run(w->in, 0, &run);
  w->end = w->start + run;
}

void open_window(Window *w, property_istream *in) {
  w->in = in;
  w->start = w->cur = w->end = nullptr;
  settle(w);
}

uint32_t window_left(const Window *w) { return (uint32_t)(w->end - w->cur); }

// The encoding byte of a valid magic, or a code.
int32_t read_magic(property_error_context *ctx, property_istream *in, int32_t form,
                   uint32_t mode) {
  uint32_t word;
  if (stream_result(ctx, property_istream_read_be32(in, &word)) < 0) return ctx->code;
  if (!property_binary_magic_valid(word, form, mode)) return fail(ctx, KZM_PROP_BIN_MAGIC);
  return (int32_t)((word >> 8) & 0xff);
}

// Reading takes over the input format and the encoding, unless the flags
// are locked. A code outside the table keeps only its table bits.
void record_input(property prop, int32_t encoding) {
  if (prop->passcode) return;
  uint32_t replaced = PROP_FLAG_ENCODING | PROP_FLAG_INPUT_JSON | PROP_FLAG_INPUT_BINARY;
  prop->flags = (prop->flags & ~replaced) | PROP_FLAG_INPUT_BINARY |
                ((uint32_t)encoding & PROP_FLAG_ENCODING);
}

bool reserved_name(const property_nodename *name) {
  if (nodename_length(name) < 2) return false;
  if (name->bytes[24] & 1) {
    uint32_t underscores = kNameCodeUnderscore << 6 | kNameCodeUnderscore;
    return (name->words[0] >> 20) == underscores;
  }
  const char *text = nodename_text(name);
  return text[0] == '_' && text[1] == '_';
}

// ---- Meta section. ----

struct MetaReader {
  property_error_context *ctx;
  property_heap *heap;
  Window w;
  uint32_t mode;
  bool placeholders; // a meta part gives every node a zero value at once
  bool append;
  property_node top;
  property_node open;
  property_node prev;
  bool closed;
  uint32_t length;
  uint64_t used; // cannot wrap below a length near 4 GiB
  // Whether every entry so far took the slot below the one before it and
  // comes in the walk's order (node, its attributes, its children): then
  // the data section follows the slots downward from top, without walking
  // the links node by node.
  bool slot_order;
  property_node last;
  uint32_t entries;
};

// The node slot below node: the next one a fresh heap hands out.
property_node slot_below(property_node node) {
  return reinterpret_cast<property_node>(property_node_bytes(node) - PROPERTY_NODE_SIZE);
}

int32_t give_placeholder(MetaReader *r, property_node node) {
  static const uint8_t kZeros[32] = {0};
  if (!r->placeholders) return 0;
  int32_t size = property_type_value_size(node->type);
  if (size < 0) size = node->type == PROP_TYPE_BIN ? 0 : 1;
  if (size == 0) return 0;
  int32_t rc = node_store_value(r->ctx, r->heap, node, kZeros, (uint32_t)size);
  return rc < 0 ? rc : 0;
}

// An attribute keeps the walk's order when it goes last in its list before
// its node has a child.
int32_t place_attribute(MetaReader *r, property_node node) {
  if (reserved_name(&node->name)) return fail(r->ctx, KZM_PROP_BIN_METADATA);
  property_node prev, next;
  if (node_find_attribute(r->mode, r->open, &node->name, &prev, &next))
    return property_error_set(r->ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_BIN_DUPNODE),
                              &node->name);
  if (give_placeholder(r, node) < 0) return r->ctx->code;
  r->slot_order = r->slot_order && !next && !r->prev;
  node_insert_attribute(r->mode, r->open, node, prev, next);
  return 0;
}

int32_t place_node(MetaReader *r, property_node node) {
  if (r->top && !r->append) {
    property_node before;
    if (node_find_child(r->mode, r->open, &node->name, 0, &before))
      return property_error_set(r->ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_BIN_DUPNODE),
                                &node->name);
  }
  if (give_placeholder(r, node) < 0) return r->ctx->code;
  if (r->top)
    node_insert_child(r->mode, r->open, node, r->prev, nullptr);
  else
    r->top = node;
  r->open = node;
  r->prev = nullptr;
  return 0;
}

// A name the ring holds whole is decoded in place; the stream path takes
// the rest, so the reads asked of the callback stay the same.
int32_t read_name(MetaReader *r, property_node node) {
  int32_t rc = nodename_decode_binary(r->ctx, &node->name, r->heap, r->w.cur, window_left(&r->w));
  if (rc > 0) {
    r->w.cur += rc;
    return rc;
  }
  if (rc < 0) return rc;
  settle(&r->w);
  rc = nodename_read_binary(r->ctx, &node->name, r->heap, istream_bytes, r->w.in);
  settle(&r->w);
  return rc;
}

// One entry; a node that cannot be placed is released before it is linked.
int32_t read_entry(MetaReader *r, uint32_t type) {
  if (r->closed) return fail(r->ctx, KZM_PROP_BIN_METADATA);
  if (!layout_of(type).valid)
    return property_error_set(r->ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_BIN_TYPE),
                              (int32_t)type);
  bool attribute = type == PROPERTY_BINARY_ATTRIBUTE;
  if (attribute && !r->top) return fail(r->ctx, KZM_PROP_BIN_METADATA);
  property_node node = node_alloc(r->ctx, r->heap);
  if (!node) return r->ctx->code;
  r->slot_order = r->slot_order && (!r->last || node == slot_below(r->last));
  r->last = node;
  r->entries += 1;
  int32_t rc = read_name(r, node);
  if (rc >= 0) {
    r->used += (uint32_t)rc;
    node->type = (uint8_t)type;
    rc = attribute ? place_attribute(r, node) : place_node(r, node);
  }
  if (rc < 0) node_free(r->mode, r->heap, node);
  return rc;
}

int32_t close_node(MetaReader *r) {
  if (!r->open) return fail(r->ctx, KZM_PROP_BIN_METADATA);
  r->prev = r->open;
  if (r->open == r->top) {
    r->open = nullptr;
    r->closed = true;
  } else {
    r->open = node_parent(r->mode, r->open);
  }
  return 0;
}

int32_t end_meta(MetaReader *r) {
  if (r->open) return fail(r->ctx, KZM_PROP_BIN_METADATA);
  uint32_t pad = (uint32_t)(4 - r->used % 4) % 4, padding;
  if (r->used + pad != r->length) return fail(r->ctx, KZM_PROP_BIN_METADATA);
  settle(&r->w);
  if (stream_result(r->ctx, property_istream_read_upto4(r->w.in, pad, &padding)) < 0)
    return r->ctx->code;
  r->used += pad;
  return 0;
}

// The next byte of the stream, as property_istream_getc gives it.
int32_t take_byte(Window *w) {
  if (w->cur == w->end) {
    settle(w);
    if (w->cur == w->end) {
      int32_t c = property_istream_peekc(w->in, 0);
      if (c < 0) return c;
      settle(w);
    }
  }
  return *w->cur++;
}

int32_t read_entries(MetaReader *r) {
  for (;;) {
    // Even the closing 0xFF must lie inside the declared length.
    if (r->used >= r->length) return fail(r->ctx, KZM_PROP_BIN_METADATA);
    int32_t c = take_byte(&r->w);
    if (c < 0) return property_error_set(r->ctx, c);
    r->used += 1;
    int32_t rc;
    if (c == PROPERTY_BINARY_STREAM_END) return end_meta(r);
    rc = c == PROPERTY_BINARY_NODE_END ? close_node(r) : read_entry(r, (uint32_t)c);
    if (rc < 0) return rc;
  }
}

// Builds the subtree in r->top; on failure the caller releases it.
int32_t read_meta(MetaReader *r, property_istream *in) {
  if (stream_result(r->ctx, property_istream_read_be32(in, &r->length)) < 0)
    return r->ctx->code;
  open_window(&r->w, in);
  int32_t rc = read_entries(r);
  settle(&r->w);
  return rc;
}

// ---- Data section. ----

struct DataReader {
  property_error_context *ctx;
  property_heap *heap;
  Window w;
  uint32_t length;
  uint32_t used;
  uint32_t byte_word;
  uint32_t bytes_left; // of byte_word
  uint32_t pair_word;
  uint32_t pairs_left; // of pair_word
};

// The next n bytes of the declared section when the window holds them (the
// caller consumes them), else null: values are read in place without the
// stream's copy.
const uint8_t *buffered(DataReader *r, uint32_t n) {
  return window_left(&r->w) >= n && r->length - r->used >= n ? r->w.cur : nullptr;
}

void consume(DataReader *r, uint32_t n) {
  r->w.cur += n;
  r->used += n;
}

// Exactly n bytes of the declared section into buffer.
int32_t take(DataReader *r, void *buffer, uint32_t n) {
  if (r->length - r->used < n) return fail(r->ctx, KZM_PROP_BIN_DATABODY);
  if (n <= window_left(&r->w)) {
    std::memcpy(buffer, r->w.cur, n);
    consume(r, n);
    return 0;
  }
  settle(&r->w);
  int32_t rc = stream_result(r->ctx, property_istream_read(r->w.in, buffer, n));
  settle(&r->w);
  if (rc < 0) return rc;
  r->used += n;
  return 0;
}

int32_t take_word(DataReader *r, uint32_t *word) {
  uint8_t copy[4];
  const uint8_t *b = buffered(r, 4);
  if (b) {
    consume(r, 4);
  } else {
    int32_t rc = take(r, copy, 4);
    if (rc < 0) return rc;
    b = copy;
  }
  *word = (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
  return 0;
}

// The 0 to 3 bytes after a value up to its word's end: stores, not a call.
void zero_padding(uint8_t *value, uint32_t size) {
  for (uint32_t k = size; k % 4; ++k) value[k] = 0;
}

int32_t store(DataReader *r, property_node node, const void *data, uint32_t size) {
  int32_t rc = node_store_value(r->ctx, r->heap, node, data, size);
  return rc < 0 ? rc : 0;
}

int32_t read_byte_value(DataReader *r, property_node node) {
  if (!r->bytes_left) {
    if (take_word(r, &r->byte_word) < 0) return r->ctx->code;
    r->bytes_left = 4;
  }
  uint8_t value = (uint8_t)(r->byte_word >> (8 * --r->bytes_left));
  return store(r, node, &value, 1);
}

int32_t read_pair_value(DataReader *r, property_node node) {
  if (!r->pairs_left) {
    if (take_word(r, &r->pair_word) < 0) return r->ctx->code;
    r->pairs_left = 2;
  }
  uint32_t half = (r->pair_word >> (16 * --r->pairs_left)) & 0xffff;
  uint8_t value[2] = {(uint8_t)(half >> 8), (uint8_t)half};
  if (layout_of(node->type).swap_size == 2) {
    uint16_t number = (uint16_t)half;
    std::memcpy(value, &number, 2);
  }
  return store(r, node, value, 2);
}

// Swapped straight into the node's storage: the bytes read stay where they
// are (the window's or the copy) until the swap is done.
int32_t read_fixed_value(DataReader *r, property_node node) {
  uint8_t bytes[32];
  const TypeLayout &layout = layout_of(node->type);
  uint32_t size = layout.size, padded = property_round4(size);
  const uint8_t *in = buffered(r, padded);
  if (in) {
    consume(r, padded);
  } else {
    if (take(r, bytes, padded) < 0) return r->ctx->code;
    in = bytes;
  }
  if (node_resize_value(r->ctx, r->heap, node, size, 0) < 0) return r->ctx->code;
  uint8_t *value = static_cast<uint8_t *>(node_value(node));
  property_binary_swap(value, in, size, layout.swap_size);
  zero_padding(value, size);
  return 0;
}

// The zero bytes after a counted value.
int32_t skip_padding(DataReader *r, uint32_t pad) {
  uint32_t padding;
  r->used += pad;
  if (pad <= window_left(&r->w)) {
    r->w.cur += pad;
    return 0;
  }
  settle(&r->w);
  int32_t rc = stream_result(r->ctx, property_istream_read_upto4(r->w.in, pad, &padding));
  settle(&r->w);
  return rc;
}

// The count is checked against the value limit and the rest of the section
// before the node's storage is touched.
int32_t read_counted_value(DataReader *r, property_node node) {
  uint32_t n;
  if (take_word(r, &n) < 0) return r->ctx->code;
  if (n > PROPERTY_MAX_VALUE_SIZE)
    return property_error_set(r->ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_BIN_SIZE), (int32_t)n,
                              (int32_t)PROPERTY_MAX_VALUE_SIZE);
  if (r->length - r->used < property_round4(n)) return fail(r->ctx, KZM_PROP_BIN_DATABODY);
  if (node_resize_value(r->ctx, r->heap, node, n, 0) < 0) return r->ctx->code;
  if (n == 0) return 0;
  uint8_t *value = static_cast<uint8_t *>(node_value(node));
  if (take(r, value, n) < 0) return r->ctx->code;
  uint32_t swap_size = layout_of(node->type).swap_size;
  if (swap_size > 1) property_binary_swap(value, value, n, (int32_t)swap_size);
  zero_padding(value, n);
  return skip_padding(r, property_round4(n) - n);
}

int32_t read_value(DataReader *r, property_node node) {
  switch (layout_of(node->type).binary_class) {
    case PROPERTY_BINARY_BYTE:
      return read_byte_value(r, node);
    case PROPERTY_BINARY_PAIR:
      return read_pair_value(r, node);
    case PROPERTY_BINARY_FIXED:
      return read_fixed_value(r, node);
    case PROPERTY_BINARY_COUNTED:
      return read_counted_value(r, node);
    default:
      return 0;
  }
}

int32_t read_values_by_walk(DataReader *r, uint32_t mode, property_node top) {
  property_binary_cursor cursor;
  property_binary_begin(&cursor, top);
  for (; cursor.item; property_binary_step(mode, &cursor))
    if (read_value(r, cursor.item) < 0) return r->ctx->code;
  return 0;
}

int32_t read_values_by_slot(DataReader *r, property_node top, uint32_t count) {
  property_node node = top;
  for (uint32_t k = 0; k < count; ++k, node = slot_below(node))
    if (read_value(r, node) < 0) return r->ctx->code;
  return 0;
}

// The values of the subtree (none for no top); *length: the declared D.
// slots: the number of nodes that lie in the walk's order in the slots
// downward from top, or 0 to walk the links.
int32_t read_data(property_error_context *ctx, property_heap *heap, property_istream *in,
                  uint32_t mode, property_node top, uint32_t slots, uint32_t *length) {
  DataReader r = {ctx, heap, {}, 0, 0, 0, 0, 0, 0};
  if (stream_result(ctx, property_istream_read_be32(in, &r.length)) < 0) return ctx->code;
  open_window(&r.w, in);
  int32_t rc = slots ? read_values_by_slot(&r, top, slots) : read_values_by_walk(&r, mode, top);
  settle(&r.w);
  if (rc < 0) return ctx->code;
  if (r.used != r.length) return fail(ctx, KZM_PROP_BIN_DATABODY);
  *length = r.length;
  return 0;
}

}  // namespace

extern "C" {

property_node property_read_binary(property_error_context *ctx, property prop, uint32_t mode,
                                   property_istream *in, int32_t form, uint32_t *consumed) {
  if (consumed) *consumed = 0;
  int32_t encoding = read_magic(ctx, in, form, mode);
  if (encoding < 0) return nullptr;
  property_heap *heap = &prop->heap;
  MetaReader r = {ctx,   heap,    {},      mode,    form == PROPERTY_BINARY_META,
                  (prop->flags & PROP_FLAG_APPEND) != 0, nullptr, nullptr, nullptr, false,
                  0,     0,       true,    nullptr, 0};
  uint32_t data_length = 0;
  int32_t rc = read_meta(&r, in);
  if (rc >= 0 && form == PROPERTY_BINARY_WHOLE)
    rc = read_data(ctx, heap, in, mode, r.top, r.slot_order ? r.entries : 0, &data_length);
  if (rc < 0) {
    node_free(mode, heap, r.top);
    return nullptr;
  }
  record_input(prop, encoding);
  if (consumed)
    *consumed = 8 + r.length + (form == PROPERTY_BINARY_WHOLE ? 4 + data_length : 0);
  return r.top;
}

int32_t property_read_binary_data(property_error_context *ctx, property prop, uint32_t mode,
                                  property_node top, property_istream *in) {
  int32_t encoding = read_magic(ctx, in, PROPERTY_BINARY_DATA, mode);
  if (encoding < 0) return encoding;
  uint8_t expected[PROPERTY_FINGERPRINT_SIZE];
  if (stream_result(ctx, property_istream_read(in, expected, sizeof expected)) < 0)
    return ctx->code;
  int32_t rc = property_binary_check_fingerprint(ctx, mode, top, expected, sizeof expected);
  if (rc < 0) return rc;
  uint32_t data_length = 0;
  rc = read_data(ctx, &prop->heap, in, mode, top, 0, &data_length);
  if (rc < 0) return rc;
  record_input(prop, encoding);
  return (int32_t)(PROPERTY_FINGERPRINT_SIZE + 4 + data_length);
}

int32_t format_binary_check(property_istream *in, int32_t form, uint32_t mode) {
  uint8_t b[4];
  if (property_istream_peek(in, b, sizeof b) != (int32_t)sizeof b) return 0;
  uint32_t word = (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
  return property_binary_magic_valid(word, form, mode) ? 1 : 0;
}

}  // extern "C"
