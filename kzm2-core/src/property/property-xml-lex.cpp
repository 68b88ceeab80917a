// XML lexer: character classes, encoding checks and the token readers of
// the property XML parser. Reads through the input stream's look-ahead, or
// in place over an input held in memory, and takes bytes only once they
// belong to a token.
#include <cstring>

#include "kzm-error.h"
#include "property/property-xml-parser.h"

namespace {

const int32_t kEof = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_EOF);
const int32_t kToken = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_XML_TOKEN);
const int32_t kSyntax = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_XML_SYNTAX);

// Bytes left untaken at the end of a text piece while it is collected; a
// character cut by the piece boundary (at most three bytes) stays among
// them so that it can be left for the next piece.
const uint32_t kKeepBack = 4;
const uint32_t kCommitAt = 64;

constexpr uint8_t class_of(int b) {
  uint8_t c = 0;
  if (b == '-' || b == '.' || (b >= '0' && b <= '9')) c |= XML_CLASS_NAME;
  if (b == ':' || b == '_' || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
    c |= XML_CLASS_NAME_START;
  if (b >= 0x80) c |= XML_CLASS_HIGH;
  bool space = b == 0x09 || b == 0x0a || b == 0x0d || b == 0x20;
  if (space) c |= XML_CLASS_SPACE;
  if (space || b == '!' || (b >= '#' && b <= '%') || (b >= '(' && b <= ';') || b >= '=')
    c |= XML_CLASS_DATA;
  if (b == '"') c |= XML_CLASS_DQUOTE;
  if (b == '\'') c |= XML_CLASS_SQUOTE;
  if (b < 0x20 && !space) c |= XML_CLASS_FORBIDDEN;
  return c;
}

constexpr xml_class_table class_table() {
  xml_class_table table{};
  for (int b = 0; b < 256; ++b) table.bits[b] = class_of(b);
  return table;
}

const xml_class_table &kClasses = xml_lex_classes;

const uint8_t kNameChar = XML_CLASS_NAME | XML_CLASS_NAME_START | XML_CLASS_HIGH;
const uint8_t kNameStart = XML_CLASS_NAME_START | XML_CLASS_HIGH;

// ---- encoding checks ----

int32_t check_any(const uint8_t *, int32_t length) { return length; }

bool in_range(uint8_t b, uint8_t low, uint8_t high) { return b >= low && b <= high; }

// Checks one multi-byte character of `size` bytes at i whose further bytes
// must lie in [low, high]: its size, 0 when the range cuts it, or an error.
int32_t check_trail(const uint8_t *bytes, int32_t i, int32_t length, int32_t size, uint8_t low,
                    uint8_t high) {
  for (int32_t k = 1; k < size; ++k) {
    if (i + k >= length) return 0;
    if (!in_range(bytes[i + k], low, high)) return kToken;
  }
  return size;
}

// Bytes below 0x80 at the start, eight at a time while they last.
int32_t ascii_run(const uint8_t *bytes, int32_t length) {
  int32_t i = 0;
  for (uint64_t word; i + 8 <= length; i += 8) {
    std::memcpy(&word, bytes + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < length && bytes[i] < 0x80) ++i;
  return i;
}

int32_t check_ascii(const uint8_t *bytes, int32_t length) {
  return ascii_run(bytes, length) == length ? length : kToken;
}

int32_t check_utf8(const uint8_t *bytes, int32_t length) {
  int32_t i = 0;
  while (i < length) {
    i += ascii_run(bytes + i, length - i);
    if (i == length) break;
    uint8_t b = bytes[i];
    int32_t size = 1;
    if (b < 0x80) size = 1;
    else if (in_range(b, 0xc0, 0xdf)) size = 2;
    else if (in_range(b, 0xe0, 0xef)) size = 3;
    else if (in_range(b, 0xf0, 0xf7)) size = 4;
    else return kToken;
    int32_t r = size == 1 ? 1 : check_trail(bytes, i, length, size, 0x80, 0xbf);
    if (r <= 0) return r < 0 ? r : i;
    i += r;
  }
  return i;
}

int32_t check_shift_jis(const uint8_t *bytes, int32_t length) {
  int32_t i = 0;
  while (i < length) {
    uint8_t b = bytes[i];
    if (b < 0x80 || in_range(b, 0xa1, 0xdf)) {
      ++i;
      continue;
    }
    if (!in_range(b, 0x81, 0x9f) && !in_range(b, 0xe0, 0xfc)) return kToken;
    if (i + 1 >= length) return i;
    if (!in_range(bytes[i + 1], 0x40, 0xfc) || bytes[i + 1] == 0x7f) return kToken;
    i += 2;
  }
  return i;
}

int32_t check_euc_jp(const uint8_t *bytes, int32_t length) {
  int32_t i = 0;
  while (i < length) {
    uint8_t b = bytes[i];
    int32_t r;
    if (b < 0x80) r = 1;
    else if (b == 0x8e) r = check_trail(bytes, i, length, 2, 0xa1, 0xdf);
    else if (b == 0x8f) r = check_trail(bytes, i, length, 3, 0xa1, 0xfe);
    else if (in_range(b, 0xa1, 0xfe)) r = check_trail(bytes, i, length, 2, 0xa1, 0xfe);
    else return kToken;
    if (r <= 0) return r < 0 ? r : i;
    i += r;
  }
  return i;
}

// ---- helpers ----

template <class In>
int32_t lex_getc(xml_lex *lex) {
  int32_t c = In::peek(lex, 0);
  if (c >= 0) In::take(lex, 1);
  return c;
}

int32_t digit_worth(int32_t c, int32_t base) {
  int32_t worth = -1;
  if (c >= '0' && c <= '9') worth = c - '0';
  else if (base == 16 && c >= 'a' && c <= 'f') worth = c - 'a' + 10;
  else if (base == 16 && c >= 'A' && c <= 'F') worth = c - 'A' + 10;
  return worth;
}

int32_t store_reference_value(uint32_t value, char *out) {
  if (value <= 0xff) {
    out[0] = (char)value;
    return 1;
  }
  out[0] = (char)(value >> 8);
  out[1] = (char)value;
  return 2;
}

template <class In>
int32_t read_numeric_reference(xml_lex *lex, char *out) {
  int32_t base = 10;
  int32_t c = lex_getc<In>(lex);
  if (c == 'x') {
    base = 16;
    c = lex_getc<In>(lex);
  }
  uint32_t value = 0;
  int32_t digits = 0;
  for (; c != ';'; c = lex_getc<In>(lex)) {
    if (c < 0) return c;
    int32_t worth = digit_worth(c, base);
    if (worth < 0) return kToken;
    value = value * (uint32_t)base + (uint32_t)worth;
    if (value > 0xffff) return kToken;
    ++digits;
  }
  if (digits == 0) return kToken;
  return store_reference_value(value, out);
}

template <class In>
int32_t read_named_reference(xml_lex *lex, char *out) {
  static const struct {
    const char *name;
    char value;
  } kEntities[] = {{"amp", '&'}, {"apos", '\''}, {"gt", '>'}, {"lt", '<'}, {"quot", '"'}};
  char name[5];
  int32_t length = 0;
  for (int32_t c = lex_getc<In>(lex); c != ';'; c = lex_getc<In>(lex)) {
    if (c < 0) return c;
    if (length == 4) return kToken;
    name[length++] = (char)c;
  }
  name[length] = 0;
  for (const auto &entity : kEntities) {
    if (std::strcmp(name, entity.name) == 0) {
      out[0] = entity.value;
      return 1;
    }
  }
  return kToken;
}

// After the '&' has been taken: the one or two bytes of the reference.
template <class In>
int32_t read_reference(xml_lex *lex, char *out) {
  int32_t c = In::peek(lex, 0);
  if (c < 0) return c;
  if (c != '#') return read_named_reference<In>(lex, out);
  In::take(lex, 1);
  return read_numeric_reference<In>(lex, out);
}

// Takes most of the untaken tail once it grows, keeping kKeepBack bytes:
// the ring must not fill up with bytes a piece has already copied. An
// input read in place has no such bound.
template <class In>
void commit_some(xml_lex *lex, uint32_t *untaken) {
  if (!In::bounded || *untaken < kCommitAt) return;
  In::take(lex, *untaken - kKeepBack);
  *untaken = kKeepBack;
}

// Leading bytes of one of the classes; the classes of all of them are
// added to *seen, so that a piece without high bytes skips the encoding
// check (every encoding takes bytes below 0x80 as they are).
uint32_t class_run(const uint8_t *bytes, uint32_t length, uint32_t classes, uint8_t *seen) {
  uint8_t all = 0;
  uint32_t i = 0;
  for (; i < length; ++i) {
    uint8_t cls = kClasses.bits[bytes[i]];
    if (!(cls & classes)) break;
    all |= cls;
  }
  *seen |= all;
  return i;
}

// copy_run's answer when a limit or the end of the buffered stretch
// stopped the copy: no byte that ends the run has been seen yet.
const int32_t kCopyAgain = 256;

// Copies the buffered bytes of the accepted classes that follow the
// untaken ones, up to the next commit point of a ring and the end of the
// piece. The byte after them (peeked, so buffered from then on),
// kCopyAgain, or a stream error.
template <class In>
int32_t copy_run(xml_lex *lex, char *buffer, int32_t *n, uint32_t *untaken, uint32_t classes,
                 uint8_t *seen) {
  uint32_t run;
  const uint8_t *bytes = In::run(lex, *untaken, &run);
  uint32_t limit = (uint32_t)(XML_TEXT_PIECE - *n);
  if (In::bounded && limit > kCommitAt - *untaken) limit = kCommitAt - *untaken;
  if (run > limit) run = limit;
  uint32_t i = class_run(bytes, run, classes, seen);
  std::memcpy(buffer + *n, bytes, i);
  *n += (int32_t)i;
  *untaken += i;
  if (i < run) return bytes[i];
  if (i > 0) return kCopyAgain;
  return In::peek(lex, *untaken);
}

uint8_t high_bytes(const char *bytes, int32_t length) {
  return xml_lex_has_high((const uint8_t *)bytes, (uint32_t)length) ? XML_CLASS_HIGH : 0;
}

// Runs the encoding check over a finished piece that has high bytes. A
// character cut by the end of a full piece is left in the input when all
// its bytes are still untaken; anywhere else an incomplete character is
// invalid.
template <class In>
int32_t finish_piece(xml_lex *lex, char *buffer, int32_t n, uint32_t untaken, bool full,
                     uint8_t seen) {
  int32_t whole = seen & XML_CLASS_HIGH ? lex->check((const uint8_t *)buffer, n) : n;
  if (whole < 0) return kToken;
  if (whole < n) {
    uint32_t cut = (uint32_t)(n - whole);
    if (!full || cut > untaken) return kToken;
    untaken -= cut;
    n = whole;
  }
  In::take(lex, untaken);
  buffer[n] = 0;
  return n;
}

// 1 when "]]>" starts at offset, 0 when not, or a stream error.
template <class In>
int32_t cdata_end_at(xml_lex *lex, uint32_t offset) {
  for (uint32_t k = 0; k < 3; ++k) {
    int32_t c = In::peek(lex, offset + k);
    if (c == kEof) return 0;
    if (c < 0) return c;
    if (c != "]]>"[k]) return 0;
  }
  return 1;
}

}  // namespace

extern "C" {

// Loads of whole words, the last ones overlapping the earlier: no branch
// per byte, so short names and values cost no mispredicted loop end.
int32_t xml_lex_has_high(const uint8_t *bytes, uint32_t length) {
  uint64_t any = 0;
  if (length >= 8) {
    uint64_t word;
    for (uint32_t i = 0; i + 8 <= length; i += 8) {
      std::memcpy(&word, bytes + i, 8);
      any |= word;
    }
    std::memcpy(&word, bytes + length - 8, 8);
    any |= word;
  } else if (length >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, bytes, 4);
    std::memcpy(&tail, bytes + length - 4, 4);
    any = head | tail;
  } else if (length > 0) {
    any = (uint64_t)bytes[0] | bytes[length / 2] | bytes[length - 1];
  }
  return (any & 0x8080808080808080ull) != 0;
}

constinit const xml_class_table xml_lex_classes = class_table();


void xml_lex_init(xml_lex *lex, property_istream *stream) {
  lex->check = check_any;
  lex->stream = stream;
  lex->bytes = nullptr;
  lex->size = 0;
  lex->encoding = 0;
  lex->consumed = 0;
}

void xml_lex_init_memory(xml_lex *lex, const uint8_t *bytes, uint32_t size) {
  xml_lex_init(lex, nullptr);
  lex->bytes = bytes;
  lex->size = size;
}

int32_t xml_lex_set_encoding(xml_lex *lex, uint32_t code) {
  xml_check_func check;
  switch (code) {
    case 0:
    case 64: check = check_any; break;
    case 32: check = check_ascii; break;
    case 96: check = check_euc_jp; break;
    case 128: check = check_shift_jis; break;
    case 160: check = check_utf8; break;
    default: return kToken;
  }
  lex->check = check;
  lex->encoding = code;
  return 0;
}

}  // extern "C"

template <class In>
int32_t xml_lex_skip_space(xml_lex *lex) {
  int32_t taken = 0;
  for (;;) {
    uint32_t run;
    const uint8_t *bytes = In::run(lex, 0, &run);
    if (run == 0) {
      int32_t c = In::peek(lex, 0);
      if (c == kEof) return taken ? taken : kEof;
      if (c < 0) return c;
      continue;
    }
    uint32_t i = 0;
    while (i < run && (kClasses.bits[bytes[i]] & XML_CLASS_SPACE)) ++i;
    In::take(lex, i);
    taken += (int32_t)i;
    if (i < run) return taken;
  }
}

template <class In>
int32_t xml_lex_match_slow(xml_lex *lex, const char *literal, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) {
    int32_t c = In::peek(lex, i);
    if (c == kEof && i > 0) return 0;
    if (c < 0) return c;
    if (c != (uint8_t)literal[i]) return 0;
  }
  In::take(lex, length);
  return 1;
}

template <class In>
int32_t xml_lex_name_piece(xml_lex *lex, char *buffer, int32_t first) {
  int32_t n = 0;
  uint8_t seen = 0;
  while (n < XML_NAME_PIECE) {
    uint32_t run;
    const uint8_t *bytes = In::run(lex, (uint32_t)n, &run);
    if (run == 0) {
      int32_t c = In::peek(lex, (uint32_t)n);
      if (c == kEof && (n > 0 || !first)) break;
      if (c < 0) return c;
      continue;
    }
    if (first && n == 0 && (kClasses.bits[bytes[0]] & kNameChar) &&
        !(kClasses.bits[bytes[0]] & kNameStart))
      return 0;
    if (run > (uint32_t)(XML_NAME_PIECE - n)) run = (uint32_t)(XML_NAME_PIECE - n);
    uint32_t i = class_run(bytes, run, kNameChar, &seen);
    std::memcpy(buffer + n, bytes, i);
    n += (int32_t)i;
    if (i == run) continue;
    if (kClasses.bits[bytes[i]] & XML_CLASS_FORBIDDEN) return kToken;
    break;
  }
  if (n == 0) return 0;
  if ((seen & XML_CLASS_HIGH) && lex->check((const uint8_t *)buffer, n) != n) return kToken;
  In::take(lex, (uint32_t)n);
  return n;
}

template <class In>
int32_t xml_lex_text_piece(xml_lex *lex, char *buffer, uint32_t classes, int32_t *ended) {
  int32_t n = 0;
  uint32_t untaken = 0;
  bool full = false;
  uint8_t seen = 0;
  *ended = 0;
  for (;;) {
    if (n == XML_TEXT_PIECE) {
      full = true;
      break;
    }
    commit_some<In>(lex, &untaken);
    int32_t c = copy_run<In>(lex, buffer, &n, &untaken, classes, &seen);
    if (c == kCopyAgain) continue;
    if (c < 0) return c;
    uint8_t cls = kClasses.bits[c];
    if (cls & classes) continue; // buffered now
    if (cls & XML_CLASS_FORBIDDEN) return kToken;
    if (c != '&') {
      *ended = 1;
      break;
    }
    if (XML_TEXT_PIECE - n < 2) {
      full = true;
      break;
    }
    In::take(lex, untaken + 1);
    untaken = 0;
    int32_t r = read_reference<In>(lex, buffer + n);
    if (r < 0) return r;
    seen |= high_bytes(buffer + n, r);
    n += r;
  }
  return finish_piece<In>(lex, buffer, n, untaken, full, seen);
}

template <class In>
int32_t xml_lex_cdata_piece(xml_lex *lex, char *buffer, int32_t *ended) {
  int32_t n = 0;
  uint32_t untaken = 0;
  *ended = 0;
  while (n < XML_TEXT_PIECE) {
    commit_some<In>(lex, &untaken);
    int32_t c = In::peek(lex, untaken);
    if (c < 0) return c;
    if (c == ']') {
      int32_t end = cdata_end_at<In>(lex, untaken);
      if (end < 0) return end;
      if (end) {
        *ended = 1;
        break;
      }
    }
    if (xml_lex_class((uint8_t)c) & XML_CLASS_FORBIDDEN) return kToken;
    buffer[n++] = (char)c;
    ++untaken;
  }
  bool full = !*ended;
  // Keep trailing ']' for the next piece so that pieces end as the
  // delimiter search of a reader without look-ahead would end them.
  for (int held = 0; full && held < 2 && n > 0 && buffer[n - 1] == ']' && untaken > 0; ++held) {
    --n;
    --untaken;
  }
  int32_t r = finish_piece<In>(lex, buffer, n, untaken, full, high_bytes(buffer, n));
  if (r >= 0 && *ended) In::take(lex, 3);
  return r;
}

template <class In>
int32_t xml_lex_skip_comment(xml_lex *lex) {
  int32_t dashes = 0;
  for (;;) {
    int32_t c = lex_getc<In>(lex);
    if (c < 0) return c;
    if (c == '-') {
      if (++dashes == 3) return kSyntax;
    } else if (dashes == 2) {
      return c == '>' ? 0 : kSyntax;
    } else {
      dashes = 0;
    }
  }
}

template <class In>
int32_t xml_lex_skip_pi(xml_lex *lex) {
  for (;;) {
    int32_t c = lex_getc<In>(lex);
    if (c < 0) return c;
    if (c != '?') continue;
    c = lex_getc<In>(lex);
    if (c < 0) return c;
    return c == '>' ? 0 : kSyntax;
  }
}

template <class In>
int32_t xml_lex_skip_doctype(xml_lex *lex) {
  int32_t nesting = 1;
  for (;;) {
    int32_t c = lex_getc<In>(lex);
    if (c < 0) return c;
    if (c == '"' || c == '\'') {
      int32_t quote = c;
      do {
        c = lex_getc<In>(lex);
        if (c < 0) return c;
      } while (c != quote);
    } else if (c == '<') {
      int32_t comment = xml_lex_match<In>(lex, "!--");
      if (comment < 0) return comment;
      int32_t r = comment ? xml_lex_skip_comment<In>(lex) : (++nesting, 0);
      if (r < 0) return r;
    } else if (c == '>') {
      if (nesting == 1) return 0;
      --nesting;
    }
  }
}

#define XML_LEX_STEPS(In)                                                                  \
  template int32_t xml_lex_skip_space<In>(xml_lex *);                                      \
  template int32_t xml_lex_match_slow<In>(xml_lex *, const char *, uint32_t);              \
  template int32_t xml_lex_name_piece<In>(xml_lex *, char *, int32_t);                     \
  template int32_t xml_lex_text_piece<In>(xml_lex *, char *, uint32_t, int32_t *);         \
  template int32_t xml_lex_cdata_piece<In>(xml_lex *, char *, int32_t *);                  \
  template int32_t xml_lex_skip_comment<In>(xml_lex *);                                    \
  template int32_t xml_lex_skip_pi<In>(xml_lex *);                                         \
  template int32_t xml_lex_skip_doctype<In>(xml_lex *);
XML_LEX_STEPS(xml_ring_input)
XML_LEX_STEPS(xml_memory_input)

