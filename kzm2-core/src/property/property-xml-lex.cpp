// XML lexer: the character classes and encoding checks under the token
// readers of property-xml-lex-steps.h.
#include <cstring>

#include "kzm-error.h"
#include "property/property-xml-parser.h"

namespace {

const int32_t kToken = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_XML_TOKEN);

constexpr uint8_t class_of(int b) {
  uint8_t c = 0;
  if (b == '-' || b == '.' || (b >= '0' && b <= '9')) c |= XML_CLASS_NAME;
  if (b == ':' || b == '_' || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
    c |= XML_CLASS_NAME_START;
  if (b >= 0x80) c |= XML_CLASS_HIGH;
  bool space = b == 0x09 || b == 0x0a || b == 0x0d || b == 0x20;
  if (space) c |= XML_CLASS_SPACE;
  if (space || b == '!' || (b >= '#' && b <= '%') || (b >= '(' && b <= ';') || b >= '=')
    c |= XML_CLASS_DATA;
  if (b == '"') c |= XML_CLASS_DQUOTE;
  if (b == '\'') c |= XML_CLASS_SQUOTE;
  if (b < 0x20 && !space) c |= XML_CLASS_FORBIDDEN;
  return c;
}

constexpr xml_class_table class_table() {
  xml_class_table table{};
  for (int b = 0; b < 256; ++b) table.bits[b] = class_of(b);
  return table;
}

// ---- encoding checks ----

int32_t check_any(const uint8_t *, int32_t length) { return length; }

bool in_range(uint8_t b, uint8_t low, uint8_t high) { return b >= low && b <= high; }

// Checks one multi-byte character of `size` bytes at i whose further bytes
// must lie in [low, high]: its size, 0 when the range cuts it, or an error.
int32_t check_trail(const uint8_t *bytes, int32_t i, int32_t length, int32_t size, uint8_t low,
                    uint8_t high) {
  for (int32_t k = 1; k < size; ++k) {
    if (i + k >= length) return 0;
    if (!in_range(bytes[i + k], low, high)) return kToken;
  }
  return size;
}

// Bytes below 0x80 at the start, eight at a time while they last.
int32_t ascii_run(const uint8_t *bytes, int32_t length) {
  int32_t i = 0;
  for (uint64_t word; i + 8 <= length; i += 8) {
    std::memcpy(&word, bytes + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < length && bytes[i] < 0x80) ++i;
  return i;
}

int32_t check_ascii(const uint8_t *bytes, int32_t length) {
  return ascii_run(bytes, length) == length ? length : kToken;
}

int32_t check_utf8(const uint8_t *bytes, int32_t length) {
  int32_t i = 0;
  while (i < length) {
    i += ascii_run(bytes + i, length - i);
    if (i == length) break;
    uint8_t b = bytes[i];
    int32_t size = 1;
    if (b < 0x80) size = 1;
    else if (in_range(b, 0xc0, 0xdf)) size = 2;
    else if (in_range(b, 0xe0, 0xef)) size = 3;
    else if (in_range(b, 0xf0, 0xf7)) size = 4;
    else return kToken;
    int32_t r = size == 1 ? 1 : check_trail(bytes, i, length, size, 0x80, 0xbf);
    if (r <= 0) return r < 0 ? r : i;
    i += r;
  }
  return i;
}

int32_t check_shift_jis(const uint8_t *bytes, int32_t length) {
  int32_t i = 0;
  while (i < length) {
    uint8_t b = bytes[i];
    if (b < 0x80 || in_range(b, 0xa1, 0xdf)) {
      ++i;
      continue;
    }
    if (!in_range(b, 0x81, 0x9f) && !in_range(b, 0xe0, 0xfc)) return kToken;
    if (i + 1 >= length) return i;
    if (!in_range(bytes[i + 1], 0x40, 0xfc) || bytes[i + 1] == 0x7f) return kToken;
    i += 2;
  }
  return i;
}

int32_t check_euc_jp(const uint8_t *bytes, int32_t length) {
  int32_t i = 0;
  while (i < length) {
    uint8_t b = bytes[i];
    int32_t r;
    if (b < 0x80) r = 1;
    else if (b == 0x8e) r = check_trail(bytes, i, length, 2, 0xa1, 0xdf);
    else if (b == 0x8f) r = check_trail(bytes, i, length, 3, 0xa1, 0xfe);
    else if (in_range(b, 0xa1, 0xfe)) r = check_trail(bytes, i, length, 2, 0xa1, 0xfe);
    else return kToken;
    if (r <= 0) return r < 0 ? r : i;
    i += r;
  }
  return i;
}

}  // namespace

extern "C" {

// Loads of whole words, the last ones overlapping the earlier: no branch
// per byte, so short names and values cost no mispredicted loop end.
int32_t xml_lex_has_high(const uint8_t *bytes, uint32_t length) {
  uint64_t any = 0;
  if (length >= 8) {
    uint64_t word;
    for (uint32_t i = 0; i + 8 <= length; i += 8) {
      std::memcpy(&word, bytes + i, 8);
      any |= word;
    }
    std::memcpy(&word, bytes + length - 8, 8);
    any |= word;
  } else if (length >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, bytes, 4);
    std::memcpy(&tail, bytes + length - 4, 4);
    any = head | tail;
  } else if (length > 0) {
    any = (uint64_t)bytes[0] | bytes[length / 2] | bytes[length - 1];
  }
  return (any & 0x8080808080808080ull) != 0;
}

constinit const xml_class_table xml_lex_classes = class_table();


void xml_lex_init(xml_lex *lex, property_istream *stream) {
  lex->check = check_any;
  lex->stream = stream;
  lex->bytes = nullptr;
  lex->size = 0;
  lex->encoding = 0;
  lex->consumed = 0;
}

void xml_lex_init_memory(xml_lex *lex, const uint8_t *bytes, uint32_t size) {
  xml_lex_init(lex, nullptr);
  lex->bytes = bytes;
  lex->size = size;
}

int32_t xml_lex_set_encoding(xml_lex *lex, uint32_t code) {
  xml_check_func check;
  switch (code) {
    case 0:
    case 64: check = check_any; break;
    case 32: check = check_ascii; break;
    case 96: check = check_euc_jp; break;
    case 128: check = check_shift_jis; break;
    case 160: check = check_utf8; break;
    default: return kToken;
  }
  lex->check = check;
  lex->encoding = code;
  return 0;
}

}  // extern "C"
