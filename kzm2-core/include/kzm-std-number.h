/* Numbers, dates and text encodings: locale-free number parsing, calendar
 * conversion of unsigned 32-bit seconds since 1970 (local time is UTC plus
 * the library's own GMT offset), date and time-stamp texts, and conversion
 * between EUC-JP and Shift_JIS. */
#ifndef KZM_STD_NUMBER_H
#define KZM_STD_NUMBER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct std_tm {
  int32_t gmtoff; /* offset from UTC in seconds that was applied */
  uint16_t year;  /* years since 1900 */
  uint16_t yday;  /* 0 to 365 */
  uint8_t sec;
  uint8_t min;
  uint8_t hour;
  uint8_t mday; /* 1 to 31 */
  uint8_t mon;  /* 0 to 11 */
  uint8_t wday; /* 0 Sunday to 6 Saturday */
} std_tm;

/* Exported (ordinals 245 to 254 and 266 to 269). */

/* Bases 0, 8, 10 and 16 only; values wrap around on overflow. */
int32_t std_strtol(const char *text, char **end, int base);
uint64_t std_strtoul(const char *text, char **end, int base);
/* The nearest double to a decimal text (digits with at most one point, an
 * optional exponent); no "inf", "nan" or hexadecimal forms. */
double std_strtod(const char *text, char **end);

/* "2018-01-24 15:17:59+9" or "...+09:30"; 1 if the text fitted, else 0. */
uint8_t std_format_date(char *buffer, int size, uint32_t t, uint8_t utc);
/* "Sun, 06 Nov 1994 08:49:37 GMT"; characters stored as std_snprintf. */
int std_format_httpdate(char *buffer, int size, uint32_t t);
/* Numeric, RFC 1123, RFC 850 or asctime form; 1 on success, else 0 and *out
 * untouched. */
uint8_t std_parse_date(uint32_t *out, const char *text);
/* "20180124151759" in local time; 1 when all 14 characters fitted. */
uint8_t std_format_timestamp(char *buffer, int size, uint32_t t);
uint8_t std_parse_timestamp(uint32_t *out, const char *text);

/* EUC-JP to Shift_JIS and back; the source bytes processed, size when the
 * text was cut (never in the middle of a pair). */
int std_conv_encoding(char *dst, const char *src, int size);
int std_conv_encoding_rev(char *dst, const char *src, int size);

/* Returns years since 1900. */
uint32_t std_gmtime(std_tm *tm, uint32_t t);
uint32_t std_timegm(const std_tm *tm);
/* Returns the local offset in seconds that was applied. */
int32_t std_localtime(std_tm *tm, uint32_t t);
uint32_t std_mktime(const std_tm *tm);

#ifdef __cplusplus
}
#endif

#endif
