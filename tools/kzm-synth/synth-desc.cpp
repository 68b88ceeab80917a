// Description files: a property XML document read through the platform
// core into a plain tree of names and attributes.
#include <cerrno>
#include <cstring>

#include "kzm-property.h"
#include "sndpack.h"
#include "synth.h"

namespace synth {

namespace {

// The reader's callback takes a 32-bit context: the tool reads one
// document at a time.
struct Reading {
  // Borrowed from LoadDescription's local buffer, so it is valid only during that call.
  const std::vector<uint8_t> *bytes;
  size_t at;
};
Reading g_reading;

// Gives at most what is left and moves on; at the end of the bytes it returns 0.
int32_t read_bytes(uint32_t, void *buffer, uint32_t size, void *) {
  size_t left = g_reading.bytes->size() - g_reading.at;
  size_t n = size < left ? size : left;
  std::memcpy(buffer, g_reading.bytes->data() + g_reading.at, n);
  g_reading.at += n;
  return (int32_t)n;
}

void copy_node(property_node node, DescNode *out) {
  char name[128];
  if (property_node_name(node, name, sizeof name) >= 0) out->name = name;
  for (property_node a = property_node_traversal(node, PROP_TRAVERSE_ATTR); a;
       a = property_node_traversal(a, PROP_TRAVERSE_NEXT)) {
    const char *value = static_cast<const char *>(property_node_refdata(a));
    if (property_node_name(a, name, sizeof name) >= 0) out->attrs[name] = value ? value : "";
  }
  for (property_node c = property_node_traversal(node, PROP_TRAVERSE_CHILD); c;
       c = property_node_traversal(c, PROP_TRAVERSE_NEXT)) {
    // The child is added first and then filled in place. The recursion adds only to the child's
    // own list, so the pointer stays good until it returns.
    out->children.emplace_back();
    copy_node(c, &out->children.back());
  }
}

}  // namespace

bool LoadDescription(const std::string &path, const std::string &rootName, DescNode *root,
                     std::string *error) {
  std::vector<uint8_t> bytes;
  if (!sndpack::ReadHostFile(path, &bytes)) return *error = path + ": " + std::strerror(errno), false;
  g_reading = {&bytes, 0};
  // A first pass over the document only finds how much memory the tree needs.
  int32_t size = property_read_query_memsize(read_bytes, 0, nullptr, nullptr);
  if (size <= 0) return *error = path + ": not a property document", false;
  // 64-bit words give the memory 8-byte alignment, and the + 1 covers the remainder: 20 bytes take
  // 3 words.
  std::vector<uint64_t> memory((size_t)size / 8 + 1, 0);
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                  memory.data(), (uint32_t)size);
  // The size query has used up the bytes, so the real read must start again from 0.
  g_reading = {&bytes, 0};
  bool ok = prop && property_read(prop, nullptr, read_bytes, 0) >= 0;
  property_node top = ok ? property_search(prop, nullptr, ("/" + rootName).c_str()) : nullptr;
  if (top) {
    *root = DescNode();
    // Copied before property_destroy, after which the nodes must not be used. The error returns
    // come after it, so the property is released on failure too.
    copy_node(top, root);
  }
  if (prop) property_destroy(prop);
  if (!ok) return *error = path + ": not a property document", false;
  if (!top) return *error = path + ": no " + rootName + " node", false;
  return true;
}

}  // namespace synth
