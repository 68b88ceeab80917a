/* The XML grammar of property documents, for each kind of input and each
 * kind of event receiver: the reader's receiver is known when the grammar
 * is compiled for it, so that its steps need no call through a table.
 * Events is a type with the members of xml_events, as function pointers
 * or as constants. */
#ifndef KZM_PRIVATE_PROPERTY_XML_GRAMMAR_H
#define KZM_PRIVATE_PROPERTY_XML_GRAMMAR_H

#include <cstring>

#include "kzm-error.h"
#include "property/property-xml-lex-steps.h"
#include "property/property-xml-parser.h"

namespace xml_grammar {


constexpr int32_t prop_error(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

constexpr int32_t kEof = prop_error(KZM_PROP_EOF);
constexpr int32_t kToken = prop_error(KZM_PROP_XML_TOKEN);
constexpr int32_t kSyntax = prop_error(KZM_PROP_XML_SYNTAX);
constexpr int32_t kTooDeep = prop_error(KZM_PROP_XML_TOODEEP);

constexpr uint32_t kDataClasses = XML_CLASS_DATA | XML_CLASS_DQUOTE | XML_CLASS_SQUOTE;
constexpr uint32_t kEncodingNameMax = 16;

enum State { kStart, kAfterStartTag, kAfterEndTag, kAfterData };

template <class In, class Ev>
struct Parser {
  property_error_context *ctx;
  const Ev *events;
  xml_lex *lex;
  void *user;
  int32_t depth;
  State state;
  int32_t total; // character data of the current element so far
  char name[XML_NAME_PIECE];
  char text[XML_TEXT_PIECE + 1];
};

#define TRY(expr)                  \
  do {                             \
    int32_t try_result_ = (expr);  \
    if (try_result_ < 0) return try_result_; \
  } while (0)

template <class In, class Ev>
int32_t after_event(Parser<In, Ev> *p) { return p->ctx->code < 0 ? p->ctx->code : 0; }

template <class In, class Ev>
int32_t piece_event(Parser<In, Ev> *p, xml_piece_event event, int32_t depth, const char *piece,
                    int32_t length, int32_t offset) {
  if (event) event(p->ctx, p->user, depth, piece, length, offset);
  return after_event(p);
}

template <class In, class Ev>
int32_t end_event(Parser<In, Ev> *p, xml_end_event event, int32_t depth, int32_t length) {
  if (event) event(p->ctx, p->user, depth, length);
  return after_event(p);
}

// ---- plain items read in place ----

// Most names and texts of a document read in place are short and hold no
// byte above 0x7f, no reference and no cut by the end of input: such an
// item is one piece, which a single scan finds, and the piece steps are
// left for the rest. Each scan answers 0 where the piece steps decide.

// The length of such a name at bytes (left of them in the input).
inline uint32_t plain_name(const uint8_t *bytes, uint32_t left) {
  constexpr uint8_t kNameByte = XML_CLASS_NAME | XML_CLASS_NAME_START;
  if (left == 0 || !(xml_lex_class(bytes[0]) & XML_CLASS_NAME_START)) return 0;
  uint32_t limit = left < (uint32_t)XML_NAME_PIECE ? left : (uint32_t)XML_NAME_PIECE;
  uint32_t i = 1;
  while (i < limit && (xml_lex_class(bytes[i]) & kNameByte)) ++i;
  if (i == limit || (xml_lex_class(bytes[i]) & (XML_CLASS_HIGH | XML_CLASS_FORBIDDEN))) return 0;
  return i;
}

// The length of such a text of the classes, up to the byte `stop` (which
// must be of none of them).
inline uint32_t plain_text(const uint8_t *bytes, uint32_t left, uint32_t classes, uint8_t stop) {
  uint32_t limit = left < (uint32_t)XML_TEXT_PIECE ? left : (uint32_t)XML_TEXT_PIECE;
  uint32_t i = 0;
  while (i < limit && bytes[i] < 0x80 && (xml_lex_class(bytes[i]) & classes)) ++i;
  return i < limit && bytes[i] == stop ? i : 0;
}

// The plain text before `stop` copied into the text piece, then taken
// (stop stays): its length, or -1 when it is not plain. An empty text is
// plain only where `empty` says so.
template <class In, class Ev>
int32_t take_plain_text(Parser<In, Ev> *p, uint32_t classes, uint8_t stop, bool empty) {
  uint32_t left;
  const uint8_t *bytes = In::run(p->lex, 0, &left);
  uint32_t n = plain_text(bytes, left, classes, stop);
  if (n == 0 && !(empty && left > 0 && bytes[0] == stop)) return -1;
  std::memcpy(p->text, bytes, n);
  p->text[n] = 0;
  In::take(p->lex, n);
  return (int32_t)n;
}

// A whole name through its piece events; its length, 0 when none is here.
template <class In, class Ev>
int32_t read_name(Parser<In, Ev> *p, xml_piece_event piece, xml_end_event end) {
  if constexpr (In::in_place) {
    uint32_t left;
    const uint8_t *bytes = In::run(p->lex, 0, &left);
    int32_t n = (int32_t)plain_name(bytes, left);
    if (n > 0) {
      In::take(p->lex, (uint32_t)n);
      TRY(piece_event(p, piece, p->depth, (const char *)bytes, n, 0));
      if (end) TRY(end_event(p, end, p->depth, n));
      return n;
    }
  }
  int32_t total = 0;
  for (;;) {
    int32_t n = xml_lex_name_piece<In>(p->lex, p->name, total == 0);
    if (n < 0) return n;
    if (n == 0) break;
    TRY(piece_event(p, piece, p->depth, p->name, n, total));
    total += n;
    if (n < XML_NAME_PIECE) break;
  }
  if (total > 0 && end) TRY(end_event(p, end, p->depth, total));
  return total;
}

template <class In, class Ev>
int32_t expect(Parser<In, Ev> *p, const char *literal) {
  int32_t r = xml_lex_match<In>(p->lex, literal);
  if (r < 0) return r;
  return r ? 0 : kSyntax;
}

// From the quote on: the value's pieces and its end, then the same quote.
template <class In, class Ev>
int32_t read_attribute_value(Parser<In, Ev> *p) {
  int32_t quote = In::peek(p->lex, 0);
  if (quote < 0) return quote;
  if (quote != '"' && quote != '\'') return kSyntax;
  In::take(p->lex, 1);
  uint32_t classes = XML_CLASS_DATA | (quote == '"' ? XML_CLASS_SQUOTE : XML_CLASS_DQUOTE);
  if constexpr (In::in_place) {
    int32_t n = take_plain_text(p, classes, (uint8_t)quote, true);
    if (n >= 0) {
      TRY(piece_event(p, p->events->attr_value_piece, p->depth, p->text, n, 0));
      TRY(end_event(p, p->events->attr_value_end, p->depth, n));
      In::take(p->lex, 1); // the quote
      return 0;
    }
  }
  int32_t total = 0;
  for (int32_t ended = 0; !ended;) {
    int32_t n = xml_lex_text_piece<In>(p->lex, p->text, classes, &ended);
    if (n < 0) return n;
    if (n > 0 || total == 0)
      TRY(piece_event(p, p->events->attr_value_piece, p->depth, p->text, n, total));
    total += n;
    if (n == 0) break;
  }
  TRY(end_event(p, p->events->attr_value_end, p->depth, total));
  return expect(p, quote == '"' ? "\"" : "'");
}

template <class In>
[[gnu::noinline]] int32_t skip_some_space(xml_lex *lex) {
  int32_t r = xml_lex_skip_space<In>(lex);
  return r < 0 ? r : 0;
}

// Most names and values are followed by no white space: one look at the
// buffered byte settles that, where the caller is, and only white space
// takes the call.
template <class In, class Ev>
inline int32_t skip_space(Parser<In, Ev> *p) {
  uint32_t run;
  const uint8_t *next = In::run(p->lex, 0, &run);
  if (run && !(xml_lex_class(*next) & XML_CLASS_SPACE)) return 0;
  return skip_some_space<In>(p->lex);
}

template <class In, class Ev>
int32_t skip_equals(Parser<In, Ev> *p) {
  TRY(skip_space(p));
  TRY(expect(p, "="));
  return skip_space(p);
}

// Whether the next byte, when buffered, settles that no name starts
// there: most start tags end this way after their last attribute.
template <class In, class Ev>
bool no_name_next(Parser<In, Ev> *p) {
  uint32_t run;
  const uint8_t *next = In::run(p->lex, 0, &run);
  if (run == 0) return false;
  uint8_t cls = xml_lex_class(*next);
  return !(cls & (XML_CLASS_NAME_START | XML_CLASS_HIGH | XML_CLASS_FORBIDDEN));
}

// 1 after an attribute, 0 when none follows.
template <class In, class Ev>
int32_t read_attribute(Parser<In, Ev> *p) {
  if (no_name_next(p)) return 0;
  int32_t length = read_name(p, p->events->attr_name_piece, p->events->attr_name_end);
  if (length <= 0) return length;
  TRY(skip_equals(p));
  TRY(read_attribute_value(p));
  return 1;
}

// ---- declaration ----

// A pseudo-attribute of the declaration: 1 with its name and value (both
// cut to their first piece), 0 when none follows.
template <class In, class Ev>
int32_t read_pseudo_attribute(Parser<In, Ev> *p, char *name, int32_t *name_length, char *value,
                              int32_t *value_length) {
  int32_t n = xml_lex_name_piece<In>(p->lex, name, 1);
  if (n <= 0) return n;
  *name_length = n;
  while (n == XML_NAME_PIECE) {
    n = xml_lex_name_piece<In>(p->lex, p->name, 0);
    if (n < 0) return n;
    *name_length += n;
  }
  TRY(skip_equals(p));
  int32_t quote = In::peek(p->lex, 0);
  if (quote < 0) return quote;
  if (quote != '"' && quote != '\'') return kSyntax;
  In::take(p->lex, 1);
  uint32_t classes = XML_CLASS_DATA | (quote == '"' ? XML_CLASS_SQUOTE : XML_CLASS_DQUOTE);
  int32_t ended = 0;
  int32_t length = xml_lex_text_piece<In>(p->lex, value, classes, &ended);
  if (length < 0) return length;
  if (length > 0 && !ended) {
    int32_t more = xml_lex_text_piece<In>(p->lex, p->text, classes, &ended);
    if (more < 0) return more;
    if (more > 0) return kSyntax; // a value must fit one piece
  }
  *value_length = length;
  TRY(expect(p, quote == '"' ? "\"" : "'"));
  return 1;
}

inline bool name_is(const char *name, int32_t length, const char *wanted) {
  return (size_t)length == std::strlen(wanted) && std::memcmp(name, wanted, (size_t)length) == 0;
}

// The error keeps the unknown name inside the context itself, so that it
// stays valid until the error is reported after the parse.
template <class In, class Ev>
int32_t unknown_encoding(Parser<In, Ev> *p, const char *name) {
  property_error_context *ctx = p->ctx;
  property_error_set(ctx, prop_error(KZM_PROP_XML_ENCODING), "");
  char *copy = ctx->args.store + sizeof(const char *);
  std::memcpy(copy, name, std::strlen(name) + 1);
  ctx->args.text[0] = copy;
  return ctx->code;
}

template <class In, class Ev>
int32_t read_encoding(Parser<In, Ev> *p, const char *value, int32_t length) {
  if ((uint32_t)length > kEncodingNameMax) return kSyntax;
  char name[kEncodingNameMax + 1];
  std::memcpy(name, value, (size_t)length);
  name[length] = 0;
  uint32_t code = property_encoding_lookup(name, (uint32_t)length);
  if (code == 0) return unknown_encoding(p, name);
  return xml_lex_set_encoding(p->lex, code);
}

// After "<?xml".
template <class In, class Ev>
int32_t read_declaration(Parser<In, Ev> *p) {
  char name[XML_NAME_PIECE];
  char value[XML_TEXT_PIECE + 1];
  int32_t name_length = 0, value_length = 0;
  TRY(skip_space(p));
  int32_t r = read_pseudo_attribute(p, name, &name_length, value, &value_length);
  if (r < 0) return r;
  if (r == 0 || !name_is(name, name_length, "version")) return kSyntax;
  TRY(skip_space(p));
  r = read_pseudo_attribute(p, name, &name_length, value, &value_length);
  if (r < 0) return r;
  if (r) {
    if (!name_is(name, name_length, "encoding")) return kSyntax;
    TRY(read_encoding(p, value, value_length));
    TRY(skip_space(p));
    do {
      r = read_pseudo_attribute(p, name, &name_length, value, &value_length);
      if (r < 0) return r;
      TRY(skip_space(p));
    } while (r);
  }
  return expect(p, "?>");
}

// ---- prolog and epilogue ----

// White space, comments and processing instructions; stops quietly at the
// end of input so that the caller decides what that means.
template <class In, class Ev>
int32_t read_misc(Parser<In, Ev> *p) {
  for (;;) {
    int32_t r = xml_lex_skip_space<In>(p->lex);
    if (r == kEof) return 0;
    if (r < 0) return r;
    r = xml_lex_match<In>(p->lex, "<!--");
    if (r == kEof) return 0;
    if (r < 0) return r;
    if (r) {
      TRY(xml_lex_skip_comment<In>(p->lex));
      continue;
    }
    r = xml_lex_match<In>(p->lex, "<?");
    if (r < 0) return r;
    if (!r) return 0;
    TRY(xml_lex_skip_pi<In>(p->lex));
  }
}

template <class In, class Ev>
int32_t read_epilogue(Parser<In, Ev> *p) {
  TRY(read_misc(p));
  int32_t c = In::peek(p->lex, 0);
  if (c == kEof) return 0;
  if (c < 0) return c;
  if (c != 0) return kToken;
  In::take(p->lex, 1);
  return 0;
}

// ---- element content ----

template <class In, class Ev>
int32_t end_data(Parser<In, Ev> *p) {
  if (p->state == kAfterStartTag) {
    p->text[0] = 0;
    TRY(piece_event(p, p->events->chardata_piece, -1, p->text, 0, 0));
    TRY(end_event(p, p->events->chardata_end, -1, 0));
  } else if (p->state == kAfterData) {
    TRY(end_event(p, p->events->chardata_end, -1, p->total));
  }
  p->total = 0;
  return 0;
}

// 1 when the root element is complete.
template <class In, class Ev>
int32_t close_element(Parser<In, Ev> *p) {
  --p->depth;
  if (p->depth < 0) return 1;
  p->state = kAfterEndTag;
  return 0;
}

template <class In, class Ev>
int32_t read_start_tag(Parser<In, Ev> *p) {
  In::take(p->lex, 1); // '<'
  if (p->state == kAfterData) {
    TRY(end_event(p, p->events->chardata_end, -1, p->total));
    p->total = 0;
  }
  int32_t length = read_name(p, p->events->stag_name_piece, p->events->stag_name_end);
  if (length < 0) return length;
  if (length == 0) return kSyntax;
  TRY(skip_space(p));
  if (++p->depth >= XML_MAX_DEPTH) return kTooDeep;
  for (;;) {
    int32_t r = read_attribute(p);
    if (r < 0) return r;
    if (r == 0) break;
    TRY(skip_space(p));
  }
  int32_t empty = xml_lex_match<In>(p->lex, "/>");
  if (empty < 0) return empty;
  if (empty) {
    TRY(end_event(p, p->events->stag_end, p->depth, length));
    p->state = kAfterStartTag;
    TRY(end_data(p));
    TRY(end_event(p, p->events->etag_end, p->depth, length));
    return close_element(p);
  }
  TRY(expect(p, ">"));
  TRY(end_event(p, p->events->stag_end, p->depth, length));
  p->state = kAfterStartTag;
  p->total = 0;
  return 0;
}

template <class In, class Ev>
int32_t read_end_tag(Parser<In, Ev> *p) {
  In::take(p->lex, 2); // "</"
  TRY(end_data(p));
  int32_t length = read_name(p, p->events->etag_name_piece, nullptr);
  if (length < 0) return length;
  if (length == 0) return kSyntax;
  TRY(end_event(p, p->events->etag_end, p->depth, length));
  TRY(skip_space(p));
  TRY(expect(p, ">"));
  return close_element(p);
}

template <class In, class Ev>
int32_t read_cdata(Parser<In, Ev> *p) {
  bool report = p->state != kAfterEndTag;
  int32_t offset = 0;
  for (int32_t ended = 0; !ended;) {
    int32_t n = xml_lex_cdata_piece<In>(p->lex, p->text, &ended);
    if (n < 0) return n;
    if (report && n > 0)
      TRY(piece_event(p, p->events->chardata_piece, -1, p->text, n, offset));
    offset += n;
  }
  if (report) {
    p->total += offset;
    p->state = kAfterData;
  }
  return 0;
}

template <class In, class Ev>
int32_t read_data(Parser<In, Ev> *p) {
  bool report = p->state != kAfterEndTag;
  int32_t offset = 0;
  if constexpr (In::in_place) {
    int32_t n = take_plain_text(p, kDataClasses, '<', false);
    if (n > 0 && report) TRY(piece_event(p, p->events->chardata_piece, -1, p->text, n, 0));
    if (n > 0) offset = n;
  }
  for (int32_t ended = offset > 0; !ended;) {
    int32_t n = xml_lex_text_piece<In>(p->lex, p->text, kDataClasses, &ended);
    if (n < 0) return n;
    if (report && (n > 0 || offset == 0))
      TRY(piece_event(p, p->events->chardata_piece, -1, p->text, n, offset));
    offset += n;
    if (n == 0) break;
  }
  // Every byte but '<' is data or an error, so a run is never empty; guard
  // against looping on one anyway.
  if (offset == 0) return kSyntax;
  if (report) {
    p->total += offset;
    p->state = kAfterData;
  }
  return 0;
}

// After '<' while inside the root: CDATA, a comment or an error.
template <class In, class Ev>
int32_t read_markup(Parser<In, Ev> *p) {
  In::take(p->lex, 1); // '<'
  int32_t r = xml_lex_match<In>(p->lex, "![CDATA[");
  if (r < 0) return r;
  if (r) return read_cdata(p);
  r = xml_lex_match<In>(p->lex, "!--");
  if (r < 0) return r;
  if (r) return xml_lex_skip_comment<In>(p->lex);
  return kSyntax;
}

template <class In, class Ev>
int32_t read_content(Parser<In, Ev> *p) {
  for (;;) {
    int32_t c = In::peek(p->lex, 0);
    if (c < 0) return c;
    int32_t done = 0;
    if (c != '<') {
      if (p->depth < 0) return kSyntax;
      TRY(read_data(p));
      continue;
    }
    int32_t next = In::peek(p->lex, 1);
    if (next < 0) return next;
    uint8_t cls = xml_lex_class((uint8_t)next);
    if (cls & (XML_CLASS_NAME_START | XML_CLASS_HIGH)) done = read_start_tag(p);
    else if (p->depth < 0) return kSyntax;
    else if (next == '/') done = read_end_tag(p);
    else done = read_markup(p);
    if (done < 0) return done;
    if (done) return 0;
  }
}

template <class In, class Ev>
int32_t read_document(Parser<In, Ev> *p) {
  int32_t r = xml_lex_match<In>(p->lex, "\xef\xbb\xbf");
  if (r < 0) return r;
  r = xml_lex_match<In>(p->lex, "<?xml");
  if (r < 0) return r;
  if (r) TRY(read_declaration(p));
  TRY(read_misc(p));
  for (;;) {
    r = xml_lex_match<In>(p->lex, "<!DOCTYPE");
    if (r == kEof) break;
    if (r < 0) return r;
    if (!r) break;
    TRY(xml_lex_skip_doctype<In>(p->lex));
    TRY(read_misc(p));
  }
  TRY(read_content(p));
  return read_epilogue(p);
}

template <class In, class Ev>
int32_t parse(property_error_context *ctx, const Ev *events, xml_lex *lex, void *user) {
  Parser<In, Ev> parser = {ctx, events, lex, user, -1, kStart, 0, {}, {}};
  return read_document(&parser);
}

// 0 or a negative error code, also set in ctx.
template <class Ev>
int32_t parse_document(property_error_context *ctx, const Ev *events, xml_lex *lex, void *user) {
  int32_t r = lex->stream ? parse<xml_ring_input>(ctx, events, lex, user)
                          : parse<xml_memory_input>(ctx, events, lex, user);
  if (r >= 0) return 0;
  if (ctx->code != r) property_error_set(ctx, r);
  return r;
}

}  // namespace xml_grammar

#undef TRY

#endif
