#include "crypto/kzm-mdigest-algo.h"

namespace {

// First 64 bits of the fractional parts of the cube roots of the first 80 primes.
const uint64_t kRound[80] = {
    0x428a2f98d728ae22ull, 0x7137449123ef65cdull, 0xb5c0fbcfec4d3b2full, 0xe9b5dba58189dbbcull,
    0x3956c25bf348b538ull, 0x59f111f1b605d019ull, 0x923f82a4af194f9bull, 0xab1c5ed5da6d8118ull,
    0xd807aa98a3030242ull, 0x12835b0145706fbeull, 0x243185be4ee4b28cull, 0x550c7dc3d5ffb4e2ull,
    0x72be5d74f27b896full, 0x80deb1fe3b1696b1ull, 0x9bdc06a725c71235ull, 0xc19bf174cf692694ull,
    0xe49b69c19ef14ad2ull, 0xefbe4786384f25e3ull, 0x0fc19dc68b8cd5b5ull, 0x240ca1cc77ac9c65ull,
    0x2de92c6f592b0275ull, 0x4a7484aa6ea6e483ull, 0x5cb0a9dcbd41fbd4ull, 0x76f988da831153b5ull,
    0x983e5152ee66dfabull, 0xa831c66d2db43210ull, 0xb00327c898fb213full, 0xbf597fc7beef0ee4ull,
    0xc6e00bf33da88fc2ull, 0xd5a79147930aa725ull, 0x06ca6351e003826full, 0x142929670a0e6e70ull,
    0x27b70a8546d22ffcull, 0x2e1b21385c26c926ull, 0x4d2c6dfc5ac42aedull, 0x53380d139d95b3dfull,
    0x650a73548baf63deull, 0x766a0abb3c77b2a8ull, 0x81c2c92e47edaee6ull, 0x92722c851482353bull,
    0xa2bfe8a14cf10364ull, 0xa81a664bbc423001ull, 0xc24b8b70d0f89791ull, 0xc76c51a30654be30ull,
    0xd192e819d6ef5218ull, 0xd69906245565a910ull, 0xf40e35855771202aull, 0x106aa07032bbd1b8ull,
    0x19a4c116b8d2d0c8ull, 0x1e376c085141ab53ull, 0x2748774cdf8eeb99ull, 0x34b0bcb5e19b48a8ull,
    0x391c0cb3c5c95a63ull, 0x4ed8aa4ae3418acbull, 0x5b9cca4f7763e373ull, 0x682e6ff3d6b2b8a3ull,
    0x748f82ee5defb2fcull, 0x78a5636f43172f60ull, 0x84c87814a1f0ab72ull, 0x8cc702081a6439ecull,
    0x90befffa23631e28ull, 0xa4506cebde82bde9ull, 0xbef9a3f7b2c67915ull, 0xc67178f2e372532bull,
    0xca273eceea26619cull, 0xd186b8c721c0c207ull, 0xeada7dd6cde0eb1eull, 0xf57d4f7fee6ed178ull,
    0x06f067aa72176fbaull, 0x0a637dc5a2c898a6ull, 0x113f9804bef90daeull, 0x1b710b35131c471bull,
    0x28db77f523047d84ull, 0x32caab7b40c72493ull, 0x3c9ebe0a15c9bebcull, 0x431d67c49c100d4cull,
    0x4cc5d4becb3e42b6ull, 0x597f299cfc657e2aull, 0x5fcb6fab3ad6faecull, 0x6c44198c4a475817ull
};

// Fractional parts of the square roots of the first 8 primes (SHA-512) and
// of the 9th to 16th primes (SHA-384).
const uint64_t kInitial512[8] = {
    0x6a09e667f3bcc908ull, 0xbb67ae8584caa73bull, 0x3c6ef372fe94f82bull, 0xa54ff53a5f1d36f1ull,
    0x510e527fade682d1ull, 0x9b05688c2b3e6c1full, 0x1f83d9abfb41bd6bull, 0x5be0cd19137e2179ull
};
const uint64_t kInitial384[8] = {
    0xcbbb9d5dc1059ed8ull, 0x629a292a367cd507ull, 0x9159015a3070dd17ull, 0x152fecd8f70e5939ull,
    0x67332667ffc00b31ull, 0x8eb44a8768581511ull, 0xdb0c2e0d64f98fa7ull, 0x47b5481dbefa4fa4ull
};

void sha512_init(mdigest_ctx *ctx) {
  for (int n = 0; n < 8; ++n) ctx->state.w64[n] = kInitial512[n];
}

void sha384_init(mdigest_ctx *ctx) {
  for (int n = 0; n < 8; ++n) ctx->state.w64[n] = kInitial384[n];
}

void sha512_compress(mdigest_ctx *ctx, const uint8_t *block) {
  uint64_t w[80];
  for (int n = 0; n < 16; ++n) w[n] = mdigest_load_be64(block + 8 * n);
  for (int n = 16; n < 80; ++n) {
    uint64_t s0 = mdigest_rotr64(w[n - 15], 1) ^ mdigest_rotr64(w[n - 15], 8) ^ (w[n - 15] >> 7);
    uint64_t s1 = mdigest_rotr64(w[n - 2], 19) ^ mdigest_rotr64(w[n - 2], 61) ^ (w[n - 2] >> 6);
    w[n] = w[n - 16] + s0 + w[n - 7] + s1;
  }
  uint64_t *h = ctx->state.w64;
  uint64_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  // Eight rounds per pass with the roles of the working variables rotated
  // by renaming instead of moving values.
#define SHA512_ROUND(a, b, c, d, e, f, g, h, n)                                                 \
  do {                                                                                        \
    uint64_t t1 = h + (mdigest_rotr64(e, 14) ^ mdigest_rotr64(e, 18) ^ mdigest_rotr64(e, 41)) + \
                  ((e & f) ^ (~e & g)) + kRound[n] + w[n];                                    \
    uint64_t t2 = (mdigest_rotr64(a, 28) ^ mdigest_rotr64(a, 34) ^ mdigest_rotr64(a, 39)) +    \
                  ((a & b) ^ (a & c) ^ (b & c));                                              \
    d += t1;                                                                                  \
    h = t1 + t2;                                                                              \
  } while (0)
  for (int n = 0; n < 80; n += 8) {
    SHA512_ROUND(a, b, c, d, e, f, g, k, n);
    SHA512_ROUND(k, a, b, c, d, e, f, g, n + 1);
    SHA512_ROUND(g, k, a, b, c, d, e, f, n + 2);
    SHA512_ROUND(f, g, k, a, b, c, d, e, n + 3);
    SHA512_ROUND(e, f, g, k, a, b, c, d, n + 4);
    SHA512_ROUND(d, e, f, g, k, a, b, c, n + 5);
    SHA512_ROUND(c, d, e, f, g, k, a, b, n + 6);
    SHA512_ROUND(b, c, d, e, f, g, k, a, n + 7);
  }
#undef SHA512_ROUND
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += k;
}

void sha512_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 8; ++n) mdigest_store_be64(digest + 8 * n, ctx->state.w64[n]);
}

void sha384_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 6; ++n) mdigest_store_be64(digest + 8 * n, ctx->state.w64[n]);
}

}  // namespace

extern const mdigest_algo mdigest_sha384_algo = {sha384_init, sha512_compress, sha384_output,
                                                 48, 128, 1};
extern const mdigest_algo mdigest_sha512_algo = {sha512_init, sha512_compress, sha512_output,
                                                 64, 128, 1};
