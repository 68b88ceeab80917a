/*
 * Tests the table-driven checksums and the ARC4 stream cipher against independent results. The
 * checksums are compared with a bitwise calculation, and their results can be passed back in to
 * continue over further data. ARC4 is compared with known key streams and with libcrypto. An ARC4
 * state advances with every byte crypted or skipped, so it must be initialised again before
 * decrypting from the start.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

#include "crypto/crypto-fixture.h"
#include "kzm-cipher.h"
#include "kzm-crc.h"
#include "crypto/arcfour.h"

namespace {

// Bit-by-bit reflected CRC, the definition the tables must agree with.
uint32_t reference_crc(uint32_t poly_reflected, uint32_t init, uint32_t xor_out, const Bytes &data) {
  // Each byte enters at the low end and is shifted out over eight steps, with the polynomial,
  // given in reversed bit order, folded in whenever a 1 leaves.
  uint32_t c = init;
  for (uint8_t b : data) {
    c ^= b;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ poly_reflected : c >> 1;
  }
  return c ^ xor_out;
}

TEST(Crc, CheckValuesOf123456789) {
  EXPECT_EQ(crc8(0, "123456789", 9), 0xF4);
  EXPECT_EQ(crc16(0, "123456789", 9), 0x906E);
}

TEST(Crc, MatchesBitwiseDefinitionOnRandomData) {
  std::mt19937 rng(7);
  for (size_t size : {1u, 2u, 31u, 256u, 1000u}) {
    Bytes data = random_bytes(rng, size);
    // Passing 0 corresponds to the reference's start value of 0xFF: the final inversion is undone
    // on entry, which is also why a finished result can be passed back in.
    EXPECT_EQ(crc8(0, data.data(), (int32_t)size), reference_crc(0x8C, 0xFF, 0xFF, data)) << size;
    EXPECT_EQ(crc16(0, data.data(), (int32_t)size), reference_crc(0x8408, 0xFFFF, 0xFFFF, data))
        << size;
  }
}

TEST(Crc, ChainingOverPiecesEqualsOneCall) {
  std::mt19937 rng(8);
  Bytes data = random_bytes(rng, 97);
  uint16_t whole16 = crc16(0, data.data(), 97);
  uint8_t whole8 = crc8(0, data.data(), 97);
  // Splits 0 and 97 leave one piece empty, and that call must hand back the checksum unchanged.
  for (int32_t split = 0; split <= 97; ++split) {
    EXPECT_EQ(crc16(crc16(0, data.data(), split), data.data() + split, 97 - split), whole16) << split;
    EXPECT_EQ(crc8(crc8(0, data.data(), split), data.data() + split, 97 - split), whole8) << split;
  }
}

TEST(Crc, NonPositiveLengthReturnsCrcUnchanged) {
  for (int32_t length : {0, -1, -100}) {
    EXPECT_EQ(crc8(0x5A, "x", length), 0x5A);
    EXPECT_EQ(crc16(0x1234, "x", length), 0x1234);
    // With no bytes to read, a null data pointer is allowed.
    EXPECT_EQ(crc16(0x1234, nullptr, length), 0x1234);
  }
}

// RFC 6229 key streams (encryption of zeros) at a few offsets.
struct Rc4Vector {
  const char *key;
  // Position in the key stream of the first of the 16 bytes in stream.
  uint32_t offset;
  const char *stream;
};

const Rc4Vector kRc4Vectors[] = {
    {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
    {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
    {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
    {"0102030405", 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
    {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
    {"0102030405060708090a0b0c0d0e0f10", 16, "5248c4959014126a6e8a84f11d1a9e1c"},
    {"0102030405060708090a0b0c0d0e0f10", 240, "065902e4b620f6cc36c8589f66432f2b"},
    {"0102030405060708090a0b0c0d0e0f10", 4096, "a36a4c301ae8ac13610ccbc12256cacc"},
};

// Reaches each offset in two ways: one state skips there, the other encrypts zeros up to it. Zeros
// XORed with the key stream give the key stream itself, so both must produce the same 16 bytes.
TEST(Arc4, KeyStreamMatchesPublishedVectors) {
  for (const Rc4Vector &v : kRc4Vectors) {
    Bytes key = from_hex(v.key);
    arc4_state by_skip, by_crypt;
    arc4_init(&by_skip, key.data(), (int32_t)key.size());
    arc4_init(&by_crypt, key.data(), (int32_t)key.size());
    arc4_skip(&by_skip, v.offset);
    Bytes zeros(v.offset + 16, 0), out(v.offset + 16);
    arc4_crypt(&by_crypt, out.data(), zeros.data(), (int32_t)zeros.size());
    EXPECT_EQ(to_hex(out.data() + v.offset, 16), v.stream) << v.key << " @" << v.offset;
    arc4_crypt(&by_skip, out.data(), zeros.data(), 16);
    EXPECT_EQ(to_hex(out.data(), 16), v.stream) << v.key << " skip @" << v.offset;
  }
}

TEST(Arc4, PiecesInPlaceAndRoundTripMatchReference) {
  std::mt19937 rng(9);
  for (int round = 0; round < 20; ++round) {
    Bytes key = random_bytes(rng, 1 + rng() % 40);
    Bytes plain = random_bytes(rng, rng() % 700);
    RC4_KEY ref;
    RC4_set_key(&ref, (int)key.size(), key.data());
    Bytes expected(plain.size());
    RC4(&ref, plain.size(), plain.data(), expected.data());

    arc4_state state;
    ASSERT_EQ(arc4_init(&state, key.data(), (int32_t)key.size()), &state);
    Bytes buffer = plain;
    size_t at = 0;
    while (at < buffer.size()) {
      // A piece may be 0 bytes long. The call must then return its output pointer unmoved and
      // leave the state alone; the loop simply draws again.
      size_t piece = std::min<size_t>(buffer.size() - at, rng() % 50);
      uint8_t *end = static_cast<uint8_t *>(
          arc4_crypt(&state, buffer.data() + at, buffer.data() + at, (int32_t)piece));
      ASSERT_EQ(end, buffer.data() + at + piece);
      at += piece;
    }
    EXPECT_EQ(buffer, expected);

    // Encryption and decryption are the same XOR, but the state has moved on and must restart from
    // the key.
    arc4_init(&state, key.data(), (int32_t)key.size());
    arc4_crypt(&state, buffer.data(), buffer.data(), (int32_t)buffer.size());
    EXPECT_EQ(buffer, plain);
  }
}

TEST(Arc4, EmptyKeyActsAsOneZeroByteAndWarns) {
  LogCapture log;
  const uint8_t zero = 0;
  for (int32_t length : {0, -5}) {
    arc4_state empty, one_zero;
    arc4_init(&empty, nullptr, length);
    arc4_init(&one_zero, &zero, 1);
    // Comparing whole structs works only if initialisation writes every byte of the uninitialised
    // locals. The null key also shows that a length of 0 or less reads nothing.
    EXPECT_EQ(std::memcmp(&empty, &one_zero, sizeof empty), 0) << length;
  }
  // One warning for each of the two lengths; the one-byte key adds none.
  EXPECT_EQ(log.count("W:arc4: init: keylen<0"), 2u);
}

}  // namespace
