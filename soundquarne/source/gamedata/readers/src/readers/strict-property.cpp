// Strict node access over the typed readers: a reader's negative result
// becomes a PropertyNotFoundException carrying the node name, and values
// are read into a zeroed temporary before they are converted and stored.
#include <cstdio>
#include <cstring>

#include "gamedata-readers.h"
#include "gamedata-strict-property.h"

namespace PropertyUtility {

PropertyException::PropertyException(const char *format, const char *name) {
  std::memset(message_, 0, sizeof message_);
  // The text is copied into the exception, so name need not outlive the throw; anything past 255
  // bytes is cut off.
  std::snprintf(message_, sizeof message_, format, name ? name : "(null)");
}

PropertyNotFoundException::PropertyNotFoundException(const char *name)
    : PropertyException("%s が見つかりませんでした", name) {}

PropertyInvalidPathException::PropertyInvalidPathException(const char *name)
    : PropertyException("%s のパスが不正です。", name) {}

namespace {

// T must be the destination type of the reader passed in, since its size is also the width that
// limits the read to one value.
template <typename T, typename Reader>
T read_or_throw(property_node parent, const char *name, Reader reader) {
  T value{};
  // The parent is tested first because the reader would get neither a document nor a node to
  // search from. Only a negative result throws: a node without values returns 0 and leaves value
  // at zero.
  if (!parent || reader(nullptr, parent, name, &value, (uint32_t)sizeof value) < 0)
    throw PropertyNotFoundException(name);
  return value;
}

}  // namespace

// When the read throws, the assignment is never reached and *out keeps its old value; the readers
// below behave alike.
int32_t ReadInt32(property_node parent, const char *name, int32_t *out) {
  *out = read_or_throw<int32_t>(parent, name, ReadPropertyS32);
  return *out;
}

void ReadBool(property_node parent, const char *name, uint8_t *out) {
  *out = read_or_throw<bool>(parent, name, ReadPropertyBool) ? 1 : 0;
}

// A wider integer node is cut to 16 bits before widening, so 40000 gives -25536.
int32_t ReadInt16AsInt32(property_node parent, const char *name, int32_t *out) {
  *out = read_or_throw<int16_t>(parent, name, ReadPropertyS16);
  return *out;
}

void ReadInt16(property_node parent, const char *name, int16_t *out) {
  *out = read_or_throw<int16_t>(parent, name, ReadPropertyS16);
}

// The low bits are taken after a full 32-bit read, so 70000 gives 4464, even from a float node,
// where ReadInt16 would stop at 32767.
void ReadInt32AsInt16(property_node parent, const char *name, int16_t *out) {
  *out = (int16_t)(uint16_t)((uint32_t)read_or_throw<int32_t>(parent, name, ReadPropertyS32) &
                             0xffffu);
}

// Values above 2147483647 turn negative: 4294967295 gives -1.
void ReadUInt32AsInt32(property_node parent, const char *name, int32_t *out) {
  *out = (int32_t)read_or_throw<uint32_t>(parent, name, ReadPropertyU32);
}

void ReadInt8AsInt32(property_node parent, const char *name, int32_t *out) {
  *out = read_or_throw<int8_t>(parent, name, ReadPropertyS8);
}

// A throw removes nothing, so children created by earlier calls stay under parent.
property_node WriteInt32(property doc, property_node parent, const char *name, int32_t value) {
  property_node created = property_node_create(doc, parent, PROP_TYPE_S32, name, (int)value);
  if (!created) throw PropertyInvalidPathException(name);
  return created;
}

}  // namespace PropertyUtility
