// XML reader of property documents: builds an unlinked subtree from the
// parser's events, one element's value at a time, and releases everything it
// built when the text fails.
#include <cstring>

#include "kzm-error.h"
#include "kzm-std.h"
#include "property/property-format.h"
#include "property/property-read-xml-direct.h"
#include "property/property-size.h"
#include "property/property-text.h"
#include "property/property-xml-grammar.h"
#include "property/property-xml-parser.h"

namespace {

using Ctx = property_error_context;

int32_t prop_error(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

// A name arriving in pieces. The first piece stays here; an extended name
// longer than one piece moves into a block of document memory that grows
// with it, so that it can pass to its node without a copy.
struct NameCollector {
  char first[XML_NAME_PIECE];
  uint32_t length;
  char *block;
  property_nodename record; // packed, or pointing at the text
};

const char *collected_text(const NameCollector *c) { return c->block ? c->block : c->first; }

void name_release(property_heap *heap, NameCollector *c) {
  if (c->block) property_heap_free(heap, c->block);
  c->block = nullptr;
  c->length = 0;
}

int32_t name_error(Ctx *ctx, int32_t code, const char *text, uint32_t length) {
  return property_error_set(ctx, prop_error(code), text, length);
}

int32_t collect_compact(Ctx *ctx, NameCollector *c, const char *piece, uint32_t length,
                        int32_t offset, int32_t code) {
  if (offset > 0) return name_error(ctx, code, c->first, c->length);
  std::memcpy(c->first, piece, length);
  c->length = length;
  std::memset(&c->record, 0, sizeof c->record);
  if (nodename_pack(&c->record, piece, length) < 0) return name_error(ctx, code, piece, length);
  return 0;
}

int32_t grow_block(Ctx *ctx, property_heap *heap, NameCollector *c, uint32_t total) {
  void *block = c->block ? property_heap_realloc(heap, c->block, (uint32_t)property_block_size(total), 1)
                         : property_heap_alloc(heap, (uint32_t)property_block_size(total));
  if (!block) return property_error_set(ctx, prop_error(KZM_PROP_MEM_NODENAME));
  if (!c->block) std::memcpy(block, c->first, c->length);
  c->block = static_cast<char *>(block);
  return 0;
}

// The lexer hands over name characters only, which are the extended name
// characters and bytes above 0x7f: a piece without the latter needs no
// look at each byte.
bool extended_piece(const char *piece, uint32_t length) {
  return !xml_lex_has_high((const uint8_t *)piece, length) ||
         nodename_check_extended(piece, length);
}

int32_t collect_extended(Ctx *ctx, property_heap *heap, NameCollector *c, const char *piece,
                         uint32_t length, int32_t offset, int32_t code) {
  if (offset == 0) name_release(heap, c);
  uint32_t total = c->length + length;
  if (!extended_piece(piece, length) || total > PROPERTY_EXTENDED_NAME_MAX)
    return offset == 0 ? name_error(ctx, code, piece, length)
                       : name_error(ctx, code, collected_text(c), c->length);
  if (offset == 0) {
    std::memcpy(c->first, piece, length);
  } else {
    int32_t e = grow_block(ctx, heap, c, total);
    if (e < 0) return e;
    std::memcpy(c->block + c->length, piece, length);
  }
  c->length = total;
  std::memset(&c->record, 0, sizeof c->record);
  nodename_set_text(&c->record, collected_text(c));
  c->record.ext.length = total;
  c->record.ext.mode = PROPERTY_MODE_BYTE_EXTENDED;
  return 0;
}

// The collected name becomes the node's; an extended one's text block goes
// with it.
int32_t name_take(Ctx *ctx, property_heap *heap, uint32_t mode, NameCollector *c,
                  property_node node) {
  if (!mode) {
    std::memcpy(node->name.words, c->record.words, sizeof node->name.words);
    c->length = 0;
    return 0;
  }
  if (!c->block) {
    int32_t e = grow_block(ctx, heap, c, c->length);
    if (e < 0) return e;
  }
  nodename_set_text(&node->name, c->block);
  node->name.ext.length = c->length;
  c->block = nullptr;
  c->length = 0;
  return 0;
}

enum AttrKind { kAttrNone, kAttrOrdinary, kAttrType, kAttrSize, kAttrCount };

// Whitespace-only text of an element without a type is held back: most of
// it is indentation that leaves the element void, and feeding it would
// take document memory that the size pass never counted.
enum { kHeldSpaceMax = XML_TEXT_PIECE };

struct Reader {
  property prop;
  property_heap *heap;
  uint32_t mode;
  bool append;
  property_node root;
  property_node current;
  property_node last_closed;
  NameCollector name;
  uint32_t type;
  uint32_t size; // valid when has_size
  uint32_t count;
  bool has_size;
  bool has_count;
  AttrKind attr_kind;
  property_node attr;
  bool value_open;
  bool holding;
  uint32_t held_length;
  property_nodevalue_reader value;
  char held[kHeldSpaceMax + 1];
};

Reader *reader_of(void *user) { return static_cast<Reader *>(user); }

int32_t collect(Ctx *ctx, Reader *r, const char *piece, int32_t length, int32_t offset,
                int32_t code) {
  if (r->mode)
    return collect_extended(ctx, r->heap, &r->name, piece, (uint32_t)length, offset, code);
  return collect_compact(ctx, &r->name, piece, (uint32_t)length, offset, code);
}

// ---- values ----

int32_t finish_value(Ctx *ctx, Reader *r) {
  if (!r->value_open) return 0;
  r->value_open = false;
  return property_nodevalue_reader_finish(ctx, &r->value);
}

bool all_space(const char *piece, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i)
    if (!std_isspace((uint8_t)piece[i])) return false;
  return true;
}

int32_t feed(Ctx *ctx, Reader *r, const char *piece, uint32_t length) {
  return property_nodevalue_reader_feed(ctx, &r->value, piece, length);
}

int32_t flush_held(Ctx *ctx, Reader *r) {
  r->holding = false;
  uint32_t length = r->held_length;
  r->held_length = 0;
  if (length == 0) return 0;
  r->held[length] = 0; // pieces end in a zero byte
  return feed(ctx, r, r->held, length);
}

int32_t hold_or_feed(Ctx *ctx, Reader *r, const char *piece, uint32_t length) {
  if (all_space(piece, length) && r->held_length + length <= kHeldSpaceMax) {
    std::memcpy(r->held + r->held_length, piece, length);
    r->held_length += length;
    return 0;
  }
  int32_t e = flush_held(ctx, r);
  if (e < 0) return e;
  return feed(ctx, r, piece, length);
}

// ---- attributes ----

// Values of the reserved attributes are checked texts; the context keeps a
// copy since the parser's piece is gone by the time the error is reported.
int32_t text_error(Ctx *ctx, int32_t code, const char *text, uint32_t length) {
  property_error_set(ctx, prop_error(code), "");
  char *copy = ctx->args.store + sizeof(const char *);
  uint32_t room = (uint32_t)(sizeof ctx->args.store - sizeof(const char *) - 1);
  if (length > room) length = room;
  std::memcpy(copy, text, length);
  copy[length] = 0;
  ctx->args.text[0] = copy;
  return ctx->code;
}

// No zero byte from a reference cuts the piece short.
bool whole_text(const char *piece, int32_t length) {
  for (int32_t i = 0; i < length; ++i)
    if (piece[i] == 0) return false;
  return true;
}

int32_t reserved_number(Ctx *ctx, const char *piece, int32_t length, int32_t offset, int32_t code,
                        uint32_t *value) {
  uint64_t number = 0;
  if (offset > 0 || !whole_text(piece, length) ||
      parse_integer_text(piece, &number, 0, 0, UINT32_MAX) < 0)
    return text_error(ctx, code, piece, (uint32_t)length);
  *value = (uint32_t)number;
  return 0;
}

int32_t reserved_type(Ctx *ctx, Reader *r, const char *piece, int32_t length, int32_t offset) {
  uint32_t type = whole_text(piece, length) ? property_type_lookup(piece) : 0;
  if (offset > 0 || type == 0) return text_error(ctx, KZM_PROP_XML_TYPE, piece, (uint32_t)length);
  r->type = type;
  return 0;
}

int32_t append_attr_value(Ctx *ctx, Reader *r, const char *piece, uint32_t length) {
  property_node node = r->attr;
  uint32_t old = node_size(node); // holds the zero byte
  uint64_t size = (uint64_t)old + length;
  if (size > PROPERTY_MAX_VALUE_SIZE)
    return property_error_set(ctx, prop_error(KZM_PROP_XML_TOOLONG));
  if (node_resize_value(ctx, r->heap, node, (uint32_t)size, 1) < 0) return ctx->code;
  uint8_t *value = static_cast<uint8_t *>(node_value(node));
  std::memcpy(value + old - 1, piece, length + 1);
  uint32_t padded = ((uint32_t)size + 3) & ~3u;
  if (size > 4) std::memset(value + size, 0, padded - (uint32_t)size);
  return 0;
}

int32_t add_attribute(Ctx *ctx, Reader *r, const char *piece, uint32_t length) {
  property_node prev = nullptr, next = nullptr;
  property_node current = r->current;
  if (node_find_attribute(r->mode, current, &r->name.record, &prev, &next))
    return name_error(ctx, KZM_PROP_XML_DUPNODE, collected_text(&r->name), r->name.length);
  property_node node = node_alloc(ctx, r->heap);
  if (!node) return ctx->code;
  if (name_take(ctx, r->heap, r->mode, &r->name, node) < 0 ||
      node_store_value(ctx, r->heap, node, piece, length + 1) < 0) {
    node_free(r->mode, r->heap, node);
    return ctx->code;
  }
  node->type = PROP_TYPE_ATTR;
  node_insert_attribute(r->mode, current, node, prev, next);
  r->attr = node;
  return 0;
}

void read_xml_attr_value(Ctx *ctx, void *user, int32_t, const char *piece, int32_t length,
                         int32_t offset) {
  Reader *r = reader_of(user);
  switch (r->attr_kind) {
    case kAttrType:
      reserved_type(ctx, r, piece, length, offset);
      return;
    case kAttrSize:
      if (reserved_number(ctx, piece, length, offset, KZM_PROP_XML_SIZE, &r->size) == 0)
        r->has_size = true;
      return;
    case kAttrCount:
      if (reserved_number(ctx, piece, length, offset, KZM_PROP_XML_COUNT, &r->count) == 0)
        r->has_count = true;
      return;
    case kAttrOrdinary:
      if (offset == 0) add_attribute(ctx, r, piece, (uint32_t)length);
      else append_attr_value(ctx, r, piece, (uint32_t)length);
      return;
    case kAttrNone:
      return;
  }
}

void read_attr_value_end(Ctx *, void *user, int32_t, int32_t) {
  Reader *r = reader_of(user);
  r->attr_kind = kAttrNone;
  r->attr = nullptr;
}

// A reserved attribute's name is shorter than a piece, so its first piece
// is all of it. Comparisons of known lengths, which need no library call.
AttrKind reserved_kind(const char *piece, int32_t length) {
  if (length == 6 && std::memcmp(piece, "__type", 6) == 0) return kAttrType;
  if (length == 6 && std::memcmp(piece, "__size", 6) == 0) return kAttrSize;
  if (length == 7 && std::memcmp(piece, "__count", 7) == 0) return kAttrCount;
  return kAttrNone;
}

// Most attributes of a typed document are reserved ones: those are told
// from their one piece and never collected as a name.
void read_attr_name_piece(Ctx *ctx, void *user, int32_t, const char *piece, int32_t length,
                          int32_t offset) {
  Reader *r = reader_of(user);
  if (offset == 0 && length > 1 && piece[0] == '_' && piece[1] == '_') {
    r->attr_kind = reserved_kind(piece, length);
    if (r->attr_kind != kAttrNone) return;
  }
  collect(ctx, r, piece, length, offset, KZM_PROP_XML_ATTRNAME);
}

void read_attr_name_end(Ctx *ctx, void *user, int32_t, int32_t) {
  Reader *r = reader_of(user);
  if (r->attr_kind != kAttrNone) return;
  NameCollector *c = &r->name;
  if (c->length < 2 || c->first[0] != '_' || c->first[1] != '_') {
    r->attr_kind = kAttrOrdinary;
    return;
  }
  name_error(ctx, KZM_PROP_XML_RESERVED, collected_text(c), c->length);
  name_release(r->heap, c);
}

// ---- elements ----

void read_stag_name_piece(Ctx *ctx, void *user, int32_t, const char *piece, int32_t length,
                          int32_t offset) {
  collect(ctx, reader_of(user), piece, length, offset, KZM_PROP_XML_NODENAME);
}

int32_t open_element(Ctx *ctx, Reader *r) {
  // A typed parent whose content starts with this child gets no character
  // data: close its value so that the space reserved for it is cleared.
  if (finish_value(ctx, r) < 0) return ctx->code;
  if (r->root && !r->append && node_find_child(r->mode, r->current, &r->name.record, 0, nullptr))
    return name_error(ctx, KZM_PROP_XML_DUPNODE, collected_text(&r->name), r->name.length);
  property_node node = node_alloc(ctx, r->heap);
  if (!node) return ctx->code;
  if (name_take(ctx, r->heap, r->mode, &r->name, node) < 0) {
    node_free(r->mode, r->heap, node);
    return ctx->code;
  }
  if (!r->root) r->root = node;
  else node_insert_child(r->mode, r->current, node, r->last_closed, nullptr);
  r->current = node;
  r->last_closed = nullptr;
  r->type = 0;
  r->has_size = r->has_count = false;
  return 0;
}

void read_stag_name_end(Ctx *ctx, void *user, int32_t, int32_t) {
  open_element(ctx, reader_of(user));
}

int32_t clamp(uint32_t n) { return n > (uint32_t)INT32_MAX ? INT32_MAX : (int32_t)n; }

void read_stag_end(Ctx *ctx, void *user, int32_t, int32_t) {
  Reader *r = reader_of(user);
  r->holding = r->type == 0;
  r->held_length = 0;
  r->value_open = true;
  // Sizes past what a value can hold stay present, so the value reader
  // refuses them instead of taking them for absent.
  property_nodevalue_reader_start(ctx, &r->value, r->heap, r->current, r->type,
                                  r->has_size ? clamp(r->size) : -1,
                                  r->has_count ? clamp(r->count) : -1);
}

void read_chardata_piece(Ctx *ctx, void *user, int32_t, const char *piece, int32_t length,
                         int32_t) {
  Reader *r = reader_of(user);
  if (!r->value_open) return;
  if (r->holding) hold_or_feed(ctx, r, piece, (uint32_t)length);
  else feed(ctx, r, piece, (uint32_t)length);
}

void read_chardata_end(Ctx *ctx, void *user, int32_t, int32_t) {
  finish_value(ctx, reader_of(user));
}

int32_t etag_piece_compact(Ctx *ctx, Reader *r, const char *piece, uint32_t length,
                           int32_t offset) {
  property_nodename record;
  std::memset(&record, 0, sizeof record);
  if (offset > 0 || nodename_pack(&record, piece, length) < 0)
    return name_error(ctx, KZM_PROP_XML_NODENAME, piece, length);
  if (!nodename_equal(&record, &r->current->name))
    return property_error_set(ctx, prop_error(KZM_PROP_XML_TAG));
  return 0;
}

// Element names are a few bytes long: a word at a time, then byte by
// byte, costs less than the library's comparison finding its way to them.
bool same_bytes(const char *a, const char *b, uint32_t n) {
  for (; n >= 8; a += 8, b += 8, n -= 8) {
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (uint32_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// A piece equal to its part of the open element's name is a valid name,
// as that one is: only a mismatch needs the name check, which decides the
// error.
int32_t etag_piece_extended(Ctx *ctx, Reader *r, const char *piece, uint32_t length,
                            int32_t offset) {
  uint32_t end = (uint32_t)offset + length;
  const property_nodename *name = &r->current->name;
  if (end <= name->ext.length && same_bytes(nodename_text(name) + offset, piece, length))
    return 0;
  if (!extended_piece(piece, length) || end > PROPERTY_EXTENDED_NAME_MAX)
    return name_error(ctx, KZM_PROP_XML_NODENAME, piece, length);
  return property_error_set(ctx, prop_error(KZM_PROP_XML_TAG));
}

void read_etag_name_piece(Ctx *ctx, void *user, int32_t, const char *piece, int32_t length,
                          int32_t offset) {
  Reader *r = reader_of(user);
  if (r->mode) etag_piece_extended(ctx, r, piece, (uint32_t)length, offset);
  else etag_piece_compact(ctx, r, piece, (uint32_t)length, offset);
}

void read_etag_end(Ctx *ctx, void *user, int32_t, int32_t length) {
  Reader *r = reader_of(user);
  if (finish_value(ctx, r) < 0) return;
  if (r->mode && (uint32_t)length != r->current->name.ext.length) {
    property_error_set(ctx, prop_error(KZM_PROP_XML_TAG));
    return;
  }
  r->last_closed = r->current;
  r->current = r->current == r->root ? nullptr : node_parent(r->mode, r->current);
}

// The reader's events, fixed when the grammar is compiled for them.
struct ReadEvents {
  static constexpr xml_piece_event stag_name_piece = read_stag_name_piece;
  static constexpr xml_end_event stag_name_end = read_stag_name_end;
  static constexpr xml_end_event stag_end = read_stag_end;
  static constexpr xml_piece_event attr_name_piece = read_attr_name_piece;
  static constexpr xml_end_event attr_name_end = read_attr_name_end;
  static constexpr xml_piece_event attr_value_piece = read_xml_attr_value;
  static constexpr xml_end_event attr_value_end = read_attr_value_end;
  static constexpr xml_piece_event etag_name_piece = read_etag_name_piece;
  static constexpr xml_end_event etag_end = read_etag_end;
  static constexpr xml_piece_event chardata_piece = read_chardata_piece;
  static constexpr xml_end_event chardata_end = read_chardata_end;
};

void release_all(Reader *r) {
  name_release(r->heap, &r->name);
  node_free(r->mode, r->heap, r->root);
  r->root = nullptr;
}

void settle_flags(property prop, uint32_t encoding) {
  if (prop->passcode != 0) return;
  uint32_t cleared = PROP_FLAG_ENCODING | PROP_FLAG_INPUT_JSON | PROP_FLAG_INPUT_BINARY;
  prop->flags = (prop->flags & ~cleared) | (encoding & PROP_FLAG_ENCODING);
}

property_node read_over(property prop, const xml_lex *lex, property_node root,
                        uint32_t *consumed) {
  settle_flags(prop, lex->encoding);
  if (consumed) *consumed = lex->consumed;
  return root;
}

property_node read_through(property_error_context *ctx, property prop, xml_lex *lex,
                           uint32_t *consumed) {
  Reader reader{};
  Reader *r = &reader;
  r->prop = prop;
  r->heap = &prop->heap;
  r->mode = node_mode(property_heap_anchor(r->heap));
  r->append = (prop->flags & PROP_FLAG_APPEND) != 0;
  const ReadEvents events;
  if (xml_grammar::parse_document(ctx, &events, lex, r) < 0) {
    release_all(r);
    return nullptr;
  }
  name_release(r->heap, &r->name);
  return read_over(prop, lex, r->root, consumed);
}

}  // namespace

extern "C" {

property_node property_read_xml(property_error_context *ctx, property prop, property_istream *in,
                                uint32_t *consumed) {
  xml_lex lex;
  xml_lex_init(&lex, in);
  return read_through(ctx, prop, &lex, consumed);
}

property_node property_read_xml_in_place(property_error_context *ctx, property prop,
                                         const uint8_t *bytes, uint32_t size,
                                         uint32_t *consumed) {
  xml_lex lex;
  xml_lex_init_memory(&lex, bytes, size);
  property_node root = nullptr;
  if (property_read_xml_direct(ctx, prop, &lex, &root))
    return read_over(prop, &lex, root, consumed);
  xml_lex_init_memory(&lex, bytes, size);
  return read_through(ctx, prop, &lex, consumed);
}

int32_t property_xml_detect(property_istream *in) {
  uint8_t head[4];
  int32_t n = property_istream_peek(in, head, sizeof head);
  if (n >= 1 && head[0] == '<') return 1;
  return n == 4 && head[0] == 0xef && head[1] == 0xbb && head[2] == 0xbf && head[3] == '<';
}

}  // extern "C"
