// One walk over an XML document held in memory (property-read-xml-direct.h).
// It takes from the heap what the grammar's reader takes, in the same
// order, and gives each value the grammar's value, so the tree and the
// heap it leaves are the same; what it leaves out is the piece copies and
// the events between them. Every "false" below hands the read over to the
// grammar.
#include "property/property-read-xml-direct.h"

#include <bit>
#include <cstring>

#include "property/property-size.h"
#include "property/property-text.h"
#include "property/property-xml-grammar.h"
#include "property/property-xml-lex-steps.h"

namespace {

using Ctx = property_error_context;

constexpr uint8_t kNameByte = XML_CLASS_NAME | XML_CLASS_NAME_START;
constexpr uint32_t kDataClasses = XML_CLASS_DATA | XML_CLASS_DQUOTE | XML_CLASS_SQUOTE;
// The grammar's reader collects longer names in pieces, and an extended
// one takes its block while it is collected, before its node.
constexpr uint32_t kNameMax = XML_NAME_PIECE - 1;
// Untyped white space up to one text piece is held back, never fed.
constexpr uint32_t kHeldMax = XML_TEXT_PIECE;

uint8_t class_of(uint8_t byte) { return xml_lex_classes.bits[byte]; }

bool same_text(const char *a, const char *b, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

uint64_t word_at(const uint8_t *p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// Whether the n bytes at a are those at b: names and tags are a few words
// long, and comparing them a word at a time, the last word overlapping the
// one before it, costs less than the library call.
bool same_bytes(const uint8_t *a, const uint8_t *b, uint32_t n) {
  if (n < 4) return same_text((const char *)a, (const char *)b, n);
  if (n < 8) {
    uint32_t x, y, u, v;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    std::memcpy(&u, a + n - 4, 4);
    std::memcpy(&v, b + n - 4, 4);
    return x == y && u == v;
  }
  for (uint32_t i = 0; i + 8 < n; i += 8)
    if (word_at(a + i) != word_at(b + i)) return false;
  return word_at(a + n - 8) == word_at(b + n - 8);
}

struct Name {
  const uint8_t *text;
  uint32_t length;
};

// A type name looked up, its length UINT32_MAX while unused.
struct TypeName {
  char text[15];
  uint32_t length;
  uint32_t type;
};
constexpr uint32_t kTypeNames = 8;

// A start tag whose attributes are all reserved ones gives the same
// element each time its bytes repeat, and documents repeat a few such
// tags in the same order: each remembers the tag that followed it last.
struct Tag {
  uint64_t key;          // tag_key's, which tells most tags apart at once
  const uint8_t *bytes;  // from the name through the '>' or "/>"
  uint32_t length;       // 0 while unused
  uint32_t name_length;
  uint32_t type;
  int32_t size;
  int32_t count;
  bool empty;
  uint8_t next;
};
constexpr uint32_t kTags = 16;
constexpr uint8_t kNoTag = 0xff;

struct Direct {
  Ctx *ctx;
  property_heap *heap;
  uint32_t mode;
  bool append;
  xml_lex *lex;
  const uint8_t *at;
  const uint8_t *end;
  property_node root;
  property_node current;
  property_node last_closed;
  int32_t depth;
  // The element being started: its reserved attributes, -1 when absent.
  uint32_t type;
  int32_t size;
  int32_t count;
  // Its value takes the text up to the first child or the end tag.
  bool value_open;
  bool value_started;
  Name open[XML_MAX_DEPTH];
  TypeName types[kTypeNames];
  uint32_t next_type;
  Tag tags[kTags];
  uint32_t next_tag;
  // Where the next start tag is linked: the last one's `next`, or, at the
  // first and after one with ordinary attributes, after_other.
  uint8_t *link;
  uint8_t after_other;
  // The start tag being scanned has no ordinary attribute so far.
  bool repeatable;
  property_nodevalue_reader value;
  char piece[XML_TEXT_PIECE + 1];
};

void skip_space(Direct *d) {
  const uint8_t *p = d->at;
  while (p < d->end && (class_of(*p) & XML_CLASS_SPACE)) ++p;
  d->at = p;
}

bool take_byte(Direct *d, uint8_t byte) {
  if (d->at == d->end || *d->at != byte) return false;
  ++d->at;
  return true;
}

// An ASCII name that something other than the end of input ends.
bool scan_name(Direct *d, Name *name) {
  const uint8_t *start = d->at;
  if (start == d->end || !(class_of(*start) & XML_CLASS_NAME_START)) return false;
  const uint8_t *p = start + 1;
  while (p < d->end && (class_of(*p) & kNameByte)) ++p;
  if (p == d->end || (class_of(*p) & (XML_CLASS_HIGH | XML_CLASS_FORBIDDEN))) return false;
  *name = {start, (uint32_t)(p - start)};
  d->at = p;
  return name->length <= kNameMax;
}

// ---- text ----

// A reference, from its '&' on, read by the lexer's own step: one to a
// byte of 1 to 0x7f but white space. The others become a zero byte or high
// bytes, which the grammar's reader checks as its pieces go, or space it
// may hold back.
bool reference(Direct *d, char *out) {
  xml_lex *lex = d->lex;
  lex->consumed = (uint32_t)(d->at + 1 - lex->bytes);
  char bytes[2];
  if (xml_lex_steps::read_reference<xml_memory_input>(lex, bytes) != 1) return false;
  const uint8_t value = (uint8_t)bytes[0];
  if (value == 0 || value > 0x7f || (class_of(value) & XML_CLASS_SPACE)) return false;
  *out = bytes[0];
  d->at = lex->bytes + lex->consumed;
  return true;
}

// Bytes of the classes from the cursor on, checked against the encoding
// when they hold high bytes; the cursor stops on the byte after them.
bool plain_run(Direct *d, uint32_t classes, const uint8_t **start, uint32_t *length) {
  const uint8_t *p = d->at;
  uint8_t seen = 0;
  for (uint8_t cls; p < d->end && ((cls = class_of(*p)) & classes); ++p) seen |= cls;
  if (p == d->end) return false;
  *start = d->at;
  *length = (uint32_t)(p - d->at);
  d->at = p;
  return !(seen & XML_CLASS_HIGH) || d->lex->check(*start, (int32_t)*length) == (int32_t)*length;
}

// How a text reaches its taker: as the input's own bytes when no
// reference is in it, else decoded, in one piece or in several.
enum class Piece { kWhole, kDecoded, kPart, kLast };

// The text up to the byte `stop`, which stays, to Take(text, length, Piece).
template <class Take>
bool read_text(Direct *d, uint32_t classes, uint8_t stop, Take take) {
  uint32_t n = 0;
  bool parted = false;
  for (bool first = true;; first = false) {
    const uint8_t *run;
    uint32_t length;
    if (!plain_run(d, classes, &run, &length)) return false;
    bool last = *d->at == stop;
    if (last && first) return take((const char *)run, length, Piece::kWhole);
    while (length > 0) {
      if (n == XML_TEXT_PIECE) {
        if (!take(d->piece, n, Piece::kPart)) return false;
        n = 0;
        parted = true;
      }
      uint32_t part = length < XML_TEXT_PIECE - n ? length : XML_TEXT_PIECE - n;
      std::memcpy(d->piece + n, run, part);
      n += part;
      run += part;
      length -= part;
    }
    if (last) return take(d->piece, n, parted ? Piece::kLast : Piece::kDecoded);
    if (n == XML_TEXT_PIECE) {
      if (!take(d->piece, n, Piece::kPart)) return false;
      n = 0;
      parted = true;
    }
    if (*d->at != '&' || !reference(d, d->piece + n)) return false;
    ++n;
  }
}

bool all_space(const char *text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i)
    if (!(class_of((uint8_t)text[i]) & XML_CLASS_SPACE)) return false;
  return true;
}

// ---- values ----

// A value is started only once text for it comes in pieces; a whole text
// or none is converted at once, which allocates what the start would have
// since nothing else is allocated in between.
bool start_value(Direct *d) {
  d->value_started = true;
  return property_nodevalue_reader_start(d->ctx, &d->value, d->heap, d->current, d->type,
                                         d->size, d->count) >= 0;
}

bool whole_value(Direct *d, const char *text, uint32_t length) {
  d->value_open = false;
  return property_nodevalue_read_whole(d->ctx, &d->value, d->heap, d->current, d->type, d->size,
                                       d->count, text, length) >= 0;
}

bool finish_value(Direct *d) {
  d->value_open = false;
  return property_nodevalue_reader_finish(d->ctx, &d->value) >= 0;
}

// The open value's text is over, at a child (which leaves a typed value
// without text as the reader's start makes it) or at the end tag (which
// gives it the empty text). An untyped one without text stays as its node
// was made, void and empty, which is what the reader's start and finish
// leave.
bool settle_value(Direct *d, bool at_end) {
  if (!d->value_open) return true;
  if (!d->value_started) {
    if (d->type == 0) {
      d->value_open = false;
      return true;
    }
    if (at_end) return whole_value(d, "", 0);
    if (!start_value(d)) return false;
  }
  return finish_value(d);
}

// References decode to no white space: only a text without them can be
// white space that an untyped element holds back.
bool take_data(Direct *d, const char *text, uint32_t length, Piece piece) {
  if (piece == Piece::kWhole && d->type == 0 && length <= kHeldMax && all_space(text, length))
    return true;
  if (piece == Piece::kWhole || piece == Piece::kDecoded) return whole_value(d, text, length);
  if (!d->value_started && !start_value(d)) return false;
  if (property_nodevalue_reader_feed(d->ctx, &d->value, text, length) < 0) return false;
  return piece == Piece::kPart || finish_value(d);
}

// Character data up to '<': the open value's, or checked and dropped
// once a child has closed it.
bool read_data(Direct *d) {
  if (!d->value_open)
    return read_text(d, kDataClasses, '<', [](const char *, uint32_t, Piece) { return true; });
  return read_text(d, kDataClasses, '<', [d](const char *text, uint32_t length, Piece piece) {
    return take_data(d, text, length, piece);
  });
}

// ---- nodes ----

bool name_record(const Direct *d, Name name, property_nodename *record) {
  std::memset(record, 0, sizeof *record);
  if (!d->mode) return nodename_pack(record, (const char *)name.text, name.length) >= 0;
  nodename_set_text(record, (const char *)name.text);
  record->ext.length = name.length;
  record->ext.mode = PROPERTY_MODE_BYTE_EXTENDED;
  return true;
}

void copy_name(uint8_t *block, Name name) {
  // Names are a few bytes long: a loop costs less than the library call.
  for (uint32_t i = 0; i < name.length; ++i) block[i] = name.text[i];
}

// A node and its name; an extended name's text in a block of its own.
property_node named_node(Direct *d, Name name, const property_nodename *record) {
  property_node node = node_alloc(d->ctx, d->heap);
  if (!node) return nullptr;
  if (!d->mode) {
    std::memcpy(node->name.words, record->words, sizeof node->name.words);
    return node;
  }
  void *block = property_heap_alloc(d->heap, (uint32_t)property_block_size(name.length));
  if (!block) return nullptr;
  copy_name(static_cast<uint8_t *>(block), name);
  nodename_set_text(&node->name, static_cast<const char *>(block));
  node->name.ext.length = name.length;
  return node;
}

// A node's own number, its previous sibling's and its parent's, one half
// of each, and no next sibling, child or attribute. Field by field: a
// table to copy would be stored in pieces and loaded whole, which stalls.
void set_links(uint16_t *field, uint32_t number, uint32_t before, uint32_t up) {
  field[PROPERTY_LINK_INDEX] = (uint16_t)number;
  field[PROPERTY_LINK_PREV] = (uint16_t)before;
  field[PROPERTY_LINK_NEXT] = 0;
  field[PROPERTY_LINK_PARENT] = (uint16_t)up;
  field[PROPERTY_LINK_CHILD] = 0;
  field[PROPERTY_LINK_ATTR] = 0;
}

// named_node and its link at the end of the parent's list `head`, after
// prev, for an extended document whose heap takes the slot and the block
// from its edges: the record written once, as node_blank, the name and the
// link would leave it. Null, nothing taken, when the heap cannot.
property_node last_node(Direct *d, Name name, int32_t head, property_node parent,
                        property_node prev) {
  void *block;
  uint32_t number;
  property_node node = property_heap_take_slot_block(
      d->heap, (uint32_t)property_block_size(name.length), &block, &number);
  if (!node) return nullptr;
  const uint32_t mode = d->mode;
  uint32_t up = parent ? node_link(mode, parent, PROPERTY_LINK_INDEX) : 0;
  uint32_t before = prev ? node_link(mode, prev, PROPERTY_LINK_INDEX) : 0;
  copy_name(static_cast<uint8_t *>(block), name);
  nodename_set_text(&node->name, static_cast<const char *>(block));
  node->name.ext.length = name.length;
  set_links(node->name.ext.high, number >> 16, before >> 16, up >> 16);
  set_links(node->link, number, before, up);
  node->name.ext.mode = PROPERTY_MODE_BYTE_EXTENDED;
  node->value = 0;
  node_set_size(node, 0);
  node->type = PROP_TYPE_VOID;
  if (prev) node_set_link(mode, prev, PROPERTY_LINK_NEXT, number);
  else if (parent) node_set_link(mode, parent, head, number);
  return node;
}

// A node linked between prev and next of the parent's list `head`, none
// for the root.
[[gnu::noinline]] property_node inserted_node(Direct *d, Name name,
                                              const property_nodename *record, int32_t head,
                                              property_node parent, property_node prev,
                                              property_node next) {
  property_node node = named_node(d, name, record);
  if (node && parent) node_insert_into(d->mode, head, parent, node, prev, next);
  return node;
}

// inserted_node, by last_node where it can: inline in the callers, whose
// arguments then cost no call.
[[gnu::always_inline]] inline property_node linked_node(Direct *d, Name name,
                                                        const property_nodename *record,
                                                        int32_t head, property_node parent,
                                                        property_node prev, property_node next) {
  if (d->mode && !next) {
    if (property_node node = last_node(d, name, head, parent, prev)) return node;
  }
  return inserted_node(d, name, record, head, parent, prev, next);
}

// An extended name's record only serves the search for a sibling of the
// same name, which append leaves out. Inline in its one caller: every
// element passes through it, and a call would save and restore what the
// rare paths need.
[[gnu::always_inline]] inline bool open_element(Direct *d, Name name) {
  property_nodename record;
  bool search = d->root && !d->append;
  if (!settle_value(d, false) || ((search || !d->mode) && !name_record(d, name, &record)))
    return false;
  if (search && node_find_child(d->mode, d->current, &record, 0, nullptr)) return false;
  property_node node =
      linked_node(d, name, &record, PROPERTY_LINK_CHILD, d->root ? d->current : nullptr,
                  d->last_closed, nullptr);
  if (!node) return false;
  if (!d->root) d->root = node;
  d->current = node;
  d->last_closed = nullptr;
  d->type = 0;
  d->size = d->count = -1;
  return true;
}

void open_value(Direct *d) {
  d->value_open = true;
  d->value_started = false;
}

void close_element(Direct *d) {
  d->last_closed = d->current;
  d->current = d->current == d->root ? nullptr : node_parent(d->mode, d->current);
  --d->depth;
}

// ---- attributes ----

// A document names a few types many times: the last few names looked up
// answer again while they are repeated.
bool reserved_type(Direct *d, const char *text, uint32_t length) {
  for (const TypeName &known : d->types) {
    if (length == known.length && same_text(text, known.text, length))
      return (d->type = known.type) != 0;
  }
  bool kept = length < sizeof d->types[0].text;
  TypeName &slot = d->types[d->next_type];
  char *name = kept ? slot.text : d->piece;
  std::memmove(name, text, length);
  name[length] = 0;
  d->type = property_type_lookup(name);
  if (kept) {
    slot.length = length;
    slot.type = d->type;
    d->next_type = (d->next_type + 1) % kTypeNames;
  }
  return d->type != 0;
}

bool reserved_number(Direct *d, const char *text, uint32_t length, int32_t *number) {
  std::memmove(d->piece, text, length);
  d->piece[length] = 0;
  uint64_t value = 0;
  if (parse_integer_text(d->piece, &value, 0, 0, UINT32_MAX) < 0) return false;
  // Sizes past what a value can hold stay present, so the value reader
  // refuses them instead of taking them for absent.
  *number = value > (uint64_t)INT32_MAX ? INT32_MAX : (int32_t)value;
  return true;
}

// The value of a reserved attribute, one text piece at most.
bool reserved(Direct *d, Name name, const char *text, uint32_t length) {
  if (length > XML_TEXT_PIECE) return false;
  const char *word = (const char *)name.text;
  if (name.length == 6 && std::memcmp(word, "__type", 6) == 0)
    return reserved_type(d, text, length);
  if (name.length == 6 && std::memcmp(word, "__size", 6) == 0)
    return reserved_number(d, text, length, &d->size);
  return name.length == 7 && std::memcmp(word, "__count", 7) == 0 &&
         reserved_number(d, text, length, &d->count);
}

// As the value store does, the zero byte and the padding after the text.
bool store_text(Direct *d, property_node node, const char *text, uint32_t length) {
  if (node_resize_value(d->ctx, d->heap, node, length + 1, 0) < 0) return false;
  uint8_t *value = static_cast<uint8_t *>(node_value(node));
  if (length <= 3) {
    // Mostly short: the library calls cost more than the value.
    uint32_t word = 0;
    for (uint32_t i = 0; i < length; ++i) word |= (uint32_t)(uint8_t)text[i] << (8 * i);
    std::memcpy(value, &word, 4);
    return true;
  }
  std::memcpy(value, text, length);
  std::memset(value + length, 0, property_round4(length + 1) - length);
  return true;
}

bool add_attribute(Direct *d, Name name, const char *text, uint32_t length) {
  if (name.length > 1 && name.text[0] == '_' && name.text[1] == '_')
    return reserved(d, name, text, length);
  d->repeatable = false;
  property_nodename record;
  property_node prev = nullptr, next = nullptr;
  // Most elements have one attribute: the first needs no search.
  if (!name_record(d, name, &record) ||
      (node_first_attribute(d->mode, d->current) &&
       node_find_attribute(d->mode, d->current, &record, &prev, &next)))
    return false;
  property_node node = linked_node(d, name, &record, PROPERTY_LINK_ATTR, d->current, prev, next);
  if (!node || !store_text(d, node, text, length)) return false;
  node->type = PROP_TYPE_ATTR;
  return true;
}

// Mostly written as name="value": the quote right after the '='.
bool take_equals(Direct *d) {
  if (d->end - d->at >= 2 && d->at[0] == '=' && (d->at[1] == '"' || d->at[1] == '\'')) {
    ++d->at;
    return true;
  }
  skip_space(d);
  if (!take_byte(d, '=')) return false;
  skip_space(d);
  return d->at != d->end && (*d->at == '"' || *d->at == '\'');
}

bool read_attribute(Direct *d) {
  Name name;
  if (!scan_name(d, &name) || !take_equals(d)) return false;
  uint8_t quote = *d->at++;
  uint32_t classes = XML_CLASS_DATA | (quote == '"' ? XML_CLASS_SQUOTE : XML_CLASS_DQUOTE);
  bool ok = read_text(d, classes, quote, [d, name](const char *text, uint32_t n, Piece piece) {
    return piece != Piece::kPart && add_attribute(d, name, text, n);
  });
  return ok && take_byte(d, quote);
}

// Attributes until something that starts no name.
bool read_attributes(Direct *d) {
  for (;;) {
    skip_space(d);
    if (d->at == d->end) return false;
    uint8_t cls = class_of(*d->at);
    if (!(cls & (XML_CLASS_NAME_START | XML_CLASS_HIGH | XML_CLASS_FORBIDDEN))) return true;
    if (!read_attribute(d)) return false;
  }
}

// ---- elements ----

bool enter_element(Direct *d, Name name) {
  if (!open_element(d, name) || ++d->depth >= XML_MAX_DEPTH) return false;
  d->open[d->depth] = name;
  return true;
}

// After the '>' or "/>" of a start tag.
bool end_start_tag(Direct *d, bool empty) {
  open_value(d);
  if (!empty) return true;
  if (!settle_value(d, true)) return false;
  close_element(d);
  return true;
}

// The tag the last one was followed by, when the input repeats it here.
Tag *predicted_tag(Direct *d) {
  if (*d->link == kNoTag) return nullptr;
  Tag *tag = &d->tags[*d->link];
  if ((size_t)(d->end - d->at) < tag->length || !same_bytes(d->at, tag->bytes, tag->length))
    return nullptr;
  return tag;
}

// Its element as scanning its bytes once more would give it.
bool repeat_tag(Direct *d, Tag *tag) {
  Name name = {d->at, tag->name_length};
  d->at += tag->length;
  if (!enter_element(d, name)) return false;
  d->type = tag->type;
  d->size = tag->size;
  d->count = tag->count;
  d->link = &tag->next;
  return end_start_tag(d, tag->empty);
}

// The words in which tags mostly differ, their first, the one that ends
// the name and their last, or a tag whole when it is shorter than a word:
// a document of many tags that never repeat searches them at little cost.
uint64_t tag_key(const uint8_t *start, uint32_t length, uint32_t name_length) {
  uint64_t key = 0;
  if (length < 8) {
    for (uint32_t i = 0; i < length; ++i) key |= (uint64_t)start[i] << (8 * i);
    return key;
  }
  if (name_length >= 8) key = std::rotl(word_at(start + name_length - 8), 21);
  return key ^ word_at(start) ^ std::rotl(word_at(start + length - 8), 42);
}

uint8_t find_tag(const Direct *d, uint64_t key, const uint8_t *start, uint32_t length) {
  for (uint8_t i = 0; i < kTags; ++i) {
    const Tag &tag = d->tags[i];
    if (tag.key == key && tag.length == length && same_bytes(tag.bytes, start, length))
      return i;
  }
  return kNoTag;
}

// The tag just scanned, from `start` to the cursor, linked after the last.
void remember_tag(Direct *d, const uint8_t *start, uint32_t name_length, bool empty) {
  if (!d->repeatable) {
    d->link = &d->after_other;
    return;
  }
  uint32_t length = (uint32_t)(d->at - start);
  uint64_t key = tag_key(start, length, name_length);
  uint8_t i = find_tag(d, key, start, length);
  if (i == kNoTag) {
    i = (uint8_t)d->next_tag;
    d->next_tag = (d->next_tag + 1) % kTags;
    d->tags[i] = {key, start, length, name_length, d->type, d->size, d->count, empty, kNoTag};
  }
  *d->link = i;
  d->link = &d->tags[i].next;
}

// After '<'.
bool read_start_tag(Direct *d) {
  if (Tag *tag = predicted_tag(d)) return repeat_tag(d, tag);
  const uint8_t *start = d->at;
  Name name;
  if (!scan_name(d, &name) || !enter_element(d, name)) return false;
  d->repeatable = true;
  if (!read_attributes(d)) return false;
  bool empty = d->end - d->at >= 2 && d->at[0] == '/' && d->at[1] == '>';
  if (empty) d->at += 2;
  else if (!take_byte(d, '>')) return false;
  remember_tag(d, start, name.length, empty);
  return end_start_tag(d, empty);
}

// Whether the input at the cursor is the name and '>' within a word, as
// most end tags are: one masked comparison with the start tag's word,
// which lies before the cursor and so within the input.
bool short_end_tag(const Direct *d, const Name &open) {
  if (std::endian::native != std::endian::little || open.length > 7 || d->end - d->at < 8)
    return false;
  const uint32_t bits = 8 * open.length;
  const uint64_t name_mask = ((uint64_t)1 << bits) - 1;
  const uint64_t want = (word_at(open.text) & name_mask) | ((uint64_t)'>' << bits);
  return (word_at(d->at) & ((name_mask << 8) | 0xff)) == want;
}

// After "</": the start tag's name, in place, then white space and '>'
// (which leaves out a longer name). The value is mostly settled by now, by
// its text or by a child.
bool read_end_tag(Direct *d) {
  if (d->value_open && !settle_value(d, true)) return false;
  const Name &open = d->open[d->depth];
  if (short_end_tag(d, open)) {
    d->at += open.length + 1;
    close_element(d);
    return true;
  }
  if ((size_t)(d->end - d->at) <= open.length || !same_bytes(d->at, open.text, open.length))
    return false;
  d->at += open.length;
  if (*d->at == '>') {
    ++d->at;
  } else {
    skip_space(d);
    if (!take_byte(d, '>')) return false;
  }
  close_element(d);
  return true;
}

// Until the root element closes.
bool read_content(Direct *d) {
  while (d->depth >= 0) {
    if (d->at == d->end) return false;
    // Character data ends on '<' alone: markup follows it.
    if (*d->at != '<' && !read_data(d)) return false;
    if (d->end - d->at < 2) return false;
    uint8_t next = d->at[1];
    bool ok = false;
    if (class_of(next) & XML_CLASS_NAME_START) {
      d->at += 1;
      ok = read_start_tag(d);
    } else if (next == '/') {
      d->at += 2;
      ok = read_end_tag(d);
    }
    if (!ok) return false;
  }
  return true;
}

// ---- document ----

struct NoEvents {};

// After "<?xml", through the grammar's own steps.
bool read_declaration(Direct *d) {
  xml_lex *lex = d->lex;
  lex->consumed = (uint32_t)(d->at - lex->bytes);
  xml_grammar::Parser<xml_memory_input, NoEvents> parser = {
      d->ctx, nullptr, lex, nullptr, -1, xml_grammar::kStart, 0, {}, {}};
  if (xml_grammar::read_declaration(&parser) < 0) return false;
  d->at = lex->bytes + lex->consumed;
  return true;
}

bool starts_with(const Direct *d, const char *literal, size_t length) {
  return (size_t)(d->end - d->at) >= length && std::memcmp(d->at, literal, length) == 0;
}

// White space and a zero byte may follow the root.
bool read_epilogue(Direct *d) {
  skip_space(d);
  if (d->at < d->end && *d->at++ != 0) return false;
  d->lex->consumed = (uint32_t)(d->at - d->lex->bytes);
  return true;
}

bool read_document(Direct *d) {
  if (starts_with(d, "\xef\xbb\xbf", 3)) d->at += 3;
  if (starts_with(d, "<?xml", 5)) {
    d->at += 5;
    if (!read_declaration(d)) return false;
  }
  skip_space(d);
  if (d->end - d->at < 2 || d->at[0] != '<' || !(class_of(d->at[1]) & XML_CLASS_NAME_START))
    return false;
  d->at += 1;
  return read_start_tag(d) && read_content(d) && read_epilogue(d);
}

void direct_init(Direct *d, Ctx *ctx, property prop, xml_lex *lex) {
  d->ctx = ctx;
  d->heap = &prop->heap;
  d->mode = node_mode(property_heap_anchor(d->heap));
  d->append = (prop->flags & PROP_FLAG_APPEND) != 0;
  d->lex = lex;
  d->at = lex->bytes;
  d->end = lex->bytes + lex->size;
  d->root = d->current = d->last_closed = nullptr;
  d->depth = -1;
  d->type = 0;
  d->size = d->count = -1;
  d->value_open = d->value_started = false;
  for (TypeName &known : d->types) known.length = UINT32_MAX;
  d->next_type = 0;
  for (Tag &tag : d->tags) tag.key = tag.length = 0;
  d->next_tag = 0;
  d->after_other = kNoTag;
  d->link = &d->after_other;
}

}  // namespace

bool property_read_xml_direct(property_error_context *ctx, property prop, xml_lex *lex,
                              property_node *root) {
  property_heap mark;
  if (!property_heap_mark(&prop->heap, &mark)) return false;
  const property_error_context before = *ctx;
  Direct d;
  direct_init(&d, ctx, prop, lex);
  if (read_document(&d)) {
    *root = d.root;
    return true;
  }
  property_heap_rewind(&prop->heap, &mark);
  *ctx = before;
  return false;
}
