// DES (FIPS 46-3) on one 64-bit block, the first byte of the block
// its most significant byte. Enough for the card-ID code's Triple DES; no
// modes, no parity handling.
#ifndef DEVICE_CARDID_DES_H
#define DEVICE_CARDID_DES_H

#include <cstdint>

enum { kDesRounds = 16 };

struct DesSchedule {
  uint64_t subkeys[kDesRounds];  // 48 bits each, in round order
};

// Builds the schedule of an 8-byte key (the parity bits are ignored).
void DesSetKey(DesSchedule *schedule, const uint8_t key[8]);
// True when the key, parity bits ignored, is one of the 16 weak or
// semi-weak DES keys.
bool DesIsWeakKey(const uint8_t key[8]);
// Triple DES in EDE form with K1, K2, K3 (keying option 1): encipher with
// K1, decipher with K2, encipher with K3; and the inverse.
uint64_t Des3Encipher(const DesSchedule keys[3], uint64_t block);
uint64_t Des3Decipher(const DesSchedule keys[3], uint64_t block);

#endif
