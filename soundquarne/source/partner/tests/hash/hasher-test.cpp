// Digests and HMACs against the published test vectors, the running hash's
// peeks and copies, and its failures.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "bcrypt-hasher.h"
#include "hash/hash-context.h"

namespace {

using namespace BCryptHasher;

std::string Hex(const std::vector<uint8_t> &bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::string Bytes(const std::string &hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

void Feed(IHasher &hasher, const std::string &data) {
  EXPECT_GE(hasher.HashData(reinterpret_cast<const uint8_t *>(data.data()), static_cast<uint32_t>(data.size())), 0);
}

std::string Digest(HashAlgorithm algorithm, const std::string &data) {
  auto hasher = CreateHasher(algorithm);
  Feed(*hasher, data);
  return Hex(hasher->FinishHash());
}

std::string Hmac(const std::string &key, const std::string &data) {
  auto hasher = CreateHmacSha256Hasher(reinterpret_cast<const uint8_t *>(key.data()), static_cast<uint32_t>(key.size()));
  Feed(*hasher, data);
  return Hex(hasher->FinishHash());
}

// RFC 1321's suite for MD5, FIPS 180's examples for the SHA family.
TEST(HasherTest, DigestVectors) {
  struct Case {
    HashAlgorithm algorithm;
    std::string data;
    const char *digest;
  } cases[] = {
      {HashAlgorithm::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {HashAlgorithm::Md5, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {HashAlgorithm::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {HashAlgorithm::Md5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {HashAlgorithm::Md5, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {HashAlgorithm::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {HashAlgorithm::Sha1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {HashAlgorithm::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {HashAlgorithm::Sha256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {HashAlgorithm::Sha512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
       "454d4423643ce80e2a9ac94fa54ca49f"},
  };
  for (const Case &c : cases) EXPECT_EQ(Digest(c.algorithm, c.data), c.digest) << c.data;
}

// RFC 4231, test cases 1 to 4, 6 and 7 (case 5 is a truncated MAC).
TEST(HasherTest, HmacSha256Vectors) {
  struct Case {
    std::string key;
    std::string data;
    const char *mac;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {Bytes("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {std::string(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const Case &c : cases) EXPECT_EQ(Hmac(c.key, c.data), c.mac) << c.data;
}

TEST(HasherTest, EmptyKeyIsStillAnHmac) {
  const char *kEmptyKeyEmptyData = "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad";
  EXPECT_EQ(Hmac("", ""), kEmptyKeyEmptyData);
  EXPECT_NE(Hmac("", ""), Digest(HashAlgorithm::Sha256, ""));
}

TEST(HasherTest, DigestLengths) {
  struct Case {
    HashAlgorithm algorithm;
    size_t length;
  } cases[] = {{HashAlgorithm::Md5, 16}, {HashAlgorithm::Sha1, 20}, {HashAlgorithm::Sha256, 32},
               {HashAlgorithm::Sha512, 64}};
  for (const Case &c : cases) {
    auto hasher = CreateHasher(c.algorithm);
    EXPECT_EQ(hasher->PeekHash().size(), c.length);
    EXPECT_EQ(hasher->FinishHash().size(), c.length);
  }
  uint8_t key = 1;
  EXPECT_EQ(CreateHmacSha256Hasher(&key, 1)->FinishHash().size(), 32u);
}

TEST(HasherTest, PeeksLeaveTheStreamRunning) {
  for (bool keyed : {false, true}) {
    SCOPED_TRACE(keyed ? "hmac" : "digest");
    uint8_t key = 'k';
    auto make = [&] { return keyed ? CreateHmacSha256Hasher(&key, 1) : CreateHasher(HashAlgorithm::Sha256); };
    auto whole = make();
    Feed(*whole, "first part, second part");
    std::vector<uint8_t> expected = whole->FinishHash();

    auto peeked = make();
    Feed(*peeked, "first part");
    std::vector<uint8_t> peek = peeked->PeekHash();
    EXPECT_EQ(peeked->PeekHash(), peek);
    auto prefix = make();
    Feed(*prefix, "first part");
    EXPECT_EQ(prefix->FinishHash(), peek);
    EXPECT_EQ(peeked->HashData(nullptr, 0), 0);
    Feed(*peeked, ", second part");
    EXPECT_EQ(peeked->FinishHash(), expected);
  }
}

TEST(HasherTest, CopiesRunOnTheirOwn) {
  HashContext context(static_cast<int32_t>(HashAlgorithm::Sha256), nullptr, 0);
  context.HashData(reinterpret_cast<const uint8_t *>("ab"), 2);
  HashContext copy(context);
  copy.HashData(reinterpret_cast<const uint8_t *>("c"), 1);
  EXPECT_EQ(Hex(copy.Finish()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  HashContext &same = context;
  context = same;
  EXPECT_EQ(Hex(context.Finish()), "fb8e20fc2e4c3f248c60c39bd652f3c1347298bb977b8b4d5903b85055620603");
}

void ExpectError(const std::function<void()> &call, const char *what, bool logic) {
  try {
    call();
    ADD_FAILURE() << "no error, expected " << what;
  } catch (const std::logic_error &error) {
    EXPECT_TRUE(logic);
    EXPECT_STREQ(error.what(), what);
  } catch (const std::runtime_error &error) {
    EXPECT_FALSE(logic);
    EXPECT_STREQ(error.what(), what);
  }
}

TEST(HasherTest, Failures) {
  for (int algorithm : {4, -1, 100})
    ExpectError([&] { CreateHasher(static_cast<HashAlgorithm>(algorithm)); }, "Failed to BCryptOpenAlgorithmProvider",
                false);

  HashContext running(static_cast<int32_t>(HashAlgorithm::Md5), nullptr, 0);
  HashContext moved(std::move(running));
  EXPECT_EQ(moved.Finish().size(), 16u);
  ExpectError([&] { running.HashData(reinterpret_cast<const uint8_t *>("x"), 1); }, "not constructed.", true);
  ExpectError([&] { running.Finish(); }, "not constructed.", true);
  ExpectError([&] { running.Peek(); }, "not constructed.", true);
  HashContext empty;
  ExpectError([&] { empty.Finish(); }, "not constructed.", true);
  HashContext assigned = std::move(moved);
  ExpectError([&] { moved.HashData(nullptr, 0); }, "not constructed.", true);
}

}  // namespace
