// The trusted set. The built-in table lives in static storage in the order
// the build checked, so a lookup is a binary search with no lock; the few
// configured pairs sit in a set of their own behind a mutex.
#include "partner-trusted-certs.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace {

constexpr TrustedCertRecord kTable[] = {
    {{0}},  // a placeholder, so that an empty list still makes an array
#include "trusted-certs.inc"
};
// The records proper follow the placeholder.
constexpr const TrustedCertRecord *kFirst = kTable + 1;
constexpr const TrustedCertRecord *kLast = kTable + sizeof kTable / sizeof kTable[0];

struct Configured {
  std::mutex lock;
  std::set<TrustedCertRecord, bool (*)(const TrustedCertRecord &, const TrustedCertRecord &)> pairs{
      TrustedCert_Compare};
};

Configured &ConfiguredPairs() {
  static Configured configured;
  return configured;
}

TrustedCertRecord KeyOf(const uint8_t sha1[20], const uint8_t md5[16]) {
  TrustedCertRecord key;
  std::memcpy(key.digests, sha1, 20);
  std::memcpy(key.digests + 20, md5, 16);
  return key;
}

}  // namespace

bool TrustedCert_Compare(const TrustedCertRecord &a, const TrustedCertRecord &b) {
  return std::memcmp(a.digests, b.digests, sizeof a.digests) < 0;
}

TrustedCertRange TrustedCertSet_Get() { return {kFirst, kLast}; }

bool TrustedCertRange_Contains(TrustedCertRange range, const uint8_t sha1[20], const uint8_t md5[16]) {
  TrustedCertRecord key = KeyOf(sha1, md5);
  const TrustedCertRecord *found = std::lower_bound(range.first, range.last, key, TrustedCert_Compare);
  return found != range.last && !TrustedCert_Compare(key, *found);
}

bool TrustedCertSet_Contains(const uint8_t sha1[20], const uint8_t md5[16]) {
  if (TrustedCertRange_Contains(TrustedCertSet_Get(), sha1, md5)) return true;
  TrustedCertRecord key = KeyOf(sha1, md5);
  Configured &configured = ConfiguredPairs();
  std::lock_guard<std::mutex> guard(configured.lock);
  return configured.pairs.count(key) > 0;
}

void TrustedCertSet_Add(const uint8_t sha1[20], const uint8_t md5[16]) {
  Configured &configured = ConfiguredPairs();
  std::lock_guard<std::mutex> guard(configured.lock);
  configured.pairs.insert(KeyOf(sha1, md5));
}
