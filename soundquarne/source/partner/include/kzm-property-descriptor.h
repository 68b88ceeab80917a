// A property document together with the memory it lives in, held through
// shared ownership, and the few node functions the JSON-RPC client uses.
// The functions that search or read accept a null document or node and
// give null or the default; the others pass what they get to the property
// layer, which answers a null handle with a logged error.
#ifndef KZM_PROPERTY_DESCRIPTOR_H
#define KZM_PROPERTY_DESCRIPTOR_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kzm-property.h"

namespace KzmXAlphaVersion::Property {

class KzmPropertyDescriptor {
 public:
  // A writable document (flags 23) in a zero-filled buffer of size bytes,
  // with a top-level plain node of root_name when one is given. The
  // document is null when it could not be made.
  static std::shared_ptr<KzmPropertyDescriptor> Create(uint32_t size, const char *root_name);
  ~KzmPropertyDescriptor();
  KzmPropertyDescriptor(const KzmPropertyDescriptor &) = delete;
  KzmPropertyDescriptor &operator=(const KzmPropertyDescriptor &) = delete;

  property Document() const { return document_; }
  property_node Root() const;
  // The document under its current flags.
  std::string WriteText() const;
  // The document as JSON text; its flags are put back exactly as found.
  std::string WriteJsonText() const;

 private:
  KzmPropertyDescriptor() = default;
  void Destroy();

  std::vector<unsigned char> buffer_;
  property document_ = nullptr;
};

namespace KzmPropertyNode {
property_node Find(property_node node, const char *path);
// A plain node (no value) of that name below node; true when one was made.
bool CreateChild(property_node node, const char *name);
// The node's signed 64-bit value, without logging; false when unread.
bool TryRead(property_node node, int64_t *out);
// True when the document that holds the node reports an error.
bool HasError(property_node node);
}  // namespace KzmPropertyNode

// The node's signed 64-bit value; on failure the warning
// "node.ReadOrDefault() failed." and the default.
int64_t ReadOrDefault(property_node node, int64_t default_value);
// The same for the child of parent at name.
int64_t ReadOrDefault(property_node parent, const char *name, int64_t default_value);

}  // namespace KzmXAlphaVersion::Property

#endif
