/*
 * Supplies SHA-384 and SHA-512 as two function tables over eight 64-bit state words. Both share
 * one compression step, done by libcrypto, and differ in the initial words and in the length of
 * the digest.
 */
#include "crypto/mdigest-libcrypto.h"

namespace {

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

// Blocks are 128 bytes here, twice those of SHA-256, so a count of 2 passes 256 bytes; the state
// is 8 * 8 = 64 bytes.
void sha512_compress(mdigest_ctx *ctx, const uint8_t *blocks, size_t count) {
  static_assert(offsetof(SHA512_CTX, h) == 0);
  mdigest_libcrypto_fold(ctx, SHA512_Update, blocks, 128 * count, 64);
}

void sha512_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 8; ++n) mdigest_store_be64(digest + 8 * n, ctx->state.w64[n]);
}

// Stops after six words, 6 * 8 = 48 bytes; the last two still take part in compression.
void sha384_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 6; ++n) mdigest_store_be64(digest + 8 * n, ctx->state.w64[n]);
}

}  // namespace

extern const mdigest_algo mdigest_sha384_algo = {sha384_init, sha512_compress, sha384_output,
                                                 48, 128, 1};
extern const mdigest_algo mdigest_sha512_algo = {sha512_init, sha512_compress, sha512_output,
                                                 64, 128, 1};
