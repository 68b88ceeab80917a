#include "card/card.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstring>

namespace wbq {

namespace {

// Enough to make guessing the 10000 PINs from a stolen state file slow.
constexpr int kPinRounds = 20000;

bool all_alnum(const char *text, size_t length) {
  if (!text || std::strlen(text) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (!std::isalnum(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace

bool pin_digest(const char *pin, const uint8_t salt[kPinSaltSize], uint8_t out[kPinDigestSize]) {
  return PKCS5_PBKDF2_HMAC(pin, static_cast<int>(std::strlen(pin)), salt, kPinSaltSize, kPinRounds,
                           EVP_sha256(), kPinDigestSize, out) == 1;
}

bool card_id_valid(const char *id) { return all_alnum(id, kCardIdLength); }

bool refid_valid(const char *refid) { return all_alnum(refid, kRefIdLength); }

bool pin_valid(const char *pin) {
  if (!pin || std::strlen(pin) != 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(pin[i]))) return false;
  }
  return true;
}

bool card_make(const char *id, const char *pin, int32_t balance, Card *card) {
  static const char kHex[] = "0123456789ABCDEF";
  uint8_t random[kRefIdLength / 2];
  *card = Card{};
  if (RAND_bytes(random, sizeof random) != 1 || RAND_bytes(card->salt, kPinSaltSize) != 1) return false;
  std::memcpy(card->id, id, kCardIdLength);
  for (size_t i = 0; i < sizeof random; ++i) {
    card->refid[2 * i] = kHex[random[i] >> 4];
    card->refid[2 * i + 1] = kHex[random[i] & 15];
  }
  card->balance = balance;
  return pin_digest(pin, card->salt, card->digest);
}

bool card_pin_matches(const Card &card, const char *pin) {
  uint8_t digest[kPinDigestSize];
  return pin_valid(pin) && pin_digest(pin, card.salt, digest) &&
         CRYPTO_memcmp(digest, card.digest, kPinDigestSize) == 0;
}

Card *card_find(std::vector<Card> &cards, const char *id) {
  for (Card &card : cards) {
    if (std::strcmp(card.id, id) == 0) return &card;
  }
  return nullptr;
}

}  // namespace wbq
