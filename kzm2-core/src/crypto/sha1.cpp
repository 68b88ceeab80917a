/*
 * Supplies SHA-1 as a table of functions over five 32-bit state words, with libcrypto hashing the
 * 64-byte blocks.
 */
#include "crypto/mdigest-libcrypto.h"

namespace {

void sha1_init(mdigest_ctx *ctx) {
  static const uint32_t kInitial[5] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u,
                                       0xc3d2e1f0u};
  for (int n = 0; n < 5; ++n) ctx->state.w32[n] = kInitial[n];
}

void sha1_compress(mdigest_ctx *ctx, const uint8_t *blocks, size_t count) {
  // Pins h0 to h4 to the first 16 + 4 = 20 bytes of SHA_CTX, the length passed below.
  static_assert(offsetof(SHA_CTX, h0) == 0 && offsetof(SHA_CTX, h4) == 16);
  mdigest_libcrypto_fold(ctx, SHA1_Update, blocks, 64 * count, 20);
}

void sha1_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 5; ++n) mdigest_store_be32(digest + 4 * n, ctx->state.w32[n]);
}

}  // namespace

extern const mdigest_algo mdigest_sha1_algo = {sha1_init, sha1_compress, sha1_output, 20, 64, 1};
