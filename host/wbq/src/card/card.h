// The cards the card manager knows: each a 16-character id, the reference
// id it was given at registration, its e-money balance and its PIN. The
// PIN is never kept: only a random salt and the PBKDF2-SHA-256 digest of
// the PIN under it, compared in constant time.
#ifndef WBQ_CARD_CARD_H
#define WBQ_CARD_CARD_H

#include <cstdint>
#include <vector>

#include "wbq.h"

namespace wbq {

enum { kCardIdLength = 16, kRefIdLength = WBQ_REFID_SIZE - 1, kPinSaltSize = 16, kPinDigestSize = 32 };

struct Card {
  char id[kCardIdLength + 1];
  char refid[kRefIdLength + 1];
  int32_t balance;
  uint8_t salt[kPinSaltSize];
  uint8_t digest[kPinDigestSize];
};

// Exactly 16 letters and digits.
bool card_id_valid(const char *id);
// Exactly 32 letters and digits.
bool refid_valid(const char *refid);
// Exactly 4 digits.
bool pin_valid(const char *pin);

// A new card with a fresh reference id and the PIN's digest; false when
// the random source fails.
bool card_make(const char *id, const char *pin, int32_t balance, Card *card);
bool card_pin_matches(const Card &card, const char *pin);
// The PBKDF2-SHA-256 digest of a secret text (a PIN or a password).
bool pin_digest(const char *pin, const uint8_t salt[kPinSaltSize], uint8_t out[kPinDigestSize]);
Card *card_find(std::vector<Card> &cards, const char *id);

}  // namespace wbq

#endif
