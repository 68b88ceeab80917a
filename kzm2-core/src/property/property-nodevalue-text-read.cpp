// Values from text: an element's character data, fed in pieces as the XML
// parser delivers them, becomes the typed value of its node.
#include <bit>
#include <cstring>

#include "kzm-error.h"
#include "kzm-std-number.h"
#include "kzm-std.h"
#include "property/property-integer.h"
#include "property/property-text.h"
#include "std/std-number.h"

namespace {

using Reader = property_nodevalue_reader;
using Ctx = property_error_context;

int32_t prop_error(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

const int32_t kGrowLimit = PROPERTY_MAX_VALUE_SIZE;

}  // namespace

struct property_nodevalue_handlers {
  int32_t (*start)(Ctx *ctx, Reader *r, uint32_t type, int32_t size);
  int32_t (*feed)(Ctx *ctx, Reader *r, const char *piece, uint32_t length);
  // Converts the zero-terminated token in the work buffer and stores it.
  int32_t (*convert)(Ctx *ctx, Reader *r);
  int32_t (*finish)(Ctx *ctx, Reader *r);
};

namespace {

uint8_t *value_at(Reader *r, int32_t position) {
  return static_cast<uint8_t *>(node_value(r->node)) + position;
}

void set_type(Reader *r, uint32_t type) { r->node->type = (uint8_t)(type & 0x7f); }

int32_t resize(Ctx *ctx, Reader *r, uint32_t size, int32_t failure) {
  if (node_resize_value(ctx, r->heap, r->node, size, 0) < 0)
    return property_error_set(ctx, prop_error(failure));
  return 0;
}

int32_t invalid_type(Ctx *ctx, uint32_t type) {
  return property_error_set(ctx, prop_error(KZM_PROP_XML_TYPE), property_type_name(type));
}

// ---- starts ----

int32_t start_untyped(Ctx *ctx, Reader *r, uint32_t, int32_t) {
  int32_t e = resize(ctx, r, 0, KZM_PROP_MEM_NODE);
  if (e < 0) return e;
  set_type(r, PROP_TYPE_VOID);
  r->capacity = -1;
  return 0;
}

int32_t start_void(Ctx *ctx, Reader *r, uint32_t type, int32_t size) {
  if (r->count >= 0) return invalid_type(ctx, type);
  return start_untyped(ctx, r, type, size);
}

int32_t start_numeric(Ctx *ctx, Reader *r, uint32_t type, int32_t) {
  uint64_t size = (uint64_t)property_type_size(type);
  if (r->count >= 0) size *= (uint64_t)r->count;
  if (size > (uint64_t)kGrowLimit) return property_error_set(ctx, prop_error(KZM_PROP_MEM_NODE));
  int32_t e = resize(ctx, r, (uint32_t)size, KZM_PROP_MEM_NODE);
  if (e < 0) return e;
  r->capacity = (int32_t)size;
  set_type(r, (type & PROP_TYPE_MASK) | (r->count >= 0 ? PROP_TYPE_ARRAY_BIT : 0));
  return 0;
}

int32_t start_text(Ctx *ctx, Reader *r, uint32_t type, int32_t size) {
  if (r->count >= 0) return invalid_type(ctx, type);
  r->capacity = -1;
  if (size >= 0) {
    int32_t e = resize(ctx, r, (uint32_t)size, KZM_PROP_MEM_NODE);
    if (e < 0) return e;
    r->capacity = size;
  } else {
    int32_t e = resize(ctx, r, 0, KZM_PROP_MEM_NODE);
    if (e < 0) return e;
  }
  set_type(r, type & PROP_TYPE_MASK);
  return 0;
}

// ---- feeds ----

// Makes room for `more` bytes after the position: grows a value without a
// given size, checks the room of one with a size.
int32_t reserve(Ctx *ctx, Reader *r, uint32_t more) {
  uint64_t end = (uint64_t)r->position + more;
  uint64_t limit = r->capacity >= 0 ? (uint64_t)r->capacity : (uint64_t)kGrowLimit;
  if (end > limit) return property_error_set(ctx, prop_error(KZM_PROP_XML_TOOLONG));
  if (r->capacity >= 0) return 0;
  if (end <= node_size(r->node)) return 0;
  if (node_resize_value(ctx, r->heap, r->node, (uint32_t)end, 1) < 0)
    return property_error_set(ctx, prop_error(KZM_PROP_MEM_VALUE));
  return 0;
}

bool all_white(const char *piece, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i)
    if (!std_isspace((uint8_t)piece[i])) return false;
  return true;
}

int32_t feed_text(Ctx *ctx, Reader *r, const char *piece, uint32_t length) {
  // Room for the zero byte as well: a sized text must stay below its size.
  int32_t e = reserve(ctx, r, length + 1);
  if (e < 0) return e;
  uint8_t *at = value_at(r, r->position);
  if (length) std::memcpy(at, piece, length);
  at[length] = 0;
  r->position += (int32_t)length;
  return 0;
}

extern const property_nodevalue_handlers kStrHandlers;

int32_t feed_untyped(Ctx *ctx, Reader *r, const char *piece, uint32_t length) {
  int32_t e = feed_text(ctx, r, piece, length);
  if (e < 0) return e;
  if (!all_white(piece, length)) {
    set_type(r, PROP_TYPE_STR);
    r->handlers = &kStrHandlers;
  }
  return 0;
}

int32_t feed_ignore(Ctx *, Reader *, const char *, uint32_t) { return 0; }

int32_t convert_token(Ctx *ctx, Reader *r) {
  if (r->token_length == 0) return 0;
  r->work[r->token_length] = 0;
  int32_t e = r->handlers->convert(ctx, r);
  r->token_length = 0;
  return e;
}

// White space is never above the space character: most bytes are settled
// without the call, the space itself as well.
bool number_space(uint8_t c) { return c == ' ' || (c < ' ' && std_isspace(c)); }

// Tokens are copied run by run: a number's bytes up to the next space.
int32_t feed_numbers(Ctx *ctx, Reader *r, const char *piece, uint32_t length) {
  for (uint32_t i = 0; i < length && piece[i];) {
    if (number_space((uint8_t)piece[i])) {
      int32_t e = convert_token(ctx, r);
      if (e < 0) return e;
      ++i;
      continue;
    }
    uint32_t end = i + 1;
    while (end < length && piece[end] && !number_space((uint8_t)piece[end])) ++end;
    // The work buffer keeps its last byte for the terminator; a longer token
    // is no number of any type.
    uint32_t run = end - i;
    if ((uint32_t)r->token_length + run > (uint32_t)PROPERTY_VALUE_WORK_SIZE - 1)
      return property_error_set(ctx, prop_error(KZM_PROP_XML_TOOLONG));
    std::memcpy(r->work + r->token_length, piece + i, run);
    r->token_length += (int32_t)run;
    i = end;
  }
  return 0;
}

int32_t hex_worth(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int32_t append_bytes(Ctx *ctx, Reader *r, const char *bytes, uint32_t n) {
  if (n == 0) return 0;
  int32_t e = reserve(ctx, r, n);
  if (e < 0) return e;
  std::memcpy(value_at(r, r->position), bytes, n);
  r->position += (int32_t)n;
  return 0;
}

int32_t feed_hex(Ctx *ctx, Reader *r, const char *piece, uint32_t length) {
  uint32_t decoded = 0;
  for (uint32_t i = 0; i < length && piece[i]; ++i) {
    uint8_t c = (uint8_t)piece[i];
    if (std_isspace(c)) continue;
    int32_t worth = hex_worth(c);
    if (worth < 0)
      return property_error_set(ctx, prop_error(KZM_PROP_XML_VALUE), piece + i, length - i);
    if (r->token_length == 0) {
      r->token_length = c;
      continue;
    }
    r->work[decoded++] = (char)(hex_worth((uint8_t)r->token_length) << 4 | worth);
    r->token_length = 0;
    if (decoded == PROPERTY_VALUE_WORK_SIZE) {
      int32_t e = append_bytes(ctx, r, r->work, decoded);
      if (e < 0) return e;
      decoded = 0;
    }
  }
  return append_bytes(ctx, r, r->work, decoded);
}

// ---- conversions ----

struct IntegerRange {
  int32_t is_signed;
  int64_t minimum;
  int64_t maximum;
  uint32_t size;
};

constexpr IntegerRange integer_range(uint32_t kind) {
  switch (kind) {
    case 2: return {1, -128, 127, 1};
    case 3: return {0, 0, 255, 1};
    case 4: return {1, -32768, 32767, 2};
    case 5: return {0, 0, 65535, 2};
    case 6: return {1, INT32_MIN, INT32_MAX, 4};
    case 7:
    case 13: return {0, 0, UINT32_MAX, 4};
    case 8: return {1, INT64_MIN, INT64_MAX, 8};
    case 9: return {0, 0, (int64_t)UINT64_MAX, 8};
    default: return {0, 0, 1, 1}; // booleans
  }
}

int32_t invalid_value(Ctx *ctx, Reader *r) {
  return property_error_set(ctx, prop_error(KZM_PROP_XML_VALUE), r->work,
                            (uint32_t)r->token_length);
}

// Room for one more element, or too many.
int32_t claim(Ctx *ctx, Reader *r, uint32_t size) {
  if (r->capacity <= 0 || (uint32_t)r->capacity < size)
    return property_error_set(ctx, prop_error(KZM_PROP_XML_TOOMANY));
  return 0;
}

int32_t store(Reader *r, const void *element, uint32_t size) {
  std::memcpy(value_at(r, r->position), element, size);
  r->position += (int32_t)size;
  r->capacity -= (int32_t)size;
  return 0;
}

int32_t convert_integer(Ctx *ctx, Reader *r) {
  IntegerRange range = integer_range((uint32_t)property_type_elem_kind(node_type(r->node)));
  int32_t e = claim(ctx, r, range.size);
  if (e < 0) return e;
  uint64_t value = 0;
  if (parse_integer_text(r->work, &value, range.is_signed, range.minimum, range.maximum) < 0)
    return invalid_value(ctx, r);
  // Native byte order: the low bytes of the value on a little-endian host.
  uint8_t bytes[8];
  for (uint32_t i = 0; i < range.size; ++i) bytes[i] = (uint8_t)(value >> (8 * i));
  return store(r, bytes, range.size);
}

int32_t convert_ip4(Ctx *ctx, Reader *r) {
  int32_t e = claim(ctx, r, 4);
  if (e < 0) return e;
  uint8_t bytes[4];
  if (parse_ip4_text(r->work, bytes) < 0) return invalid_value(ctx, r);
  return store(r, bytes, 4);
}

bool parse_double(Reader *r, double *value) {
  char *end = nullptr;
  *value = std_strtod(r->work, &end);
  return end == r->work + r->token_length;
}

int32_t convert_float(Ctx *ctx, Reader *r) {
  int32_t e = claim(ctx, r, 4);
  if (e < 0) return e;
  double value;
  if (!parse_double(r, &value)) return invalid_value(ctx, r);
  float f = (float)value;
  return store(r, &f, 4);
}

int32_t convert_double(Ctx *ctx, Reader *r) {
  int32_t e = claim(ctx, r, 8);
  if (e < 0) return e;
  double value;
  if (!parse_double(r, &value)) return invalid_value(ctx, r);
  return store(r, &value, 8);
}

// ---- finishes ----

int32_t finish_untyped(Ctx *ctx, Reader *r) {
  if (node_type(r->node) != PROP_TYPE_VOID) return 0;
  return resize(ctx, r, 0, KZM_PROP_MEM_VALUE);
}

int32_t finish_none(Ctx *, Reader *) { return 0; }

int32_t zero_fill(Ctx *, Reader *r) {
  uint32_t size = node_size(r->node);
  if ((uint32_t)r->position < size)
    std::memset(value_at(r, r->position), 0, size - (uint32_t)r->position);
  return 0;
}

const property_nodevalue_handlers kUntyped = {start_untyped, feed_untyped, nullptr,
                                              finish_untyped};
const property_nodevalue_handlers kVoid = {start_void, feed_ignore, nullptr, finish_none};
const property_nodevalue_handlers kInteger = {start_numeric, feed_numbers, convert_integer,
                                              zero_fill};
const property_nodevalue_handlers kBin = {start_text, feed_hex, nullptr, zero_fill};
const property_nodevalue_handlers kStrHandlers = {start_text, feed_text, nullptr, zero_fill};
const property_nodevalue_handlers kIp4 = {start_numeric, feed_numbers, convert_ip4, zero_fill};
const property_nodevalue_handlers kFloat = {start_numeric, feed_numbers, convert_float,
                                            zero_fill};
const property_nodevalue_handlers kDouble = {start_numeric, feed_numbers, convert_double,
                                             zero_fill};

// ---- whole texts ----

// Tokens longer than this take the reader's steps.
const uint32_t kDirectToken = 64;

uint32_t skip_space(const char *text, uint32_t length, uint32_t at) {
  while (at < length && number_space((uint8_t)text[at])) ++at;
  return at;
}

// Whether a number read from the text up to `end` is its whole token.
bool token_ends(const char *text, uint32_t length, uint32_t end) {
  return end == length || number_space((uint8_t)text[end]);
}

// The token at text[at] on (no space before it) copied and ended with a
// zero byte for the general parsers, and its length; 0 when it cannot be
// copied (too long, or cut by a zero byte, which ends the text for the
// reader's steps). Tokens are a few bytes long: a loop costs less than the
// library call.
uint32_t copy_token(const char *text, uint32_t length, uint32_t at, char *token) {
  uint32_t n = 0;
  for (; at + n < length && text[at + n] && !number_space((uint8_t)text[at + n]); ++n) {
    if (n == kDirectToken - 1) return 0;
    token[n] = text[at + n];
  }
  if (at + n < length && !text[at + n]) return 0;
  token[n] = 0;
  return n;
}

// A converted element of Size bytes (1, 2, 4 or 8) becomes the whole value,
// as start_numeric sizes it. The size is the template's: a copy of a known
// size is a move, where one of a size known only here is a library call.
template <uint32_t Size>
int32_t store_whole(Ctx *ctx, Reader *r, uint32_t type, const void *element) {
  int32_t e = resize(ctx, r, Size, KZM_PROP_MEM_NODE);
  if (e < 0) return e;
  set_type(r, type & PROP_TYPE_MASK);
  std::memcpy(value_at(r, 0), element, Size);
  return 1;
}

// Every spelling of an integer token at text[at] but the plain one,
// through the general parse of a copy: where it ends, or 0. Out of line,
// so that the reader's loops keep only the plain path.
[[gnu::noinline]] uint32_t general_integer_token(const char *text, uint32_t length, uint32_t at,
                                                 const IntegerRange &range, uint64_t *value) {
  char token[kDirectToken];
  uint32_t n = copy_token(text, length, at, token);
  if (n == 0 ||
      parse_integer_text(token, value, range.is_signed, range.minimum, range.maximum) < 0)
    return 0;
  return at + n;
}

// Each integer kind's range and size as constants in its own copy of the
// whole-text reads: the range checks and copies fold into the digit loop.
template <uint32_t Kind>
constexpr IntegerRange kRange = integer_range(Kind);

// The integer token at text[at] (no space before it): where it ends, or 0
// when it is no integer of the range or cannot be read here. Plain
// decimals straight from the text, in the reader's loops.
template <uint32_t Kind>
[[gnu::always_inline]] inline uint32_t integer_token(const char *text, uint32_t length,
                                                   uint32_t at, uint64_t *value) {
  constexpr const IntegerRange &range = kRange<Kind>;
  constexpr int digits = property_integer::range_digits((uint64_t)range.maximum);
  uint32_t end = at + property_integer::plain_integer<digits>(text + at, length - at, value,
                                                             range.is_signed, range.minimum,
                                                             range.maximum);
  if (end > at && token_ends(text, length, end)) return end;
  return general_integer_token(text, length, at, range, value);
}

// Native byte order: the low bytes of the value on a little-endian host.
template <uint32_t Size>
void integer_bytes(uint64_t value, uint8_t *bytes) {
  // Stored bytes that a wider load reads at once would stall it.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes, &value, Size);
  } else {
    for (uint32_t i = 0; i < Size; ++i) bytes[i] = (uint8_t)(value >> (8 * i));
  }
}

template <uint32_t Kind>
int32_t integer_whole(Ctx *ctx, Reader *r, uint32_t type, const char *text, uint32_t length) {
  constexpr const IntegerRange &range = kRange<Kind>;
  constexpr uint32_t Size = range.size;
  uint32_t at = skip_space(text, length, 0);
  uint64_t value = 0;
  uint32_t end = at < length ? integer_token<Kind>(text, length, at, &value) : 0;
  if (end == 0 || skip_space(text, length, end) != length) return 0;
  uint8_t bytes[Size];
  integer_bytes<Size>(value, bytes);
  return store_whole<Size>(ctx, r, type, bytes);
}

// A counted array sized as start_numeric sizes it, token after token, and
// the rest cleared as the finish clears it.
template <uint32_t Kind>
int32_t integers_whole(Ctx *ctx, Reader *r, uint32_t type, const char *text, uint32_t length) {
  constexpr const IntegerRange &range = kRange<Kind>;
  constexpr uint32_t Size = range.size;
  uint64_t size = (uint64_t)Size * (uint64_t)r->count;
  if (size == 0 || size > (uint64_t)kGrowLimit) return 0;
  int32_t e = resize(ctx, r, (uint32_t)size, KZM_PROP_MEM_NODE);
  if (e < 0) return e;
  set_type(r, (type & PROP_TYPE_MASK) | PROP_TYPE_ARRAY_BIT);
  uint8_t *value = value_at(r, 0);
  uint32_t position = 0;
  for (uint32_t at = skip_space(text, length, 0); at < length; at = skip_space(text, length, at)) {
    if (position + Size > size) return 0;
    uint64_t element = 0;
    at = integer_token<Kind>(text, length, at, &element);
    if (at == 0) return 0;
    integer_bytes<Size>(element, value + position);
    position += Size;
  }
  // Mostly every element is given: no call to clear nothing.
  if (position < size) std::memset(value + position, 0, (uint32_t)size - position);
  return 1;
}

// A real token at text[at] as general_integer_token reads integers.
[[gnu::noinline]] uint32_t general_real_token(const char *text, uint32_t length, uint32_t at,
                                              double *value) {
  char token[kDirectToken];
  uint32_t n = copy_token(text, length, at, token);
  char *stop = nullptr;
  if (n > 0) *value = std_strtod(token, &stop);
  return n > 0 && stop == token + n ? at + n : 0;
}

// The real token at text[at] as integer_token reads integers: exact
// decimals straight from the text.
uint32_t real_token(const char *text, uint32_t length, uint32_t at, double *value) {
  uint32_t end = at + std_exact_decimal(text + at, length - at, value);
  if (end > at && token_ends(text, length, end)) return end;
  return general_real_token(text, length, at, value);
}

template <uint32_t Size>
int32_t real_whole(Ctx *ctx, Reader *r, uint32_t type, const char *text, uint32_t length) {
  uint32_t at = skip_space(text, length, 0);
  double value = 0;
  uint32_t end = at < length ? real_token(text, length, at, &value) : 0;
  if (end == 0 || skip_space(text, length, end) != length) return 0;
  if constexpr (Size == 8) {
    return store_whole<8>(ctx, r, type, &value);
  } else {
    float f = (float)value;
    return store_whole<4>(ctx, r, type, &f);
  }
}

// A string of no given size holds the text and its zero byte.
int32_t text_whole(Ctx *ctx, Reader *r, uint32_t type, const char *text, uint32_t length) {
  if (length + 1 > (uint32_t)kGrowLimit || (r->handlers == &kUntyped && all_white(text, length)))
    return 0;
  if (node_resize_value(ctx, r->heap, r->node, length + 1, 1) < 0)
    return property_error_set(ctx, prop_error(KZM_PROP_MEM_VALUE));
  set_type(r, r->handlers == &kUntyped ? (uint32_t)PROP_TYPE_STR : type & PROP_TYPE_MASK);
  uint8_t *at = value_at(r, 0);
  std::memcpy(at, text, length);
  at[length] = 0;
  return 1;
}

// ---- the rows of the kinds ----

// The value of one element of the common types straight from its text:
// 1 when stored, 0 when the reader's steps are left to do it (what was done
// here they do again, to the same size and type), or an error.
using DirectRead = int32_t (*)(Ctx *ctx, Reader *r, uint32_t type, int32_t size,
                               const char *text, uint32_t length);

// Integers of one element each, single or counted; a vector type of the
// kind takes the steps.
template <uint32_t Kind>
int32_t integer_direct(Ctx *ctx, Reader *r, uint32_t type, int32_t, const char *text,
                       uint32_t length) {
  if ((uint32_t)property_type_size(type) != kRange<Kind>.size) return 0;
  if (r->count >= 0) return integers_whole<Kind>(ctx, r, type, text, length);
  return integer_whole<Kind>(ctx, r, type, text, length);
}

template <uint32_t Size>
int32_t real_direct(Ctx *ctx, Reader *r, uint32_t type, int32_t, const char *text,
                    uint32_t length) {
  if (r->count >= 0 || (uint32_t)property_type_size(type) != Size) return 0;
  return real_whole<Size>(ctx, r, type, text, length);
}

int32_t text_direct(Ctx *ctx, Reader *r, uint32_t type, int32_t size, const char *text,
                    uint32_t length) {
  if (r->count >= 0 || size >= 0) return 0;
  return text_whole(ctx, r, type, text, length);
}

struct KindRow {
  const property_nodevalue_handlers *handlers; // null: no value of its own
  DirectRead direct;                           // null: always the steps
};

// Rows by element kind: 0 none, 1 void, 2 to 9 and 13 integers, 10 bin,
// 11 str, 12 ip4, 14 float, 15 double, 16 (kind 52) the booleans, 17
// (kind 47) arrays of no element type.
const KindRow kKindRows[] = {
    {&kUntyped, text_direct},        {&kVoid, nullptr},
    {&kInteger, integer_direct<2>},  {&kInteger, integer_direct<3>},
    {&kInteger, integer_direct<4>},  {&kInteger, integer_direct<5>},
    {&kInteger, integer_direct<6>},  {&kInteger, integer_direct<7>},
    {&kInteger, integer_direct<8>},  {&kInteger, integer_direct<9>},
    {&kBin, nullptr},                {&kStrHandlers, text_direct},
    {&kIp4, nullptr},                {&kInteger, integer_direct<13>},
    {&kFloat, real_direct<4>},       {&kDouble, real_direct<8>},
    {&kInteger, integer_direct<52>}, {nullptr, nullptr},
};

const KindRow &row_for(uint32_t type, int32_t kind) {
  if (type == 0) return kKindRows[0];
  if (kind == 52) return kKindRows[16];
  if (kind == 47) return kKindRows[17];
  return kKindRows[kind];
}

}  // namespace

extern "C" {

int32_t property_nodevalue_read_whole(property_error_context *ctx,
                                      property_nodevalue_reader *state, property_heap *heap,
                                      property_node node, uint32_t type, int32_t size,
                                      int32_t count, const char *text, uint32_t length) {
  const KindRow &row = row_for(type, property_type_elem_kind(type));
  state->handlers = row.handlers;
  state->heap = heap;
  state->node = node;
  state->count = count < 0 ? -1 : count;
  int32_t e = row.direct ? row.direct(ctx, state, type, size, text, length) : 0;
  if (e != 0) return e < 0 ? e : 0;
  e = property_nodevalue_reader_start(ctx, state, heap, node, type, size, count);
  if (e >= 0) e = property_nodevalue_reader_feed(ctx, state, text, length);
  if (e >= 0) e = property_nodevalue_reader_finish(ctx, state);
  return e;
}

int32_t property_nodevalue_reader_start(property_error_context *ctx,
                                        property_nodevalue_reader *state, property_heap *heap,
                                        property_node node, uint32_t type, int32_t size,
                                        int32_t count) {
  state->handlers = row_for(type, property_type_elem_kind(type)).handlers;
  state->heap = heap;
  state->node = node;
  state->capacity = -1;
  state->count = count < 0 ? -1 : count;
  state->position = 0;
  state->token_length = 0;
  state->work[0] = 0;
  if (!state->handlers) return invalid_type(ctx, type);
  return state->handlers->start(ctx, state, type, size);
}

int32_t property_nodevalue_reader_feed(property_error_context *ctx,
                                       property_nodevalue_reader *state, const char *piece,
                                       uint32_t length) {
  return state->handlers->feed(ctx, state, piece, length);
}

int32_t property_nodevalue_reader_finish(property_error_context *ctx,
                                         property_nodevalue_reader *state) {
  int32_t e = 0;
  if (state->handlers->convert) e = convert_token(ctx, state);
  if (e >= 0) e = state->handlers->finish(ctx, state);
  state->position = 0;
  state->token_length = 0;
  return e;
}

}  // extern "C"
