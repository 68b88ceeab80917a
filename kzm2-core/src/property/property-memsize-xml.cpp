// Size pass of the XML reader: runs the parser over the text and counts the
// nodes, value bytes and name bytes that reading it would take, without
// building anything.
#include <cstring>

#include "kzm-error.h"
#include "kzm-std.h"
#include "property/property-format.h"
#include "property/property-size.h"
#include "property/property-xml-parser.h"

namespace {

using Ctx = property_error_context;

int32_t prop_error(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

enum AttrKind { kAttrOrdinary, kAttrType, kAttrSize, kAttrCount };
// What the character data of the current element counts as.
enum Counting { kCountNone, kCountBin, kCountStr, kCountUntyped };

struct Sizer {
  bool extended;
  uint64_t nodes;
  uint64_t data;
  uint64_t names;
  uint32_t type;
  int64_t size;  // -1 when absent
  int64_t count; // -1 when absent
  Counting counting;
  int64_t chars; // -1 when not counted
  bool untyped;  // no byte other than white space seen yet
  AttrKind attr_kind;
  char attr_first[XML_NAME_PIECE];
  uint32_t attr_first_length;
};

Sizer *sizer_of(void *user) { return static_cast<Sizer *>(user); }

void add_data(Sizer *s, uint64_t size) {
  s->data += property_value_block(size);
}

// Reserved values are checked texts; the context keeps a copy since the
// parser's piece is gone by the time the error is reported.
void text_error(Ctx *ctx, int32_t code, const char *text, uint32_t length) {
  property_error_set(ctx, prop_error(code), "");
  char *copy = ctx->args.store + sizeof(const char *);
  uint32_t room = (uint32_t)(sizeof ctx->args.store - sizeof(const char *) - 1);
  if (length > room) length = room;
  std::memcpy(copy, text, length);
  copy[length] = 0;
  ctx->args.text[0] = copy;
}

bool whole_text(const char *piece, int32_t length) {
  return std::strlen(piece) == (size_t)length;
}

// ---- elements ----

void size_stag_name_end(Ctx *, void *user, int32_t, int32_t length) {
  Sizer *s = sizer_of(user);
  s->nodes++;
  if (s->extended) s->names += property_block_size((uint32_t)length);
  s->type = 0;
  s->size = s->count = -1;
  s->chars = -1;
  s->counting = kCountNone;
}

void count_text(Ctx *ctx, Sizer *s, Counting counting, int64_t start) {
  if (s->count >= 0) {
    property_error_set(ctx, prop_error(KZM_PROP_XML_TYPE), property_type_name(s->type));
    return;
  }
  if (s->size >= 0) {
    add_data(s, (uint64_t)s->size);
    return;
  }
  s->counting = counting;
  s->chars = start;
}

void size_stag_end(Ctx *ctx, void *user, int32_t, int32_t) {
  Sizer *s = sizer_of(user);
  switch (s->type) {
    case 0:
      s->counting = kCountUntyped;
      s->chars = 1;
      s->untyped = true;
      return;
    case PROP_TYPE_VOID:
      if (s->count >= 0) property_error_set(ctx, prop_error(KZM_PROP_XML_TYPE), "void");
      return;
    case PROP_TYPE_BIN:
      count_text(ctx, s, kCountBin, 0);
      return;
    case PROP_TYPE_STR:
      count_text(ctx, s, kCountStr, 1);
      return;
    default: {
      uint64_t size = (uint64_t)property_type_size(s->type);
      if (s->count >= 0) size *= (uint64_t)s->count;
      add_data(s, size);
      return;
    }
  }
}

uint64_t hex_digits(const char *piece, int32_t length) {
  uint64_t n = 0;
  for (int32_t i = 0; i < length; ++i) {
    char c = piece[i];
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) ++n;
  }
  return n;
}

bool any_non_space(const char *piece, int32_t length) {
  for (int32_t i = 0; i < length; ++i)
    if (!std_isspace((uint8_t)piece[i])) return true;
  return false;
}

void size_chardata_piece(Ctx *, void *user, int32_t, const char *piece, int32_t length, int32_t) {
  Sizer *s = sizer_of(user);
  if (s->chars < 0) return;
  switch (s->counting) {
    case kCountBin:
      s->chars += (int64_t)hex_digits(piece, length);
      return;
    case kCountUntyped:
      if (s->untyped && any_non_space(piece, length)) s->untyped = false;
      s->chars += length;
      return;
    case kCountStr:
      s->chars += length;
      return;
    case kCountNone:
      return;
  }
}

void size_chardata_end(Ctx *, void *user, int32_t, int32_t) {
  Sizer *s = sizer_of(user);
  if (s->chars < 0) return;
  uint64_t n = (uint64_t)s->chars;
  if (s->counting == kCountBin && n > 8) s->data += property_round4((n + 1) / 2);
  if (s->counting == kCountStr || (s->counting == kCountUntyped && !s->untyped)) add_data(s, n);
  s->chars = -1;
}

// ---- attributes ----

bool valid_first_piece(const Sizer *s, const char *piece, int32_t length) {
  if (s->extended) return nodename_check_extended(piece, (uint32_t)length) != 0;
  return nodename_check_compact(piece, (uint32_t)length) != 0;
}

void size_attr_name_piece(Ctx *ctx, void *user, int32_t, const char *piece, int32_t length,
                          int32_t offset) {
  Sizer *s = sizer_of(user);
  bool valid = offset == 0 ? valid_first_piece(s, piece, length)
                           : s->extended && nodename_check_extended(piece, (uint32_t)length) &&
                                 offset + length <= PROPERTY_EXTENDED_NAME_MAX;
  if (!valid) {
    property_error_set(ctx, prop_error(KZM_PROP_XML_ATTRNAME), piece, (uint32_t)length);
    return;
  }
  if (offset == 0) {
    std::memcpy(s->attr_first, piece, (size_t)length);
    s->attr_first_length = (uint32_t)length;
  }
}

bool first_is(const Sizer *s, int32_t length, const char *name) {
  return (size_t)length == std::strlen(name) &&
         std::memcmp(s->attr_first, name, (size_t)length) == 0;
}

void size_attr_name_end(Ctx *ctx, void *user, int32_t, int32_t length) {
  Sizer *s = sizer_of(user);
  s->attr_kind = kAttrOrdinary;
  if (s->attr_first_length >= 2 && s->attr_first[0] == '_' && s->attr_first[1] == '_') {
    if (first_is(s, length, "__type")) s->attr_kind = kAttrType;
    else if (first_is(s, length, "__size")) s->attr_kind = kAttrSize;
    else if (first_is(s, length, "__count")) s->attr_kind = kAttrCount;
    else
      property_error_set(ctx, prop_error(KZM_PROP_XML_RESERVED), s->attr_first,
                         s->attr_first_length);
    return;
  }
  s->nodes++;
  if (s->extended) s->names += property_block_size((uint32_t)length);
}

void reserved_number(Ctx *ctx, const char *piece, int32_t length, int32_t code, int64_t *value) {
  uint64_t number = 0;
  if (!whole_text(piece, length) || parse_integer_text(piece, &number, 0, 0, UINT32_MAX) < 0) {
    text_error(ctx, code, piece, (uint32_t)length);
    return;
  }
  *value = (int64_t)number;
}

void memsize_xml_attr_value(Ctx *ctx, void *user, int32_t, const char *piece, int32_t length,
                            int32_t offset) {
  Sizer *s = sizer_of(user);
  if (s->attr_kind == kAttrOrdinary) return;
  if (offset > 0) {
    property_error_set(ctx, prop_error(KZM_PROP_XML_TOOLONG));
    return;
  }
  switch (s->attr_kind) {
    case kAttrType: {
      uint32_t type = whole_text(piece, length) ? property_type_lookup(piece) : 0;
      if (type == 0) text_error(ctx, KZM_PROP_XML_TYPE, piece, (uint32_t)length);
      s->type = type;
      return;
    }
    case kAttrSize:
      reserved_number(ctx, piece, length, KZM_PROP_XML_SIZE, &s->size);
      return;
    case kAttrCount:
      reserved_number(ctx, piece, length, KZM_PROP_XML_COUNT, &s->count);
      return;
    case kAttrOrdinary:
      return;
  }
}

void size_attr_value_end(Ctx *, void *user, int32_t, int32_t length) {
  Sizer *s = sizer_of(user);
  if (s->attr_kind == kAttrOrdinary) s->data += property_value_block((uint64_t)length + 1);
}

// Element names and end tags are not looked at.
const xml_events kSizeEvents = {
    nullptr,           size_stag_name_end,  size_stag_end,          size_attr_name_piece,
    size_attr_name_end, memsize_xml_attr_value, size_attr_value_end, nullptr,
    nullptr,           size_chardata_piece, size_chardata_end,
};

uint32_t saturate(uint64_t n) { return n > UINT32_MAX ? UINT32_MAX : (uint32_t)n; }

}  // namespace

extern "C" {

int32_t property_memsize_xml(property_error_context *ctx, int32_t extended, property_istream *in,
                             uint32_t *nodes, uint32_t *value_bytes, uint32_t *name_bytes) {
  Sizer s{};
  s.extended = extended != 0;
  s.size = s.count = s.chars = -1;
  xml_lex lex;
  xml_lex_init(&lex, in);
  int32_t e = xml_parse_document(ctx, &kSizeEvents, &lex, &s);
  if (e < 0) return e;
  if (nodes) *nodes = saturate(s.nodes);
  if (value_bytes) *value_bytes = saturate(s.data);
  if (name_bytes) *name_bytes = saturate(s.names);
  return 0;
}

}  // extern "C"
