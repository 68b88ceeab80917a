// Property documents read through the platform core into a plain tree of
// names and attributes, so the readers above it walk ordinary containers.
#ifndef KZM_LAYOUTGEN_XML_H
#define KZM_LAYOUTGEN_XML_H

#include <map>
#include <string>
#include <vector>

namespace layoutgen {

struct Node {
  std::string name;
  std::map<std::string, std::string> attrs;
  std::vector<Node> children;
  const std::string *Attr(const std::string &key) const;
};

// The document at `path` whose root node is `root`.
bool ReadDocument(const std::string &path, const std::string &root, Node *out, std::string *error);

// Attribute readers: false with "FILE: NODE: ..." in *error when the text
// is not a number (or not `count` numbers); a missing attribute keeps the
// value.
struct AttrReader {
  const std::string &file;
  const Node &node;
  std::string *error;
  bool Int(const std::string &key, int *value, int low, int high) const;
  bool Floats(const std::string &key, float *values, size_t count) const;
  bool Text(const std::string &key, std::string *value, bool required) const;
  bool Fail(const std::string &what) const;
};

}  // namespace layoutgen

#endif
