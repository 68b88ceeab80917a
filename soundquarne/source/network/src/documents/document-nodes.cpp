// The builders' shared node writers.
#include "documents/document-nodes.h"

#include <cstring>
#include <string>

#include "gamedata-property-file.h"
#include "ov3-control.h"

namespace {

// Helpers that add nodes below a given parent and report success as a bool, so builders can chain
// them with && and stop at the first failure. Nodes written before a failure stay in the document;
// the caller decides what to do with it.
constexpr uint32_t kQueryFacility = 4;
constexpr uint32_t kType4U8 = 37;

}  // namespace

namespace OvmServ {

bool WriteVersion(property_node body) {
  return property_node_create(nullptr, body, PROP_TYPE_ATTR, "ver@", "0") != nullptr;
}

bool WriteText(property_node parent, const char *name, const char *text, size_t width) {
  // strnlen stops at width, so a field filled to its last byte without a zero is not read past its
  // end.
  std::string bounded(text, strnlen(text, width));
  return property_node_create(nullptr, parent, PROP_TYPE_STR, name, bounded.c_str()) != nullptr;
}

bool WriteU32s(property_node parent, const char *const *names, const uint32_t *values, int count) {
  for (int i = 0; i < count; ++i)
    if (WritePropertyU32(nullptr, parent, names[i], values[i]) < 0) return false;
  return true;
}

bool QueryLocationId(char (&location)[9]) {
  char answer[9] = {};
  if (ov3_query(kQueryFacility, "location/id", answer, sizeof answer) < 0) return false;
  answer[8] = '\0';
  // Copied only after the query succeeded, which is what keeps the caller's field unchanged on
  // failure.
  std::memcpy(location, answer, sizeof answer);
  return true;
}

bool WriteDropFramesOf(property_node body, uint16_t frames, uint16_t max, uint16_t count) {
  return WritePropertyU16(nullptr, body, "drop_frame", frames) > 0 &&
         WritePropertyU16(nullptr, body, "drop_frame_max", max) > 0 &&
         WritePropertyU16(nullptr, body, "drop_count", count) > 0;
}

bool Write4U8(property_node parent, const char *name, const uint8_t bytes[4]) {
  return property_node_create(nullptr, parent, kType4U8, name, bytes) != nullptr;
}

}  // namespace OvmServ
