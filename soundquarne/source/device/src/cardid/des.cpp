// DES by its tables: each permutation is a list of 1-based source bit
// positions counted from the most significant bit, as the standard prints
// them.
#include "cardid/des.h"

#include <cstring>

namespace {

const uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

const uint8_t kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

const uint8_t kRoundPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                       26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                       3,  9, 19, 13, 30, 6,  22, 11, 4,  25};

const uint8_t kKeyChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                 10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                 63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

const uint8_t kKeyChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                                 41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                                 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

const uint8_t kKeyRotations[kDesRounds] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Indexed by row (outer bits) * 16 + column (inner four bits).
const uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,
     0,  15, 7,  4, 14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3, 8,
     4,  1,  14, 8, 13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5, 0,
     15, 12, 8,  2, 4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6, 13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0, 1,  10, 6,  9, 11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,  9,  3, 2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6, 7,  12, 0,  5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3, 4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8, 15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6, 9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8, 5,  11, 12, 4,  15,
     13, 8,  11, 5, 6,  15, 0,  3,  4,  7, 2, 12, 1,  10, 14, 9,
     10, 6,  9,  0, 12, 11, 7,  13, 15, 1, 3, 14, 5,  2,  8,  4,
     3,  15, 0,  6, 10, 1,  13, 8,  9,  4, 5, 11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0, 14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9, 8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3, 0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4, 5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7, 12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2, 8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9, 7,  5,  10, 6, 1,
     13, 0,  11, 7,  4,  9, 1,  10, 14, 3,  5, 12, 2,  15, 8, 6,
     1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6, 8,  0,  5,  9, 2,
     6,  11, 13, 8,  1,  4, 10, 7,  9,  5,  0, 15, 14, 2,  3, 12},
    {13, 2,  8,  4, 6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8, 10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1, 9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7, 4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// The weak and semi-weak keys with their parity bits cleared.
const uint8_t kWeakKeys[16][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
    {0xE0, 0xE0, 0xE0, 0xE0, 0xF0, 0xF0, 0xF0, 0xF0}, {0x1E, 0x1E, 0x1E, 0x1E, 0x0E, 0x0E, 0x0E, 0x0E},
    {0x00, 0x1E, 0x00, 0x1E, 0x00, 0x0E, 0x00, 0x0E}, {0x1E, 0x00, 0x1E, 0x00, 0x0E, 0x00, 0x0E, 0x00},
    {0x00, 0xE0, 0x00, 0xE0, 0x00, 0xF0, 0x00, 0xF0}, {0xE0, 0x00, 0xE0, 0x00, 0xF0, 0x00, 0xF0, 0x00},
    {0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE}, {0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00},
    {0x1E, 0xE0, 0x1E, 0xE0, 0x0E, 0xF0, 0x0E, 0xF0}, {0xE0, 0x1E, 0xE0, 0x1E, 0xF0, 0x0E, 0xF0, 0x0E},
    {0x1E, 0xFE, 0x1E, 0xFE, 0x0E, 0xFE, 0x0E, 0xFE}, {0xFE, 0x1E, 0xFE, 0x1E, 0xFE, 0x0E, 0xFE, 0x0E},
    {0xE0, 0xFE, 0xE0, 0xFE, 0xF0, 0xFE, 0xF0, 0xFE}, {0xFE, 0xE0, 0xFE, 0xE0, 0xFE, 0xF0, 0xFE, 0xF0}};

uint64_t Permute(uint64_t in, int in_bits, const uint8_t *table, int out_bits) {
  uint64_t out = 0;
  for (int i = 0; i < out_bits; ++i) out = (out << 1) | ((in >> (in_bits - table[i])) & 1);
  return out;
}

uint32_t Rotate28(uint32_t half, int count) {
  return ((half << count) | (half >> (28 - count))) & 0x0FFFFFFF;
}

// Each S-box with the round permutation applied to its output, so a
// round is eight lookups.
struct SpTables {
  uint32_t box[8][64];
  SpTables() {
    for (int b = 0; b < 8; ++b) {
      for (unsigned six = 0; six < 64; ++six) {
        unsigned row = ((six >> 4) & 2) | (six & 1);
        unsigned column = (six >> 1) & 0xF;
        uint32_t out = static_cast<uint32_t>(kSBoxes[b][row * 16 + column]) << (28 - 4 * b);
        box[b][six] = static_cast<uint32_t>(Permute(out, 32, kRoundPermutation, 32));
      }
    }
  }
};

const SpTables &Sp() {
  static const SpTables tables;
  return tables;
}

uint32_t RotateRight32(uint32_t value, unsigned count) {
  count &= 31;
  return count == 0 ? value : (value >> count) | (value << (32 - count));
}

// The expansion takes for box b the six bits 4b to 4b + 5 (1-based,
// wrapping) of the right half: one rotation each.
uint32_t RoundFunction(const SpTables &sp, uint32_t right, uint64_t subkey) {
  uint32_t out = 0;
  for (unsigned b = 0; b < 8; ++b) {
    unsigned expanded = RotateRight32(right, 27 - 4 * b + 32) & 0x3F;
    unsigned key = static_cast<unsigned>(subkey >> (42 - 6 * b)) & 0x3F;
    out |= sp.box[b][expanded ^ key];
  }
  return out;
}

// Sixteen rounds on the halves, which come out swapped: the order the
// final permutation takes, and the order the next stage of a Triple DES
// starts from, as its initial permutation undoes the final one.
void Rounds(const DesSchedule *schedule, bool decipher, uint32_t *left, uint32_t *right) {
  const SpTables &sp = Sp();
  uint32_t l = *left, r = *right;
  for (int round = 0; round < kDesRounds; ++round) {
    uint64_t subkey = schedule->subkeys[decipher ? kDesRounds - 1 - round : round];
    uint32_t next = l ^ RoundFunction(sp, r, subkey);
    l = r;
    r = next;
  }
  *left = r;
  *right = l;
}

template <typename Stages>
uint64_t Crypt(uint64_t block, Stages stages) {
  uint64_t permuted = Permute(block, 64, kInitialPermutation, 64);
  uint32_t left = static_cast<uint32_t>(permuted >> 32);
  uint32_t right = static_cast<uint32_t>(permuted);
  stages(&left, &right);
  uint64_t joined = (static_cast<uint64_t>(left) << 32) | right;
  return Permute(joined, 64, kFinalPermutation, 64);
}

}  // namespace

void DesSetKey(DesSchedule *schedule, const uint8_t key[8]) {
  uint64_t key_bits = 0;
  for (int i = 0; i < 8; ++i) key_bits = (key_bits << 8) | key[i];
  uint64_t chosen = Permute(key_bits, 64, kKeyChoice1, 56);
  uint32_t c = static_cast<uint32_t>(chosen >> 28) & 0x0FFFFFFF;
  uint32_t d = static_cast<uint32_t>(chosen) & 0x0FFFFFFF;
  for (int round = 0; round < kDesRounds; ++round) {
    c = Rotate28(c, kKeyRotations[round]);
    d = Rotate28(d, kKeyRotations[round]);
    uint64_t joined = (static_cast<uint64_t>(c) << 28) | d;
    schedule->subkeys[round] = Permute(joined, 56, kKeyChoice2, 48);
  }
}

bool DesIsWeakKey(const uint8_t key[8]) {
  uint8_t stripped[8];
  for (int i = 0; i < 8; ++i) stripped[i] = key[i] & 0xFE;
  for (const uint8_t *weak : kWeakKeys) {
    if (std::memcmp(stripped, weak, 8) == 0) return true;
  }
  return false;
}

uint64_t Des3Encipher(const DesSchedule keys[3], uint64_t block) {
  return Crypt(block, [&](uint32_t *l, uint32_t *r) {
    Rounds(&keys[0], false, l, r);
    Rounds(&keys[1], true, l, r);
    Rounds(&keys[2], false, l, r);
  });
}

uint64_t Des3Decipher(const DesSchedule keys[3], uint64_t block) {
  return Crypt(block, [&](uint32_t *l, uint32_t *r) {
    Rounds(&keys[2], true, l, r);
    Rounds(&keys[1], false, l, r);
    Rounds(&keys[0], true, l, r);
  });
}
