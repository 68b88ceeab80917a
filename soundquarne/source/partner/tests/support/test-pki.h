// A certificate chain made at start for the loopback servers: a root, an
// intermediate and a server certificate for 127.0.0.1, written as PEM
// files into a fresh folder (ca.pem, server.pem with the intermediate,
// server-key.pem), with each certificate's SHA-1 and MD5 digests.
#ifndef PARTNER_TESTS_TEST_PKI_H
#define PARTNER_TESTS_TEST_PKI_H

#include <array>
#include <cstdint>
#include <string>

namespace partner_test {

struct CertDigests {
  std::array<uint8_t, 20> sha1;
  std::array<uint8_t, 16> md5;
  std::string Hex() const;  // "SHA1:<hex>/MD5:<hex>", as the executor logs it
};

class TestPki {
 public:
  // name: the folder's prefix and the certificates' common names.
  explicit TestPki(const std::string &name);
  ~TestPki();
  TestPki(const TestPki &) = delete;
  TestPki &operator=(const TestPki &) = delete;

  std::string CaFile() const { return folder_ + "/ca.pem"; }
  std::string ChainFile() const { return folder_ + "/server.pem"; }
  std::string KeyFile() const { return folder_ + "/server-key.pem"; }
  const CertDigests &Root() const { return digests_[2]; }
  // Leaf, intermediate, root.
  const CertDigests &At(int i) const { return digests_[i]; }

 private:
  std::string folder_;
  CertDigests digests_[3];
};

}  // namespace partner_test

#endif
