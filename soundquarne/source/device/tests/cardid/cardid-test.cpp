// The card-ID code against its fixed cases, a round trip of random UIDs
// whose ciphertexts are checked against Nettle's Triple DES, and the key's
// refusals.
#include <gtest/gtest.h>
#include <nettle/des.h>

#include <cstring>
#include <random>
#include <string>

#include "device-card-id.h"

namespace {

const char kAlphabetLetters[] = "0123456789ABCDEFGHJKLMNPRSTUWXYZ";

int LetterOf(char c) { return static_cast<int>(std::strchr(kAlphabetLetters, c) - kAlphabetLetters); }

// The 64 cipher bits a code carries, read back from its unchained groups.
uint64_t CipherOfCode(const char *code) {
  int v[16];
  for (int i = 0; i < 16; ++i) v[i] = LetterOf(code[i]);
  for (int i = 13; i >= 1; --i) v[i] ^= v[i - 1];
  v[0] ^= v[14];
  unsigned __int128 bits = 0;
  for (int i = 0; i < 13; ++i) bits = (bits << 5) | static_cast<unsigned>(v[i]);
  return static_cast<uint64_t>(bits >> 1);
}

uint64_t NettleCipher(const char *key, const uint8_t uid[8]) {
  uint8_t key_bytes[DES3_KEY_SIZE];
  size_t length = std::strlen(key);
  for (size_t i = 0; i < sizeof key_bytes; ++i) key_bytes[i] = static_cast<uint8_t>(key[i % length] << 1);
  des3_ctx ctx;
  des3_set_key(&ctx, key_bytes);
  uint8_t out[8];
  des3_encrypt(&ctx, 8, out, uid);
  uint64_t block = 0;
  for (uint8_t byte : out) block = (block << 8) | byte;
  return block;
}

class CardIdTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SetCardIdKey(nullptr), 0); }
  void TearDown() override { SetCardIdKey(nullptr); }
};

TEST_F(CardIdTest, ParseCardUidTakesExactlySixteenHexDigits) {
  struct Case {
    const char *text;
    int32_t result;
  } cases[] = {
      {"E00401020304050", kCardIdBadUid},     // 15 digits
      {"E0040102030405067", kCardIdBadUid},   // 17 digits
      {"E00401020304050G", kCardIdBadUid},    // a letter past F
      {"", kCardIdBadUid},
      {"e004010203040506", kCardIdOk},
  };
  for (const Case &c : cases) {
    uint8_t uid[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(ParseCardUid(uid, c.text), c.result) << c.text;
    if (c.result != kCardIdOk) {
      EXPECT_EQ(uid[0], 0xAA) << c.text;
    }
  }
  uint8_t uid[8];
  ASSERT_EQ(ParseCardUid(uid, "E004010203040506"), kCardIdOk);
  const uint8_t reversed[8] = {0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x04, 0xE0};
  EXPECT_EQ(std::memcmp(uid, reversed, 8), 0);
}

TEST_F(CardIdTest, EncodeAnswersItsCodes) {
  struct Case {
    int32_t kind;
    const char *uid;
    int32_t result;
    const char *code;
  } cases[] = {
      {kCardIdKindIso15693, "E005010203040506", kCardIdBadUid, ""},
      {kCardIdKindFelica, "1234567890ABCDEF", kCardIdBadUid, ""},
      {kCardIdKindOther, "4134567890ABCDEF", kCardIdBadUid, ""},
      {kCardIdKindVersion, "E004010203040506", kCardIdVersionWritten, "Jan 23 2014"},
      {3, "E004010203040506", kCardIdUnknownKind, ""},
  };
  for (const Case &c : cases) {
    CardIdRecord record = {};
    record.kind = c.kind;
    ASSERT_EQ(ParseCardUid(record.uid, c.uid), kCardIdOk);
    std::memset(record.code, 'x', sizeof record.code - 1);
    EXPECT_EQ(CardIdEncode(&record), c.result) << c.kind << " " << c.uid;
    EXPECT_STREQ(record.code, c.code) << c.kind << " " << c.uid;
  }
  EXPECT_EQ(CardIdEncode(nullptr), kCardIdNullRecord);
}

TEST_F(CardIdTest, RandomUidsRoundTripUnderTheTripleDesOfNettle) {
  std::mt19937_64 random(20140123);
  const int32_t kinds[] = {kCardIdKindIso15693, kCardIdKindFelica, kCardIdKindOther};
  for (int n = 0; n < 10000; ++n) {
    CardIdRecord record = {};
    record.kind = kinds[n % 3];
    uint64_t bits = random();
    std::memcpy(record.uid, &bits, 8);
    if (record.kind == kCardIdKindIso15693) {
      record.uid[7] = 0xE0;
      record.uid[6] = 0x04;
    } else if (record.kind == kCardIdKindFelica) {
      record.uid[7] &= 0x0F;
    } else {
      record.uid[7] = 0x40;
    }
    ASSERT_EQ(CardIdEncode(&record), kCardIdOk);
    ASSERT_EQ(std::strlen(record.code), 16u);
    ASSERT_EQ(CipherOfCode(record.code), NettleCipher(kCardIdDefaultKey, record.uid)) << record.code;
    uint8_t back[8];
    ASSERT_EQ(CardIdDecode(back, record.code), 0) << record.code;
    ASSERT_EQ(std::memcmp(back, record.uid, 8), 0) << record.code;
  }
}

// A 5-bit sum folded with an end-around carry cannot tell 0 from 31, so
// swapping '0' and 'Z' in a cipher group keeps the checksum; such a code
// decodes, but never to the card it came from.
TEST_F(CardIdTest, EverySingleLetterChangeFailsToGiveTheCardBack) {
  CardIdRecord record = {};
  record.kind = kCardIdKindIso15693;
  ASSERT_EQ(ParseCardUid(record.uid, "E004015012345678"), kCardIdOk);
  ASSERT_EQ(CardIdEncode(&record), kCardIdOk);
  for (int position = 0; position < 16; ++position) {
    for (const char *letter = kAlphabetLetters; *letter; ++letter) {
      if (*letter == record.code[position]) continue;
      std::string changed = record.code;
      changed[position] = *letter;
      uint8_t back[8] = {};
      int32_t result = CardIdDecode(back, changed.c_str());
      bool zero_z_swap = (LetterOf(*letter) ^ LetterOf(record.code[position])) == 31;
      if (result == 0) {
        EXPECT_TRUE(zero_z_swap) << changed;
        EXPECT_NE(std::memcmp(back, record.uid, 8), 0) << changed;
      }
    }
  }
  uint8_t back[8];
  EXPECT_EQ(CardIdDecode(back, "0123456789ABCDE"), -1);
  EXPECT_EQ(CardIdDecode(back, "0123456789ABCDEI"), -1);
}

TEST_F(CardIdTest, RefusedKeysKeepTheScheduleBefore) {
  CardIdRecord before = {};
  before.kind = kCardIdKindFelica;
  ASSERT_EQ(ParseCardUid(before.uid, "0123456789ABCDEF"), kCardIdOk);
  ASSERT_EQ(CardIdEncode(&before), kCardIdOk);
  const char *refused[] = {
      "",
      "ABCDEFGH",                  // repeats: K1 = K2
      "ABCDEFGHabcdefghabcdefgh",  // K2 = K3
      "ppppxxxxABCDEFGHabcdefgh",  // K1 the weak key E0E0E0E0F1F1F1F1
  };
  for (const char *key : refused) {
    EXPECT_EQ(SetCardIdKey(key), -1) << key;
    CardIdRecord after = before;
    ASSERT_EQ(CardIdEncode(&after), kCardIdOk);
    EXPECT_STREQ(after.code, before.code) << key;
  }
  const char other_key[] = "ABCDEFGHabcdefgh12345678";
  ASSERT_EQ(SetCardIdKey(other_key), 0);
  CardIdRecord other = before;
  ASSERT_EQ(CardIdEncode(&other), kCardIdOk);
  EXPECT_STRNE(other.code, before.code);
  EXPECT_EQ(CipherOfCode(other.code), NettleCipher(other_key, other.uid));
}

}  // namespace
