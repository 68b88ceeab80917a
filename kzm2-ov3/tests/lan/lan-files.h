// Files the LAN tests serve to their cabinets and the sums they list.
#ifndef OV3_TESTS_LAN_FILES_H
#define OV3_TESTS_LAN_FILES_H

#include <cstdio>
#include <string>

#include "kzm-mdigest.h"

namespace ov3lan {

inline std::string Md5Hex(const std::string &data) {
  uint8_t digest[16];
  mdigest_calc(MDIGEST_MD5, data.data(), (uint32_t)data.size(), digest, sizeof digest);
  char hex[33];
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  return hex;
}

// Printable bytes without a short period, so a shifted copy never matches.
inline std::string Content(size_t size) {
  std::string content;
  for (size_t i = 0; i < size; ++i) content.push_back((char)('a' + (i * 7 + i / 253) % 26));
  return content;
}

}  // namespace ov3lan

#endif
