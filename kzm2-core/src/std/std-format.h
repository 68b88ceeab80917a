/* Formatted-output engine internals shared by the single-letter conversions
 * and the named "%{...}" conversions. */
#ifndef KZM_PRIVATE_STD_FORMAT_H
#define KZM_PRIVATE_STD_FORMAT_H

#include <stddef.h>
#include <stdint.h>

#include "kzm-printf.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  STD_FMT_ALT = 0x001,
  STD_FMT_ZERO = 0x002,
  STD_FMT_LEFT = 0x004,
  STD_FMT_SPACE = 0x008,
  STD_FMT_PLUS = 0x010,
  STD_FMT_SHORT = 0x020,
  STD_FMT_LONG = 0x040,
  STD_FMT_PREFIX0 = 0x080,
  STD_FMT_KEEP_TAIL = 0x100,
  STD_FMT_KEEP_ENDS = 0x200,
  STD_FMT_KEEP_HEAD = 0x400,
  STD_FMT_EVEN_ENDS = 0x800
};

/* Argument kinds of a conversion row. */
enum {
  STD_FMT_ARG_NONE = 0,
  STD_FMT_ARG_INT = 1, /* 64-bit with STD_FMT_LONG, else int */
  STD_FMT_ARG_INT32 = 2,
  STD_FMT_ARG_INT64 = 3,
  STD_FMT_ARG_POINTER = 4,
  STD_FMT_ARG_DOUBLE = 5,
  STD_FMT_ARG_IP4 = 6
};

/* Addresses at or below this are never read. */
#define STD_FMT_LOWEST_INVALID 4095u

typedef struct std_format_output {
  std_format_sink sink;
  void *user;
  int total;
  int mark;
} std_format_output;

typedef struct std_format_spec {
  uint32_t flags;
  int width;     /* -1: none */
  int precision; /* -1: none */
} std_format_spec;

typedef union std_format_arg {
  int64_t i;
  uint64_t u;
  const void *p;
  double d;
} std_format_arg;

typedef int (*std_format_handler)(std_format_output *out, std_format_spec *spec,
                                  const std_format_arg *arg);

typedef struct std_format_conv {
  const char *name; /* named rows only */
  std_format_handler handler;
  uint8_t kind;
} std_format_conv;

/* Decimal form of a double: value = d1.d2...d18 x 10^exponent. */
enum {
  STD_FLOAT_NORMAL = 0,
  STD_FLOAT_TOO_SMALL = 1,
  STD_FLOAT_TOO_LARGE = 2,
  STD_FLOAT_PLUS_INF = 3,
  STD_FLOAT_MINUS_INF = 4,
  STD_FLOAT_QNAN = 5,
  STD_FLOAT_SNAN = 6
};

typedef struct std_format_decimal {
  uint64_t mantissa;
  int exponent;
  uint8_t negative;
  uint8_t kind;
} std_format_decimal;

void _base10_float_parse(double value, std_format_decimal *out);

/* Named table, in ascending byte order of the names. */
extern const std_format_conv std_format_named[];
extern const size_t std_format_named_count;

void std_format_put(std_format_output *out, char c);
void std_format_puts(std_format_output *out, const char *text);
/* Writes one unreadable-pointer form: "(NULL)" or "(INV:0x...)". */
void std_format_invalid_pointer(std_format_output *out, const std_format_spec *spec,
                                const void *p);
/* The text field writer: 0 when the text is unreadable (nothing written). */
int std_format_text(std_format_output *out, const std_format_spec *spec, const char *text);
/* letter: one of "diuoxXbB". */
void std_format_integer(std_format_output *out, const std_format_spec *spec, int64_t value,
                        char letter);
/* letter: one of "feEgG". */
void std_format_double(std_format_output *out, const std_format_spec *spec, double value,
                       char letter);

/* The single-letter handlers the named table shares. */
int std_format_conv_s(std_format_output *out, std_format_spec *spec, const std_format_arg *arg);
int std_format_conv_b(std_format_output *out, std_format_spec *spec, const std_format_arg *arg);
int std_format_conv_B(std_format_output *out, std_format_spec *spec, const std_format_arg *arg);
int std_format_conv_r(std_format_output *out, std_format_spec *spec, const std_format_arg *arg);
int std_format_conv_R(std_format_output *out, std_format_spec *spec, const std_format_arg *arg);

/* "a.b.c.d" of an address in network order; writes at most 16 bytes. */
void std_format_ip4_text(char *buffer, uint32_t address);

#ifdef __cplusplus
}
#endif

#endif
