/* The streaming XML parser under the property document's XML reader and
 * its size pass: a lexer over the document input stream, or in place over
 * an input held whole in memory, that checks bytes against the declared
 * encoding, and a grammar that reports the document through a table of
 * events, in pieces of at most 64 name bytes or 512 text bytes. Both inputs
 * give the same events: only where the bytes come from differs. */
#ifndef KZM_PRIVATE_PROPERTY_XML_PARSER_H
#define KZM_PRIVATE_PROPERTY_XML_PARSER_H

#include <stdint.h>

#include "kzm-error.h"
#include "property/property-stream.h"
#include "property/property.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  XML_NAME_PIECE = 64,
  XML_TEXT_PIECE = 512,
  XML_MAX_DEPTH = 64,
  /* Character classes. */
  XML_CLASS_NAME = 1,
  XML_CLASS_NAME_START = 2,
  XML_CLASS_HIGH = 4,
  XML_CLASS_SPACE = 8,
  XML_CLASS_DATA = 16,
  XML_CLASS_DQUOTE = 32,
  XML_CLASS_SQUOTE = 64,
  XML_CLASS_FORBIDDEN = 128
};

/* Whole characters at the start of bytes, or PROP_XML_TOKEN. */
typedef int32_t (*xml_check_func)(const uint8_t *bytes, int32_t length);

typedef struct xml_lex {
  xml_check_func check;
  property_istream *stream; /* null when reading in place */
  const uint8_t *bytes;     /* the whole input when reading in place */
  uint32_t size;
  uint32_t encoding;
  uint32_t consumed; /* in place: also where the next byte is */
} xml_lex;

typedef void (*xml_piece_event)(property_error_context *ctx, void *user, int32_t depth,
                                const char *piece, int32_t length, int32_t offset);
typedef void (*xml_end_event)(property_error_context *ctx, void *user, int32_t depth,
                              int32_t length);

/* Any entry may be null. Text pieces are followed by a zero byte. Character
 * data events get depth -1 (they carry none). */
typedef struct xml_events {
  xml_piece_event stag_name_piece;
  xml_end_event stag_name_end;
  xml_end_event stag_end;
  xml_piece_event attr_name_piece;
  xml_end_event attr_name_end;
  xml_piece_event attr_value_piece;
  xml_end_event attr_value_end;
  xml_piece_event etag_name_piece;
  xml_end_event etag_end;
  xml_piece_event chardata_piece;
  xml_end_event chardata_end;
} xml_events;

void xml_lex_init(xml_lex *lex, property_istream *stream);
/* In place over size bytes that stay put until the parse is over. */
void xml_lex_init_memory(xml_lex *lex, const uint8_t *bytes, uint32_t size);
/* 0, or PROP_XML_TOKEN for a code without a check (nothing changes). */
int32_t xml_lex_set_encoding(xml_lex *lex, uint32_t code);
/* 0 or a negative error code, also set in ctx. */
int32_t xml_parse_document(property_error_context *ctx, const xml_events *events, xml_lex *lex,
                           void *user);

/* Whether any byte is above 0x7f. */
int32_t xml_lex_has_high(const uint8_t *bytes, uint32_t length);

typedef struct xml_class_table {
  uint8_t bits[256];
} xml_class_table;
extern const xml_class_table xml_lex_classes;

#ifdef __cplusplus
}

/* Lexer steps the grammar is built from, once for each kind of input so
 * that no byte looked at asks which kind it is. The input stream: */
struct xml_ring_input {
  static int32_t peek(xml_lex *lex, uint32_t offset) {
    return property_istream_peek_byte(lex->stream, offset);
  }
  /* Only bytes already looked at are taken. */
  static void take(xml_lex *lex, uint32_t n) {
    property_istream_consume(lex->stream, n);
    lex->consumed += n;
  }
  /* The bytes from offset on that can be scanned without a call, their
   * number in *length: the buffered stretch of the ring. */
  static const uint8_t *run(const xml_lex *lex, uint32_t offset, uint32_t *length) {
    return property_istream_run(lex->stream, offset, length);
  }
  /* The ring must not fill up with bytes a piece has copied but not
   * taken: text pieces take what they copied as they go. */
  static const bool bounded = true;
  static const bool in_place = false;
};

/* An input held whole in memory, read in place. */
struct xml_memory_input {
  static int32_t peek(xml_lex *lex, uint32_t offset) {
    if (offset >= lex->size - lex->consumed) return KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_EOF);
    return lex->bytes[lex->consumed + offset];
  }
  static void take(xml_lex *lex, uint32_t n) { lex->consumed += n; }
  /* All the rest of the input. */
  static const uint8_t *run(const xml_lex *lex, uint32_t offset, uint32_t *length) {
    uint32_t left = lex->size - lex->consumed;
    if (offset > left) offset = left;
    *length = left - offset;
    return lex->bytes + lex->consumed + offset;
  }
  static const bool bounded = false;
  /* What run() gives stays put until the parse is over: pieces may point
   * into it. */
  static const bool in_place = true;
};

static inline uint8_t xml_lex_class(uint8_t byte) { return xml_lex_classes.bits[byte]; }
/* Bytes of white space taken; PROP_EOF at the end of input when none. */
template <class In>
inline int32_t xml_lex_skip_space(xml_lex *lex);
/* xml_lex_match when the literal is not all buffered in one stretch. */
template <class In>
inline int32_t xml_lex_match_slow(xml_lex *lex, const char *literal, uint32_t length);
/* 1 and the literal taken, 0 (nothing taken), or an error. Inline so that
 * the literal's length and comparison fold into the caller. */
template <class In>
inline int32_t xml_lex_match(xml_lex *lex, const char *literal) {
  uint32_t length = (uint32_t)strlen(literal);
  uint32_t run;
  const uint8_t *bytes = In::run(lex, 0, &run);
  if (run < length) return xml_lex_match_slow<In>(lex, literal, length);
  if (memcmp(bytes, literal, length) != 0) return 0;
  In::take(lex, length);
  return 1;
}
/* One piece of a name into buffer (64 bytes): its length, 0 for no further
 * name character (with first set: no name at all), or an error. */
template <class In>
inline int32_t xml_lex_name_piece(xml_lex *lex, char *buffer, int32_t first);
/* One decoded piece of a value or character data into buffer (512 bytes
 * and the zero byte): its length, 0 when the item is over, or an error.
 * classes: the accepted classes of the mode. *ended once the byte that
 * ends the item has been seen: a further call would give 0. */
template <class In>
inline int32_t xml_lex_text_piece(xml_lex *lex, char *buffer, uint32_t classes, int32_t *ended);
/* One piece of a CDATA section; *ended once its "]]>" has been taken. */
template <class In>
inline int32_t xml_lex_cdata_piece(xml_lex *lex, char *buffer, int32_t *ended);
/* After "<!--", "<?" and "<!DOCTYPE" respectively. */
template <class In>
inline int32_t xml_lex_skip_comment(xml_lex *lex);
template <class In>
inline int32_t xml_lex_skip_pi(xml_lex *lex);
template <class In>
inline int32_t xml_lex_skip_doctype(xml_lex *lex);

#endif

#endif
