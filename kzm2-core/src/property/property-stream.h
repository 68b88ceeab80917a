/* Document byte streams: a 512-byte input ring over the caller's read
 * callback, with look-ahead, and a 512-byte output buffer in front of the
 * caller's write callback, with escaped text per document encoding. Both
 * are exactly 536 bytes so that they fit the document header's stream
 * area. */
#ifndef KZM_PRIVATE_PROPERTY_STREAM_H
#define KZM_PRIVATE_PROPERTY_STREAM_H

#include <stdarg.h>
#include <stdint.h>
#include <string.h>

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
/* 0 and the value in *value, or the first error. */
int32_t property_istream_read_be32(property_istream *s, uint32_t *value);
int32_t property_istream_peekc(property_istream *s, uint32_t offset);
/* property_istream_peekc without a call when the byte is already buffered:
 * the parsers look at every byte of their input this way. */
static inline int32_t property_istream_peek_byte(property_istream *s, uint32_t offset) {
  if (offset < s->count) return s->ring[(s->read_pos + offset) % PROPERTY_STREAM_BUFFER];
  return property_istream_peekc(s, offset);
}
/* The buffered bytes from offset on that lie in one stretch of the ring,
 * their number in *length (0 when none is buffered there): parsers scan
 * these without a call per byte, then take what they used. */
static inline const uint8_t *property_istream_run(const property_istream *s, uint32_t offset,
                                                  uint32_t *length) {
  if (offset >= s->count) {
    *length = 0;
    return s->ring;
  }
  uint32_t at = (s->read_pos + offset) % PROPERTY_STREAM_BUFFER;
  uint32_t to_end = PROPERTY_STREAM_BUFFER - at;
  uint32_t left = s->count - offset;
  *length = left < to_end ? left : to_end;
  return s->ring + at;
}
int32_t property_istream_peek(property_istream *s, void *buffer, uint32_t n);
/* property_istream_read when the bytes are not all buffered in one stretch. */
int32_t property_istream_read_spill(property_istream *s, void *buffer, uint32_t n);
static inline void property_istream_consume(property_istream *s, uint32_t n) {
  if (n > s->count) n = s->count;
  s->read_pos = (uint16_t)((s->read_pos + n) % PROPERTY_STREAM_BUFFER);
  s->count = (uint16_t)(s->count - n);
  if (s->count == 0) {
    s->read_pos = 0;
    s->write_pos = 0;
  }
}
/* One byte taken: 0 to 255, PROP_EOF or PROP_IO; inline while buffered. */
int32_t property_istream_getc_slow(property_istream *s);
static inline int32_t property_istream_getc(property_istream *s) {
  if (s->count == 0) return property_istream_getc_slow(s);
  int32_t c = s->ring[s->read_pos];
  property_istream_consume(s, 1);
  return c;
}
/* n and the next n bytes in buffer: the buffered ones first, then the
 * callback writes straight into the buffer. Inline for the many small
 * reads of the binary format. */
static inline int32_t property_istream_read(property_istream *s, void *buffer, uint32_t n) {
  uint32_t run;
  const uint8_t *bytes = property_istream_run(s, 0, &run);
  if (n > run) return property_istream_read_spill(s, buffer, n);
  memcpy(buffer, bytes, n);
  property_istream_consume(s, n);
  return (int32_t)n;
}
int32_t property_istream_skip(property_istream *s, uint32_t n);
/* 0 and k bytes (four when k >= 4) most significant first in *value. */
int32_t property_istream_read_upto4(property_istream *s, uint32_t k, uint32_t *value);

void property_ostream_init(property_ostream *s, uint32_t encoding, property_write_func write,
                           uint32_t context);
int32_t property_ostream_putc_full(property_ostream *s, uint8_t byte);
/* 1, or the failure of handing over the full buffer this byte waits for. */
static inline int32_t property_ostream_putc(property_ostream *s, uint8_t byte) {
  if (s->fill == PROPERTY_STREAM_BUFFER) return property_ostream_putc_full(s, byte);
  s->buffer[s->fill++] = byte;
  return 1;
}
int32_t property_ostream_write_spill(property_ostream *s, const void *data, uint32_t n);
/* n, or the failure of a hand-over: what fits the buffer stays there. */
static inline int32_t property_ostream_write(property_ostream *s, const void *data, uint32_t n) {
  if (n > (uint32_t)(PROPERTY_STREAM_BUFFER - s->fill))
    return property_ostream_write_spill(s, data, n);
  memcpy(s->buffer + s->fill, data, n);
  s->fill = (uint16_t)(s->fill + n);
  return (int32_t)n;
}
int32_t property_ostream_put_be16(property_ostream *s, uint16_t value);
int32_t property_ostream_put_be32(property_ostream *s, uint32_t value);
int32_t property_ostream_put_zeros(property_ostream *s, uint32_t n);
int32_t property_ostream_flush(property_ostream *s);
int32_t property_ostream_printf(property_ostream *s, const char *format, ...);
int32_t property_ostream_vprintf(property_ostream *s, const char *format, va_list ap);
/* A number in decimal as "%d" or "%u" write it: the digits of magnitude,
 * after a minus sign when negative. */
int32_t property_ostream_put_decimal(property_ostream *s, uint64_t magnitude, int32_t negative);
int32_t property_ostream_put_escaped(property_ostream *s, uint8_t byte);
int32_t property_ostream_puts(property_ostream *s, const char *text, uint32_t max_length,
                              int32_t mode);

#ifdef __cplusplus
}
#endif

#endif
