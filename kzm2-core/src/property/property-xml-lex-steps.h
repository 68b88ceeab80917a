/* The lexer's steps for each kind of input (property-xml-parser.h), in a
 * header so that the grammar built on them inlines them: a step is a few
 * byte looks, and a call per step cost as much as the looks. */
#ifndef KZM_PRIVATE_PROPERTY_XML_LEX_STEPS_H
#define KZM_PRIVATE_PROPERTY_XML_LEX_STEPS_H

#include <cstring>

#include "kzm-error.h"
#include "property/property-xml-parser.h"

namespace xml_lex_steps {

inline constexpr int32_t kEof = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_EOF);
inline constexpr int32_t kToken = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_XML_TOKEN);
inline constexpr int32_t kSyntax = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_XML_SYNTAX);

// Bytes left untaken at the end of a text piece while it is collected; a
// character cut by the piece boundary (at most three bytes) stays among
// them so that it can be left for the next piece.
inline constexpr uint32_t kKeepBack = 4;
inline constexpr uint32_t kCommitAt = 64;

inline constexpr uint8_t kNameChar = XML_CLASS_NAME | XML_CLASS_NAME_START | XML_CLASS_HIGH;
inline constexpr uint8_t kNameStart = XML_CLASS_NAME_START | XML_CLASS_HIGH;

template <class In>
inline int32_t lex_getc(xml_lex *lex) {
  int32_t c = In::peek(lex, 0);
  if (c >= 0) In::take(lex, 1);
  return c;
}

inline int32_t digit_worth(int32_t c, int32_t base) {
  int32_t worth = -1;
  if (c >= '0' && c <= '9') worth = c - '0';
  else if (base == 16 && c >= 'a' && c <= 'f') worth = c - 'a' + 10;
  else if (base == 16 && c >= 'A' && c <= 'F') worth = c - 'A' + 10;
  return worth;
}

inline int32_t store_reference_value(uint32_t value, char *out) {
  if (value <= 0xff) {
    out[0] = (char)value;
    return 1;
  }
  out[0] = (char)(value >> 8);
  out[1] = (char)value;
  return 2;
}

template <class In>
inline int32_t read_numeric_reference(xml_lex *lex, char *out) {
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
inline int32_t read_named_reference(xml_lex *lex, char *out) {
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
inline int32_t read_reference(xml_lex *lex, char *out) {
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
inline uint32_t class_run(const uint8_t *bytes, uint32_t length, uint32_t classes, uint8_t *seen) {
  uint8_t all = 0;
  uint32_t i = 0;
  for (; i < length; ++i) {
    uint8_t cls = xml_lex_classes.bits[bytes[i]];
    if (!(cls & classes)) break;
    all |= cls;
  }
  *seen |= all;
  return i;
}

// copy_run's answer when a limit or the end of the buffered stretch
// stopped the copy: no byte that ends the run has been seen yet.
inline constexpr int32_t kCopyAgain = 256;

// Copies the buffered bytes of the accepted classes that follow the
// untaken ones, up to the next commit point of a ring and the end of the
// piece. The byte after them (peeked, so buffered from then on),
// kCopyAgain, or a stream error.
template <class In>
inline int32_t copy_run(xml_lex *lex, char *buffer, int32_t *n, uint32_t *untaken, uint32_t classes,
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

inline uint8_t high_bytes(const char *bytes, int32_t length) {
  return xml_lex_has_high((const uint8_t *)bytes, (uint32_t)length) ? XML_CLASS_HIGH : 0;
}

// Runs the encoding check over a finished piece that has high bytes. A
// character cut by the end of a full piece is left in the input when all
// its bytes are still untaken; anywhere else an incomplete character is
// invalid.
template <class In>
inline int32_t finish_piece(xml_lex *lex, char *buffer, int32_t n, uint32_t untaken, bool full,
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
inline int32_t cdata_end_at(xml_lex *lex, uint32_t offset) {
  for (uint32_t k = 0; k < 3; ++k) {
    int32_t c = In::peek(lex, offset + k);
    if (c == kEof) return 0;
    if (c < 0) return c;
    if (c != "]]>"[k]) return 0;
  }
  return 1;
}

}  // namespace xml_lex_steps

template <class In>
int32_t xml_lex_skip_space(xml_lex *lex) {
  int32_t taken = 0;
  for (;;) {
    uint32_t run;
    const uint8_t *bytes = In::run(lex, 0, &run);
    if (run == 0) {
      int32_t c = In::peek(lex, 0);
      if (c == xml_lex_steps::kEof) return taken ? taken : xml_lex_steps::kEof;
      if (c < 0) return c;
      continue;
    }
    uint32_t i = 0;
    while (i < run && (xml_lex_classes.bits[bytes[i]] & XML_CLASS_SPACE)) ++i;
    In::take(lex, i);
    taken += (int32_t)i;
    if (i < run) return taken;
  }
}

template <class In>
int32_t xml_lex_match_slow(xml_lex *lex, const char *literal, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) {
    int32_t c = In::peek(lex, i);
    if (c == xml_lex_steps::kEof && i > 0) return 0;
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
      if (c == xml_lex_steps::kEof && (n > 0 || !first)) break;
      if (c < 0) return c;
      continue;
    }
    if (first && n == 0 && (xml_lex_classes.bits[bytes[0]] & xml_lex_steps::kNameChar) &&
        !(xml_lex_classes.bits[bytes[0]] & xml_lex_steps::kNameStart))
      return 0;
    if (run > (uint32_t)(XML_NAME_PIECE - n)) run = (uint32_t)(XML_NAME_PIECE - n);
    uint32_t i = xml_lex_steps::class_run(bytes, run, xml_lex_steps::kNameChar, &seen);
    std::memcpy(buffer + n, bytes, i);
    n += (int32_t)i;
    if (i == run) continue;
    if (xml_lex_classes.bits[bytes[i]] & XML_CLASS_FORBIDDEN) return xml_lex_steps::kToken;
    break;
  }
  if (n == 0) return 0;
  if ((seen & XML_CLASS_HIGH) && lex->check((const uint8_t *)buffer, n) != n) return xml_lex_steps::kToken;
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
    xml_lex_steps::commit_some<In>(lex, &untaken);
    int32_t c = xml_lex_steps::copy_run<In>(lex, buffer, &n, &untaken, classes, &seen);
    if (c == xml_lex_steps::kCopyAgain) continue;
    if (c < 0) return c;
    uint8_t cls = xml_lex_classes.bits[c];
    if (cls & classes) continue; // buffered now
    if (cls & XML_CLASS_FORBIDDEN) return xml_lex_steps::kToken;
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
    int32_t r = xml_lex_steps::read_reference<In>(lex, buffer + n);
    if (r < 0) return r;
    seen |= xml_lex_steps::high_bytes(buffer + n, r);
    n += r;
  }
  return xml_lex_steps::finish_piece<In>(lex, buffer, n, untaken, full, seen);
}

template <class In>
int32_t xml_lex_cdata_piece(xml_lex *lex, char *buffer, int32_t *ended) {
  int32_t n = 0;
  uint32_t untaken = 0;
  *ended = 0;
  while (n < XML_TEXT_PIECE) {
    xml_lex_steps::commit_some<In>(lex, &untaken);
    int32_t c = In::peek(lex, untaken);
    if (c < 0) return c;
    if (c == ']') {
      int32_t end = xml_lex_steps::cdata_end_at<In>(lex, untaken);
      if (end < 0) return end;
      if (end) {
        *ended = 1;
        break;
      }
    }
    if (xml_lex_class((uint8_t)c) & XML_CLASS_FORBIDDEN) return xml_lex_steps::kToken;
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
  int32_t r = xml_lex_steps::finish_piece<In>(lex, buffer, n, untaken, full, xml_lex_steps::high_bytes(buffer, n));
  if (r >= 0 && *ended) In::take(lex, 3);
  return r;
}

template <class In>
int32_t xml_lex_skip_comment(xml_lex *lex) {
  int32_t dashes = 0;
  for (;;) {
    int32_t c = xml_lex_steps::lex_getc<In>(lex);
    if (c < 0) return c;
    if (c == '-') {
      if (++dashes == 3) return xml_lex_steps::kSyntax;
    } else if (dashes == 2) {
      return c == '>' ? 0 : xml_lex_steps::kSyntax;
    } else {
      dashes = 0;
    }
  }
}

template <class In>
int32_t xml_lex_skip_pi(xml_lex *lex) {
  for (;;) {
    int32_t c = xml_lex_steps::lex_getc<In>(lex);
    if (c < 0) return c;
    if (c != '?') continue;
    c = xml_lex_steps::lex_getc<In>(lex);
    if (c < 0) return c;
    return c == '>' ? 0 : xml_lex_steps::kSyntax;
  }
}

template <class In>
int32_t xml_lex_skip_doctype(xml_lex *lex) {
  int32_t nesting = 1;
  for (;;) {
    int32_t c = xml_lex_steps::lex_getc<In>(lex);
    if (c < 0) return c;
    if (c == '"' || c == '\'') {
      int32_t quote = c;
      do {
        c = xml_lex_steps::lex_getc<In>(lex);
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

#endif
