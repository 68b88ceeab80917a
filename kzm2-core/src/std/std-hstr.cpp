// Hashed strings: an 8-byte header (release mark, length, hash, first
// character) directly in front of the rest of the text.
#include <cstdarg>
#include <cstring>

#include "kzm-heap.h"
#include "kzm-hstr.h"
#include "kzm-printf.h"

namespace {

constexpr uint64_t kReleaseMark = 1;
constexpr uint32_t kChunkText = 240;
constexpr uint32_t kTextOffset = 7;

uint32_t hash_step(uint32_t h, uint8_t c) { return 11u * (h + 16u * c + (c >> 4)); }

// Bytes of the block of a string of length n.
uint32_t block_size(uint32_t length) { return (length + 8 + 7) & ~7u; }

uint8_t *bytes(hstr s) { return reinterpret_cast<uint8_t *>(s); }

void write_header(hstr s, uint64_t mark, uint32_t length, uint32_t hash, uint8_t first) {
  uint64_t header = mark | (uint64_t)length << 1 | (uint64_t)hash << 24 | (uint64_t)first << 56;
  for (int i = 0; i < 8; ++i) bytes(s)[i] = (uint8_t)(header >> (8 * i));
}

// Zeroes from the terminator to the end of the string's last word.
void zero_tail(hstr s, uint32_t length) {
  std::memset(bytes(s) + kTextOffset + length, 0, block_size(length) - kTextOffset - length);
}

uint8_t first_char(hstr s) { return bytes(s)[kTextOffset]; }

hstr alloc_string(uint32_t length) {
  return static_cast<hstr>(kzm_heap_alloc(nullptr, block_size(length), 0));
}

// Copies text after its first character to byte 8 on and finishes the
// header; text[0] lands in the header's top byte.
hstr fill_string(hstr s, const char *text, uint32_t length, uint32_t hash, uint64_t mark) {
  if (length > 1) std::memcpy(bytes(s) + 8, text + 1, length - 1);
  zero_tail(s, length);
  write_header(s, mark, length, hash, length ? (uint8_t)text[0] : 0);
  return s;
}

bool measure(const char *text, uint32_t limit, uint32_t &length, uint32_t &hash) {
  length = 0;
  hash = 0;
  for (const uint8_t *p = reinterpret_cast<const uint8_t *>(text); *p; ++p) {
    if (length == limit) return false;
    hash = hash_step(hash, *p);
    ++length;
  }
  return true;
}

uint32_t be32(const uint8_t *p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// Collects formatted characters in a chain of blocks: the first on the
// caller's stack, with its text lined up with byte 7 of a string block.
struct chunk {
  chunk *next;
  uint32_t count;
  uint32_t reserved;
  uint8_t text[kChunkText];
};

struct collector {
  chunk *head;
  chunk *tail;
  uint32_t length;
  uint32_t hash;
  bool failed;
};

int collect_char(void *user, int c) {
  collector *col = static_cast<collector *>(user);
  if (col->length + 1 >= HSTR_MAX_LENGTH) {
    col->failed = true;
    return 0;
  }
  if (col->tail->count == kChunkText) {
    chunk *next = static_cast<chunk *>(kzm_heap_alloc(nullptr, sizeof(chunk), 0));
    if (!next) {
      col->failed = true;
      return -1;
    }
    next->next = nullptr;
    next->count = 0;
    col->tail->next = next;
    col->tail = next;
  }
  col->tail->text[col->tail->count++] = (uint8_t)c;
  col->hash = hash_step(col->hash, (uint8_t)c);
  col->length++;
  return 1;
}

void free_chain(chunk *first_heap) {
  while (first_heap) {
    chunk *next = first_heap->next;
    kzm_heap_free(first_heap);
    first_heap = next;
  }
}

// The stack block's bytes 0 to 6 land under the header, which is written
// last.
hstr gather(const collector &col) {
  hstr s = alloc_string(col.length);
  if (!s) return nullptr;
  uint8_t *out = bytes(s);
  for (const chunk *c = col.head; c; c = c->next) {
    std::memcpy(out, c->text, c->count);
    out += c->count;
  }
  zero_tail(s, col.length);
  // Marked so that hstr_free releases it like every other heap string.
  write_header(s, kReleaseMark, col.length, col.hash, col.length ? first_char(s) : 0);
  return s;
}

}  // namespace

extern "C" {

hstr hstr_create_local(void *dst, uint32_t size, const char *text) {
  if (!dst || (reinterpret_cast<uintptr_t>(dst) & 7) || !text || size < 8) return nullptr;
  uint32_t room = (size & ~7u) - 8;
  uint32_t length, hash;
  if (!measure(text, room < HSTR_MAX_LENGTH ? room : HSTR_MAX_LENGTH, length, hash))
    return nullptr;
  return fill_string(static_cast<hstr>(dst), text, length, hash, kReleaseMark);
}

hstr hstr_create(const char *text) {
  uint32_t length, hash;
  if (!text || !measure(text, HSTR_MAX_LENGTH, length, hash)) return nullptr;
  hstr s = alloc_string(length);
  return s ? fill_string(s, text, length, hash, kReleaseMark) : nullptr;
}

hstr hstr_printf(const char *format, ...) {
  if (!format) return nullptr;
  chunk first{};
  first.count = kTextOffset;
  collector col{&first, &first, 0, 0, false};
  va_list ap;
  va_start(ap, format);
  int r = std_vformat(collect_char, &col, format, ap);
  va_end(ap);
  hstr s = r < 0 || col.failed ? nullptr : gather(col);
  free_chain(first.next);
  return s;
}

void hstr_free(hstr s) {
  if (s && (*s & kReleaseMark)) kzm_heap_free(s);
}

int32_t hstr_compare(hstr a, hstr b) {
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  if (first_char(a) != first_char(b)) return (int32_t)first_char(a) - (int32_t)first_char(b);
  uint32_t words = (hstr_length(a) + 7) / 8;
  for (uint32_t i = 1; i <= words; ++i) {
    if (a[i] == b[i]) continue;
    const uint8_t *wa = reinterpret_cast<const uint8_t *>(a + i);
    const uint8_t *wb = reinterpret_cast<const uint8_t *>(b + i);
    uint32_t ha = be32(wa), hb = be32(wb);
    if (ha == hb) ha = be32(wa + 4), hb = be32(wb + 4);
    return ha < hb ? -1 : 1;
  }
  return 0;
}

hstr hstr_substr(hstr s, uint32_t start, uint32_t count) {
  if (!s) return nullptr;
  uint32_t n = hstr_length(s);
  uint32_t first = start < n ? start : n;
  uint64_t end = (uint64_t)start + count;
  uint32_t last = end < n ? (uint32_t)end : n;
  uint32_t length = last - first;
  uint8_t *text = bytes(s) + kTextOffset;
  std::memmove(text, text + first, length);
  uint32_t hash = 0;
  for (uint32_t i = 0; i < length; ++i) hash = hash_step(hash, text[i]);
  zero_tail(s, length);
  write_header(s, *s & kReleaseMark, length, hash, length ? text[0] : 0);
  return s;
}

hstr hstr_concat(hstr a, hstr b) {
  if (!a || !b) return nullptr;
  uint32_t la = hstr_length(a), lb = hstr_length(b);
  if ((uint64_t)la + lb > HSTR_MAX_LENGTH) return nullptr;
  hstr s = alloc_string(la + lb);
  if (!s) return nullptr;
  uint8_t *text = bytes(s) + kTextOffset;
  std::memcpy(text, hstr_text(a), la);
  std::memcpy(text + la, hstr_text(b), lb);
  uint32_t hash = hstr_hash(a);
  for (uint32_t i = 0; i < lb; ++i) hash = hash_step(hash, text[la + i]);
  zero_tail(s, la + lb);
  write_header(s, kReleaseMark, la + lb, hash, la + lb ? text[0] : 0);
  return s;
}

}  // extern "C"
