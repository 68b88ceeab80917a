#include "crypto/mdigest-libcrypto.h"

namespace {

void md5_init(mdigest_ctx *ctx) {
  uint32_t *h = ctx->state.w32;
  h[0] = 0x67452301u;
  h[1] = 0xefcdab89u;
  h[2] = 0x98badcfeu;
  h[3] = 0x10325476u;
}

void md5_compress(mdigest_ctx *ctx, const uint8_t *blocks, size_t count) {
  static_assert(offsetof(MD5_CTX, A) == 0 && offsetof(MD5_CTX, D) == 12);
  mdigest_libcrypto_fold(ctx, MD5_Update, blocks, 64 * count, 16);
}

void md5_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 16; ++n) digest[n] = (uint8_t)(ctx->state.w32[n / 4] >> (8 * (n % 4)));
}

}  // namespace

extern const mdigest_algo mdigest_md5_algo = {md5_init, md5_compress, md5_output, 16, 64, 0};
