#include "crypto/kzm-mdigest-algo.h"

namespace {

// First 32 bits of the fractional parts of the cube roots of the first 64 primes.
const uint32_t kRound[64] = {
    0x428a2f98u, 0x71374491u, 0xb5c0fbcfu, 0xe9b5dba5u, 0x3956c25bu, 0x59f111f1u, 0x923f82a4u, 0xab1c5ed5u,
    0xd807aa98u, 0x12835b01u, 0x243185beu, 0x550c7dc3u, 0x72be5d74u, 0x80deb1feu, 0x9bdc06a7u, 0xc19bf174u,
    0xe49b69c1u, 0xefbe4786u, 0x0fc19dc6u, 0x240ca1ccu, 0x2de92c6fu, 0x4a7484aau, 0x5cb0a9dcu, 0x76f988dau,
    0x983e5152u, 0xa831c66du, 0xb00327c8u, 0xbf597fc7u, 0xc6e00bf3u, 0xd5a79147u, 0x06ca6351u, 0x14292967u,
    0x27b70a85u, 0x2e1b2138u, 0x4d2c6dfcu, 0x53380d13u, 0x650a7354u, 0x766a0abbu, 0x81c2c92eu, 0x92722c85u,
    0xa2bfe8a1u, 0xa81a664bu, 0xc24b8b70u, 0xc76c51a3u, 0xd192e819u, 0xd6990624u, 0xf40e3585u, 0x106aa070u,
    0x19a4c116u, 0x1e376c08u, 0x2748774cu, 0x34b0bcb5u, 0x391c0cb3u, 0x4ed8aa4au, 0x5b9cca4fu, 0x682e6ff3u,
    0x748f82eeu, 0x78a5636fu, 0x84c87814u, 0x8cc70208u, 0x90befffau, 0xa4506cebu, 0xbef9a3f7u, 0xc67178f2u
};

// Fractional parts of the square roots of the first 8 primes (SHA-256) and
// the low 32 bits of those of the 9th to 16th primes (SHA-224).
const uint32_t kInitial256[8] = {
    0x6a09e667u, 0xbb67ae85u, 0x3c6ef372u, 0xa54ff53au, 0x510e527fu, 0x9b05688cu, 0x1f83d9abu, 0x5be0cd19u
};
const uint32_t kInitial224[8] = {
    0xc1059ed8u, 0x367cd507u, 0x3070dd17u, 0xf70e5939u, 0xffc00b31u, 0x68581511u, 0x64f98fa7u, 0xbefa4fa4u
};

void sha256_init(mdigest_ctx *ctx) {
  for (int n = 0; n < 8; ++n) ctx->state.w32[n] = kInitial256[n];
}

void sha224_init(mdigest_ctx *ctx) {
  for (int n = 0; n < 8; ++n) ctx->state.w32[n] = kInitial224[n];
}

void sha256_compress(mdigest_ctx *ctx, const uint8_t *block) {
  uint32_t w[64];
  for (int n = 0; n < 16; ++n) w[n] = mdigest_load_be32(block + 4 * n);
  for (int n = 16; n < 64; ++n) {
    uint32_t s0 = mdigest_rotr32(w[n - 15], 7) ^ mdigest_rotr32(w[n - 15], 18) ^ (w[n - 15] >> 3);
    uint32_t s1 = mdigest_rotr32(w[n - 2], 17) ^ mdigest_rotr32(w[n - 2], 19) ^ (w[n - 2] >> 10);
    w[n] = w[n - 16] + s0 + w[n - 7] + s1;
  }
  uint32_t *h = ctx->state.w32;
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  // Eight rounds per pass with the roles of the working variables rotated
  // by renaming instead of moving values.
#define SHA256_ROUND(a, b, c, d, e, f, g, h, n)                                                 \
  do {                                                                                        \
    uint32_t t1 = h + (mdigest_rotr32(e, 6) ^ mdigest_rotr32(e, 11) ^ mdigest_rotr32(e, 25)) + \
                  ((e & f) ^ (~e & g)) + kRound[n] + w[n];                                    \
    uint32_t t2 = (mdigest_rotr32(a, 2) ^ mdigest_rotr32(a, 13) ^ mdigest_rotr32(a, 22)) +     \
                  ((a & b) ^ (a & c) ^ (b & c));                                              \
    d += t1;                                                                                  \
    h = t1 + t2;                                                                              \
  } while (0)
  for (int n = 0; n < 64; n += 8) {
    SHA256_ROUND(a, b, c, d, e, f, g, k, n);
    SHA256_ROUND(k, a, b, c, d, e, f, g, n + 1);
    SHA256_ROUND(g, k, a, b, c, d, e, f, n + 2);
    SHA256_ROUND(f, g, k, a, b, c, d, e, n + 3);
    SHA256_ROUND(e, f, g, k, a, b, c, d, n + 4);
    SHA256_ROUND(d, e, f, g, k, a, b, c, n + 5);
    SHA256_ROUND(c, d, e, f, g, k, a, b, n + 6);
    SHA256_ROUND(b, c, d, e, f, g, k, a, n + 7);
  }
#undef SHA256_ROUND
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += k;
}

void sha256_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 8; ++n) mdigest_store_be32(digest + 4 * n, ctx->state.w32[n]);
}

void sha224_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 7; ++n) mdigest_store_be32(digest + 4 * n, ctx->state.w32[n]);
}

}  // namespace

extern const mdigest_algo mdigest_sha224_algo = {sha224_init, sha256_compress, sha224_output,
                                                 28, 64, 1};
extern const mdigest_algo mdigest_sha256_algo = {sha256_init, sha256_compress, sha256_output,
                                                 32, 64, 1};
