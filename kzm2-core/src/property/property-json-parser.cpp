// Recursive JSON parser of property documents: walks the input stream's
// buffered bytes and reports objects, arrays, typed numbers and string pieces
// through the event table, one stack frame per nesting level.
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kzm-error.h"
#include "kzm-std-number.h"
#include "property/property-json-parser.h"

namespace {

int32_t prop_error(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

const int32_t kSyntax = prop_error(KZM_PROP_JSON_SYNTAX);
const int32_t kLiteral = prop_error(KZM_PROP_JSON_LITERAL);
const int32_t kNumber = prop_error(KZM_PROP_JSON_NUMBER);
const int32_t kString = prop_error(KZM_PROP_JSON_STRING);
const int32_t kTooDeep = prop_error(KZM_PROP_JSON_TOODEEP);

#define TRY(expr)                            \
  do {                                       \
    int32_t try_result_ = (expr);            \
    if (try_result_ < 0) return try_result_; \
  } while (0)

struct Parser {
  property_error_context *ctx;
  const json_events *events;
  void *user;
  property_istream *stream;
  int32_t consumed;      // taken from the stream before `start`
  const uint8_t *start;  // the buffered stretch of the ring the cursor walks
  const uint8_t *cur;    // bytes before it are taken but not yet consumed
  const uint8_t *end;
};

// How an element looks to its array's classification.
struct Shape {
  int32_t kind;
  int32_t count;
};

// Where a value is reported: its name, and the member or element event.
struct Slot {
  const char *name;
  int32_t name_length;
  int32_t name_kind;
  json_value_event event;
};

int32_t after_event(Parser *p) { return p->ctx->code < 0 ? p->ctx->code : 0; }

int32_t report(Parser *p, int32_t depth, const Slot &slot, int32_t kind, const json_value *value) {
  if (slot.event)
    slot.event(p->ctx, depth, slot.name, slot.name_length, slot.name_kind, kind, value, p->user);
  return after_event(p);
}

// The parser walks the buffered bytes with its own cursor and tells the
// stream what it took only when it needs more: the ring's bookkeeping per
// byte cost more than the parsing.
void settle(Parser *p) {
  uint32_t taken = (uint32_t)(p->cur - p->start);
  property_istream_consume(p->stream, taken);
  p->consumed += (int32_t)taken;
  uint32_t run;
  p->start = p->cur = property_istream_run(p->stream, 0, &run);
  p->end = p->start + run;
}

// Once the cursor reached the end of its stretch: 0 with bytes ahead of
// the cursor, or the stream's end or failure.
int32_t refill(Parser *p) {
  settle(p);
  if (p->cur < p->end) return 0;
  int32_t c = property_istream_peekc(p->stream, 0);
  if (c < 0) return c;
  settle(p);
  return 0;
}

int32_t peek_byte(Parser *p) {
  if (p->cur == p->end) TRY(refill(p));
  return *p->cur;
}

int32_t take_byte(Parser *p) {
  if (p->cur == p->end) TRY(refill(p));
  return *p->cur++;
}

bool is_space(int32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The first byte from c on that is not white space, or end.
const uint8_t *skip_space(const uint8_t *c, const uint8_t *end) {
  if (c < end && !is_space(*c)) return c;
#if defined(__SSE2__)
  // Indentation comes in long runs: sixteen bytes a step.
  const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  while (end - c >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c));
    __m128i space = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab)),
                                 _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
    uint32_t other = ~(uint32_t)_mm_movemask_epi8(space) & 0xffffu;
    if (other) return c + __builtin_ctz(other);
    c += 16;
  }
#endif
  while (c < end && is_space(*c)) ++c;
  return c;
}

int32_t next_byte_after_space(Parser *p) {
  for (;;) {
    p->cur = skip_space(p->cur, p->end);
    if (p->cur < p->end) return *p->cur++;
    TRY(refill(p));
  }
}

// The next byte that is not white space, taken; inline for the common cases
// where at most one blank comes first (" : ", ", ").
inline int32_t next_byte(Parser *p) {
  const uint8_t *c = p->cur;
  if (p->end - c >= 2) {
    if (!is_space(c[0])) return p->cur = c + 1, c[0];
    if (!is_space(c[1])) return p->cur = c + 2, c[1];
  }
  return next_byte_after_space(p);
}

// Across the stretch's end through the stream's own read, which asks the
// callback for just the missing bytes, as the reader always did.
int32_t take_four(Parser *p, char *out) {
  if (p->end - p->cur >= 4) {
    std::memcpy(out, p->cur, 4);
    p->cur += 4;
    return 0;
  }
  settle(p);
  TRY(property_istream_read(p->stream, out, 4));
  p->consumed += 4;
  settle(p);
  return 0;
}

// ---- strings ----

typedef int32_t (*PieceFn)(Parser *p, void *arg, const char *piece, int32_t length,
                           int32_t offset, int32_t total);

int32_t hex_worth(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The UTF-8 bytes of a \u escape's code point.
int32_t read_unicode_escape(Parser *p, uint8_t *out) {
  char digits[4];
  TRY(take_four(p, digits));
  uint32_t cp = 0;
  for (char d : digits) {
    int32_t worth = hex_worth(d);
    if (worth < 0) return kString;
    cp = cp << 4 | (uint32_t)worth;
  }
  if (cp < 0x80) {
    out[0] = (uint8_t)cp;
    return 1;
  }
  if (cp < 0x800) {
    out[0] = (uint8_t)(0xc0 | cp >> 6);
    out[1] = (uint8_t)(0x80 | (cp & 0x3f));
    return 2;
  }
  out[0] = (uint8_t)(0xe0 | cp >> 12);
  out[1] = (uint8_t)(0x80 | ((cp >> 6) & 0x3f));
  out[2] = (uint8_t)(0x80 | (cp & 0x3f));
  return 3;
}

// After a backslash: the decoded bytes of the escape.
int32_t read_escape(Parser *p, uint8_t *out) {
  int32_t c = take_byte(p);
  if (c < 0) return c;
  switch (c) {
    case '"':
    case '/':
    case '\\': out[0] = (uint8_t)c; return 1;
    case 'b': out[0] = 8; return 1;
    case 'f': out[0] = 12; return 1;
    case 'n': out[0] = 10; return 1;
    case 'r': out[0] = 13; return 1;
    case 't': out[0] = 9; return 1;
    case 'u': return read_unicode_escape(p, out);
    default: return kString;
  }
}

// Takes the buffered bytes that stand for themselves in a string (no
// quote, backslash or control byte), up to the piece's capacity.
void take_plain_run(Parser *p, char *buffer, int32_t *n, int32_t capacity) {
  const uint8_t *bytes = p->cur;
  size_t run = (size_t)(p->end - bytes);
  if (run > (size_t)(capacity - *n)) run = (size_t)(capacity - *n);
  char *out = buffer + *n;
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes a step; the piece has room for each step's whole store.
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
  const __m128i control = _mm_set1_epi8(0x1f);
  while (run - i >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), v);
    __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                _mm_cmpeq_epi8(_mm_min_epu8(v, control), v));
    uint32_t mask = (uint32_t)_mm_movemask_epi8(stop);
    if (mask) {
      i += (size_t)__builtin_ctz(mask);
      run = i;
      break;
    }
    i += 16;
  }
#endif
  for (; i < run; ++i) {
    uint8_t c = bytes[i];
    if (c < 0x20 || c == '"' || c == '\\') break;
    out[i] = (char)c;
  }
  p->cur += i;
  *n += (int32_t)i;
}

// After the opening quote: the string in pieces of up to `capacity` bytes
// (buffer holds one more for the zero byte).
int32_t read_string(Parser *p, char *buffer, int32_t capacity, PieceFn piece, void *arg) {
  int32_t n = 0, offset = 0;
  uint8_t carry[3];
  int32_t carried = 0;
  for (;;) {
    if (n == capacity) {
      if (carried == 0) {
        int32_t c = peek_byte(p);
        if (c < 0) return c;
        if (c == '"') {
          take_byte(p);
          return piece(p, arg, buffer, n, offset, offset + n);
        }
      }
      TRY(piece(p, arg, buffer, n, offset, -1));
      offset += n;
      std::memcpy(buffer, carry, (size_t)carried);
      n = carried;
      carried = 0;
      continue;
    }
    take_plain_run(p, buffer, &n, capacity);
    if (n == capacity) continue;
    int32_t c = take_byte(p);
    if (c < 0) return c;
    if (c == '"') return piece(p, arg, buffer, n, offset, offset + n);
    if (c < 0x20) return kString;
    if (c != '\\') {
      buffer[n++] = (char)c;
      continue;
    }
    uint8_t bytes[3] = {};
    int32_t length = read_escape(p, bytes);
    if (length < 0) return length;
    for (int32_t i = 0; i < length; ++i) {
      if (n < capacity) buffer[n++] = (char)bytes[i];
      else carry[carried++] = bytes[i];
    }
  }
}

struct StringValue {
  int32_t depth;
  const Slot *slot;
};

int32_t string_value_piece(Parser *p, void *arg, const char *piece, int32_t length,
                           int32_t offset, int32_t total) {
  StringValue *s = static_cast<StringValue *>(arg);
  const_cast<char *>(piece)[length] = 0;
  json_value value;
  value.u.string = {piece, offset, length, total};
  return report(p, s->depth, *s->slot, offset == 0 ? JSON_KIND_STRING : JSON_KIND_STRING_MORE,
                &value);
}

struct MemberName {
  int32_t depth;
  const char *name;
  int32_t length;
  int32_t kind;
};

int32_t member_name_piece(Parser *p, void *arg, const char *piece, int32_t length,
                          int32_t offset, int32_t) {
  MemberName *m = static_cast<MemberName *>(arg);
  const_cast<char *>(piece)[length] = 0;
  m->length = offset + length;
  if (!p->events->member_name_piece) return 0;
  m->name = p->events->member_name_piece(p->ctx, m->depth, m->name, piece, offset, m->length,
                                         &m->kind, p->user);
  return after_event(p);
}

// ---- scalars ----

// Up to the token's first zero byte, as the text functions below read it.
bool token_has_fraction(const char *token) {
  for (; *token; ++token)
    if (*token == '.' || *token == 'e' || *token == 'E') return true;
  return false;
}

bool is_digit(int32_t c) { return (uint32_t)(c - '0') <= 9; }

// Exact doubles: a decimal of at most fifteen digits is an exact integer
// divided by one of these, so the quotient rounds just as the text
// function's own division does.
const double kExactPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
const int32_t kExactDigits = 15;

// The common short forms, taken without the text functions below, which
// would read them just so: integers of up to nine digits without a leading
// zero, and decimals without exponent of up to fifteen digits with one
// before the point. The number starts with first, the rest from c on; the
// first byte after it, or null for any other form.
const uint8_t *read_plain_number(int32_t first, const uint8_t *c, const uint8_t *end,
                                 json_value *value, int32_t *kind) {
  bool negative = first == '-';
  uint64_t mantissa = 0;
  int32_t digits = 0;
  if (!negative) mantissa = (uint64_t)(first - '0'), digits = 1;
  for (; c < end && is_digit(*c) && digits <= kExactDigits; ++c, ++digits)
    mantissa = mantissa * 10 + (uint64_t)(*c - '0');
  int32_t whole = digits;
  bool point = c < end && *c == '.';
  if (point) {
    for (++c; c < end && is_digit(*c) && digits <= kExactDigits; ++c, ++digits)
      mantissa = mantissa * 10 + (uint64_t)(*c - '0');
  }
  if (whole == 0 || digits > kExactDigits) return nullptr;
  if (point) {
    double d = (double)mantissa;
    if (digits > whole) d /= kExactPowers[digits - whole];
    value->u.d = negative ? -d : d;
    *kind = JSON_KIND_DOUBLE;
    return c;
  }
  bool leading_zero = whole > 1 && (negative ? c[-whole] : first) == '0';
  if (whole > 9 || leading_zero) return nullptr;
  value->u.s32 = negative ? -(int32_t)mantissa : (int32_t)mantissa;
  *kind = JSON_KIND_S32;
  return c;
}

int32_t classify_number(const char *token, int32_t length, json_value *value) {
  const uint8_t *bytes = reinterpret_cast<const uint8_t *>(token);
  int32_t kind;
  if (read_plain_number(bytes[0], bytes + 1, bytes + length, value, &kind) == bytes + length)
    return kind;
  if (token_has_fraction(token)) {
    char *end = nullptr;
    value->u.d = std_strtod(token, &end);
    return end == token + length ? JSON_KIND_DOUBLE : kNumber;
  }
  uint64_t v = 0;
  if (parse_integer_text(token, &v, 1, INT32_MIN, INT32_MAX) >= 0) {
    value->u.s32 = (int32_t)v;
    return JSON_KIND_S32;
  }
  if (parse_integer_text(token, &v, 1, INT64_MIN, INT64_MAX) >= 0) {
    value->u.s64 = (int64_t)v;
    return JSON_KIND_S64;
  }
  // Checked for overflow: a wrapped value would be silently wrong.
  if (parse_integer_text(token, &v, 0, 0, (int64_t)UINT64_MAX) >= 0) {
    value->u.u64 = v;
    return JSON_KIND_U64;
  }
  return kNumber;
}

bool ends_number(int32_t c) { return is_space(c) || c == ',' || c == ']' || c == '}'; }

// A number that ends inside the buffered stretch is read in place; one
// that reaches its end is gathered into a token first.
int32_t read_number(Parser *p, int32_t first, json_value *value) {
  int32_t kind;
  const uint8_t *stop = read_plain_number(first, p->cur, p->end, value, &kind);
  if (stop && stop < p->end && ends_number(*stop)) {
    p->cur = stop;
    return kind;
  }
  char token[JSON_NUMBER_MAX + 1];
  int32_t length = 0;
  token[length++] = (char)first;
  for (;;) {
    const uint8_t *c = p->cur, *end = p->end;
    while (c < end && !ends_number(*c) && length < JSON_NUMBER_MAX) token[length++] = (char)*c++;
    p->cur = c;
    if (c < end) {
      if (ends_number(*c)) break;
      return kNumber;
    }
    int32_t next = peek_byte(p);
    if (next < 0) return next;
    if (ends_number(next)) break;
    if (length == JSON_NUMBER_MAX) return kNumber;
    token[length++] = (char)take_byte(p);
  }
  token[length] = 0;
  return classify_number(token, length, value);
}

int32_t expect_rest(Parser *p, const char *rest) {
  for (; *rest; ++rest) {
    int32_t c = take_byte(p);
    if (c < 0) return c;
    if (c != *rest) return kLiteral;
  }
  return 0;
}

int32_t read_literal(Parser *p, int32_t first, json_value *value) {
  if (first == 't') {
    TRY(expect_rest(p, "rue"));
    value->u.boolean = 1;
    return JSON_KIND_BOOL;
  }
  if (first == 'f') {
    char rest[4];
    TRY(take_four(p, rest));
    if (std::memcmp(rest, "alse", 4) != 0) return kLiteral;
    value->u.boolean = 0;
    return JSON_KIND_BOOL;
  }
  if (first == 'n') {
    TRY(expect_rest(p, "ull"));
    return JSON_KIND_NULL;
  }
  return kLiteral;
}

int32_t parse_scalar(Parser *p, int32_t depth, int32_t first, const Slot &slot, Shape *shape) {
  if (first == '"') {
    char buffer[JSON_STRING_PIECE + 1];
    StringValue s = {depth, &slot};
    TRY(read_string(p, buffer, JSON_STRING_PIECE, string_value_piece, &s));
    *shape = {JSON_KIND_STRING, 0};
    return 0;
  }
  json_value value;
  std::memset(&value, 0, sizeof value);
  int32_t kind = first == '-' || (first >= '0' && first <= '9') ? read_number(p, first, &value)
                                                                 : read_literal(p, first, &value);
  if (kind < 0) return kind;
  *shape = {kind, 0};
  return report(p, depth, slot, kind, kind == JSON_KIND_NULL ? nullptr : &value);
}

// ---- containers ----

int32_t parse_value(Parser *p, int32_t depth, int32_t first, const Slot &slot, Shape *shape);

struct TypedRow {
  int32_t kind;
  int32_t count; // 0: any
  int32_t code;
  uint32_t type;
  int32_t elem_size;
};

const TypedRow kTypedRows[] = {
    {1, 0, 13, PROP_TYPE_BOOL, 1},    {5, 0, 18, PROP_TYPE_S32, 4},
    {6, 0, 22, PROP_TYPE_S64, 8},     {7, 0, 26, PROP_TYPE_U64, 8},
    {8, 0, 30, PROP_TYPE_DOUBLE, 8},  {13, 2, 14, PROP_TYPE_2B, 2},
    {13, 3, 15, PROP_TYPE_3B, 3},     {13, 4, 16, PROP_TYPE_4B, 4},
    {13, 16, 17, PROP_TYPE_VB, 16},   {18, 2, 19, 20, 8},
    {18, 3, 20, 30, 12},              {18, 4, 21, 40, 16},
    {22, 2, 23, 22, 16},              {22, 3, 24, 32, 24},
    {22, 4, 25, 42, 32},              {26, 2, 27, 23, 16},
    {26, 3, 28, 33, 24},              {26, 4, 29, 43, 32},
    {30, 2, 31, 25, 16},              {30, 3, 32, 35, 24},
    {30, 4, 33, 45, 32},
};

json_array_info classify_array(int32_t common_kind, int32_t common_count, int32_t count) {
  json_array_info info = {0, count, 0, 0};
  for (const TypedRow &row : kTypedRows) {
    if (row.kind != common_kind || (row.count != 0 && row.count != common_count)) continue;
    info.code = row.code;
    info.type = row.type | PROP_TYPE_ARRAY_BIT;
    info.elem_size = row.elem_size;
    break;
  }
  return info;
}

int32_t parse_array(Parser *p, int32_t depth, const Slot &slot, Shape *shape) {
  if (depth >= JSON_MAX_DEPTH) return kTooDeep;
  TRY(report(p, depth, slot, JSON_KIND_ARRAY_START, nullptr));
  int32_t c = next_byte(p);
  if (c < 0) return c;
  int32_t count = 0, common_kind = 0, common_count = 0;
  bool kind_differs = false, count_differs = false;
  while (c != ']' || count > 0) {
    Slot element = {slot.name, slot.name_length, slot.name_kind, p->events->element_value};
    if (p->events->element_name) {
      element.name = p->events->element_name(p->ctx, depth + 1, slot.name, p->user);
      TRY(after_event(p));
    }
    Shape inner = {0, 0};
    TRY(parse_value(p, depth + 1, c, element, &inner));
    if (count == 0) {
      common_kind = inner.kind;
      common_count = inner.count;
    }
    kind_differs = kind_differs || inner.kind != common_kind;
    count_differs = count_differs || inner.count != common_count;
    ++count;
    c = next_byte(p);
    if (c < 0) return c;
    if (c == ']') break;
    if (c != ',') return kSyntax;
    c = next_byte(p);
    if (c < 0) return c;
  }
  json_value value;
  value.u.array = classify_array(kind_differs ? 0 : common_kind, count_differs ? 0 : common_count,
                                 count);
  *shape = {value.u.array.code, count};
  return report(p, depth, slot, JSON_KIND_ARRAY_END, &value);
}

void release_name(Parser *p, int32_t depth, const MemberName &name) {
  if (name.name && p->events->name_release)
    p->events->name_release(depth, name.name, name.length, p->user);
}

// After the member's opening quote.
int32_t parse_member(Parser *p, int32_t depth) {
  char buffer[JSON_NAME_PIECE + 1]; // a short name is used from here until the member is over
  MemberName name = {depth + 1, nullptr, 0, JSON_NAME_NODE};
  int32_t r = read_string(p, buffer, JSON_NAME_PIECE, member_name_piece, &name);
  if (r >= 0) {
    int32_t c = next_byte(p);
    r = c < 0 ? c : c == ':' ? 0 : kSyntax;
  }
  if (r >= 0) {
    int32_t c = next_byte(p);
    Slot slot = {name.name, name.length, name.kind, p->events->member_value};
    Shape shape;
    r = c < 0 ? c : parse_value(p, depth + 1, c, slot, &shape);
  }
  if (r < 0 && p->ctx->code >= 0) property_error_set(p->ctx, r);
  if (r < 0) release_name(p, depth + 1, name);
  return r;
}

int32_t parse_object(Parser *p, int32_t depth, const Slot &slot) {
  if (depth >= JSON_MAX_DEPTH) return kTooDeep;
  TRY(report(p, depth, slot, JSON_KIND_OBJECT_START, nullptr));
  int32_t c = next_byte(p);
  if (c < 0) return c;
  if (c != '}') {
    for (;;) {
      if (c != '"') return kSyntax;
      TRY(parse_member(p, depth));
      c = next_byte(p);
      if (c < 0) return c;
      if (c == '}') break;
      if (c != ',') return kSyntax;
      c = next_byte(p);
      if (c < 0) return c;
    }
  }
  return report(p, depth, slot, JSON_KIND_OBJECT_END, nullptr);
}

int32_t parse_value(Parser *p, int32_t depth, int32_t first, const Slot &slot, Shape *shape) {
  if (first == '{') {
    *shape = {0, 0};
    return parse_object(p, depth, slot);
  }
  if (first == '[') return parse_array(p, depth, slot, shape);
  return parse_scalar(p, depth, first, slot, shape);
}

}  // namespace

extern "C" {

int32_t json_parse_document(property_error_context *ctx, const json_events *events, void *user) {
  Parser p = {ctx, events, user, events->stream, 0, nullptr, nullptr, nullptr};
  settle(&p);
  Slot top = {nullptr, 0, JSON_NAME_NODE, events->member_value};
  int32_t c = next_byte(&p);
  int32_t r = c;
  if (c == '{') {
    r = parse_object(&p, -1, top);
  } else if (c == '[') {
    Shape shape;
    r = parse_array(&p, -1, top, &shape);
  } else if (c >= 0) {
    r = kSyntax;
  }
  settle(&p);
  if (r < 0) {
    if (ctx->code >= 0) property_error_set(ctx, r);
    return ctx->code;
  }
  return p.consumed;
}

}  // extern "C"
