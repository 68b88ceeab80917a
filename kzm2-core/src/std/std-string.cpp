// Character classes, text and memory functions and IPv4 address text.
// Locale-free, bytes compare unsigned; null pointers and non-positive sizes
// get fixed results.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-printf.h"
#include "kzm-std-number.h"
#include "kzm-std.h"

namespace {

// Classifies characters through a 256-entry table built at compile time, and builds text, memory
// and IPv4 address functions on top of it. The exported functions deal with null pointers and
// sizes first, then hand the work to shared helpers: one comparison loop serves both the exact and
// case-blind forms, and one pair of copy loops serves both memory copies. Splitting and skipping
// blanks use the same table as the character tests. Apart from that constant table there is no
// shared state, so calls need no particular order.
enum : uint8_t {
  kCntrl = 0x01,
  kSpace = 0x02,
  kAlpha = 0x04,
  kPrint = 0x08,
  kLower = 0x10,
  kUpper = 0x20,
  kDigit = 0x40,
  kXdigit = 0x80
};

struct class_table {
  uint8_t bits[256];
};

// Ranges are spelled out in ASCII, so the result doesn't depend on locale. Bits accumulate: 'b'
// (0x62) ends up with alpha, lower, print and xdigit. Bytes from 0x80 up keep 0 and belong to no
// class.
constexpr class_table make_class_table() {
  class_table t{};
  for (int c = 0; c < 256; ++c) {
    uint8_t b = 0;
    if (c <= 0x20 || c == 0x7f) b |= kCntrl;
    if ((c >= 0x09 && c <= 0x0d) || c == 0x20) b |= kSpace;
    if (c >= 'a' && c <= 'z') b |= kAlpha | kLower;
    if (c >= 'A' && c <= 'Z') b |= kAlpha | kUpper;
    if (c >= 0x20 && c <= 0x7e) b |= kPrint;
    if (c >= '0' && c <= '9') b |= kDigit | kXdigit;
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) b |= kXdigit;
    t.bits[c] = b;
  }
  return t;
}

constexpr class_table kClasses = make_class_table();

// The cast to uint8_t keeps the index inside the table for negative values too: a signed char of
// -1 reads entry 255. Larger values wrap, so 0x141 is classed like 'A' (0x41).
int32_t in_class(int32_t c, uint8_t mask) { return (kClasses.bits[(uint8_t)c] & mask) != 0; }

uint8_t fold(uint8_t c) { return (kClasses.bits[c] & kUpper) ? (uint8_t)(c + 32) : c; }

// Two nulls are equal; null sorts first.
bool null_order(const void *a, const void *b, int32_t &result) {
  if (a && b) return false;
  result = a ? 1 : b ? -1 : 0;
  return true;
}

// A null text orders before any text.
template <typename Fold>
int32_t compare_texts(const char *a, const char *b, int32_t n, Fold f) {
  // Nulls are settled before n is looked at, so a null and a non-null text differ even when n is
  // 0. Two non-null texts with n of 0 or less compare equal.
  int32_t r;
  if (null_order(a, b, r)) return r;
  const uint8_t *pa = reinterpret_cast<const uint8_t *>(a);
  const uint8_t *pb = reinterpret_cast<const uint8_t *>(b);
  for (int32_t i = 0; i < n; ++i) {
    // The end of b decides here: 0 if a ends too, otherwise a positive value because a is longer.
    // When a ends first, the difference below goes negative: "ab" against "abc" gives 0 - 99.
    if (pb[i] == 0) return pa[i];
    uint8_t ca = f(pa[i]), cb = f(pb[i]);
    if (ca != cb) return (int32_t)ca - (int32_t)cb;
  }
  return 0;
}

uint8_t same(uint8_t c) { return c; }

// The widest unit (8, 4, 2 or 1 bytes) that both addresses and n allow.
size_t copy_unit(const void *a, const void *b, size_t n) {
  // A low bit is clear in the OR only if it is clear in both addresses and in n. Addresses 0x1000
  // and 0x1004 with n = 12 have bit 2 set, so the unit is 4 bytes. Since the unit also divides n,
  // the loops leave no tail bytes over.
  uintptr_t bits = reinterpret_cast<uintptr_t>(a) | reinterpret_cast<uintptr_t>(b) | n;
  return (bits & 7) == 0 ? 8 : (bits & 3) == 0 ? 4 : (bits & 1) == 0 ? 2 : 1;
}

// Loads all four units before storing any, so an overlapping destination below the source can't
// spoil units still to be read. The fixed-size memcpy calls move whole units without breaking the
// aliasing rules.
template <typename T>
void copy_forward(uint8_t *d, const uint8_t *s, size_t n) {
  size_t units = n / sizeof(T), i = 0;
  for (; i + 4 <= units; i += 4) {
    T a, b, c, e;
    __builtin_memcpy(&a, s + (i + 0) * sizeof(T), sizeof(T));
    __builtin_memcpy(&b, s + (i + 1) * sizeof(T), sizeof(T));
    __builtin_memcpy(&c, s + (i + 2) * sizeof(T), sizeof(T));
    __builtin_memcpy(&e, s + (i + 3) * sizeof(T), sizeof(T));
    __builtin_memcpy(d + (i + 0) * sizeof(T), &a, sizeof(T));
    __builtin_memcpy(d + (i + 1) * sizeof(T), &b, sizeof(T));
    __builtin_memcpy(d + (i + 2) * sizeof(T), &c, sizeof(T));
    __builtin_memcpy(d + (i + 3) * sizeof(T), &e, sizeof(T));
  }
  for (; i < units; ++i) {
    T a;
    __builtin_memcpy(&a, s + i * sizeof(T), sizeof(T));
    __builtin_memcpy(d + i * sizeof(T), &a, sizeof(T));
  }
}

// Mirror image for a destination above the source: it starts at the top, so each store lands on
// source bytes that have already been loaded.
template <typename T>
void copy_backward(uint8_t *d, const uint8_t *s, size_t n) {
  size_t i = n / sizeof(T);
  for (; i >= 4; i -= 4) {
    T a, b, c, e;
    __builtin_memcpy(&a, s + (i - 1) * sizeof(T), sizeof(T));
    __builtin_memcpy(&b, s + (i - 2) * sizeof(T), sizeof(T));
    __builtin_memcpy(&c, s + (i - 3) * sizeof(T), sizeof(T));
    __builtin_memcpy(&e, s + (i - 4) * sizeof(T), sizeof(T));
    __builtin_memcpy(d + (i - 1) * sizeof(T), &a, sizeof(T));
    __builtin_memcpy(d + (i - 2) * sizeof(T), &b, sizeof(T));
    __builtin_memcpy(d + (i - 3) * sizeof(T), &c, sizeof(T));
    __builtin_memcpy(d + (i - 4) * sizeof(T), &e, sizeof(T));
  }
  for (; i > 0; --i) {
    T a;
    __builtin_memcpy(&a, s + (i - 1) * sizeof(T), sizeof(T));
    __builtin_memcpy(d + (i - 1) * sizeof(T), &a, sizeof(T));
  }
}

void copy_bytes(void *dst, const void *src, size_t n, bool backward) {
  uint8_t *d = static_cast<uint8_t *>(dst);
  const uint8_t *s = static_cast<const uint8_t *>(src);
  switch (copy_unit(d, s, n)) {
    case 8:
      return backward ? copy_backward<uint64_t>(d, s, n) : copy_forward<uint64_t>(d, s, n);
    case 4:
      return backward ? copy_backward<uint32_t>(d, s, n) : copy_forward<uint32_t>(d, s, n);
    case 2:
      return backward ? copy_backward<uint16_t>(d, s, n) : copy_forward<uint16_t>(d, s, n);
    default:
      return backward ? copy_backward<uint8_t>(d, s, n) : copy_forward<uint8_t>(d, s, n);
  }
}

// Fills one unit with the byte and stores it repeatedly; n must be a multiple of sizeof(T), which
// the unit choice in the caller guarantees.
template <typename T>
void fill_units(uint8_t *d, uint8_t byte, size_t n) {
  T pattern;
  __builtin_memset(&pattern, byte, sizeof(T));
  size_t units = n / sizeof(T), i = 0;
  for (; i + 4 <= units; i += 4)
    for (size_t k = 0; k < 4; ++k) __builtin_memcpy(d + (i + k) * sizeof(T), &pattern, sizeof(T));
  for (; i < units; ++i) __builtin_memcpy(d + i * sizeof(T), &pattern, sizeof(T));
}

const char *skip_white(const char *p) {
  while (in_class(*p, kSpace)) ++p;
  return p;
}

// The pattern must not be empty: strchr would then match the terminator, and the step after a
// failed match could run past the text.
char *find_forward(const char *text, const char *pattern, size_t length) {
  for (const char *p = text; (p = std::strchr(p, pattern[0])) != nullptr; ++p)
    if (std::strncmp(p, pattern, length) == 0) return const_cast<char *>(p);
  return nullptr;
}

}  // namespace

extern "C" {

int32_t std_isalnum(int32_t c) {
  return in_class(c, kAlpha | kDigit);
}

int32_t std_iscntrl(int32_t c) {
  return in_class(c, kCntrl);
}

int32_t std_isspace(int32_t c) {
  return in_class(c, kSpace);
}

int32_t std_isxdigit(int32_t c) {
  return in_class(c, kXdigit);
}

int32_t std_isalpha(int32_t c) {
  return in_class(c, kAlpha);
}

int32_t std_strlen(const char *text) {
  return text ? (int32_t)std::strlen(text) : 0;
}

// Pads the rest of dst with zeros, but writes no terminator when src has n or more characters.
char *std_strncpy(char *dst, const char *src, int32_t n) {
  if (!dst || !src || n <= 0) return nullptr;
  int32_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

// Returns the copied length, or size itself when the text had to be cut. With size 4, "abc"
// returns 3, while "abcd" leaves "abc" and returns 4.
int32_t std_strlcpy(char *dst, const char *src, int32_t size) {
  if (!dst || !src || size <= 0) return 0;
  for (int32_t i = 0; i < size; ++i)
    if ((dst[i] = src[i]) == 0) return i;
  dst[size - 1] = 0;
  return size;
}

char *std_strlcat(char *dst, int32_t dst_size, const char *src, int32_t n) {
  if (!dst || !src || n <= 0 || dst_size <= 0) return nullptr;
  // The bounded length keeps the scan inside dst_size. If no terminator is found there, room is 0
  // and dst is left untouched.
  int32_t length = (int32_t)strnlen(dst, (size_t)dst_size);
  int32_t room = dst_size - length;
  if (room <= 0) return nullptr;
  int32_t limit = room < n ? room : n;
  char *out = dst + length;
  for (int32_t i = 0; i < limit; ++i)
    if ((out[i] = src[i]) == 0) return dst;
  // Reached only when src didn't end within limit. If the buffer is the limit, the last copied
  // byte gives way to the terminator: "abc" in 8 bytes plus "defgh" with n = 5 becomes "abcdefg".
  // If n is the limit, there is still a byte free after the copy.
  out[limit == room ? room - 1 : limit] = 0;
  return dst;
}

int32_t std_strncpy_term(char *dst, int32_t dst_size, const char *src, int32_t n) {
  if (!dst || !src || dst_size <= 0) return 0;
  // An n of 0 or less yields an empty text rather than a null result.
  int32_t limit = n <= 0 ? 0 : dst_size < n ? dst_size : n;
  int32_t i = 0;
  for (; i < limit && src[i]; ++i) dst[i] = src[i];
  // A full buffer gives up its last byte for the terminator, yet the return value stays dst_size;
  // a result equal to dst_size thus means the final character was dropped.
  dst[i == dst_size ? i - 1 : i] = 0;
  return i;
}

char *std_strchr(const char *text, int32_t c) {
  return text ? const_cast<char *>(std::strchr(text, (char)c)) : nullptr;
}

char *std_strrchr(const char *text, int32_t c) {
  return text ? const_cast<char *>(std::strrchr(text, (char)c)) : nullptr;
}

int32_t std_strcmp(const char *a, const char *b) {
  return compare_texts(a, b, INT32_MAX, same);
}

int32_t std_strncmp(const char *a, const char *b, int32_t n) {
  return compare_texts(a, b, n, same);
}

int32_t std_strcasecmp(const char *a, const char *b) {
  return compare_texts(a, b, INT32_MAX, fold);
}

int32_t std_strncasecmp(const char *a, const char *b, int32_t n) {
  return compare_texts(a, b, n, fold);
}

char *std_strdup(const char *text) {
  if (!text) return nullptr;
  size_t size = std::strlen(text) + 1;
  // The allocator takes a 32-bit size, so a larger one would be cut by the cast and the copy would
  // overrun the block.
  if (size > UINT32_MAX) return nullptr;
  char *copy = static_cast<char *>(kzm_heap_alloc(nullptr, (uint32_t)size, 0));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

char *std_strstr(const char *text, const char *pattern) {
  if (!text || !pattern) return nullptr;
  if (!pattern[0]) return const_cast<char *>(text);
  return find_forward(text, pattern, std::strlen(pattern));
}

char *std_strrstr(const char *text, const char *pattern) {
  if (!text || !pattern) return nullptr;
  if (!pattern[0]) return const_cast<char *>(text);
  size_t text_length = std::strlen(text), length = std::strlen(pattern);
  if (length > text_length) return nullptr;
  // Tries the last possible position first and walks down. The test against text comes before the
  // step, so p never moves below the start.
  for (const char *p = text + (text_length - length);; --p) {
    if (std::memcmp(p, pattern, length) == 0) return const_cast<char *>(p);
    if (p == text) return nullptr;
  }
}

// Splits in place by writing terminators into text, so the fields point into it and live as long
// as it does. On entry *count is the capacity, on return the number found. For "a b  c" with
// capacity 2 the fields are "a" and "b", and the result points at "c".
char *std_strsplit(char *text, char **fields, int32_t *count) {
  if (!text || !count || (!fields && *count > 0)) return nullptr;
  char *p = const_cast<char *>(skip_white(text));
  int32_t n = 0;
  while (*p && n < *count) {
    fields[n++] = p;
    while (*p && !in_class(*p, kSpace)) ++p;
    // The last field ends at the text's own terminator; stepping over it would leave the text.
    if (!*p) break;
    *p++ = 0;
    p = const_cast<char *>(skip_white(p));
  }
  *count = n;
  return p;
}

// Treats '#' up to the end of the line as blank too. The newline itself is white space, so the
// next skip takes it and a run of comment lines is passed in one call.
char *std_skip_space(const char *text) {
  if (!text) return nullptr;
  const char *p = skip_white(text);
  while (*p == '#') {
    while (*p && *p != '\n') ++p;
    p = skip_white(p);
  }
  return const_cast<char *>(p);
}

int32_t std_format_ip4(char *buffer, int32_t size, uint32_t address, int32_t port) {
  if (!buffer || size <= 0) return 0;
  int32_t n = port < 0 ? std_snprintf(buffer, size, "%{ip4}", address)
                       : std_snprintf(buffer, size, "%{ip4}:%u", address, (unsigned)port);
  return n < size;
}

int32_t std_parse_ip4(uint32_t *address, int32_t *port, const char *text) {
  if (!text) return 0;
  uint32_t parsed = 0;
  char *p = const_cast<char *>(text);
  for (int i = 0; i < 4; ++i) {
    int32_t part = std_strtol(p, &p, 10);
    if (part < 0 || part > 255) return 0;
    if (i < 3 && *p++ != '.') return 0;
    parsed |= (uint32_t)part << (8 * i);
  }
  // Stays -1 when the text has no port, which the formatting function also takes as no port.
  int32_t parsed_port = -1;
  if (*p == ':') {
    parsed_port = std_strtol(p + 1, &p, 10);
    if (*p || parsed_port < 0 || parsed_port > 65535) return 0;
  } else if (*p) {
    return 0;
  }
  // Results are stored only after the whole text has been accepted, so a failed parse leaves both
  // outputs unchanged; either may be null.
  if (address) *address = parsed;
  if (port) *port = parsed_port;
  return 1;
}

void *std_memcpy(void *dst, const void *src, int32_t n) {
  if (!dst || !src || n <= 0) return nullptr;
  copy_bytes(dst, src, (size_t)n, false);
  return dst;
}

void *std_memmove(void *dst, const void *src, int32_t n) {
  if (!dst || !src || n <= 0) return nullptr;
  // Direction matters when the ranges overlap: a higher destination needs the copy to start from
  // the end.
  copy_bytes(dst, src, (size_t)n, dst >= src);
  return dst;
}

int32_t std_memcmp(const void *a, const void *b, int32_t n) {
  int32_t r;
  if (null_order(a, b, r)) return r;
  const uint8_t *pa = static_cast<const uint8_t *>(a), *pb = static_cast<const uint8_t *>(b);
  for (int32_t i = 0; i < n; ++i)
    if (pa[i] != pb[i]) return (int32_t)pa[i] - (int32_t)pb[i];
  return 0;
}

void *std_memchr(const void *memory, int32_t c, int32_t n) {
  if (!memory || n <= 0) return nullptr;
  return const_cast<void *>(std::memchr(memory, (uint8_t)c, (size_t)n));
}

void *std_memset(void *memory, int32_t c, int32_t n) {
  if (!memory) return nullptr;
  // Unlike the copies, an empty fill still returns the memory pointer.
  if (n <= 0) return memory;
  uint8_t *d = static_cast<uint8_t *>(memory);
  switch (copy_unit(d, d, (size_t)n)) {
    case 8:
      fill_units<uint64_t>(d, (uint8_t)c, (size_t)n);
      break;
    case 4:
      fill_units<uint32_t>(d, (uint8_t)c, (size_t)n);
      break;
    case 2:
      fill_units<uint16_t>(d, (uint8_t)c, (size_t)n);
      break;
    default:
      fill_units<uint8_t>(d, (uint8_t)c, (size_t)n);
  }
  return memory;
}

}  // extern "C"
