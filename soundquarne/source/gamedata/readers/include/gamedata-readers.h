// Typed property readers: one family, one member per destination type. A
// reader finds a node by path, accepts it whatever numeric type it was
// stored with, converts every value to the destination type and stores as
// many as the destination holds.
//
// Result: the bytes stored (values stored times the destination's value
// size), 0 for a node without values, or a negative platform code; the
// destination is written only on success. Callers that treat a missing and
// an empty node alike test for a result not above 0.
//
// Float or double sources are truncated toward zero for integer
// destinations; outside the destination's range they store the nearer
// bound, and NaN stores 0.
#ifndef GAMEDATA_READERS_H
#define GAMEDATA_READERS_H

#include <cstdint>

#include "kzm-property.h"

// doc with a null node searches from the root; a node with a null doc
// searches below that node ("/" names the node itself). width: the room at
// dest in bytes; the count of values is width / sizeof *dest.
template <typename T, uint32_t OwnType>
int32_t ReadProperty(property doc, property_node node, const char *path, T *dest,
                     uint32_t width = sizeof(T));

inline int32_t ReadPropertyS8(property doc, property_node node, const char *path, int8_t *dest,
                              uint32_t width = sizeof(int8_t)) {
  return ReadProperty<int8_t, PROP_TYPE_S8>(doc, node, path, dest, width);
}
inline int32_t ReadPropertyU8(property doc, property_node node, const char *path, uint8_t *dest,
                              uint32_t width = sizeof(uint8_t)) {
  return ReadProperty<uint8_t, PROP_TYPE_U8>(doc, node, path, dest, width);
}
inline int32_t ReadPropertyS16(property doc, property_node node, const char *path, int16_t *dest,
                               uint32_t width = sizeof(int16_t)) {
  return ReadProperty<int16_t, PROP_TYPE_S16>(doc, node, path, dest, width);
}
inline int32_t ReadPropertyU16(property doc, property_node node, const char *path, uint16_t *dest,
                               uint32_t width = sizeof(uint16_t)) {
  return ReadProperty<uint16_t, PROP_TYPE_U16>(doc, node, path, dest, width);
}
inline int32_t ReadPropertyS32(property doc, property_node node, const char *path, int32_t *dest,
                               uint32_t width = sizeof(int32_t)) {
  return ReadProperty<int32_t, PROP_TYPE_S32>(doc, node, path, dest, width);
}
inline int32_t ReadPropertyU32(property doc, property_node node, const char *path, uint32_t *dest,
                               uint32_t width = sizeof(uint32_t)) {
  return ReadProperty<uint32_t, PROP_TYPE_U32>(doc, node, path, dest, width);
}
inline int32_t ReadPropertyS64(property doc, property_node node, const char *path, int64_t *dest,
                               uint32_t width = sizeof(int64_t)) {
  return ReadProperty<int64_t, PROP_TYPE_S64>(doc, node, path, dest, width);
}
inline int32_t ReadPropertyU64(property doc, property_node node, const char *path, uint64_t *dest,
                               uint32_t width = sizeof(uint64_t)) {
  return ReadProperty<uint64_t, PROP_TYPE_U64>(doc, node, path, dest, width);
}
inline int32_t ReadPropertyFloat(property doc, property_node node, const char *path, float *dest,
                                 uint32_t width = sizeof(float)) {
  return ReadProperty<float, PROP_TYPE_FLOAT>(doc, node, path, dest, width);
}
inline int32_t ReadPropertyBool(property doc, property_node node, const char *path, bool *dest,
                                uint32_t width = sizeof(bool)) {
  return ReadProperty<bool, PROP_TYPE_BOOL>(doc, node, path, dest, width);
}
// The platform's time value: converts numbers as ReadPropertyU32; a `time`
// node itself is read through the platform's typed read, after a warning.
inline int32_t ReadPropertyTime(property doc, property_node node, const char *path,
                                uint32_t *dest, uint32_t width = sizeof(uint32_t)) {
  return ReadProperty<uint32_t, PROP_TYPE_TIME>(doc, node, path, dest, width);
}

// Exactly four bytes (IPv4 addresses): a `4u8` node, or a numeric array of
// exactly four values. Anything else fails with the type-mismatch code.
int32_t ReadProperty4U8(property doc, property_node node, const char *path, uint8_t dest[4]);

#endif
