// Tags and byte texts the find-circle tests compare with the cabinets' output.
#ifndef OV3_TESTS_LAN_TAGS_H
#define OV3_TESTS_LAN_TAGS_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ov3-find-circle.h"

namespace {

constexpr const char *kTag = "JRM:J:A:A:2026121700:GRP";
constexpr const char *kPeerTag = "JRM:J:A:A:2026121700:PEER";

// The tag's four words as the cabinet prints them.
inline std::string TagHex(const char *text) {
  find_circle_tag t;
  EXPECT_EQ(find_circle_tag_parse(text, &t), 0);
  char hex[33];
  for (int i = 0; i < 4; ++i) std::snprintf(hex + 8 * i, 9, "%08x", t.w[i]);
  return hex;
}

inline std::string HexOf(const std::string &bytes) {
  std::string s;
  char two[3];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    s += two;
  }
  return s;
}

}  // namespace

#endif
