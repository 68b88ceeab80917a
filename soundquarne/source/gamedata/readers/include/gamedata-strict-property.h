// Strict node access: readers that throw on the first missing or unreadable
// node and writers that throw when a node cannot be created, so a record
// reader catches PropertyUtility::PropertyException around one whole
// record and drops it.
#ifndef GAMEDATA_STRICT_PROPERTY_H
#define GAMEDATA_STRICT_PROPERTY_H

#include <cstdint>

#include "kzm-property.h"

namespace PropertyUtility {

class PropertyException {
 public:
  virtual ~PropertyException() = default;
  const char *Message() const { return message_; }

 protected:
  PropertyException(const char *format, const char *name);

 private:
  char message_[256];
};

// A node to be read is missing or unreadable.
class PropertyNotFoundException : public PropertyException {
 public:
  explicit PropertyNotFoundException(const char *name);
};

// A node cannot be created.
class PropertyInvalidPathException : public PropertyException {
 public:
  explicit PropertyInvalidPathException(const char *name);
};

// Readers of the named child of parent.
int32_t ReadInt32(property_node parent, const char *name, int32_t *out);
void ReadBool(property_node parent, const char *name, uint8_t *out);
int32_t ReadInt16AsInt32(property_node parent, const char *name, int32_t *out);
void ReadInt16(property_node parent, const char *name, int16_t *out);
// An int32 node kept as its low 16 bits ("clear_rate").
void ReadInt32AsInt16(property_node parent, const char *name, int16_t *out);
// A uint32 node kept as int32 ("avg_score").
void ReadUInt32AsInt32(property_node parent, const char *name, int32_t *out);
// An int8 node sign-extended ("music_type").
void ReadInt8AsInt32(property_node parent, const char *name, int32_t *out);

// Writers of an int32 child; the created node.
property_node WriteInt32(property doc, property_node parent, const char *name, int32_t value);

}  // namespace PropertyUtility

#endif
