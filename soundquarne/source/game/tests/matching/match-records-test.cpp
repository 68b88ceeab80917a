// The status record's bytes: little-endian fields at their offsets, read
// back as they were packed.
#include <gtest/gtest.h>

#include "match-records.h"

namespace {

TEST(match_Records, RoundTripFieldByField) {
  MatchStatusRecord r;
  r.sequence = 0xfffffffeu;
  r.playTick = -1;
  r.score = 9999999;
  r.normalGauge = 10000;
  r.hardGauge = 1;
  r.position = 3;
  r.choice = 4;
  r.flags = 0xff;
  r.message = 4;
  uint8_t bytes[kMatchStatusBytes];
  PackMatchStatus(r, bytes);
  EXPECT_EQ(bytes[0], 0xfe);
  EXPECT_EQ(bytes[7], 0xff);
  EXPECT_EQ(bytes[20], 3);
  EXPECT_EQ(bytes[23], 4);
  MatchStatusRecord back = ReadMatchStatus(bytes);
  EXPECT_EQ(back.sequence, r.sequence);
  EXPECT_EQ(back.playTick, -1);
  EXPECT_EQ(back.score, r.score);
  EXPECT_EQ(back.normalGauge, 10000);
  EXPECT_EQ(back.flags, 0xff);
  EXPECT_EQ(back.message, 4);
}

}  // namespace
