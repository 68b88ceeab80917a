// The trusted server certificates: the built-in table of (SHA-1, MD5)
// digest pairs of the operator's server certificates, in ascending order,
// and the pairs the configuration adds ("partner/trusted_certs").
#ifndef PARTNER_TRUSTED_CERTS_H
#define PARTNER_TRUSTED_CERTS_H

#include <cstdint>

struct TrustedCertRecord {
  uint8_t digests[36];  // SHA-1 (20 bytes), then MD5 (16 bytes)
};

struct TrustedCertRange {
  const TrustedCertRecord *first;
  const TrustedCertRecord *last;  // one past the last record
};

// True when a orders before b: the 36 bytes compared as unsigned values.
bool TrustedCert_Compare(const TrustedCertRecord &a, const TrustedCertRecord &b);
// The built-in table.
TrustedCertRange TrustedCertSet_Get();
// A binary search of records in the order of TrustedCert_Compare.
bool TrustedCertRange_Contains(TrustedCertRange range, const uint8_t sha1[20], const uint8_t md5[16]);
bool TrustedCertSet_Contains(const uint8_t sha1[20], const uint8_t md5[16]);
// Adds a configured pair; it counts from the next lookup on.
void TrustedCertSet_Add(const uint8_t sha1[20], const uint8_t md5[16]);

#endif
