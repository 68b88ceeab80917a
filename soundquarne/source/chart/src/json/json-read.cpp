// JSON values from the platform core's JSON property documents. The text is
// read as the one member "v" of a document, so any value (not only an
// object of one member) has a place; the document must take the whole text,
// or the text is not JSON, so nothing after the value can reach the
// document. Members of one name that the document holds as siblings come
// back as one array.
#include <cstring>
#include <vector>

#include "chart-json.h"
#include "kzm-property.h"

namespace {

constexpr uint32_t kDocumentFlags =
    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND | PROP_FLAG_JSON;

struct TextInput {
  const std::string *text = nullptr;
  size_t position = 0;
};

// The read position is kept per thread, so parses on different threads do not disturb each other's
// cursor.
thread_local TextInput t_input;

// Hands out the next piece of the text, at most size bytes, and returns 0 once the text is used
// up.
int32_t ReadText(uint32_t, void *buffer, uint32_t size, void *) {
  size_t left = t_input.text->size() - t_input.position;
  size_t n = size < left ? size : left;
  std::memcpy(buffer, t_input.text->data() + t_input.position, n);
  t_input.position += n;
  return (int32_t)n;
}

void Rewind(const std::string *text) { t_input = TextInput{text, 0}; }

bool OnlyBlanksFrom(const std::string &text, size_t from) {
  for (size_t i = from; i < text.size(); ++i)
    if (!std::strchr(" \t\r\n", text[i])) return false;
  return true;
}

// Copies the node's data out as whole elements; a size of zero or less gives an empty vector, and
// bytes short of a full element are dropped.
template <typename T>
std::vector<T> Elements(property_node node) {
  int32_t size = property_node_datasize(node);
  std::vector<T> values(size > 0 ? (size_t)size / sizeof(T) : 0);
  if (!values.empty())
    std::memcpy(values.data(), property_node_refdata(node), values.size() * sizeof(T));
  return values;
}

JsonValue Integer(int64_t v) {
  JsonValue value;
  value.kind = kJsonInteger;
  value.integer = v;
  return value;
}

JsonValue Number(double v) {
  JsonValue value;
  value.kind = kJsonNumber;
  value.number = v;
  return value;
}

JsonValue Boolean(bool v) {
  JsonValue value;
  value.kind = kJsonBool;
  value.boolean = v;
  return value;
}

JsonValue ValueOfNode(property_node node);

JsonValue ArrayOfNode(property_node node, int32_t type) {
  JsonValue value;
  value.kind = kJsonArray;
  switch (type) {
    case PROP_TYPE_S32:
      for (int32_t v : Elements<int32_t>(node)) value.items.push_back(Integer(v));
      break;
    case PROP_TYPE_S64:
      for (int64_t v : Elements<int64_t>(node)) value.items.push_back(Integer(v));
      break;
    case PROP_TYPE_U64:
      for (uint64_t v : Elements<uint64_t>(node)) value.items.push_back(Integer((int64_t)v));
      break;
    case PROP_TYPE_DOUBLE:
      for (double v : Elements<double>(node)) value.items.push_back(Number(v));
      break;
    case PROP_TYPE_BOOL:
      for (uint8_t v : Elements<uint8_t>(node)) value.items.push_back(Boolean(v != 0));
      break;
    // An element type without a case gives an undefined value, not an empty array.
    default: value.kind = kJsonUndefined; break;
  }
  return value;
}

// Builds an object from the node's children, calling ValueOfNode for each, so nested objects
// recurse. A node without children becomes null.
JsonValue ObjectOfNode(property_node node) {
  JsonValue value;
  property_node child = property_node_traversal(node, PROP_TRAVERSE_CHILD);
  if (!child) {
    value.kind = kJsonNull;
    return value;
  }
  value.kind = kJsonObject;
  std::map<std::string, int> seen;
  for (; child; child = property_node_traversal(child, PROP_TRAVERSE_NEXT)) {
    char name[256] = {};
    if (property_node_name(child, name, sizeof name) < 0) continue;
    JsonValue &member = value.members[name];
    JsonValue item = ValueOfNode(child);
    // Repeats are told by this count, not by the member's kind, because a first value may itself
    // be an array: [1,2] followed by 3 gives [[1,2],3].
    int count = ++seen[name];
    if (count == 1) {
      member = std::move(item);
    } else {
      // The second sibling of a name wraps the first in an array and later ones append: 1, 2, 3
      // under one name become [1], then [1,2], then [1,2,3].
      if (count == 2) {
        JsonValue first = std::move(member);
        member = JsonValue();
        member.kind = kJsonArray;
        member.items.push_back(std::move(first));
      }
      member.items.push_back(std::move(item));
    }
  }
  return value;
}

JsonValue ValueOfNode(property_node node) {
  int32_t type = property_node_type(node) & PROP_TYPE_MASK;
  // The array test comes before the switch, since an array node carries its element type and would
  // otherwise be read as a single value.
  if (property_node_is_array(node) > 0) return ArrayOfNode(node, type);
  switch (type) {
    case PROP_TYPE_VOID: return ObjectOfNode(node);
    case PROP_TYPE_S32: return Integer(Elements<int32_t>(node).at(0));
    case PROP_TYPE_S64: return Integer(Elements<int64_t>(node).at(0));
    case PROP_TYPE_U64: return Integer((int64_t)Elements<uint64_t>(node).at(0));
    case PROP_TYPE_DOUBLE: return Number(Elements<double>(node).at(0));
    case PROP_TYPE_BOOL: return Boolean(Elements<uint8_t>(node).at(0) != 0);
    case PROP_TYPE_STR: {
      JsonValue value;
      value.kind = kJsonString;
      int32_t size = property_node_datasize(node);
      const char *bytes = static_cast<const char *>(property_node_refdata(node));
      // The text ends at the first NUL or at the data size, whichever comes first, so a missing
      // terminator cannot cause a read past the data.
      if (size > 0 && bytes) value.text.assign(bytes, strnlen(bytes, (size_t)size));
      return value;
    }
    default: return JsonValue();
  }
}

}  // namespace

JsonValue JsonReader_ParseValue(const std::string &text) {
  const std::string wrapped = "{\"v\": " + text + "\n}";
  Rewind(&wrapped);
  // This sizing pass consumes the input, which is why the text is rewound again before the real
  // read.
  int32_t needed = property_read_query_memsize(ReadText, 0, nullptr, nullptr);
  if (needed <= 0) return JsonValue();
  // 64-bit words give the document 8-byte alignment, and the extra word covers the division's
  // remainder: 20 bytes need 20 / 8 + 1 = 3 words, or 24 bytes. The buffer must outlive the
  // property built in it.
  std::vector<uint64_t> memory((size_t)needed / 8 + 1);
  property prop = property_create(kDocumentFlags, memory.data(), (uint32_t)needed);
  if (!prop) return JsonValue();
  Rewind(&wrapped);
  int32_t consumed = property_read(prop, nullptr, ReadText, 0);
  JsonValue value;
  // Text that closes the wrapper early is caught here: "1} x" ends the document after the first
  // brace and leaves " x" and the final brace unread, so the result stays undefined.
  if (consumed > 0 && OnlyBlanksFrom(wrapped, (size_t)consumed)) {
    property_node top = property_search(prop, nullptr, "/v");
    if (top) value = ValueOfNode(top);
  }
  // The value holds its own copies of the strings and numbers, so it stays valid after the
  // document is destroyed.
  property_destroy(prop);
  return value;
}
