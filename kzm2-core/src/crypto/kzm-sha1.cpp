#include "crypto/kzm-mdigest-algo.h"

namespace {

void sha1_init(mdigest_ctx *ctx) {
  static const uint32_t kInitial[5] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u,
                                       0xc3d2e1f0u};
  for (int n = 0; n < 5; ++n) ctx->state.w32[n] = kInitial[n];
}

void sha1_compress(mdigest_ctx *ctx, const uint8_t *block) {
  uint32_t w[80];
  for (int n = 0; n < 16; ++n) w[n] = mdigest_load_be32(block + 4 * n);
  for (int n = 16; n < 80; ++n) w[n] = mdigest_rotl32(w[n - 3] ^ w[n - 8] ^ w[n - 14] ^ w[n - 16], 1);
  uint32_t *h = ctx->state.w32;
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
  for (int n = 0; n < 80; ++n) {
    uint32_t f, k;
    if (n < 20) {
      f = (b & c) | (~b & d);
      k = 0x5a827999u;
    } else if (n < 40) {
      f = b ^ c ^ d;
      k = 0x6ed9eba1u;
    } else if (n < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8f1bbcdcu;
    } else {
      f = b ^ c ^ d;
      k = 0xca62c1d6u;
    }
    uint32_t t = mdigest_rotl32(a, 5) + f + e + k + w[n];
    e = d;
    d = c;
    c = mdigest_rotl32(b, 30);
    b = a;
    a = t;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
}

void sha1_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 5; ++n) mdigest_store_be32(digest + 4 * n, ctx->state.w32[n]);
}

}  // namespace

extern const mdigest_algo mdigest_sha1_algo = {sha1_init, sha1_compress, sha1_output, 20, 64, 1};
