// The library's own printf engine: format scan, conversion tables, the text
// field writer and the single-letter conversions. Locale-free; nothing is
// allocated, every intermediate text lives on the stack.
#include <cstring>

#include "kzm-log.h"
#include "kzm-printf.h"
#include "std/std-format.h"

namespace {

const char kSourceFile[] = "std-printf";
const char kLowerDigits[] = "0123456789abcdef";
const char kUpperDigits[] = "0123456789ABCDEF";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool readable(const void *p) { return (uintptr_t)p > STD_FMT_LOWEST_INVALID; }

void put_repeat(std_format_output *out, char c, int count) {
  for (int i = 0; i < count; ++i) std_format_put(out, c);
}

void put_run(std_format_output *out, const char *text, size_t count) {
  for (size_t i = 0; i < count; ++i) std_format_put(out, text[i]);
}

int produced(const std_format_output *out) { return out->total - out->mark; }

// ---- Text field writer ----

bool wants_elision(const std_format_spec *spec, size_t length) {
  uint32_t keep = STD_FMT_KEEP_TAIL | STD_FMT_KEEP_ENDS | STD_FMT_KEEP_HEAD;
  return spec->width >= 0 && (spec->flags & keep) && length > (size_t)spec->width &&
         spec->precision < 0;
}

char pad_char(uint32_t flags) { return (flags & STD_FMT_ZERO) ? '0' : ' '; }

void write_elided(std_format_output *out, const std_format_spec *spec, const char *text,
                  size_t length) {
  int w = spec->width - 3;
  if (spec->flags & STD_FMT_KEEP_ENDS) {
    if (w < 2) w = 2;
    int h = w / 2, r = w - h;
    if ((spec->flags & STD_FMT_EVEN_ENDS) && h != r) {
      bool left = spec->flags & STD_FMT_LEFT;
      if (!left) std_format_put(out, pad_char(spec->flags));
      put_run(out, text, h);
      std_format_puts(out, "...");
      put_run(out, text + length - h, h);
      if (left) std_format_put(out, ' ');
      return;
    }
    put_run(out, text, h);
    std_format_puts(out, "...");
    put_run(out, text + length - r, r);
    return;
  }
  if (w < 1) w = 1;
  if (spec->flags & STD_FMT_KEEP_TAIL) {
    std_format_puts(out, "...");
    put_run(out, text + length - w, w);
  } else {
    put_run(out, text, w);
    std_format_puts(out, "...");
  }
}

void write_padded(std_format_output *out, const std_format_spec *spec, const char *text,
                  size_t count) {
  int pad = spec->width - (int)count;
  if (spec->flags & STD_FMT_LEFT) {
    put_run(out, text, count);
    put_repeat(out, ' ', pad);
  } else {
    put_repeat(out, pad_char(spec->flags), pad);
    put_run(out, text, count);
  }
}

// ---- Integers ----

struct int_conv {
  char letter;
  bool always_signed;
  bool never_signed;
  unsigned base;
  const char *digits;
  const char *prefix;
};

const int_conv kIntConvs[] = {
    {'d', true, false, 10, kLowerDigits, ""},   {'i', true, false, 10, kLowerDigits, ""},
    {'u', false, true, 10, kLowerDigits, ""},   {'o', false, false, 8, kLowerDigits, "0"},
    {'x', false, false, 16, kLowerDigits, "0x"}, {'X', false, false, 16, kUpperDigits, "0X"},
    {'b', false, false, 2, kLowerDigits, "0b"},  {'B', false, false, 2, kLowerDigits, "0B"},
};

const int_conv *find_int_conv(char letter) {
  for (const int_conv &c : kIntConvs)
    if (c.letter == letter) return &c;
  return &kIntConvs[0];
}

bool reads_signed(const int_conv *conv, uint32_t flags) {
  if (conv->always_signed) return true;
  if (conv->never_signed) return false;
  return flags & (STD_FMT_PLUS | STD_FMT_SPACE);
}

// Cuts the value to the conversion's width, sign- or zero-extended.
uint64_t cut_value(int64_t value, uint32_t flags, bool is_signed) {
  if (flags & STD_FMT_SHORT)
    return is_signed ? (uint64_t)(int64_t)(int16_t)value : (uint64_t)(uint16_t)value;
  if (flags & STD_FMT_LONG) return (uint64_t)value;
  return is_signed ? (uint64_t)(int64_t)(int32_t)value : (uint64_t)(uint32_t)value;
}

template <unsigned Base>
int to_reversed_digits(uint64_t magnitude, const char *digits, char *reversed) {
  int n = 0;
  do {
    reversed[n++] = digits[magnitude % Base];
    magnitude /= Base;
  } while (magnitude);
  return n;
}

// A constant divisor per base keeps the division cheap.
int to_digits(uint64_t magnitude, unsigned base, const char *digits, char *buffer) {
  char reversed[64];
  int n;
  switch (base) {
    case 2: n = to_reversed_digits<2>(magnitude, digits, reversed); break;
    case 8: n = to_reversed_digits<8>(magnitude, digits, reversed); break;
    case 16: n = to_reversed_digits<16>(magnitude, digits, reversed); break;
    default: n = to_reversed_digits<10>(magnitude, digits, reversed); break;
  }
  for (int i = 0; i < n; ++i) buffer[i] = reversed[n - 1 - i];
  return n;
}

// ---- Floating point ----

const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23};
constexpr int kMaxPow10 = 23;
constexpr uint64_t kMantissaLow = 100000000000000000ull;    // 10^17
constexpr uint64_t kMantissaLimit = 1000000000000000000ull;  // 10^18
constexpr int kShownDigits = 17;

double scale_by_pow10(double value, int power) {
  while (power > kMaxPow10) {
    value *= kPow10[kMaxPow10];
    power -= kMaxPow10;
  }
  while (power < -kMaxPow10) {
    value /= kPow10[kMaxPow10];
    power += kMaxPow10;
  }
  return power >= 0 ? value * kPow10[power] : value / kPow10[-power];
}

uint64_t pow10_u64(int n) {
  uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

void round_to_digits(std_format_decimal *dec, int n) {
  if (n < 0 || dec->kind != STD_FLOAT_NORMAL) return;
  if (n > kShownDigits) n = kShownDigits;
  uint64_t unit = pow10_u64(18 - n);
  uint64_t rest = dec->mantissa % unit;
  dec->mantissa -= rest;
  if (rest < unit / 2) return;
  dec->mantissa += unit;
  if (dec->mantissa >= kMantissaLimit) {
    dec->mantissa /= 10;
    dec->exponent += 1;
  }
}

struct float_digits {
  char digit[18];
  char fill;
  bool has_digits;
};

char fill_of(uint8_t kind) {
  switch (kind) {
    case STD_FLOAT_NORMAL: return '0';
    case STD_FLOAT_TOO_SMALL: return '_';
    case STD_FLOAT_TOO_LARGE: return '^';
    default: return '?';
  }
}

void make_digits(const std_format_decimal *dec, float_digits *d) {
  d->fill = fill_of(dec->kind);
  d->has_digits = dec->kind == STD_FLOAT_NORMAL;
  uint64_t m = dec->mantissa;
  for (int i = 17; i >= 0; --i) {
    d->digit[i] = (char)('0' + m % 10);
    m /= 10;
  }
}

char digit_at(const float_digits *d, int index) {
  if (!d->has_digits || index < 0 || index >= kShownDigits) return d->fill;
  return d->digit[index];
}

struct float_form {
  bool exponential;
  int exponent;
  int precision;
};

int form_length(const float_form *form, uint32_t flags) {
  bool point = form->precision > 0 || (flags & STD_FMT_ALT);
  if (form->exponential) {
    int e = form->exponent < 0 ? -form->exponent : form->exponent;
    int exp_digits = e >= 100 ? (e >= 1000 ? 4 : 3) : 2;
    return (point ? form->precision + 2 : 1) + 2 + exp_digits;
  }
  return (form->exponent < 0 ? 1 : form->exponent + 1) + (point ? form->precision + 1 : 0);
}

void put_exponent(std_format_output *out, int exponent) {
  std_format_put(out, exponent < 0 ? '-' : '+');
  char buffer[12];
  int n = to_digits((uint64_t)(exponent < 0 ? -(int64_t)exponent : exponent), 10, kLowerDigits,
                    buffer);
  if (n < 2) std_format_put(out, '0');
  put_run(out, buffer, n);
}

void print_form(std_format_output *out, const float_form *form, const float_digits *d,
                uint32_t flags, char e_letter) {
  bool point = form->precision > 0 || (flags & STD_FMT_ALT);
  if (form->exponential) {
    std_format_put(out, digit_at(d, 0));
    if (point) std_format_put(out, '.');
    for (int i = 0; i < form->precision; ++i) std_format_put(out, digit_at(d, 1 + i));
    std_format_put(out, e_letter);
    put_exponent(out, form->exponent);
    return;
  }
  if (form->exponent < 0) std_format_put(out, d->fill);
  for (int i = 0; i <= form->exponent; ++i) std_format_put(out, digit_at(d, i));
  if (point) std_format_put(out, '.');
  for (int i = 0; i < form->precision; ++i)
    std_format_put(out, digit_at(d, form->exponent + 1 + i));
}

void write_special(std_format_output *out, const std_format_spec *spec, uint8_t kind) {
  static const char *const kTexts[] = {"(+INF)", "(-INF)", "(QNaN)", "(SNaN)"};
  std_format_spec plain = {spec->flags & STD_FMT_LEFT, spec->width, -1};
  std_format_text(out, &plain, kTexts[kind - STD_FLOAT_PLUS_INF]);
}

char sign_char(bool negative, uint32_t flags) {
  if (negative) return '-';
  if (flags & STD_FMT_PLUS) return '+';
  if (flags & STD_FMT_SPACE) return ' ';
  return 0;
}

// Strips trailing "0" digits while more than `keep` digits remain.
int strip_zeros(const float_digits *d, int count, int keep) {
  while (count > keep && digit_at(d, count - 1) == '0') --count;
  return count;
}

void choose_general_form(std_format_decimal *dec, const float_digits *d, int precision,
                         uint32_t flags, float_form *form) {
  int p = precision < 0 ? 6 : (precision == 0 ? 1 : precision);
  int x = dec->exponent;
  bool alt = flags & STD_FMT_ALT;
  if (x >= -4 && x < p) {
    if (!alt && !(p > kShownDigits && x >= 16)) {
      if (p > kShownDigits) p = kShownDigits;
      p = strip_zeros(d, p, x + 1);
    }
    *form = {false, x, p - x - 1};
    return;
  }
  p -= 1;
  if (!alt) {
    if (p > 16) p = 16;
    p = strip_zeros(d, p + 1, 1) - 1;
  }
  *form = {true, x, p};
}

// Kinds 1 and 2 carry no digits: their fixed form has one integer position.
int fixed_exponent(const std_format_decimal *dec) {
  return dec->kind == STD_FLOAT_NORMAL ? dec->exponent : 0;
}

void write_number(std_format_output *out, const std_format_spec *spec, const float_form *form,
                  const float_digits *d, bool negative, char e_letter) {
  char sign = sign_char(negative, spec->flags);
  int pad = spec->width - form_length(form, spec->flags) - (sign ? 1 : 0);
  if (spec->flags & STD_FMT_LEFT) {
    if (sign) std_format_put(out, sign);
    print_form(out, form, d, spec->flags, e_letter);
    put_repeat(out, ' ', pad);
  } else if (spec->flags & STD_FMT_ZERO) {
    if (sign) std_format_put(out, sign);
    put_repeat(out, d->fill, pad);
    print_form(out, form, d, spec->flags, e_letter);
  } else {
    put_repeat(out, ' ', pad);
    if (sign) std_format_put(out, sign);
    print_form(out, form, d, spec->flags, e_letter);
  }
}

// ---- Handlers ----

int conv_integer(std_format_output *out, std_format_spec *spec, const std_format_arg *arg,
                 char letter) {
  std_format_integer(out, spec, arg->i, letter);
  return produced(out);
}

int conv_d(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return conv_integer(o, s, a, 'd');
}
int conv_u(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return conv_integer(o, s, a, 'u');
}
int conv_o(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return conv_integer(o, s, a, 'o');
}
int conv_x(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return conv_integer(o, s, a, 'x');
}
int conv_X(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return conv_integer(o, s, a, 'X');
}

int conv_c(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  char text[2] = {(char)arg->i, 0};
  std_format_text(out, spec, text);
  return produced(out);
}

int conv_p(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  spec->precision = 16;
  spec->flags = (spec->flags & STD_FMT_LEFT) | STD_FMT_ALT | STD_FMT_PREFIX0 | STD_FMT_LONG;
  std_format_integer(out, spec, (int64_t)(uintptr_t)arg->p, 'x');
  return produced(out);
}

int conv_n(std_format_output *out, std_format_spec *, const std_format_arg *arg) {
  if (readable(arg->p)) *(int *)const_cast<void *>(arg->p) = out->total;
  return 0;
}

int conv_float(std_format_output *out, std_format_spec *spec, const std_format_arg *arg,
               char letter) {
  std_format_double(out, spec, arg->d, letter);
  return produced(out);
}

int conv_f(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return conv_float(o, s, a, 'f');
}
int conv_e(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return conv_float(o, s, a, 'e');
}
int conv_E(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return conv_float(o, s, a, 'E');
}
int conv_g(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return conv_float(o, s, a, 'g');
}
int conv_G(std_format_output *o, std_format_spec *s, const std_format_arg *a) {
  return conv_float(o, s, a, 'G');
}

void put_hex32(char *buffer, uint32_t value, const char *digits) {
  for (int i = 7; i >= 0; --i) {
    buffer[i] = digits[value & 15];
    value >>= 4;
  }
}

int conv_raw(std_format_output *out, std_format_spec *spec, const std_format_arg *arg,
             bool upper) {
  const char *digits = upper ? kUpperDigits : kLowerDigits;
  char text[24];
  int n = 0;
  if (spec->flags & STD_FMT_ALT) {
    text[n++] = '0';
    text[n++] = upper ? 'R' : 'r';
  }
  if (spec->flags & STD_FMT_SHORT) {
    float f = (float)arg->d;
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    put_hex32(text + n, bits, digits);
    n += 8;
  } else {
    put_hex32(text + n, (uint32_t)(arg->u >> 32), digits);
    text[n + 8] = ':';
    put_hex32(text + n + 9, (uint32_t)arg->u, digits);
    n += 17;
  }
  text[n] = 0;
  std_format_spec plain = {spec->flags & STD_FMT_LEFT, spec->width, -1};
  std_format_text(out, &plain, text);
  return produced(out);
}

// Rows for "A" to "z", indexed by code - 'A'.
constexpr int kFirstLetter = 'A';
constexpr int kLetterRows = 'z' - 'A' + 1;

struct letter_row {
  char letter;
  std_format_conv row;
};

constexpr letter_row kLetterRowList[] = {
    {'d', {nullptr, conv_d, STD_FMT_ARG_INT}},
    {'i', {nullptr, conv_d, STD_FMT_ARG_INT}},
    {'u', {nullptr, conv_u, STD_FMT_ARG_INT}},
    {'o', {nullptr, conv_o, STD_FMT_ARG_INT}},
    {'x', {nullptr, conv_x, STD_FMT_ARG_INT}},
    {'X', {nullptr, conv_X, STD_FMT_ARG_INT}},
    {'b', {nullptr, std_format_conv_b, STD_FMT_ARG_INT}},
    {'B', {nullptr, std_format_conv_B, STD_FMT_ARG_INT}},
    {'c', {nullptr, conv_c, STD_FMT_ARG_INT32}},
    {'s', {nullptr, std_format_conv_s, STD_FMT_ARG_POINTER}},
    {'p', {nullptr, conv_p, STD_FMT_ARG_POINTER}},
    {'n', {nullptr, conv_n, STD_FMT_ARG_POINTER}},
    {'f', {nullptr, conv_f, STD_FMT_ARG_DOUBLE}},
    {'e', {nullptr, conv_e, STD_FMT_ARG_DOUBLE}},
    {'E', {nullptr, conv_E, STD_FMT_ARG_DOUBLE}},
    {'g', {nullptr, conv_g, STD_FMT_ARG_DOUBLE}},
    {'G', {nullptr, conv_G, STD_FMT_ARG_DOUBLE}},
    {'r', {nullptr, std_format_conv_r, STD_FMT_ARG_DOUBLE}},
    {'R', {nullptr, std_format_conv_R, STD_FMT_ARG_DOUBLE}},
};

struct letter_table {
  std_format_conv rows[kLetterRows] = {};
  constexpr letter_table() {
    for (const letter_row &r : kLetterRowList) rows[r.letter - kFirstLetter] = r.row;
  }
};

constexpr letter_table kLetters;

const std_format_conv *find_letter(char c) {
  if (c < kFirstLetter || c > 'z') return nullptr;
  const std_format_conv *row = &kLetters.rows[c - kFirstLetter];
  return row->handler ? row : nullptr;
}

// Byte-order comparison of a name of `length` bytes with a row's name.
int compare_name(const char *name, size_t length, const char *row_name) {
  for (size_t i = 0; i < length; ++i) {
    unsigned char a = (unsigned char)name[i], b = (unsigned char)row_name[i];
    if (a != b) return a < b ? -1 : 1;
  }
  return row_name[length] ? -1 : 0;
}

const std_format_conv *find_name(const char *name, size_t length) {
  size_t low = 0, high = std_format_named_count;
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    int c = compare_name(name, length, std_format_named[mid].name);
    if (c == 0) return &std_format_named[mid];
    if (c < 0)
      high = mid;
    else
      low = mid + 1;
  }
  return nullptr;
}

// ---- Format scan ----

struct arg_list {
  va_list ap;
};

bool fetch_arg(uint8_t kind, uint32_t flags, arg_list *args, std_format_arg *arg) {
  switch (kind) {
    case STD_FMT_ARG_NONE: arg->u = 0; return true;
    case STD_FMT_ARG_INT:
      arg->i = (flags & STD_FMT_LONG) ? va_arg(args->ap, int64_t) : va_arg(args->ap, int);
      return true;
    case STD_FMT_ARG_INT32: arg->i = va_arg(args->ap, int); return true;
    case STD_FMT_ARG_INT64: arg->u = va_arg(args->ap, uint64_t); return true;
    case STD_FMT_ARG_POINTER: arg->p = va_arg(args->ap, const void *); return true;
    case STD_FMT_ARG_DOUBLE: arg->d = va_arg(args->ap, double); return true;
    case STD_FMT_ARG_IP4: arg->u = va_arg(args->ap, uint32_t); return true;
    default: return false;
  }
}

uint32_t flag_bit(char c) {
  switch (c) {
    case '#': return STD_FMT_ALT;
    case '0': return STD_FMT_ZERO;
    case '-': return STD_FMT_LEFT;
    case ' ': return STD_FMT_SPACE;
    case '+': return STD_FMT_PLUS;
    default: return 0;
  }
}

int read_number(const char **p) {
  int value = 0;
  while (is_digit(**p)) {
    if (value < 100000000) value = value * 10 + (**p - '0');
    ++*p;
  }
  return value;
}

int read_star(arg_list *args) {
  int value = va_arg(args->ap, int);
  return value < 0 ? 0 : value;
}

// Parses flags, width, precision and length letter after "%".
void read_spec(const char **p, arg_list *args, std_format_spec *spec) {
  *spec = {0, -1, -1};
  while (uint32_t bit = flag_bit(**p)) {
    spec->flags |= bit;
    ++*p;
  }
  if (**p == '*') {
    spec->width = read_star(args);
    ++*p;
  } else if (is_digit(**p)) {
    spec->width = read_number(p);
  }
  if (**p == '.') {
    ++*p;
    if (**p == '*') {
      spec->precision = read_star(args);
      ++*p;
    } else {
      spec->precision = read_number(p);
    }
  }
  switch (**p) {
    case 'h': spec->flags |= STD_FMT_SHORT; ++*p; break;
    case 'l':
    case 't':
    case 'z': spec->flags |= STD_FMT_LONG; ++*p; break;
    case 'L': ++*p; break;
    default: break;
  }
}

int run_conversion(std_format_output *out, const std_format_conv *row, std_format_spec *spec,
                   arg_list *args) {
  std_format_arg arg;
  if (!fetch_arg(row->kind, spec->flags, args, &arg))
    log_assert(kSourceFile, __LINE__, "std_vformat");
  out->mark = out->total;
  return row->handler(out, spec, &arg);
}

int put_literal(std_format_output *out, char c) {
  int r = out->sink(out->user, c);
  if (r > 0) out->total += r;
  return r;
}

// Handles one "%" directive; *p points after the "%" and is left after the
// directive. Returns a negative value to end the call.
int directive(std_format_output *out, const char **p, arg_list *args) {
  std_format_spec spec;
  read_spec(p, args, &spec);
  const char *at = *p;
  if (*at == 0) return 0;
  if (*at == '{') {
    const char *close = std::strchr(at + 1, '}');
    const std_format_conv *row = close ? find_name(at + 1, (size_t)(close - at - 1)) : nullptr;
    if (row) {
      *p = close + 1;
      return run_conversion(out, row, &spec, args);
    }
    return put_literal(out, at[-1]);
  }
  *p = at + 1;
  if (const std_format_conv *row = find_letter(*at)) return run_conversion(out, row, &spec, args);
  return put_literal(out, *at);
}

int run_format(std_format_output *out, const char *format, arg_list *args) {
  const char *p = format;
  while (*p) {
    int r;
    if (*p == '%') {
      ++p;
      r = directive(out, &p, args);
    } else {
      r = put_literal(out, *p++);
    }
    if (r < 0) return r;
  }
  return out->total;
}

int vformat(std_format_sink sink, void *user, const char *format, va_list ap) {
  std_format_output out = {sink, user, 0, 0};
  arg_list args;
  va_copy(args.ap, ap);
  int r = run_format(&out, format, &args);
  va_end(args.ap);
  return r;
}

struct buffer_sink {
  char *buffer;
  int size;
  int stored;
};

int store_char(void *user, int c) {
  buffer_sink *b = static_cast<buffer_sink *>(user);
  if (b->stored >= b->size) return 0;
  b->buffer[b->stored++] = (char)c;
  return 1;
}

int count_char(void *, int) { return 1; }

}  // namespace

extern "C" {

void std_format_put(std_format_output *out, char c) {
  int r = out->sink(out->user, c);
  if (r > 0) out->total += r;
}

void std_format_puts(std_format_output *out, const char *text) {
  while (*text) std_format_put(out, *text++);
}

void std_format_invalid_pointer(std_format_output *out, const std_format_spec *spec,
                                const void *p) {
  if (!p) {
    std_format_puts(out, "(NULL)");
    return;
  }
  std_format_puts(out, "(INV:");
  std_format_spec pointer = {STD_FMT_LEFT, spec->width, -1};
  std_format_arg arg;
  arg.p = p;
  conv_p(out, &pointer, &arg);
  std_format_put(out, ')');
}

int std_format_text(std_format_output *out, const std_format_spec *spec, const char *text) {
  if (!readable(text)) return 0;
  size_t length = spec->precision >= 0 ? strnlen(text, (size_t)spec->precision) : std::strlen(text);
  if (wants_elision(spec, length))
    write_elided(out, spec, text, length);
  else
    write_padded(out, spec, text, length);
  return 1;
}

void std_format_integer(std_format_output *out, const std_format_spec *spec, int64_t value,
                        char letter) {
  const int_conv *conv = find_int_conv(letter);
  bool is_signed = reads_signed(conv, spec->flags);
  uint64_t v = cut_value(value, spec->flags, is_signed);
  bool negative = is_signed && (int64_t)v < 0;
  uint64_t magnitude = negative ? 0 - v : v;

  char prefix[4];
  int prefix_length = 0;
  if (negative)
    prefix[prefix_length++] = '-';
  else if (is_signed && (spec->flags & STD_FMT_PLUS))
    prefix[prefix_length++] = '+';
  else if (is_signed && (spec->flags & STD_FMT_SPACE))
    prefix[prefix_length++] = ' ';
  bool show_alt = (spec->flags & STD_FMT_ALT) && conv->prefix[0] &&
                  (is_signed || v != 0 || (spec->flags & STD_FMT_PREFIX0));
  if (show_alt)
    for (const char *q = conv->prefix; *q; ++q) prefix[prefix_length++] = *q;

  char digits[64];
  int digit_count = to_digits(magnitude, conv->base, conv->digits, digits);
  int zeros = spec->precision > digit_count ? spec->precision - digit_count : 0;
  int pad = spec->width - prefix_length - digit_count - zeros;
  if (pad < 0) pad = 0;

  if (spec->flags & STD_FMT_LEFT) {
    put_run(out, prefix, prefix_length);
    put_repeat(out, '0', zeros);
    put_run(out, digits, digit_count);
    put_repeat(out, ' ', pad);
  } else if (spec->flags & STD_FMT_ZERO) {
    put_run(out, prefix, prefix_length);
    put_repeat(out, '0', pad + zeros);
    put_run(out, digits, digit_count);
  } else {
    put_repeat(out, ' ', pad);
    put_run(out, prefix, prefix_length);
    put_repeat(out, '0', zeros);
    put_run(out, digits, digit_count);
  }
}

void _base10_float_parse(double value, std_format_decimal *out) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  int biased = (int)((bits >> 52) & 0x7ff);
  uint64_t fraction = bits & ((1ull << 52) - 1);
  *out = {0, 0, (uint8_t)(bits >> 63), STD_FLOAT_NORMAL};
  if (biased == 0) {
    if (fraction) {
      out->kind = STD_FLOAT_TOO_SMALL;
      out->exponent = -1023;
    }
    return;
  }
  if (biased == 0x7ff) {
    if (!fraction)
      out->kind = out->negative ? STD_FLOAT_MINUS_INF : STD_FLOAT_PLUS_INF;
    else
      out->kind = (fraction >> 51) & 1 ? STD_FLOAT_QNAN : STD_FLOAT_SNAN;
    return;
  }
  int e = biased - 1023;
  if (e < -126 || e > 127) {
    out->kind = e < 0 ? STD_FLOAT_TOO_SMALL : STD_FLOAT_TOO_LARGE;
    out->exponent = e;
    return;
  }
  int d = (e * 19728) >> 16;
  double magnitude = value < 0 ? -value : value;
  // Every scaled value lies above 2^53, so it is already an integer.
  uint64_t v = (uint64_t)scale_by_pow10(magnitude, 17 - d);
  if (v < kMantissaLow) {
    v *= 10;
    d -= 1;
  } else if (v >= kMantissaLimit) {
    v /= 10;
    d += 1;
  }
  out->mantissa = v;
  out->exponent = d;
}

void std_format_double(std_format_output *out, const std_format_spec *spec, double value,
                       char letter) {
  std_format_decimal dec;
  _base10_float_parse(value, &dec);
  if (dec.kind >= STD_FLOAT_PLUS_INF) {
    write_special(out, spec, dec.kind);
    return;
  }
  float_form form;
  float_digits digits;
  char e_letter = (letter == 'E' || letter == 'G') ? 'E' : 'e';
  if (letter == 'f') {
    int p = spec->precision < 0 ? 6 : spec->precision;
    round_to_digits(&dec, p + dec.exponent + 1);
    make_digits(&dec, &digits);
    form = {false, fixed_exponent(&dec), p};
  } else if (letter == 'e' || letter == 'E') {
    int p = spec->precision < 0 ? 6 : spec->precision;
    round_to_digits(&dec, p + 1);
    make_digits(&dec, &digits);
    form = {true, dec.exponent, p};
  } else {
    int p = spec->precision < 0 ? 6 : (spec->precision == 0 ? 1 : spec->precision);
    round_to_digits(&dec, p);
    make_digits(&dec, &digits);
    choose_general_form(&dec, &digits, spec->precision, spec->flags, &form);
    if (!form.exponential) form.exponent = fixed_exponent(&dec);
  }
  write_number(out, spec, &form, &digits, dec.negative, e_letter);
}

int std_format_conv_s(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  const char *text = static_cast<const char *>(arg->p);
  if (!std_format_text(out, spec, text)) std_format_invalid_pointer(out, spec, text);
  return produced(out);
}

int std_format_conv_b(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  return conv_integer(out, spec, arg, 'b');
}

int std_format_conv_B(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  return conv_integer(out, spec, arg, 'B');
}

int std_format_conv_r(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  return conv_raw(out, spec, arg, false);
}

int std_format_conv_R(std_format_output *out, std_format_spec *spec, const std_format_arg *arg) {
  return conv_raw(out, spec, arg, true);
}

int std_vformat(std_format_sink sink, void *user, const char *format, va_list ap) {
  return vformat(sink, user, format, ap);
}

int std_format(std_format_sink sink, void *user, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = vformat(sink, user, format, ap);
  va_end(ap);
  return r;
}

int std_vsnprintf(char *buffer, int size, const char *format, va_list ap) {
  if (size <= 0) return 0;
  buffer_sink b = {buffer, size, 0};
  int r = vformat(store_char, &b, format, ap);
  if (r < 0) {
    log_warning("vsnprintf", "unknown state(%d)", r);
    return size;
  }
  buffer[b.stored < size ? b.stored : size - 1] = 0;
  return b.stored;
}

int std_snprintf(char *buffer, int size, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = std_vsnprintf(buffer, size, format, ap);
  va_end(ap);
  return r;
}

int std_vformat_length(const char *format, va_list ap) {
  int r = vformat(count_char, nullptr, format, ap);
  if (r < 0) log_warning("vsnprintf", "unknown state(%d)", r);
  return r;
}

int std_format_length(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = std_vformat_length(format, ap);
  va_end(ap);
  return r;
}

}  // extern "C"
