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

}  // namespace
