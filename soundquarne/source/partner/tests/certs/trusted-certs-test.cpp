// The trusted set: the built-in table's order, and configured pairs.
#include <gtest/gtest.h>

#include <cstring>

#include "partner-trusted-certs.h"

namespace {

TEST(TrustedCerts, TableIsInOrder) {
  TrustedCertRange table = TrustedCertSet_Get();
  for (const TrustedCertRecord *record = table.first; record + 1 < table.last; ++record)
    EXPECT_TRUE(TrustedCert_Compare(*record, record[1]));
  for (const TrustedCertRecord *record = table.first; record < table.last; ++record)
    EXPECT_TRUE(TrustedCertSet_Contains(record->digests, record->digests + 20));
}

TEST(TrustedCerts, PairsMustMatchInFull) {
  uint8_t sha1[20], md5[16], other_sha1[20], other_md5[16];
  std::memset(sha1, 0x5a, sizeof sha1);
  std::memset(md5, 0xa5, sizeof md5);
  std::memcpy(other_sha1, sha1, sizeof sha1);
  std::memcpy(other_md5, md5, sizeof md5);
  other_sha1[19] ^= 1;
  other_md5[0] ^= 1;
  EXPECT_FALSE(TrustedCertSet_Contains(sha1, md5));
  TrustedCertSet_Add(sha1, md5);
  EXPECT_TRUE(TrustedCertSet_Contains(sha1, md5));
  EXPECT_TRUE(TrustedCertSet_Contains(sha1, md5));
  EXPECT_FALSE(TrustedCertSet_Contains(sha1, other_md5));
  EXPECT_FALSE(TrustedCertSet_Contains(other_sha1, md5));

  TrustedCertRecord low = {}, high = {};
  std::memset(high.digests, 0xff, sizeof high.digests);
  EXPECT_TRUE(TrustedCert_Compare(low, high));
  EXPECT_FALSE(TrustedCert_Compare(high, low));
  EXPECT_FALSE(TrustedCert_Compare(low, low));
  EXPECT_FALSE(TrustedCertSet_Contains(low.digests, low.digests + 20));
  EXPECT_FALSE(TrustedCertSet_Contains(high.digests, high.digests + 20));
}

// Records as the build writes them from a list: the search finds the
// first and the last, and nothing before, between or after them.
constexpr TrustedCertRecord kSorted[] = {
#include "sorted-certs.inc"
};

TEST(TrustedCerts, SearchOfAWrittenTable) {
  TrustedCertRange range = {kSorted, kSorted + sizeof kSorted / sizeof kSorted[0]};
  ASSERT_EQ(range.last - range.first, 3);
  auto key = [](uint8_t sha1, uint8_t md5) {
    TrustedCertRecord record;
    std::memset(record.digests, sha1, 20);
    std::memset(record.digests + 20, md5, 16);
    return record;
  };
  struct Case {
    TrustedCertRecord key;
    bool trusted;
  } cases[] = {
      {key(0x11, 0x22), true},   // the first record
      {key(0xff, 0x33), true},   // the last record
      {key(0x11, 0x33), true},
      {key(0x11, 0x11), false},  // orders before the first
      {key(0xff, 0xff), false},  // after the last
      {key(0x11, 0x44), false},  // the first's SHA-1, another MD5
      {key(0x22, 0x33), false},  // the last's MD5, another SHA-1
  };
  for (const Case &c : cases) {
    for (int repeat = 0; repeat < 2; ++repeat)
      EXPECT_EQ(TrustedCertRange_Contains(range, c.key.digests, c.key.digests + 20), c.trusted)
          << int(c.key.digests[0]) << " " << int(c.key.digests[20]);
  }
  TrustedCertRange empty = {kSorted, kSorted};
  EXPECT_FALSE(TrustedCertRange_Contains(empty, kSorted[0].digests, kSorted[0].digests + 20));
}

}  // namespace
