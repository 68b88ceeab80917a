// The one hasher: a running hash behind the abstract interface.
#include "bcrypt-hasher.h"

#include "hash/hash-context.h"

namespace BCryptHasher {

namespace {

constexpr int32_t kSha256 = static_cast<int32_t>(HashAlgorithm::Sha256);

class BCryptHasher final : public IHasher {
 public:
  explicit BCryptHasher(HashContext context) : context_(std::move(context)) {}
  int32_t HashData(const uint8_t *data, uint32_t size) override { return context_.HashData(data, size); }
  std::vector<uint8_t> FinishHash() override { return context_.Finish(); }
  std::vector<uint8_t> PeekHash() override { return context_.Peek(); }

 private:
  HashContext context_;
};

}  // namespace

std::unique_ptr<IHasher> CreateHasher(HashAlgorithm algorithm) {
  return std::make_unique<BCryptHasher>(HashContext(static_cast<int32_t>(algorithm), nullptr, 0));
}

std::unique_ptr<IHasher> CreateHmacSha256Hasher(const uint8_t *key, uint32_t key_length) {
  return std::make_unique<BCryptHasher>(HashContext(kSha256, key, key_length));
}

}  // namespace BCryptHasher
