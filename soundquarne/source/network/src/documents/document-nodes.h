// The node writers the builders share. Text fields are written within
// their width, whatever the record's bytes hold.
#ifndef NETWORK_DOCUMENTS_DOCUMENT_NODES_H
#define NETWORK_DOCUMENTS_DOCUMENT_NODES_H

#include <cstddef>
#include <cstdint>

#include "kzm-property.h"

namespace OvmServ {

bool WriteVersion(property_node body);
// A text node of at most width bytes of text (up to its first zero).
bool WriteText(property_node parent, const char *name, const char *text, size_t width);
template <size_t N>
bool WriteText(property_node parent, const char *name, const char (&text)[N]) {
  return WriteText(parent, name, text, N);
}
// Left out when the text is empty.
template <size_t N>
bool WriteTextIfAny(property_node parent, const char *name, const char (&text)[N]) {
  return text[0] == '\0' || WriteText(parent, name, text, N);
}
// u32 nodes, one per name and value.
bool WriteU32s(property_node parent, const char *const *names, const uint32_t *values, int count);
// The shop's location id from the online client into a 9-byte field;
// false (the field as it was) when the client cannot tell it.
bool QueryLocationId(char (&location)[9]);
// "drop_frame", "drop_frame_max" and "drop_count".
bool WriteDropFramesOf(property_node body, uint16_t frames, uint16_t max, uint16_t count);
// A node of four bytes.
bool Write4U8(property_node parent, const char *name, const uint8_t bytes[4]);

}  // namespace OvmServ

#endif
