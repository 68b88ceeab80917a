// Node names: packed six bits a character in compact documents, text in the
// data area in extended ones; both compare in the byte order of the text.
#include <cstring>

#include "kzm-error.h"
#include "kzm-mdigest.h"
#include "property/property-size.h"
#include "property/property.h"

namespace {

// The 64 characters stand in ascending byte order, so a character's index, its six-bit code, sorts
// the way the character itself does. compare_packed relies on this to compare whole words without
// unpacking; reordering the string would change both the sort order and the stored form.
const char kAlphabet[] = "0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
// Both marks are 128 or more while real codes stop at 63, so one comparison with kNotName
// separates packable characters from the rest.
const uint8_t kNotName = 128;
const uint8_t kExtendedOnly = 255;

// Maps each byte value to its six-bit code or to a mark. Every byte starts as kNotName, the zero
// byte included, so a zero inside a counted name fails both character checks.
struct ClassTable {
  uint8_t code[256];
  ClassTable() {
    std::memset(code, kNotName, sizeof code);
    for (int i = 0; i < 64; ++i) code[(uint8_t)kAlphabet[i]] = (uint8_t)i;
    code[(uint8_t)'-'] = kExtendedOnly;
    code[(uint8_t)'.'] = kExtendedOnly;
  }
};

const ClassTable kClass;

bool compact_char(uint8_t c) { return kClass.code[c] < kNotName; }
bool extended_char(uint8_t c) { return kClass.code[c] != kNotName; }

// Byte 24 tells the forms apart. A packed name of n characters keeps 6 * n + 1 there, which is
// odd: 7 for one character, 217 for 36. An even value means extended, and a value below 2 means an
// empty name.
uint8_t length_code(const property_nodename *record) { return record->bytes[24]; }
bool is_packed(const property_nodename *record) { return record->bytes[24] & 1; }
uint32_t packed_length(const property_nodename *record) { return (length_code(record) - 1) / 6; }

// Index of the word that holds the last of n characters.
uint32_t last_word(uint32_t n) { return (6 * n - 1) / 32; }

// Joins two neighbouring words so that a code lying across their border comes out in one shift.
// For k = 5 the bit is 30: two bits come from the end of word 0 and four from the start of word 1.
// Word 6 is the last, so nothing is joined to it.
uint32_t code_at(const property_nodename *record, uint32_t k) {
  uint32_t bit = 6 * k, word = bit / 32, shift = bit % 32;
  uint64_t pair = (uint64_t)record->words[word] << 32;
  if (word < 6) pair |= record->words[word + 1];
  return (uint32_t)(pair >> (58 - shift)) & 63;
}

int32_t set_nodename_error(property_error_context *ctx, const char *text) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_PATH_NODENAME), text);
}

int32_t set_mem_error(property_error_context *ctx) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_MEM_NODENAME));
}

int32_t bin_error(property_error_context *ctx, int32_t code) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, code));
}

// Reads exactly size bytes; a short read is the end of the input.
int32_t read_exact(property_error_context *ctx, property_byte_reader read, void *stream,
                   void *buffer, uint32_t size) {
  int32_t got = read(stream, buffer, size);
  if (got < 0) return property_error_set(ctx, got);
  if ((uint32_t)got < size) return bin_error(ctx, KZM_PROP_EOF);
  return got;
}

// Rounds the bits up to whole bytes: 5 characters take 4 bytes, 6 take 5, and 36 take 27.
uint32_t packed_bytes(uint32_t n) { return (6 * n + 7) / 8; }

const int32_t kBadLength = -1;
const int32_t kSecondByte = -2;

// The length the first byte in front of a name gives (packed 1 to 36,
// extended 1 to 64), kSecondByte when an extended length takes two bytes,
// or kBadLength.
int32_t length_from_first(bool packed_form, uint8_t first) {
  if (packed_form) return first == 0 || first > PROPERTY_COMPACT_NAME_MAX ? kBadLength : first;
  if (first < 0x40) return kBadLength;
  // 0x40 to 0x7f stand for 1 to 64; a set top bit announces the second byte.
  return first < 0x80 ? first - 63 : kSecondByte;
}

// A two-byte extended length, 65 to 4096, or kBadLength.
int32_t length_from_pair(uint8_t first, uint8_t second) {
  // The pair 0x80 0x00 gives 65 and 0x8f 0xbf gives 4096. The first byte is at least 0x80 here, so
  // the subtraction cannot wrap.
  uint32_t n = (first * 256u + second) - 0x7fbfu;
  return n > PROPERTY_EXTENDED_NAME_MAX ? kBadLength : (int32_t)n;
}

// The length in front of a name through the stream.
int32_t read_length(property_error_context *ctx, bool packed_form, property_byte_reader read,
                    void *stream, uint32_t *length, uint32_t *consumed) {
  // Nothing read and no length until the bytes say otherwise.
  *length = 0;
  *consumed = 0;
  uint8_t first, second;
  int32_t rc = read_exact(ctx, read, stream, &first, 1);
  if (rc < 0) return rc;
  *consumed = 1;
  int32_t n = length_from_first(packed_form, first);
  if (n == kSecondByte) {
    rc = read_exact(ctx, read, stream, &second, 1);
    if (rc < 0) return rc;
    *consumed = 2;
    n = length_from_pair(first, second);
  }
  if (n == kBadLength) return bin_error(ctx, KZM_PROP_BIN_NODENAME);
  *length = (uint32_t)n;
  return 0;
}

// The packed bytes of n characters, already in record->bytes with the rest
// of their last word cleared, as words most significant first.
void unpack_words(property_nodename *record, uint32_t n) {
  // Each word is built from the very four bytes it then overwrites, so the conversion works in
  // place and on either host byte order. Words after the last one keep their former content.
  for (uint32_t w = 0, last = last_word(n); w <= last; ++w) {
    const uint8_t *b = record->bytes + 4 * w;
    record->words[w] = (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
  }
  // Must follow the loop: from 33 characters on, the loop also writes word 6, which contains this
  // byte.
  record->bytes[24] = (uint8_t)(6 * n + 1);
}

char *alloc_text(property_error_context *ctx, property_heap *heap, uint32_t n) {
  char *text = static_cast<char *>(property_heap_alloc(heap, (uint32_t)property_block_size(n)));
  if (!text) set_mem_error(ctx);
  return text;
}

// A name that is a prefix of the other has zero bits where the longer one goes on, so it can never
// compare greater by words. If the longer one goes on with '0', whose code is 0, the words are
// equal and the length codes decide: "A" against "A0" gives 7 - 13, so the shorter comes first.
int compare_packed(const property_nodename *a, const property_nodename *b) {
  uint32_t na = packed_length(a), nb = packed_length(b);
  uint32_t m = na < nb ? na : nb;
  if (m > 0) {
    uint32_t words = last_word(m);
    for (uint32_t w = 0; w <= words; ++w) {
      uint32_t x = a->words[w], y = b->words[w];
      // The low byte of word 6 is the length code, not text; it must not take part before all
      // characters have been compared.
      if (w == 6) {
        x >>= 8;
        y >>= 8;
      }
      if (x != y) return x < y ? -1 : 1;
    }
  }
  return (int)length_code(a) - (int)length_code(b);
}

int compare_extended(const property_nodename *a, const property_nodename *b) {
  uint32_t la = a->ext.length, lb = b->ext.length;
  // memcmp compares unsigned bytes over the common length; when those are equal, the shorter name
  // sorts first.
  int r = std::memcmp(nodename_text(a), nodename_text(b), la < lb ? la : lb);
  if (r) return r < 0 ? -1 : 1;
  return (int)la - (int)lb;
}

}  // namespace

extern "C" {

// Returns 1 only when a zero byte turns up within size bytes and all characters before it can be
// packed. Text without a terminator in that range fails, an empty string passes, and the length
// limit of packed names is not tested here.
int32_t property_check_nodename(const char *text, uint32_t size) {
  if (!text) return 0;
  for (uint32_t i = 0; i < size; ++i) {
    if (text[i] == 0) return 1;
    if (!compact_char((uint8_t)text[i])) return 0;
  }
  return 0;
}

int32_t property_check_attrname(const char *text, uint32_t size) {
  if (!text) return 0;
  for (uint32_t i = 0; i < size; ++i) {
    if (text[i] == 0) return 1;
    if (!extended_char((uint8_t)text[i])) return 0;
  }
  return 0;
}

// Works on counted text without a terminator. Length 0 passes, which is why nodename_pack tests
// for it separately.
int32_t nodename_check_compact(const char *text, uint32_t length) {
  if (length > PROPERTY_COMPACT_NAME_MAX) return 0;
  for (uint32_t i = 0; i < length; ++i)
    if (!compact_char((uint8_t)text[i])) return 0;
  return 1;
}

int32_t nodename_check_extended(const char *text, uint32_t length) {
  if (length > PROPERTY_EXTENDED_NAME_MAX) return 0;
  for (uint32_t i = 0; i < length; ++i)
    if (!extended_char((uint8_t)text[i])) return 0;
  return 1;
}

// Builds the words in a local array, so a refused name leaves the record untouched. "A" has code
// 11, which gives 0x2c000000 in word 0 and length code 7.
int32_t nodename_pack(property_nodename *record, const char *text, uint32_t length) {
  if (length < 1 || !nodename_check_compact(text, length))
    return KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_PATH_NODENAME);
  uint32_t words[7] = {0};
  for (uint32_t k = 0; k < length; ++k) {
    uint32_t code = kClass.code[(uint8_t)text[k]];
    uint32_t bit = 6 * k, word = bit / 32, shift = bit % 32;
    // A code fits in one word when it starts at bit 26 or earlier. One starting at bit 30 puts its
    // upper two bits at the end of this word and its lower four at the top of the next.
    if (shift <= 26) {
      words[word] |= code << (26 - shift);
    } else {
      words[word] |= code >> (shift - 26);
      words[word + 1] |= code << (58 - shift);
    }
  }
  // Copies all seven words, so unused ones become zero. This also overwrites byte 24, so the
  // length code has to be set afterwards.
  std::memcpy(record->words, words, sizeof words);
  record->bytes[24] = (uint8_t)(6 * length + 1);
  return 0;
}

int32_t nodename_make_extended(property_error_context *ctx, property_heap *heap,
                               property_nodename *record, const char *text, uint32_t length) {
  if (length < 1 || !nodename_check_extended(text, length)) return set_nodename_error(ctx, text);
  return nodename_store_extended(ctx, heap, record, text, length);
}

// Stores without checking characters or length; nodename_make_extended is the checked way in. With
// a heap the record gets its own copy. Without one it only points at the caller's text, which must
// then outlive the record. No terminator is stored, so the length must always go with the pointer.
int32_t nodename_store_extended(property_error_context *ctx, property_heap *heap,
                                property_nodename *record, const char *text, uint32_t length) {
  const char *stored = text;
  if (heap) {
    void *block = property_heap_alloc(heap, (uint32_t)property_block_size(length));
    if (!block) return set_mem_error(ctx);
    std::memcpy(block, text, length);
    stored = static_cast<const char *>(block);
  }
  nodename_set_text(record, stored);
  record->ext.length = length;
  record->ext.mode = PROPERTY_MODE_BYTE_EXTENDED;
  return 0;
}

// An extended result borrows the text, since no heap is passed on, and must not be given to
// nodename_release. A packed result holds its characters itself.
int32_t nodename_create_temp(property_error_context *ctx, uint32_t mode, property_nodename *record,
                             const char *text, uint32_t length) {
  std::memset(record, 0, sizeof *record);
  if (mode) return nodename_make_extended(ctx, nullptr, record, text, length);
  if (nodename_pack(record, text, length) < 0) return set_nodename_error(ctx, text);
  return 0;
}

// Overwrites the target without freeing a text it may hold; nodename_replace is for targets that
// already own one. Without a heap an extended copy shares the source's text and depends on its
// lifetime.
int32_t nodename_copy(property_error_context *ctx, uint32_t mode, property_heap *heap,
                      property_nodename *target, const property_nodename *source) {
  if (!mode) {
    std::memcpy(target->words, source->words, sizeof target->words);
    return 0;
  }
  const char *text = nodename_text(source);
  if (heap) {
    void *block = property_heap_alloc(heap, (uint32_t)property_block_size(source->ext.length));
    if (!block) return set_mem_error(ctx);
    std::memcpy(block, text, source->ext.length);
    text = static_cast<const char *>(block);
  }
  nodename_set_text(target, text);
  target->ext.length = source->ext.length;
  target->ext.mode = PROPERTY_MODE_BYTE_EXTENDED;
  return 0;
}

// Reuses the target's block where there is one. The mode is not written, so the target must
// already be of the given form. The source's text is read after the reallocation and so must not
// lie in the target's block.
int32_t nodename_replace(property_error_context *ctx, uint32_t mode, property_heap *heap,
                         property_nodename *target, const property_nodename *source) {
  if (!mode) {
    std::memcpy(target->words, source->words, sizeof target->words);
    return 0;
  }
  uint32_t size = (uint32_t)property_block_size(source->ext.length);
  const char *old = nodename_text(target);
  void *block = old ? property_heap_realloc(heap, const_cast<char *>(old), size, 0)
                    : property_heap_alloc(heap, size);
  if (!block) return set_mem_error(ctx);
  std::memcpy(block, nodename_text(source), source->ext.length);
  nodename_set_text(target, static_cast<const char *>(block));
  target->ext.length = source->ext.length;
  return 0;
}

// Clearing the pointer makes a second release do nothing. The mode stays, so the record can take
// another extended name.
void nodename_release(property_heap *heap, property_nodename *record) {
  const char *text = nodename_text(record);
  if (is_packed(record) || !text) return;
  property_heap_free(heap, const_cast<char *>(text));
  nodename_set_text(record, nullptr);
  record->ext.length = 0;
}

uint32_t nodename_length(const property_nodename *record) {
  if (length_code(record) < 2) return 0;
  return is_packed(record) ? packed_length(record) : record->ext.length;
}

// Has to agree with nodename_encode_binary: an extended name of 64 characters takes 65 bytes, one
// of 65 takes 67.
uint32_t nodename_binary_size(const property_nodename *record) {
  uint32_t n = nodename_length(record);
  if (is_packed(record)) return 1 + (6 * n + 7) / 8;
  return n + (n > 64 ? 2 : 1);
}

// The buffer needs room for the terminator too, though the returned length leaves it out.
int32_t nodename_to_text(const property_nodename *record, char *buffer, uint32_t size) {
  uint32_t n = nodename_length(record);
  if (size < n + 1) return KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_ARG_BUFSIZE);
  if (is_packed(record)) {
    for (uint32_t k = 0; k < n; ++k) buffer[k] = kAlphabet[code_at(record, k)];
  } else if (n) {
    std::memcpy(buffer, nodename_text(record), n);
  }
  buffer[n] = 0;
  return (int32_t)n;
}

int32_t nodename_equal(const property_nodename *a, const property_nodename *b) {
  // Equal codes mean the same form and, for packed names, the same length as well.
  if (length_code(a) != length_code(b)) return 0;
  if (length_code(a) < 2) return 1;
  if (!is_packed(a))
    return a->ext.length == b->ext.length &&
           std::memcmp(nodename_text(a), nodename_text(b), a->ext.length) == 0;
  // Stops at the last word in use, because unpack_words leaves later words as they were.
  uint32_t words = last_word(packed_length(a));
  for (uint32_t w = 0; w <= words; ++w)
    if (a->words[w] != b->words[w]) return 0;
  return 1;
}

int32_t nodename_compare(const property_nodename *a, const property_nodename *b) {
  // An empty name has a code of 0 or 1 and so sorts before every other name.
  if (length_code(a) < 2 || length_code(b) < 2) return (int)length_code(a) - (int)length_code(b);
  if (is_packed(a) && is_packed(b)) return compare_packed(a, b);
  if (!is_packed(a) && !is_packed(b)) return compare_extended(a, b);
  // Names of different forms are ordered by their code bytes alone, without looking at the text.
  return (int)length_code(a) - (int)length_code(b);
}

int32_t nodename_read_binary(property_error_context *ctx, property_nodename *record,
                             property_heap *heap, property_byte_reader read, void *stream) {
  // The record must already carry its form in byte 24. It is noted first because reading a packed
  // name of 33 or more characters overwrites that byte.
  bool packed_form = is_packed(record);
  uint32_t n, consumed;
  int32_t rc = read_length(ctx, packed_form, read, stream, &n, &consumed);
  if (rc < 0) return rc;
  if (packed_form) {
    uint32_t bytes = packed_bytes(n);
    // Clears the bytes of the last word that the input does not fill, as unpack_words expects. One
    // character fills only one of the four.
    record->words[last_word(n)] = 0;
    rc = read_exact(ctx, read, stream, record->bytes, bytes);
    if (rc < 0) return rc;
    unpack_words(record, n);
    return (int32_t)(consumed + bytes);
  }
  char *text = alloc_text(ctx, heap, n);
  // alloc_text hands back only a pointer, so the error code is fetched from the context.
  if (!text) return ctx->code;
  rc = read_exact(ctx, read, stream, text, n);
  if (rc < 0) {
    property_heap_free(heap, text);
    return rc;
  }
  nodename_set_text(record, text);
  record->ext.length = n;
  return (int32_t)(consumed + n);
}

// Returns the bytes used, or 0 when the length is invalid or the name goes past the available
// bytes; neither case sets an error in the context. A packed name of 6 characters needs 1 + 5
// bytes.
int32_t nodename_decode_binary(property_error_context *ctx, property_nodename *record,
                               property_heap *heap, const uint8_t *in, uint32_t available) {
  // The shortest name has one length byte and one byte of content. This also covers reading in[1]
  // and keeps available - head from wrapping.
  if (available < 2) return 0;
  bool packed_form = is_packed(record);
  uint32_t head = 1;
  int32_t n = length_from_first(packed_form, in[0]);
  if (n == kSecondByte) {
    head = 2;
    n = length_from_pair(in[0], in[1]);
  }
  if (n == kBadLength) return 0;
  uint32_t bytes = packed_form ? packed_bytes((uint32_t)n) : (uint32_t)n;
  if (available - head < bytes) return 0;
  if (packed_form) {
    record->words[last_word((uint32_t)n)] = 0;
    std::memcpy(record->bytes, in + head, bytes);
    unpack_words(record, (uint32_t)n);
    return (int32_t)(head + bytes);
  }
  char *text = alloc_text(ctx, heap, (uint32_t)n);
  if (!text) return ctx->code;
  std::memcpy(text, in + head, bytes);
  nodename_set_text(record, text);
  record->ext.length = (uint32_t)n;
  return (int32_t)(head + bytes);
}

// On success *length is the character count for an extended name but the number of packed bytes
// for a compact one: 6 packed characters report 5. The return value also counts the length bytes.
int32_t nodename_skip_binary(property_error_context *ctx, uint32_t mode, property_byte_reader read,
                             void *stream, uint32_t *length) {
  uint32_t n, consumed;
  int32_t rc = read_length(ctx, mode == 0, read, stream, &n, &consumed);
  if (rc < 0) return rc;
  uint32_t bytes = mode ? n : packed_bytes(n);
  uint8_t scratch[256];
  // Reads in pieces of at most 256 bytes, so a name of 4096 takes 16 reads and no heap.
  for (uint32_t left = bytes; left;) {
    uint32_t piece = left < sizeof scratch ? left : (uint32_t)sizeof scratch;
    rc = read_exact(ctx, read, stream, scratch, piece);
    if (rc < 0) return rc;
    left -= piece;
  }
  *length = mode ? n : bytes;
  return (int32_t)(consumed + bytes);
}

// The caller provides nodename_binary_size bytes. Packed bytes are taken from the words by
// shifting, most significant first, so the output does not depend on the host, and the length code
// in word 6 is never written.
uint32_t nodename_encode_binary(const property_nodename *record, uint8_t *out) {
  uint32_t n = nodename_length(record);
  if (is_packed(record)) {
    out[0] = (uint8_t)n;
    for (uint32_t i = 0, bytes = packed_bytes(n); i < bytes; ++i)
      out[1 + i] = (uint8_t)(record->words[i / 4] >> (24 - 8 * (i % 4)));
    return 1 + packed_bytes(n);
  }
  uint32_t head;
  if (n <= 64) {
    out[0] = (uint8_t)(n + 63);
    head = 1;
  } else {
    // The inverse of length_from_pair: 65 becomes 0x80 0x00, and 4096 becomes 0x8f 0xbf.
    out[0] = (uint8_t)(0x80 + ((n - 65) >> 8));
    out[1] = (uint8_t)((n - 65) & 0xff);
    head = 2;
  }
  if (n) std::memcpy(out + head, nodename_text(record), n);
  return head + n;
}

int32_t nodename_write_binary(const property_nodename *record, property_byte_writer write,
                              void *stream) {
  uint8_t bytes[2 + PROPERTY_EXTENDED_NAME_MAX];
  return write(stream, bytes, nodename_encode_binary(record, bytes));
}

// Hashes the same bytes that nodename_write_binary writes, length included. The two forms of one
// text therefore digest differently: "A" is 01 2c packed and 40 41 extended.
void nodename_digest(const property_nodename *record, struct mdigest_ctx *digest) {
  uint8_t bytes[2 + PROPERTY_EXTENDED_NAME_MAX];
  mdigest_update(digest, bytes, nodename_encode_binary(record, bytes));
}

}  // extern "C"
