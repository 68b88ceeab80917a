/*
 * Supplies SHA-224 and SHA-256 as two function tables over eight 32-bit state words. Both share
 * one compression step, done by libcrypto on 64-byte blocks, and differ in the initial words and
 * in how much of the state is written out.
 */
#include "crypto/mdigest-libcrypto.h"

namespace {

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

void sha256_compress(mdigest_ctx *ctx, const uint8_t *blocks, size_t count) {
  static_assert(offsetof(SHA256_CTX, h) == 0);
  mdigest_libcrypto_fold(ctx, SHA256_Update, blocks, 64 * count, 32);
}

// Only writes out the state, so the padded last block must have been compressed before.
void sha256_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 8; ++n) mdigest_store_be32(digest + 4 * n, ctx->state.w32[n]);
}

// Leaves out the eighth word: 7 * 4 = 28 bytes, the digest size in the table.
void sha224_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 7; ++n) mdigest_store_be32(digest + 4 * n, ctx->state.w32[n]);
}

}  // namespace

extern const mdigest_algo mdigest_sha224_algo = {sha224_init, sha256_compress, sha224_output,
                                                 28, 64, 1};
extern const mdigest_algo mdigest_sha256_algo = {sha256_init, sha256_compress, sha256_output,
                                                 32, 64, 1};
