/*
 * Turns a property document into a tree of Node values and reads typed attributes from it.
 * ReadDocument loads the file into a string, and the core pulls it from there through read_bytes
 * twice, first to learn the memory it needs and then to parse. copy_node copies the parsed nodes
 * before that memory goes, so AttrReader works on the finished tree alone. The read position is a
 * global, so two documents must not be read at the same time.
 */
#include "layoutgen-xml.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "kzm-property.h"

namespace layoutgen {

namespace {

// The reader's callback takes a 32-bit context: one document at a time.
struct Reading {
  // Not owned: points at ReadDocument's local string and is stale once that returns.
  const std::string *bytes;
  size_t at;
};
Reading g_reading;

int32_t read_bytes(uint32_t, void *buffer, uint32_t size, void *) {
  size_t left = g_reading.bytes->size() - g_reading.at;
  size_t n = size < left ? size : left;
  std::memcpy(buffer, g_reading.bytes->data() + g_reading.at, n);
  g_reading.at += n;
  return (int32_t)n;
}

void copy_node(property_node node, Node *out) {
  char name[256];
  if (property_node_name(node, name, sizeof name) >= 0) out->name = name;
  for (property_node a = property_node_traversal(node, PROP_TRAVERSE_ATTR); a;
       a = property_node_traversal(a, PROP_TRAVERSE_NEXT)) {
    const char *value = static_cast<const char *>(property_node_refdata(a));
    if (property_node_name(a, name, sizeof name) >= 0) out->attrs[name] = value ? value : "";
  }
  for (property_node c = property_node_traversal(node, PROP_TRAVERSE_CHILD); c;
       c = property_node_traversal(c, PROP_TRAVERSE_NEXT)) {
    // Added first and filled in place; the call below grows only the child's own list, so the
    // pointer to it holds.
    out->children.emplace_back();
    copy_node(c, &out->children.back());
  }
}

}  // namespace

const std::string *Node::Attr(const std::string &key) const {
  auto it = attrs.find(key);
  return it == attrs.end() ? nullptr : &it->second;
}

bool ReadDocument(const std::string &path, const std::string &root, Node *out, std::string *error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return *error = path + ": " + std::strerror(errno), false;
  // A folder opens like a file but fails its first read; the stream's own
  // read turns that into its bad state where the buffer iterator would throw.
  std::string bytes;
  char chunk[4096];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, (size_t)in.gcount());
  if (in.bad()) return *error = path + ": not a readable file", false;
  g_reading = {&bytes, 0};
  int32_t size = property_read_query_memsize(read_bytes, 0, nullptr, nullptr);
  if (size <= 0) return *error = path + ": not a property document", false;
  // Words of 64 bits keep the memory aligned to eight bytes; the extra one covers the remainder,
  // 20 bytes taking 3 words.
  std::vector<uint64_t> memory((size_t)size / 8 + 1, 0);
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                  memory.data(), (uint32_t)size);
  // The size query has used up the bytes, so the parse starts again from the front.
  g_reading = {&bytes, 0};
  bool ok = prop && property_read(prop, nullptr, read_bytes, 0) >= 0;
  property_node top = ok ? property_search(prop, nullptr, ("/" + root).c_str()) : nullptr;
  if (top) {
    *out = Node();
    copy_node(top, out);
  }
  if (prop) property_destroy(prop);
  if (!ok) return *error = path + ": not a property document", false;
  if (!top) return *error = path + ": no " + root + " node", false;
  return true;
}

bool AttrReader::Fail(const std::string &what) const {
  std::string where = node.name;
  if (const std::string *name = node.Attr("name")) where += " '" + *name + "'";
  *error = file + ": " + where + ": " + what;
  return false;
}

bool AttrReader::Int(const std::string &key, int *value, int low, int high) const {
  const std::string *text = node.Attr(key);
  if (!text) return true;
  char *end = nullptr;
  long v = std::strtol(text->c_str(), &end, 10);
  // Empty text needs its own test, as strtol stops at its end with no error: *end is 0 and v is 0.
  if (text->empty() || *end || v < low || v > high)
    return Fail(key + " is a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  *value = (int)v;
  return true;
}

bool AttrReader::Floats(const std::string &key, float *values, size_t count) const {
  const std::string *text = node.Attr(key);
  if (!text) return true;
  const char *at = text->c_str();
  for (size_t i = 0; i < count; i++) {
    char *end = nullptr;
    float v = std::strtof(at, &end);
    // strtof leaves end where it began when it finds no number; "1 2" with a count of 3 fails here
    // on the third, with two values already stored.
    if (end == at) return Fail(key + " takes " + std::to_string(count) + " numbers");
    values[i] = v;
    at = end;
  }
  while (*at == ' ') at++;
  if (*at) return Fail(key + " takes " + std::to_string(count) + " numbers");
  return true;
}

bool AttrReader::Text(const std::string &key, std::string *value, bool required) const {
  const std::string *text = node.Attr(key);
  if (!text) return required ? Fail("no " + key) : true;
  *value = *text;
  return true;
}

}  // namespace layoutgen
