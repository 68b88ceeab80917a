/*
 * Checks block cipher contexts against known vectors and against libcrypto. The type number
 * carries the algorithm from bit 8 up, the mode in the next nibble and a key size selector in the
 * lowest one; the key has 16 + 8 * selector bytes. Each test gets keyed contexts from the fixture,
 * encrypts and often decrypts again. In CBC mode a context keeps its chaining block between calls,
 * so the key must be set again before decrypting what the same context has encrypted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>

#include "crypto/crypto-fixture.h"
#include "kzm-cipher.h"
#include "kzm-error.h"

namespace {

class CipherTest : public HeapTest {
 protected:
  // The contexts go back while heap_ still exists, since the base class destroys its members after
  // TearDown.
  void TearDown() override {
    for (cipher_ctx *ctx : made_) cipher_destroy(ctx);
  }
  // Creates a context, sets its key and keeps it for TearDown, so callers must not destroy it.
  // cipher_set_key is given no length, so the key must hold the full 16 + 8 * selector bytes for
  // the type.
  cipher_ctx *make(uint16_t type, const Bytes &key) {
    cipher_ctx *ctx = cipher_create(type);
    EXPECT_NE(ctx, nullptr) << std::hex << type;
    if (ctx) made_.push_back(ctx);
    EXPECT_NE(cipher_set_key(ctx, key.data()), 0);
    return ctx;
  }
  // Returns a new buffer as long as the input, as no padding is added. Zero means success here,
  // whereas cipher_set_key reports success with a nonzero value.
  Bytes encrypt(cipher_ctx *ctx, const Bytes &in) {
    Bytes out(in.size());
    EXPECT_EQ(cipher_encrypt(ctx, out.data(), in.data(), (int32_t)in.size()), 0);
    return out;
  }
  Bytes decrypt(cipher_ctx *ctx, const Bytes &in) {
    Bytes out(in.size());
    EXPECT_EQ(cipher_decrypt(ctx, out.data(), in.data(), (int32_t)in.size()), 0);
    return out;
  }
  std::vector<cipher_ctx *> made_;
};

// One row in hex. Plain and cipher are 16 bytes even for Blowfish, whose block is 8, because the
// calls take multiples of 16 alone; the Blowfish rows therefore hold the same block twice.
struct BlockVector {
  uint16_t type;
  const char *key;
  const char *plain;
  const char *cipher;
};

// Camellia: RFC 3713 appendix. Blowfish: the published 64-bit-key vectors;
// an 8-byte key doubled to 16 bytes fills the 72-byte schedule identically.
const BlockVector kVectors[] = {
    {0x110, "0123456789abcdeffedcba9876543210", "0123456789abcdeffedcba9876543210",
     "67673138549669730857065648eabe43"},
    {0x111, "0123456789abcdeffedcba98765432100011223344556677", "0123456789abcdeffedcba9876543210",
     "b4993401b3e996f84ee5cee7d79b09b9"},
    {0x112, "0123456789abcdeffedcba987654321000112233445566778899aabbccddeeff",
     "0123456789abcdeffedcba9876543210", "9acc237dff16d76c20ef7c919e3a7509"},
    {0x010, "00000000000000000000000000000000", "00000000000000000000000000000000",
     "4ef997456198dd784ef997456198dd78"},
    {0x010, "ffffffffffffffffffffffffffffffff", "ffffffffffffffffffffffffffffffff",
     "51866fd5b85ecb8a51866fd5b85ecb8a"},
    {0x010, "30000000000000003000000000000000", "10000000000000011000000000000001",
     "7d856f9a613063f27d856f9a613063f2"},
    {0x010, "0123456789abcdef0123456789abcdef", "11111111111111111111111111111111",
     "61f9c3802281b09661f9c3802281b096"},
    {0x010, "fedcba9876543210fedcba9876543210", "0123456789abcdef0123456789abcdef",
     "0aceab0fc6a0a28d0aceab0fc6a0a28d"},
};

TEST_F(CipherTest, EcbMatchesPublishedVectorsBothWays) {
  for (const BlockVector &v : kVectors) {
    cipher_ctx *ctx = make(v.type, from_hex(v.key));
    Bytes out = encrypt(ctx, from_hex(v.plain));
    EXPECT_EQ(to_hex(out), v.cipher) << std::hex << v.type << " " << v.key;
    // Decrypts in place with the same context. The key need not be set again, as ECB carries
    // nothing over from the encryption.
    cipher_decrypt(ctx, out.data(), out.data(), (int32_t)out.size());
    EXPECT_EQ(to_hex(out), v.plain) << std::hex << v.type << " " << v.key;
  }
}

// The selector must be 0 to 2; cbc picks the row, false being ECB. The result is null if no
// provider offers the cipher, and otherwise the caller has to release it with EVP_CIPHER_free.
const EVP_CIPHER *camellia_reference(uint32_t selector, bool cbc) {
  static const char *const kNames[2][3] = {
      {"CAMELLIA-128-ECB", "CAMELLIA-192-ECB", "CAMELLIA-256-ECB"},
      {"CAMELLIA-128-CBC", "CAMELLIA-192-CBC", "CAMELLIA-256-CBC"}};
  return EVP_CIPHER_fetch(nullptr, kNames[cbc][selector], nullptr);
}

// Encrypts whole blocks with libcrypto. The iv is ignored for ECB.
Bytes reference_encrypt(const EVP_CIPHER *algo, const Bytes &key, const uint8_t *iv, const Bytes &in) {
  EVP_CIPHER_CTX *c = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex2(c, algo, key.data(), iv, nullptr);
  // With whole blocks and no padding, the update call delivers all the output and no final call is
  // needed.
  EVP_CIPHER_CTX_set_padding(c, 0);
  Bytes out(in.size());
  int n = 0;
  EVP_EncryptUpdate(c, out.data(), &n, in.data(), (int)in.size());
  EVP_CIPHER_CTX_free(c);
  return out;
}

// In CBC mode the chaining block starts as the key's first 16 bytes.
TEST_F(CipherTest, CamelliaMatchesReferenceOnRandomInput) {
  // A fixed seed makes a failing round repeatable.
  std::mt19937 rng(11);
  for (uint32_t selector = 0; selector < 3; ++selector) {
    for (bool cbc : {false, true}) {
      const EVP_CIPHER *algo = camellia_reference(selector, cbc);
      if (!algo) GTEST_SKIP() << "libcrypto offers no Camellia";
      for (int round = 0; round < 8; ++round) {
        Bytes key = random_bytes(rng, 16 + 8 * selector);
        Bytes plain = random_bytes(rng, 16 * (1 + rng() % 20));
        // Selector 2 gives 0x112 for ECB and 0x102 for CBC.
        uint16_t type = (uint16_t)(0x100 | (cbc ? 0 : 0x10) | selector);
        cipher_ctx *ctx = make(type, key);
        Bytes expected = reference_encrypt(algo, key, key.data(), plain);
        Bytes buffer = plain;
        // Input and output are the same buffer. For CBC decryption below, this needs each
        // ciphertext block kept until the next block has used it.
        ASSERT_EQ(cipher_encrypt(ctx, buffer.data(), buffer.data(), (int32_t)buffer.size()), 0);
        EXPECT_EQ(buffer, expected) << "selector " << selector << " cbc " << cbc;
        // Encryption left the last ciphertext block as the chaining block. Setting the key puts
        // the starting value back, without which the first decrypted CBC block would be wrong.
        cipher_set_key(ctx, key.data());
        ASSERT_EQ(cipher_decrypt(ctx, buffer.data(), buffer.data(), (int32_t)buffer.size()), 0);
        EXPECT_EQ(buffer, plain);
      }
      // The fetched cipher is counted, so it is released once per mode; the cast is there because
      // the free function takes a non-const pointer.
      EVP_CIPHER_free(const_cast<EVP_CIPHER *>(algo));
    }
  }
}

// Blowfish keys of every selector, longer than 72 bytes included; in CBC
// mode the chaining block starts as P1 and P2 of the expanded key.
TEST_F(CipherTest, BlowfishMatchesReferenceOnRandomInput) {
  std::mt19937 rng(12);
  for (uint32_t selector = 0; selector < 16; ++selector) {
    for (bool cbc : {false, true}) {
      // Selectors 0 to 15 give keys of 16 to 136 bytes; from selector 8 on, the key exceeds the 72
      // bytes that count, and BF_set_key cuts it to the same length.
      Bytes key = random_bytes(rng, 16 + 8 * selector);
      Bytes plain = random_bytes(rng, 16 * (1 + rng() % 10));
      BF_KEY ref;
      BF_set_key(&ref, (int)key.size(), key.data());
      Bytes expected(plain.size());
      if (cbc) {
        uint8_t iv[8];
        // Writes P[0] and then P[1] with the high byte first: n = 0 takes P[0] >> 24, n = 5 takes
        // P[1] >> 16 and n = 7 the low byte of P[1].
        for (int n = 0; n < 8; ++n) iv[n] = (uint8_t)(ref.P[n / 4] >> (24 - 8 * (n % 4)));
        // This call overwrites iv with the last cipher block, so iv is built afresh for each
        // message.
        BF_cbc_encrypt(plain.data(), expected.data(), (long)plain.size(), &ref, iv, BF_ENCRYPT);
      } else {
        // BF_ecb_encrypt handles one 8-byte block per call.
        for (size_t at = 0; at < plain.size(); at += 8)
          BF_ecb_encrypt(plain.data() + at, expected.data() + at, &ref, BF_ENCRYPT);
      }
      cipher_ctx *ctx = make((uint16_t)((cbc ? 0 : 0x10) | selector), key);
      Bytes out = encrypt(ctx, plain);
      EXPECT_EQ(out, expected) << "selector " << selector << " cbc " << cbc;
      cipher_set_key(ctx, key.data());
      EXPECT_EQ(decrypt(ctx, out), plain);
    }
  }
}

TEST_F(CipherTest, BlowfishKeyBytesPast72DoNotCount) {
  Bytes key(136, 0x42);
  // Type 0x01F is Blowfish in ECB mode with selector 15, hence the 136-byte key. Byte 100, changed
  // for the second context, lies beyond the first 72.
  cipher_ctx *a = make(0x01F, key);
  key[100] ^= 0xFF;
  cipher_ctx *b = make(0x01F, key);
  Bytes plain(16, 7);
  EXPECT_EQ(encrypt(a, plain), encrypt(b, plain));
}

// Splits 64 bytes as 16 and 48 for encryption and as 32 and 32 for decryption. Both must match the
// single call, so the chaining block has to survive between calls and return to its start when the
// key is set.
TEST_F(CipherTest, CbcChainCarriesAcrossCallsAndResetsWithKey) {
  std::mt19937 rng(13);
  for (uint16_t type : {0x100, 0x000}) {
    Bytes key = random_bytes(rng, 16);
    Bytes plain = random_bytes(rng, 64);
    cipher_ctx *ctx = make(type, key);
    Bytes whole = encrypt(ctx, plain);
    cipher_set_key(ctx, key.data());
    Bytes first = encrypt(ctx, Bytes(plain.begin(), plain.begin() + 16));
    Bytes rest = encrypt(ctx, Bytes(plain.begin() + 16, plain.end()));
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_EQ(first, whole) << std::hex << type;

    cipher_set_key(ctx, key.data());
    Bytes back = decrypt(ctx, Bytes(whole.begin(), whole.begin() + 32));
    Bytes tail = decrypt(ctx, Bytes(whole.begin() + 32, whole.end()));
    back.insert(back.end(), tail.begin(), tail.end());
    EXPECT_EQ(back, plain) << std::hex << type;
  }
}

TEST_F(CipherTest, ModeIsCbcOnlyForModeNibbleZero) {
  Bytes key(16, 1), plain(32, 0);
  Bytes ecb = encrypt(make(0x110, key), plain);
  // Two equal plaintext blocks encrypt alike in ECB and differ in CBC, which tells the modes apart
  // without a reference. Mode nibbles 1 and 15 must both act as ECB.
  EXPECT_EQ(Bytes(ecb.begin(), ecb.begin() + 16), Bytes(ecb.begin() + 16, ecb.end()));
  EXPECT_EQ(encrypt(make(0x1F0, key), plain), ecb);
  Bytes cbc = encrypt(make(0x100, key), plain);
  EXPECT_NE(Bytes(cbc.begin(), cbc.begin() + 16), Bytes(cbc.begin() + 16, cbc.end()));
}

// A refused size must be visible to the caller and leave the output alone.
TEST_F(CipherTest, BadSizesAreRefusedWithAnErrorCode) {
  const int32_t kInvalid = KZM_ERROR(KZM_EMOD_RESERVED, KZM_SC_INVAL);
  struct Case {
    uint16_t type;
    int32_t size;
  };
  // For Blowfish, 8 and 24 are whole blocks and are still refused: the size must be a positive
  // multiple of 16 for both algorithms.
  const Case cases[] = {{0x110, 0}, {0x110, -16}, {0x110, 15}, {0x110, 17}, {0x010, 8}, {0x010, 24}};
  for (const Case &c : cases) {
    cipher_ctx *ctx = make(c.type, Bytes(16, 3));
    Bytes in(32, 0x11), out(32, 0xEE);
    // Clears earlier messages, so the count of 2 below covers this row's encrypt and decrypt
    // calls.
    log_.clear();
    EXPECT_EQ(cipher_encrypt(ctx, out.data(), in.data(), c.size), kInvalid) << c.size;
    EXPECT_EQ(cipher_decrypt(ctx, out.data(), in.data(), c.size), kInvalid) << c.size;
    EXPECT_EQ(out, Bytes(32, 0xEE));
    EXPECT_EQ(log_.count("W:cipher: bad size=" + std::to_string(c.size)), 2u) << c.size;
  }
}

TEST_F(CipherTest, NullArgumentsAreRefused) {
  const int32_t kInvalid = KZM_ERROR(KZM_EMOD_RESERVED, KZM_SC_INVAL);
  cipher_ctx *ctx = make(0x110, Bytes(16, 3));
  uint8_t buffer[16] = {};
  EXPECT_EQ(cipher_encrypt(nullptr, buffer, buffer, 16), kInvalid);
  EXPECT_EQ(cipher_encrypt(ctx, nullptr, buffer, 16), kInvalid);
  EXPECT_EQ(cipher_decrypt(ctx, buffer, nullptr, 16), kInvalid);
  // cipher_set_key reports failure as 0, unlike the encrypt and decrypt calls, where 0 is success.
  EXPECT_EQ(cipher_set_key(ctx, nullptr), 0);
  EXPECT_EQ(cipher_set_key(nullptr, buffer), 0);
  cipher_destroy(nullptr);
}

TEST_F(CipherTest, UnknownAlgorithmIsRefused) {
  // The algorithm is the part above the low byte: 0x200 is logged as 2 and 0xF12, in decimal, as
  // 15.
  EXPECT_EQ(cipher_create(0x200), nullptr);
  EXPECT_EQ(cipher_create(0xF12), nullptr);
  EXPECT_EQ(log_.count("W:cipher: cannot operator '2'"), 1u);
  EXPECT_EQ(log_.count("W:cipher: cannot operator '15'"), 1u);
}

}  // namespace
