// Values as text: the element forms the XML and JSON writers place in the
// document, for every node type.
#include <charconv>
#include <cmath>
#include <cstring>

#include "kzm-std-number.h"
#include "kzm-printf.h"
#include "property/property-text.h"

namespace {

enum { kKindVoid = 1, kKindBin = 10, kKindStr = 11, kKindIp4 = 12, kKindBool = 52 };

struct Out {
  property_ostream *stream;
  int32_t total;
  int32_t error;
};

void add(Out *out, int32_t r) {
  if (out->error < 0) return;
  if (r < 0) out->error = r;
  else out->total += r;
}

void put_text(Out *out, const char *text) {
  if (out->error >= 0) add(out, property_ostream_write(out->stream, text, std::strlen(text)));
}

template <typename T>
T load(const uint8_t *bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void put_signed(Out *out, int64_t value) {
  uint64_t magnitude = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
  add(out, property_ostream_put_decimal(out->stream, magnitude, value < 0));
}

void put_unsigned(Out *out, uint64_t value) {
  add(out, property_ostream_put_decimal(out->stream, value, 0));
}

// Longest fixed text that reads back as a double: the 309 integer digits of
// the largest, or the 324 decimals after "0." of the smallest subnormal.
constexpr int kRealTextSize = 336;
constexpr int kRealDecimals = 6; // as "%f" writes them

template <typename T>
bool reads_back(const char *text, T value) {
  char *end = nullptr;
  T again = (T)std_strtod(text, &end);
  return *end == 0 && std::memcmp(&again, &value, sizeof value) == 0;
}

// The shortest fixed text of value as a T that reads back to it, with at
// least the decimals of "%f".
template <typename T>
int shortest_fixed(char *text, T value) {
  char *end = std::to_chars(text, text + kRealTextSize - kRealDecimals - 2, value,
                            std::chars_format::fixed).ptr;
  *end = 0;
  const char *point = std::strchr(text, '.');
  int decimals = point ? (int)(end - point - 1) : 0;
  if (!point) *end++ = '.';
  for (; decimals < kRealDecimals; ++decimals) *end++ = '0';
  *end = 0;
  return (int)(end - text);
}

// "%f" shows six decimals and 17 digits at most, and no digits at all out
// of single precision's range. Where its text would read back as another
// value, the shortest fixed text that reads back exactly takes its place;
// an infinity or a NaN has no text that reads back and keeps its "%f" form.
template <typename T>
void put_real(Out *out, T value) {
  char text[kRealTextSize];
  int length = std_snprintf(text, sizeof text, "%f", (double)value);
  if (std::isfinite(value) && !reads_back(text, value)) {
    length = shortest_fixed(text, value);
    // A float is read as a double and then rounded again, which moves a
    // few of their shortest texts (-7.038531e-26) to the neighbour; the
    // text of the same value as a double always comes back.
    if (!reads_back(text, value)) length = shortest_fixed(text, (double)value);
  }
  add(out, property_ostream_write(out->stream, text, (uint32_t)length));
}

void put_number(Out *out, uint32_t kind, const uint8_t *e) {
  switch (kind) {
    case 2: put_signed(out, load<int8_t>(e)); return;
    case 3: put_unsigned(out, load<uint8_t>(e)); return;
    case 4: put_signed(out, load<int16_t>(e)); return;
    case 5: put_unsigned(out, load<uint16_t>(e)); return;
    case 6: put_signed(out, load<int32_t>(e)); return;
    case 7:
    case 13: put_unsigned(out, load<uint32_t>(e)); return;
    case 8: put_signed(out, load<int64_t>(e)); return;
    case 9: put_unsigned(out, load<uint64_t>(e)); return;
    case 14: put_real(out, load<float>(e)); return;
    case 15: put_real(out, load<double>(e)); return;
    default: return;
  }
}

void put_ip4(Out *out, const uint8_t *e) {
  add(out, property_ostream_printf(out->stream, "%u.%u.%u.%u", (unsigned)e[0], (unsigned)e[1],
                                   (unsigned)e[2], (unsigned)e[3]));
}

void put_hex(Out *out, const uint8_t *bytes, uint32_t size) {
  static const char kDigits[] = "0123456789abcdef";
  for (uint32_t i = 0; i < size && out->error >= 0; ++i) {
    char pair[2] = {kDigits[bytes[i] >> 4], kDigits[bytes[i] & 15]};
    add(out, property_ostream_write(out->stream, pair, 2));
  }
}

void put_json_string(Out *out, const uint8_t *bytes, uint32_t size) {
  put_text(out, "\"");
  uint32_t length = size ? size - 1 : 0; // the terminating zero stays out
  for (uint32_t i = 0; i < length && out->error >= 0; ++i) {
    uint32_t plain = i;
    while (plain < length && bytes[plain] >= 0x20 && bytes[plain] != '"' && bytes[plain] != '\\')
      ++plain;
    if (plain > i) {
      add(out, property_ostream_write(out->stream, bytes + i, plain - i));
      i = plain - 1;
      continue;
    }
    uint8_t b = bytes[i];
    const char *escape = nullptr;
    switch (b) {
      case '\b': escape = "\\b"; break;
      case '\t': escape = "\\t"; break;
      case '\n': escape = "\\n"; break;
      case '\f': escape = "\\f"; break;
      case '\r': escape = "\\r"; break;
      case '"': escape = "\\\""; break;
      case '\\': escape = "\\\\"; break;
      default: break;
    }
    if (escape) put_text(out, escape);
    else if (b < 0x20) add(out, property_ostream_printf(out->stream, "\\u00%02x", (unsigned)b));
    else add(out, property_ostream_putc(out->stream, b));
  }
  put_text(out, "\"");
}

// Element size for writing: a text or binary value is one element.
uint32_t element_size(uint32_t type, uint32_t size) {
  uint32_t kind = (uint32_t)property_type_elem_kind(type);
  if (kind == kKindBin || kind == kKindStr) return size;
  return (uint32_t)property_type_elem_size(type);
}

void put_xml_element(Out *out, uint32_t type, const uint8_t *e, uint32_t size) {
  switch (property_type_elem_kind(type)) {
    case kKindVoid: return;
    case kKindBin: put_hex(out, e, size); return;
    case kKindStr: {
      int32_t mode = (type & PROP_TYPE_MASK) == PROP_TYPE_ATTR ? PROPERTY_ESCAPE_ATTRIBUTE
                                                               : PROPERTY_ESCAPE_ELEMENT;
      add(out, property_ostream_puts(out->stream, (const char *)e, size, mode));
      return;
    }
    case kKindIp4: put_ip4(out, e); return;
    case kKindBool: put_text(out, *e ? "1" : "0"); return;
    default: put_number(out, (uint32_t)property_type_elem_kind(type), e); return;
  }
}

void put_json_element(Out *out, uint32_t type, const uint8_t *e, uint32_t size) {
  switch (property_type_elem_kind(type)) {
    case kKindVoid: put_text(out, "null"); return;
    case kKindBin:
      put_text(out, "\"");
      put_hex(out, e, size);
      put_text(out, "\"");
      return;
    case kKindStr: put_json_string(out, e, size); return;
    case kKindIp4:
      put_text(out, "\"");
      put_ip4(out, e);
      put_text(out, "\"");
      return;
    case kKindBool: put_text(out, *e ? "true" : "false"); return;
    default: put_number(out, (uint32_t)property_type_elem_kind(type), e); return;
  }
}

// Elements first to first + n of the value, joined by separator.
void put_json_list(Out *out, uint32_t type, const uint8_t *value, uint32_t elem, uint32_t n,
                   const char *separator) {
  for (uint32_t i = 0; i < n && out->error >= 0; ++i) {
    if (i) put_text(out, separator);
    put_json_element(out, type, value + i * elem, elem);
  }
}

int32_t finish(property_error_context *ctx, const Out &out) {
  if (out.error < 0) return property_error_set(ctx, out.error);
  return out.total;
}

}  // namespace

extern "C" {

int32_t property_nodevalue_write_xml(property_error_context *ctx, property_node node,
                                     uint32_t type, property_ostream *stream) {
  Out out = {stream, 0, 0};
  uint32_t size = node_size(node);
  const uint8_t *value = static_cast<const uint8_t *>(node_value(node));
  uint32_t elem = element_size(type, size);
  if (size == 0 || !value || elem == 0) return 0;
  for (uint32_t i = 0; i + elem <= size && out.error >= 0; i += elem) {
    if (i) put_text(&out, " ");
    put_xml_element(&out, type, value + i, elem);
  }
  return finish(ctx, out);
}

int32_t property_nodevalue_write_json(property_error_context *ctx, property_node node,
                                      uint32_t type, property_ostream *stream) {
  Out out = {stream, 0, 0};
  uint32_t size = node_size(node);
  const uint8_t *value = static_cast<const uint8_t *>(node_value(node));
  uint32_t elem = element_size(type, size);
  uint32_t per_entry = (uint32_t)property_type_count(type);
  bool is_array = (type & PROP_TYPE_ARRAY_BIT) != 0;
  if (!is_array && per_entry <= 1) {
    bool whole = elem != 0 && value && size >= elem;
    uint32_t kind = (uint32_t)property_type_elem_kind(type);
    if (whole || kind == kKindStr || kind == kKindBin) put_json_element(&out, type, value, elem);
    else put_text(&out, "null"); // a void node, or a value too short for its type
    return finish(ctx, out);
  }
  uint32_t n = elem && value ? size / elem : 0;
  if (n == 0) {
    put_text(&out, "[]");
  } else if (is_array && per_entry > 1) {
    uint32_t entries = n / per_entry;
    put_text(&out, "[[");
    for (uint32_t k = 0; k < entries && out.error >= 0; ++k) {
      if (k) put_text(&out, "], [");
      put_json_list(&out, type, value + k * per_entry * elem, elem, per_entry, ", ");
    }
    put_text(&out, "]]");
  } else {
    put_text(&out, "[");
    put_json_list(&out, type, value, elem, n, ", ");
    put_text(&out, "]");
  }
  return finish(ctx, out);
}

}  // extern "C"
