#include "crypto/cipher-algo.h"

namespace {

constexpr int kMaxGroups = 4;

struct camellia_schedule {
  uint64_t kw[4];
  uint64_t k[6 * kMaxGroups];
  uint64_t ke[2 * (kMaxGroups - 1)];
  uint32_t groups;  // six-round groups: 3 for 128-bit keys, 4 otherwise
};

const uint8_t kSbox1[256] = {
    0x70, 0x82, 0x2c, 0xec, 0xb3, 0x27, 0xc0, 0xe5, 0xe4, 0x85, 0x57, 0x35, 0xea, 0x0c, 0xae, 0x41,
    0x23, 0xef, 0x6b, 0x93, 0x45, 0x19, 0xa5, 0x21, 0xed, 0x0e, 0x4f, 0x4e, 0x1d, 0x65, 0x92, 0xbd,
    0x86, 0xb8, 0xaf, 0x8f, 0x7c, 0xeb, 0x1f, 0xce, 0x3e, 0x30, 0xdc, 0x5f, 0x5e, 0xc5, 0x0b, 0x1a,
    0xa6, 0xe1, 0x39, 0xca, 0xd5, 0x47, 0x5d, 0x3d, 0xd9, 0x01, 0x5a, 0xd6, 0x51, 0x56, 0x6c, 0x4d,
    0x8b, 0x0d, 0x9a, 0x66, 0xfb, 0xcc, 0xb0, 0x2d, 0x74, 0x12, 0x2b, 0x20, 0xf0, 0xb1, 0x84, 0x99,
    0xdf, 0x4c, 0xcb, 0xc2, 0x34, 0x7e, 0x76, 0x05, 0x6d, 0xb7, 0xa9, 0x31, 0xd1, 0x17, 0x04, 0xd7,
    0x14, 0x58, 0x3a, 0x61, 0xde, 0x1b, 0x11, 0x1c, 0x32, 0x0f, 0x9c, 0x16, 0x53, 0x18, 0xf2, 0x22,
    0xfe, 0x44, 0xcf, 0xb2, 0xc3, 0xb5, 0x7a, 0x91, 0x24, 0x08, 0xe8, 0xa8, 0x60, 0xfc, 0x69, 0x50,
    0xaa, 0xd0, 0xa0, 0x7d, 0xa1, 0x89, 0x62, 0x97, 0x54, 0x5b, 0x1e, 0x95, 0xe0, 0xff, 0x64, 0xd2,
    0x10, 0xc4, 0x00, 0x48, 0xa3, 0xf7, 0x75, 0xdb, 0x8a, 0x03, 0xe6, 0xda, 0x09, 0x3f, 0xdd, 0x94,
    0x87, 0x5c, 0x83, 0x02, 0xcd, 0x4a, 0x90, 0x33, 0x73, 0x67, 0xf6, 0xf3, 0x9d, 0x7f, 0xbf, 0xe2,
    0x52, 0x9b, 0xd8, 0x26, 0xc8, 0x37, 0xc6, 0x3b, 0x81, 0x96, 0x6f, 0x4b, 0x13, 0xbe, 0x63, 0x2e,
    0xe9, 0x79, 0xa7, 0x8c, 0x9f, 0x6e, 0xbc, 0x8e, 0x29, 0xf5, 0xf9, 0xb6, 0x2f, 0xfd, 0xb4, 0x59,
    0x78, 0x98, 0x06, 0x6a, 0xe7, 0x46, 0x71, 0xba, 0xd4, 0x25, 0xab, 0x42, 0x88, 0xa2, 0x8d, 0xfa,
    0x72, 0x07, 0xb9, 0x55, 0xf8, 0xee, 0xac, 0x0a, 0x36, 0x49, 0x2a, 0x68, 0x3c, 0x38, 0xf1, 0xa4,
    0x40, 0x28, 0xd3, 0x7b, 0xbb, 0xc9, 0x43, 0xc1, 0x15, 0xe3, 0xad, 0xf4, 0x77, 0xc7, 0x80, 0x9e
};

const uint64_t kSigma[6] = {
    0xA09E667F3BCC908Bull, 0xB67AE8584CAA73B2ull, 0xC6EF372FE94F82BEull,
    0x54FF53A5F1D36F1Cull, 0x10E527FADE682D1Dull, 0xB05688C2B3E6C1FDull,
};

uint8_t rotl8(uint8_t x, int n) { return static_cast<uint8_t>(x << n | x >> (8 - n)); }
uint32_t rotl32(uint32_t x, int n) { return x << n | x >> (32 - n); }

uint8_t sbox1(uint8_t x) { return kSbox1[x]; }
uint8_t sbox2(uint8_t x) { return rotl8(kSbox1[x], 1); }
uint8_t sbox3(uint8_t x) { return rotl8(kSbox1[x], 7); }
uint8_t sbox4(uint8_t x) { return kSbox1[rotl8(x, 1)]; }

uint64_t feistel(uint64_t in, uint64_t key) {
  uint64_t x = in ^ key;
  uint8_t t1 = sbox1(static_cast<uint8_t>(x >> 56));
  uint8_t t2 = sbox2(static_cast<uint8_t>(x >> 48));
  uint8_t t3 = sbox3(static_cast<uint8_t>(x >> 40));
  uint8_t t4 = sbox4(static_cast<uint8_t>(x >> 32));
  uint8_t t5 = sbox2(static_cast<uint8_t>(x >> 24));
  uint8_t t6 = sbox3(static_cast<uint8_t>(x >> 16));
  uint8_t t7 = sbox4(static_cast<uint8_t>(x >> 8));
  uint8_t t8 = sbox1(static_cast<uint8_t>(x));
  uint64_t y1 = t1 ^ t3 ^ t4 ^ t6 ^ t7 ^ t8;
  uint64_t y2 = t1 ^ t2 ^ t4 ^ t5 ^ t7 ^ t8;
  uint64_t y3 = t1 ^ t2 ^ t3 ^ t5 ^ t6 ^ t8;
  uint64_t y4 = t2 ^ t3 ^ t4 ^ t5 ^ t6 ^ t7;
  uint64_t y5 = t1 ^ t2 ^ t6 ^ t7 ^ t8;
  uint64_t y6 = t2 ^ t3 ^ t5 ^ t7 ^ t8;
  uint64_t y7 = t3 ^ t4 ^ t5 ^ t6 ^ t8;
  uint64_t y8 = t1 ^ t4 ^ t5 ^ t6 ^ t7;
  return y1 << 56 | y2 << 48 | y3 << 40 | y4 << 32 | y5 << 24 | y6 << 16 | y7 << 8 | y8;
}

uint64_t fl(uint64_t in, uint64_t key) {
  uint32_t x1 = static_cast<uint32_t>(in >> 32), x2 = static_cast<uint32_t>(in);
  uint32_t k1 = static_cast<uint32_t>(key >> 32), k2 = static_cast<uint32_t>(key);
  x2 ^= rotl32(x1 & k1, 1);
  x1 ^= x2 | k2;
  return static_cast<uint64_t>(x1) << 32 | x2;
}

uint64_t fl_inverse(uint64_t in, uint64_t key) {
  uint32_t y1 = static_cast<uint32_t>(in >> 32), y2 = static_cast<uint32_t>(in);
  uint32_t k1 = static_cast<uint32_t>(key >> 32), k2 = static_cast<uint32_t>(key);
  y1 ^= y2 | k2;
  y2 ^= rotl32(y1 & k1, 1);
  return static_cast<uint64_t>(y1) << 32 | y2;
}

struct u128 {
  uint64_t hi, lo;
};

// Left rotation by n bits, 0 <= n < 128.
u128 rotl128(u128 v, int n) {
  if (n >= 64) {
    v = {v.lo, v.hi};
    n -= 64;
  }
  if (n == 0) return v;
  return {v.hi << n | v.lo >> (64 - n), v.lo << n | v.hi >> (64 - n)};
}

u128 load128(const uint8_t *p) {
  uint64_t hi = static_cast<uint64_t>(cipher_load_be32(p)) << 32 | cipher_load_be32(p + 4);
  uint64_t lo = static_cast<uint64_t>(cipher_load_be32(p + 8)) << 32 | cipher_load_be32(p + 12);
  return {hi, lo};
}

void store128(uint8_t *p, u128 v) {
  cipher_store_be32(p, static_cast<uint32_t>(v.hi >> 32));
  cipher_store_be32(p + 4, static_cast<uint32_t>(v.hi));
  cipher_store_be32(p + 8, static_cast<uint32_t>(v.lo >> 32));
  cipher_store_be32(p + 12, static_cast<uint32_t>(v.lo));
}

// Two Feistel rounds of the key schedule with sigma[first] and sigma[first + 1].
u128 schedule_rounds(u128 d, int first) {
  d.lo ^= feistel(d.hi, kSigma[first]);
  d.hi ^= feistel(d.lo, kSigma[first + 1]);
  return d;
}

// Subkeys in order of use: kw1 kw2, then per group six round keys and,
// between groups, the two FL keys, then kw3 kw4. Each pick gives the upper
// and/or lower half of one rotated 128-bit value.
enum key_source { KL, KR, KA, KB };
enum { HI = 1, LO = 2, BOTH = 3 };
struct key_pick {
  key_source source;
  int rotation;
  int halves;
};

const key_pick kPicks128[] = {
    {KL, 0, BOTH},  {KA, 0, BOTH},  {KL, 15, BOTH}, {KA, 15, BOTH}, {KA, 30, BOTH},
    {KL, 45, BOTH}, {KA, 45, HI},   {KL, 60, LO},   {KA, 60, BOTH}, {KL, 77, BOTH},
    {KL, 94, BOTH}, {KA, 94, BOTH}, {KL, 111, BOTH}, {KA, 111, BOTH},
};
const key_pick kPicks256[] = {
    {KL, 0, BOTH},  {KB, 0, BOTH},  {KR, 15, BOTH}, {KA, 15, BOTH},  {KR, 30, BOTH},
    {KB, 30, BOTH}, {KL, 45, BOTH}, {KA, 45, BOTH}, {KL, 60, BOTH},  {KR, 60, BOTH},
    {KB, 60, BOTH}, {KL, 77, BOTH}, {KA, 77, BOTH}, {KR, 94, BOTH},  {KA, 94, BOTH},
    {KL, 111, BOTH}, {KB, 111, BOTH},
};

// Fills out with the picked halves in order.
void pick_subkeys(const u128 *keys, const key_pick *picks, int count, uint64_t *out) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    u128 v = rotl128(keys[picks[i].source], picks[i].rotation);
    if (picks[i].halves & HI) out[n++] = v.hi;
    if (picks[i].halves & LO) out[n++] = v.lo;
  }
}

void camellia_set_key(void *schedule, const uint8_t *key, uint32_t key_length) {
  camellia_schedule *s = static_cast<camellia_schedule *>(schedule);
  u128 keys[4] = {load128(key), {0, 0}, {0, 0}, {0, 0}};
  if (key_length == 24) {
    uint64_t right = static_cast<uint64_t>(cipher_load_be32(key + 16)) << 32 |
                     cipher_load_be32(key + 20);
    keys[KR] = {right, ~right};
  } else if (key_length == 32) {
    keys[KR] = load128(key + 16);
  }
  u128 d = schedule_rounds({keys[KL].hi ^ keys[KR].hi, keys[KL].lo ^ keys[KR].lo}, 0);
  d = schedule_rounds({d.hi ^ keys[KL].hi, d.lo ^ keys[KL].lo}, 2);
  keys[KA] = d;
  keys[KB] = schedule_rounds({d.hi ^ keys[KR].hi, d.lo ^ keys[KR].lo}, 4);

  uint64_t subkeys[4 + 6 * kMaxGroups + 2 * (kMaxGroups - 1)];
  if (key_length == 16) {
    s->groups = 3;
    pick_subkeys(keys, kPicks128, sizeof kPicks128 / sizeof kPicks128[0], subkeys);
  } else {
    s->groups = 4;
    pick_subkeys(keys, kPicks256, sizeof kPicks256 / sizeof kPicks256[0], subkeys);
  }
  const uint64_t *h = subkeys;
  s->kw[0] = *h++;
  s->kw[1] = *h++;
  for (uint32_t g = 0; g < s->groups; ++g) {
    for (int r = 0; r < 6; ++r) s->k[6 * g + r] = *h++;
    if (g + 1 < s->groups) {
      s->ke[2 * g] = *h++;
      s->ke[2 * g + 1] = *h++;
    }
  }
  s->kw[2] = *h++;
  s->kw[3] = *h++;
}

void camellia_encrypt_block(const void *schedule, uint8_t *out, const uint8_t *in) {
  const camellia_schedule *s = static_cast<const camellia_schedule *>(schedule);
  u128 m = load128(in);
  uint64_t d1 = m.hi ^ s->kw[0], d2 = m.lo ^ s->kw[1];
  for (uint32_t g = 0; g < s->groups; ++g) {
    const uint64_t *k = s->k + 6 * g;
    for (int r = 0; r < 6; r += 2) {
      d2 ^= feistel(d1, k[r]);
      d1 ^= feistel(d2, k[r + 1]);
    }
    if (g + 1 < s->groups) {
      d1 = fl(d1, s->ke[2 * g]);
      d2 = fl_inverse(d2, s->ke[2 * g + 1]);
    }
  }
  store128(out, {d2 ^ s->kw[2], d1 ^ s->kw[3]});
}

void camellia_decrypt_block(const void *schedule, uint8_t *out, const uint8_t *in) {
  const camellia_schedule *s = static_cast<const camellia_schedule *>(schedule);
  u128 c = load128(in);
  uint64_t d1 = c.hi ^ s->kw[2], d2 = c.lo ^ s->kw[3];
  for (uint32_t g = s->groups; g-- > 0;) {
    const uint64_t *k = s->k + 6 * g;
    for (int r = 5; r > 0; r -= 2) {
      d2 ^= feistel(d1, k[r]);
      d1 ^= feistel(d2, k[r - 1]);
    }
    if (g > 0) {
      d1 = fl(d1, s->ke[2 * g - 1]);
      d2 = fl_inverse(d2, s->ke[2 * g - 2]);
    }
  }
  store128(out, {d2 ^ s->kw[0], d1 ^ s->kw[1]});
}

void camellia_first_block(const void *schedule, uint8_t *out) {
  const camellia_schedule *s = static_cast<const camellia_schedule *>(schedule);
  store128(out, {s->kw[0], s->kw[1]});
}

uint32_t camellia_key_length(uint32_t selector) {
  return selector == 0 ? 16 : selector == 1 ? 24 : 32;
}

}  // namespace

extern const cipher_algo cipher_camellia_algo = {
    camellia_set_key,    camellia_encrypt_block, camellia_decrypt_block,
    camellia_first_block, camellia_key_length,   sizeof(camellia_schedule), 16,
};
