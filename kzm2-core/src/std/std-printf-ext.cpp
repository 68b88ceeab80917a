// Named conversions "%{name}": the platform's own kinds of value (error
// codes, descriptor ids, addresses, digests, dates, sizes, vectors, elided
// texts), each in one fixed form, built in a stack buffer and written
// through the engine's text field writer.
#include <cstring>

#include "kzm-std-number.h"
#include "boot/error-text.h"
#include "std/std-format.h"

namespace {

const char kLowerHex[] = "0123456789abcdef";
const char kUpperHex[] = "0123456789ABCDEF";

int produced(const std_format_output *out) { return out->total - out->mark; }

int write_text(std_format_output *out, std_format_spec *spec, const char *text) {
  std_format_text(out, spec, text);
  return produced(out);
}

// Both ends of a byte run must lie above the never-read page.
bool bytes_readable(const void *p, size_t count) {
  uintptr_t first = (uintptr_t)p;
  return first > STD_FMT_LOWEST_INVALID && first + count - 1 > STD_FMT_LOWEST_INVALID &&
         first + count - 1 >= first;
}

int write_invalid(std_format_output *out, const std_format_spec *spec, const void *p) {
  std_format_invalid_pointer(out, spec, p);
  return produced(out);
}

char *put_hex_byte(char *q, uint8_t byte, const char *digits) {
  *q++ = digits[byte >> 4];
  *q++ = digits[byte & 15];
  return q;
}

// ---- Addresses and digests ----

int conv_ip4(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  char text[16];
  std_format_ip4_text(text, (uint32_t)arg->u);
  return write_text(out, spec, text);
}

int write_mac(std_format_output *out, std_format_spec *spec, const void *p, const char *digits) {
  if (!bytes_readable(p, 6)) return write_invalid(out, spec, p);
  const uint8_t *bytes = static_cast<const uint8_t *>(p);
  char text[18];
  char *q = text;
  for (int i = 0; i < 6; ++i) {
    if (i) *q++ = ':';
    q = put_hex_byte(q, bytes[i], digits);
  }
  *q = 0;
  return write_text(out, spec, text);
}

int conv_mac(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_mac(o, s, a->p, kLowerHex);
}
int conv_MAC(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_mac(o, s, a->p, kUpperHex);
}

int write_digest(std_format_output *out, std_format_spec *spec, const void *p, size_t count,
                 const char *digits) {
  if (!bytes_readable(p, count)) return write_invalid(out, spec, p);
  const uint8_t *bytes = static_cast<const uint8_t *>(p);
  char text[129];
  char *q = text;
  for (size_t i = 0; i < count; ++i) q = put_hex_byte(q, bytes[i], digits);
  *q = 0;
  spec->flags |= STD_FMT_KEEP_ENDS | STD_FMT_EVEN_ENDS;
  return write_text(out, spec, text);
}

#define KZM_DIGEST_CONV(name, bytes)                                               \
  int conv_##name(std_format_output *o, std_format_spec *s, const std_format_arg *a) { \
    return write_digest(o, s, a->p, bytes, kLowerHex);                            \
  }
#define KZM_DIGEST_CONV_UPPER(name, bytes)                                         \
  int conv_##name(std_format_output *o, std_format_spec *s, const std_format_arg *a) { \
    return write_digest(o, s, a->p, bytes, kUpperHex);                            \
  }
KZM_DIGEST_CONV(md5, 16)
KZM_DIGEST_CONV(sha1, 20)
KZM_DIGEST_CONV(sha224, 28)
KZM_DIGEST_CONV(sha256, 32)
KZM_DIGEST_CONV(sha384, 48)
KZM_DIGEST_CONV(sha512, 64)
KZM_DIGEST_CONV_UPPER(MD5, 16)
KZM_DIGEST_CONV_UPPER(SHA1, 20)
KZM_DIGEST_CONV_UPPER(SHA224, 28)
KZM_DIGEST_CONV_UPPER(SHA256, 32)
KZM_DIGEST_CONV_UPPER(SHA384, 48)
KZM_DIGEST_CONV_UPPER(SHA512, 64)
#undef KZM_DIGEST_CONV
#undef KZM_DIGEST_CONV_UPPER

// ---- Elided texts ----

int write_str(std_format_output *out, std_format_spec *spec, const std_format_arg *arg,
              uint32_t flags) {
  spec->flags |= flags;
  return std_format_conv_s(out, spec, arg);
}

int conv_str(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_str(o, s, a, STD_FMT_KEEP_ENDS);
}
int conv_STR(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_str(o, s, a, STD_FMT_KEEP_ENDS | STD_FMT_EVEN_ENDS);
}
int conv_tstr(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_str(o, s, a, STD_FMT_KEEP_TAIL);
}
int conv_hstr(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_str(o, s, a, STD_FMT_KEEP_HEAD);
}

// ---- Error codes and descriptor ids ----

char tens_or_space(uint32_t value) { return value < 10 ? ' ' : (char)('0' + value / 10 % 10); }

void err_text(char *text, int32_t code) {
  if (code >= 0) {
    std::strcpy(text, "[--:----]");
    return;
  }
  uint32_t module = ((uint32_t)code >> 16) & 0x7fff, number = (uint32_t)code & 0xffff;
  char *q = text;
  std::memcpy(q, "[ERR ", 5);
  q += 5;
  *q++ = tens_or_space(module);
  *q++ = (char)('0' + module % 10);
  *q++ = ':';
  q = put_hex_byte(q, (uint8_t)(number >> 8), kLowerHex);
  q = put_hex_byte(q, (uint8_t)number, kLowerHex);
  *q++ = ']';
  *q = 0;
}

int conv_err(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  char text[16];
  err_text(text, (int32_t)arg->i);
  return write_text(out, spec, text);
}

int conv_desc(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  int32_t id = (int32_t)arg->i;
  if (id < 0) return conv_err(out, spec, arg);
  uint32_t type = ((uint32_t)id >> 17) & 0x3f, serial = ((uint32_t)id >> 23) & 0xff;
  uint32_t index = (uint32_t)id & 0x1ffff;
  char text[16];
  char *q = text;
  *q++ = '[';
  *q++ = tens_or_space(type);
  *q++ = (char)('0' + type % 10);
  *q++ = ':';
  q = put_hex_byte(q, (uint8_t)serial, kLowerHex);
  *q++ = ':';
  for (int shift = 16; shift >= 0; shift -= 4) *q++ = kLowerHex[(index >> shift) & 15];
  *q++ = ']';
  *q = 0;
  return write_text(out, spec, text);
}

char *append(char *q, const char *text) {
  size_t n = std::strlen(text);
  std::memcpy(q, text, n);
  return q + n;
}

int conv_errstr(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  int32_t code = (int32_t)arg->i;
  if (code >= 0) return write_text(out, spec, "[VALID]");
  uint32_t module = ((uint32_t)code >> 16) & 0x7fff, number = (uint32_t)code & 0xffff;
  char text[100];
  char *q = text;
  *q++ = '[';
  if (const char *name = kzm_error_module_name(module))
    q = append(q, name);
  else
    q = put_hex_byte(q, (uint8_t)module, kUpperHex);
  *q++ = ':';
  if (const char *name = kzm_error_code_name(number)) {
    q = append(q, name);
  } else {
    q = put_hex_byte(q, (uint8_t)(number >> 8), kUpperHex);
    q = put_hex_byte(q, (uint8_t)number, kUpperHex);
  }
  *q++ = ']';
  *q = 0;
  return write_text(out, spec, text);
}

// ---- Dates ----

int conv_gmttime(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  char text[32];
  std_format_date(text, sizeof text, (uint32_t)arg->i, 1);
  return write_text(out, spec, text);
}

int conv_localtime(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  char text[32];
  std_format_date(text, sizeof text, (uint32_t)arg->i, 0);
  return write_text(out, spec, text);
}

int conv_rfc1123(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  char text[32];
  std_format_httpdate(text, sizeof text, (uint32_t)arg->i);
  return write_text(out, spec, text);
}

int conv_timestamp(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  char text[16];
  std_format_timestamp(text, sizeof text, (uint32_t)arg->i);
  return write_text(out, spec, text);
}

// ---- Sizes ----

// q + r / divisor with the fraction as a truncated 52-bit binary fraction.
double exact_quotient(uint64_t q, uint64_t r, uint64_t divisor) {
  uint64_t bits = 0;
  for (int i = 0; i < 52; ++i) {
    r <<= 1;
    bits <<= 1;
    if (r >= divisor) {
      r -= divisor;
      bits |= 1;
    }
  }
  return (double)q + (double)bits / 4503599627370496.0;
}

int write_size(std_format_output *out, std_format_spec *spec, const std_format_arg *arg,
               uint64_t unit) {
  static const char kUnits[] = " KMGTPE";
  uint64_t v = (spec->flags & STD_FMT_LONG) ? arg->u : (uint64_t)(int64_t)(int32_t)arg->i;
  int k = 0;
  uint64_t scale = 1;
  while (k < 6 && v / unit >= scale) {
    scale *= unit;
    ++k;
  }
  double value = v ? exact_quotient(v / scale, v % scale, scale) : 0.0;
  std_format_spec number = *spec;
  if (number.precision < 0) number.precision = 2;
  std_format_double(out, &number, value, 'f');
  if (k > 0) std_format_put(out, kUnits[k]);
  return produced(out);
}

int conv_size(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_size(o, s, a, 1000);
}
int conv_sizeb(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_size(o, s, a, 1024);
}

// ---- Vectors ----

int write_float_vector(std_format_output *out, std_format_spec *spec, const void *p, int count) {
  const float *values = static_cast<const float *>(p);
  for (int i = 0; i < count; ++i) {
    if (i) std_format_put(out, ' ');
    std_format_double(out, spec, (double)values[i], 'f');
  }
  return produced(out);
}

int write_byte_vector(std_format_output *out, std_format_spec *spec, const void *p, int count,
                      char letter) {
  const uint8_t *bytes = static_cast<const uint8_t *>(p);
  spec->flags = (spec->flags & ~(uint32_t)STD_FMT_LONG) | STD_FMT_SHORT;
  for (int i = 0; i < count; ++i) {
    if (i) std_format_put(out, ' ');
    std_format_integer(out, spec, bytes[i], letter);
  }
  return produced(out);
}

int conv_vec_3f(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_float_vector(o, s, a->p, 3);
}
int conv_vec_4f(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_float_vector(o, s, a->p, 4);
}
int conv_vec_3u8(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_byte_vector(o, s, a->p, 3, 'u');
}
int conv_vec_4u8(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_byte_vector(o, s, a->p, 4, 'u');
}
int conv_vec_3u8x(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_byte_vector(o, s, a->p, 3, 'x');
}
int conv_vec_4u8x(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return write_byte_vector(o, s, a->p, 4, 'x');
}

}  // namespace

extern "C" {

void std_format_ip4_text(char *buffer, uint32_t address) {
  char *q = buffer;
  for (int i = 0; i < 4; ++i) {
    uint32_t octet = (address >> (8 * i)) & 0xff;
    if (i) *q++ = '.';
    if (octet >= 100) *q++ = (char)('0' + octet / 100);
    if (octet >= 10) *q++ = (char)('0' + octet / 10 % 10);
    *q++ = (char)('0' + octet % 10);
  }
  *q = 0;
}

const std_format_conv std_format_named[] = {
    {"BIN", std_format_conv_B, STD_FMT_ARG_INT},
    {"HEXFLOAT", std_format_conv_R, STD_FMT_ARG_DOUBLE},
    {"MAC", conv_MAC, STD_FMT_ARG_POINTER},
    {"MD5", conv_MD5, STD_FMT_ARG_POINTER},
    {"SHA1", conv_SHA1, STD_FMT_ARG_POINTER},
    {"SHA224", conv_SHA224, STD_FMT_ARG_POINTER},
    {"SHA256", conv_SHA256, STD_FMT_ARG_POINTER},
    {"SHA384", conv_SHA384, STD_FMT_ARG_POINTER},
    {"SHA512", conv_SHA512, STD_FMT_ARG_POINTER},
    {"STR", conv_STR, STD_FMT_ARG_POINTER},
    {"bin", std_format_conv_b, STD_FMT_ARG_INT},
    {"desc", conv_desc, STD_FMT_ARG_INT32},
    {"err", conv_err, STD_FMT_ARG_INT32},
    {"errstr", conv_errstr, STD_FMT_ARG_INT32},
    {"gmttime", conv_gmttime, STD_FMT_ARG_INT32},
    {"hexfloat", std_format_conv_r, STD_FMT_ARG_DOUBLE},
    {"hstr", conv_hstr, STD_FMT_ARG_POINTER},
    {"ip4", conv_ip4, STD_FMT_ARG_IP4},
    {"localtime", conv_localtime, STD_FMT_ARG_INT32},
    {"mac", conv_mac, STD_FMT_ARG_POINTER},
    {"md5", conv_md5, STD_FMT_ARG_POINTER},
    {"rfc1123", conv_rfc1123, STD_FMT_ARG_INT32},
    {"sha1", conv_sha1, STD_FMT_ARG_POINTER},
    {"sha224", conv_sha224, STD_FMT_ARG_POINTER},
    {"sha256", conv_sha256, STD_FMT_ARG_POINTER},
    {"sha384", conv_sha384, STD_FMT_ARG_POINTER},
    {"sha512", conv_sha512, STD_FMT_ARG_POINTER},
    {"size", conv_size, STD_FMT_ARG_INT},
    {"sizeb", conv_sizeb, STD_FMT_ARG_INT},
    {"str", conv_str, STD_FMT_ARG_POINTER},
    {"timestamp", conv_timestamp, STD_FMT_ARG_INT32},
    {"tstr", conv_tstr, STD_FMT_ARG_POINTER},
    {"vec_3f", conv_vec_3f, STD_FMT_ARG_POINTER},
    {"vec_3u8", conv_vec_3u8, STD_FMT_ARG_POINTER},
    {"vec_3u8x", conv_vec_3u8x, STD_FMT_ARG_POINTER},
    {"vec_4f", conv_vec_4f, STD_FMT_ARG_POINTER},
    {"vec_4u8", conv_vec_4u8, STD_FMT_ARG_POINTER},
    {"vec_4u8x", conv_vec_4u8x, STD_FMT_ARG_POINTER},
    {"vector_float", conv_vec_4f, STD_FMT_ARG_POINTER},
};

const size_t std_format_named_count = sizeof std_format_named / sizeof std_format_named[0];

}  // extern "C"
