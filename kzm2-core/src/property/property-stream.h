/* Document byte streams: a 512-byte input ring over the caller's read
 * callback, with look-ahead, and a 512-byte output buffer in front of the
 * caller's write callback, with escaped text per document encoding. Both
 * are exactly 536 bytes so that they fit the document header's stream
 * area. */
#ifndef KZM_PRIVATE_PROPERTY_STREAM_H
#define KZM_PRIVATE_PROPERTY_STREAM_H

#include <stdarg.h>
#include <stdint.h>

#include "kzm-property.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { PROPERTY_STREAM_BUFFER = 512 };

typedef struct property_istream {
  property_read_func read;
  uint32_t context;
  uint32_t spare;
  uint16_t read_pos;
  uint16_t write_pos;
  uint16_t count;
  uint16_t spare2;
  uint8_t ring[PROPERTY_STREAM_BUFFER];
} property_istream;

typedef struct property_ostream {
  property_write_func write;
  const uint32_t *escape;
  uint32_t context;
  uint16_t fill;
  uint8_t spare;
  uint8_t encoding;
  uint8_t buffer[PROPERTY_STREAM_BUFFER];
} property_ostream;

#ifdef __cplusplus
static_assert(sizeof(property_istream) == 536, "input stream");
static_assert(sizeof(property_ostream) == 536, "output stream");
#endif

/* Escaped-text modes of property_ostream_puts. */
enum { PROPERTY_ESCAPE_ELEMENT = 0, PROPERTY_ESCAPE_ATTRIBUTE = 1 };

void property_istream_init(property_istream *s, property_read_func read, uint32_t context);
int32_t property_istream_getc(property_istream *s);
/* 0 and the value in *value, or the first error. */
int32_t property_istream_read_be32(property_istream *s, uint32_t *value);
int32_t property_istream_read(property_istream *s, void *buffer, uint32_t n);
int32_t property_istream_peekc(property_istream *s, uint32_t offset);
int32_t property_istream_peek(property_istream *s, void *buffer, uint32_t n);
void property_istream_consume(property_istream *s, uint32_t n);
int32_t property_istream_skip(property_istream *s, uint32_t n);
/* 0 and k bytes (four when k >= 4) most significant first in *value. */
int32_t property_istream_read_upto4(property_istream *s, uint32_t k, uint32_t *value);

void property_ostream_init(property_ostream *s, uint32_t encoding, property_write_func write,
                           uint32_t context);
int32_t property_ostream_putc(property_ostream *s, uint8_t byte);
int32_t property_ostream_write(property_ostream *s, const void *data, uint32_t n);
int32_t property_ostream_put_be16(property_ostream *s, uint16_t value);
int32_t property_ostream_put_be32(property_ostream *s, uint32_t value);
int32_t property_ostream_put_zeros(property_ostream *s, uint32_t n);
int32_t property_ostream_flush(property_ostream *s);
int32_t property_ostream_printf(property_ostream *s, const char *format, ...);
int32_t property_ostream_vprintf(property_ostream *s, const char *format, va_list ap);
int32_t property_ostream_put_escaped(property_ostream *s, uint8_t byte);
int32_t property_ostream_puts(property_ostream *s, const char *text, uint32_t max_length,
                              int32_t mode);

#ifdef __cplusplus
}
#endif

#endif
