// Single DES (FIPS 46-3) on one 64-bit block, the first byte of the block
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
uint64_t DesEncipher(const DesSchedule *schedule, uint64_t block);
uint64_t DesDecipher(const DesSchedule *schedule, uint64_t block);

#endif
