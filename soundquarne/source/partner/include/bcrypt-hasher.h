// Digests (MD5, SHA-1, SHA-256, SHA-512) and HMACs over them, behind one
// abstract hasher. Every failure is an exception: std::runtime_error with
// the failing step's text ("Failed to BCryptOpenAlgorithmProvider",
// "Failed to BCryptCreateHash", "Failed to BCryptDuplicateHash",
// "Failed to BCryptHashData", "Failed to BCryptFinishHash"), or
// std::logic_error "not constructed." for a hasher without a hash.
#ifndef BCRYPT_HASHER_H
#define BCRYPT_HASHER_H

#include <cstdint>
#include <memory>
#include <vector>

namespace BCryptHasher {

enum class HashAlgorithm : int32_t { Md5 = 0, Sha1 = 1, Sha256 = 2, Sha512 = 3 };

// Create, HashData any number of times (PeekHash between them), FinishHash
// once, destroy.
class IHasher {
 public:
  virtual ~IHasher() = default;
  // Non-negative on success.
  virtual int32_t HashData(const uint8_t *data, uint32_t size) = 0;
  virtual std::vector<uint8_t> FinishHash() = 0;
  // The digest of everything fed so far; the hash keeps running.
  virtual std::vector<uint8_t> PeekHash() = 0;
};

std::unique_ptr<IHasher> CreateHasher(HashAlgorithm algorithm);
// An HMAC even for a key of length 0.
std::unique_ptr<IHasher> CreateHmacSha256Hasher(const uint8_t *key, uint32_t key_length);

}  // namespace BCryptHasher

#endif
