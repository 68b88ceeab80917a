// The running hash. A keyed hash is a signing context over an HMAC key;
// both kinds duplicate with EVP_MD_CTX_copy_ex, so a peek finishes a copy
// and leaves the running hash untouched.
#include "hash/hash-context.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <utility>

namespace BCryptHasher {

namespace {

const EVP_MD *DigestOf(int32_t algorithm) {
  switch (algorithm) {
    case 0:
      return EVP_md5();
    case 1:
      return EVP_sha1();
    case 2:
      return EVP_sha256();
    case 3:
      return EVP_sha512();
    default:
      return nullptr;
  }
}

bool StartHmac(EVP_MD_CTX *context, const EVP_MD *digest, const uint8_t *key, uint32_t key_length) {
  static const uint8_t kNoByte = 0;
  EVP_PKEY *pkey =
      EVP_PKEY_new_raw_private_key(EVP_PKEY_HMAC, nullptr, key_length ? key : &kNoByte, key_length);
  if (!pkey) return false;
  bool started = EVP_DigestSignInit(context, nullptr, digest, nullptr, pkey) == 1;
  EVP_PKEY_free(pkey);
  return started;
}

bool Start(EVP_MD_CTX *context, const EVP_MD *digest, const uint8_t *key, uint32_t key_length) {
  if (key) return StartHmac(context, digest, key, key_length);
  return EVP_DigestInit_ex(context, digest, nullptr) == 1;
}

}  // namespace

HashContext::HashContext(int32_t algorithm, const uint8_t *key, uint32_t key_length) {
  const EVP_MD *digest = DigestOf(algorithm);
  if (!digest) throw std::runtime_error("Failed to BCryptOpenAlgorithmProvider");
  EVP_MD_CTX *context = EVP_MD_CTX_new();
  if (!context || !Start(context, digest, key, key_length)) {
    EVP_MD_CTX_free(context);
    throw std::runtime_error("Failed to BCryptCreateHash");
  }
  context_ = context;
  digest_length_ = static_cast<uint32_t>(EVP_MD_get_size(digest));
  keyed_ = key != nullptr;
}

HashContext::HashContext(const HashContext &source)
    : digest_length_(source.digest_length_), keyed_(source.keyed_) {
  if (!source.context_) return;
  EVP_MD_CTX *context = EVP_MD_CTX_new();
  if (!context || EVP_MD_CTX_copy_ex(context, source.context_) != 1) {
    EVP_MD_CTX_free(context);
    throw std::runtime_error("Failed to BCryptDuplicateHash");
  }
  context_ = context;
}

HashContext &HashContext::operator=(const HashContext &source) {
  if (this != &source) *this = HashContext(source);
  return *this;
}

HashContext::HashContext(HashContext &&source) noexcept
    : context_(std::exchange(source.context_, nullptr)),
      digest_length_(source.digest_length_),
      keyed_(source.keyed_) {}

HashContext &HashContext::operator=(HashContext &&source) noexcept {
  if (this != &source) {
    Release();
    context_ = std::exchange(source.context_, nullptr);
    digest_length_ = source.digest_length_;
    keyed_ = source.keyed_;
  }
  return *this;
}

HashContext::~HashContext() { Release(); }

void HashContext::Release() {
  EVP_MD_CTX_free(context_);
  context_ = nullptr;
}

void HashContext::RequireHash() const {
  if (!context_) throw std::logic_error("not constructed.");
}

int32_t HashContext::HashData(const uint8_t *data, uint32_t size) {
  RequireHash();
  if (size == 0) return 0;
  if (EVP_DigestUpdate(context_, data, size) != 1) throw std::runtime_error("Failed to BCryptHashData");
  return 0;
}

std::vector<uint8_t> HashContext::Finish() {
  RequireHash();
  std::vector<uint8_t> digest(digest_length_, 0);
  bool finished;
  if (keyed_) {
    size_t length = digest.size();
    finished = EVP_DigestSignFinal(context_, digest.data(), &length) == 1 && length == digest.size();
  } else {
    unsigned length = 0;
    finished = EVP_DigestFinal_ex(context_, digest.data(), &length) == 1 && length == digest.size();
  }
  if (!finished) throw std::runtime_error("Failed to BCryptFinishHash");
  return digest;
}

std::vector<uint8_t> HashContext::Peek() const {
  HashContext copy(*this);
  copy.RequireHash();
  return copy.Finish();
}

}  // namespace BCryptHasher
