// One running hash over libcrypto's digest contexts: a plain digest, or an
// HMAC when made with a key (a key pointer of length 0 is still a key). A
// copy duplicates the running state; a move leaves the source without a
// hash, on which every operation raises "not constructed.".
#ifndef PARTNER_HASH_CONTEXT_H
#define PARTNER_HASH_CONTEXT_H

#include <cstdint>
#include <vector>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace BCryptHasher {

class HashContext {
 public:
  HashContext() = default;
  // algorithm 0 to 3 (MD5, SHA-1, SHA-256, SHA-512); key null for a plain
  // digest. Raises when the hash cannot be made; nothing is left behind.
  HashContext(int32_t algorithm, const uint8_t *key, uint32_t key_length);
  HashContext(const HashContext &source);
  HashContext &operator=(const HashContext &source);
  HashContext(HashContext &&source) noexcept;
  HashContext &operator=(HashContext &&source) noexcept;
  ~HashContext();

  int32_t HashData(const uint8_t *data, uint32_t size);
  std::vector<uint8_t> Finish();
  std::vector<uint8_t> Peek() const;
  uint32_t DigestLength() const { return digest_length_; }

 private:
  void Release();
  void RequireHash() const;

  EVP_MD_CTX *context_ = nullptr;
  uint32_t digest_length_ = 0;
  bool keyed_ = false;
};

}  // namespace BCryptHasher

#endif
