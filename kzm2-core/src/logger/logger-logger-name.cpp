// Logger names: 1 to 8 of [0-9A-Za-z_], packed into 64 bits, first
// character in the lowest byte.
#include <cstring>

#include "kzm-property.h"
#include "logger/logger.h"

namespace {

bool name_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

extern "C" {

uint64_t logger_name_pack(const char *name) {
  if (!name || !name[0]) return 0;
  uint64_t packed = 0;
  for (uint32_t i = 0; name[i]; ++i) {
    if (i >= LOG_NAME_MAX || !name_char(name[i])) return 0;
    packed |= (uint64_t)(uint8_t)name[i] << (8 * i);
  }
  return packed;
}

void logger_name_unpack(uint64_t packed, char out[9]) {
  for (uint32_t i = 0; i < 8; ++i) out[i] = (char)(packed >> (8 * i));
  out[8] = 0;
}

// The logger's name for files and devices: "default" without an own node.
int32_t logger_own_name(void *own, char out[9]) {
  if (!own) {
    std::memcpy(out, "default", 8);
    return 0;
  }
  property_node n = property_search(nullptr, static_cast<property_node>(own), "name");
  if (!n) return LOG_ERROR_INVALID;
  char text[16];
  std::memset(text, 0, sizeof text);
  if (property_node_read(n, PROP_TYPE_STR, text, 9) < 0) return LOG_ERROR_INVALID;
  if (!logger_name_pack(text)) return LOG_ERROR_INVALID;
  std::memcpy(out, text, 9);
  return 0;
}

}  // extern "C"
