// Property documents in test-owned buffers, with log lines captured.
#ifndef KZM_TESTS_PROPERTY_FIXTURE_H
#define KZM_TESTS_PROPERTY_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kzm-error.h"
#include "kzm-log.h"
#include "kzm-property.h"
#include "property/property.h"

inline int32_t prop_code(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

class PropLogCapture {
 public:
  PropLogCapture() { log_boot_early(&PropLogCapture::write, this, LOG_LEVEL_ALL); }
  ~PropLogCapture() { log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL); }
  PropLogCapture(const PropLogCapture &) = delete;
  PropLogCapture &operator=(const PropLogCapture &) = delete;

  // Lines without their time stamp and newline, e.g. "W:prop: ...".
  std::vector<std::string> lines;

 private:
  static void write(const void *data, uint32_t size, void *context) {
    std::string line(static_cast<const char *>(data), size);
    size_t stamp_end = line.find("] ");
    if (stamp_end != std::string::npos) line.erase(0, stamp_end + 2);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    static_cast<PropLogCapture *>(context)->lines.push_back(line);
  }
};

// A document in an 8-aligned buffer of the given size.
class PropDoc {
 public:
  explicit PropDoc(uint32_t flags, uint32_t size = 64 * 1024)
      : memory_((size + 15) / 8 + 1) {
    prop = property_create(flags, memory_.data(), size);
  }
  PropDoc(const PropDoc &) = delete;
  PropDoc &operator=(const PropDoc &) = delete;

  property prop;
  uint32_t mode() const { return node_mode(property_heap_anchor(&prop->heap)); }
  property_node anchor() const { return property_heap_anchor(&prop->heap); }
  property_node root() const { return node_first_child(mode(), anchor()); }
  uint32_t freesize() const { return (uint32_t)property_query_freesize(prop, nullptr); }

 private:
  std::vector<uint64_t> memory_;
};

inline const uint32_t kAllFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE;

inline std::string node_name_of(property_node node) {
  char name[4100];
  if (property_node_name(node, name, sizeof name) < 0) return "<error>";
  return name;
}

inline std::string path_of(property_node node, bool with_index = false) {
  char path[8192];
  if (property_node_absolute_path(node, path, sizeof path, with_index) < 0) return "<error>";
  return path;
}

// The subtree as text: name[=value]{@attr=value}(children), for comparing trees.
inline std::string dump_tree(property_node node) {
  if (!node) return "-";
  uint32_t mode = node_mode(node);
  std::string out = node_name_of(node) + ":" + std::to_string(node_type(node));
  uint32_t size = node_size(node);
  if (size) {
    const uint8_t *value = static_cast<const uint8_t *>(node_value(node));
    out += "=";
    static const char hex[] = "0123456789abcdef";
    for (uint32_t i = 0; i < size; ++i) {
      out += hex[value[i] >> 4];
      out += hex[value[i] & 15];
    }
  }
  for (property_node a = node_first_attribute(mode, node); a; a = node_next(mode, a))
    out += "@" + node_name_of(a) + "=" + static_cast<const char *>(node_value(a));
  out += "(";
  for (property_node c = node_first_child(mode, node); c; c = node_next(mode, c))
    out += dump_tree(c) + ",";
  return out + ")";
}

#endif
