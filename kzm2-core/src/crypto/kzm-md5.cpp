#include "crypto/kzm-mdigest-algo.h"

namespace {

// floor(|sin(n + 1)| * 2^32)
const uint32_t kSine[64] = {
    0xd76aa478u, 0xe8c7b756u, 0x242070dbu, 0xc1bdceeeu, 0xf57c0fafu, 0x4787c62au, 0xa8304613u, 0xfd469501u,
    0x698098d8u, 0x8b44f7afu, 0xffff5bb1u, 0x895cd7beu, 0x6b901122u, 0xfd987193u, 0xa679438eu, 0x49b40821u,
    0xf61e2562u, 0xc040b340u, 0x265e5a51u, 0xe9b6c7aau, 0xd62f105du, 0x02441453u, 0xd8a1e681u, 0xe7d3fbc8u,
    0x21e1cde6u, 0xc33707d6u, 0xf4d50d87u, 0x455a14edu, 0xa9e3e905u, 0xfcefa3f8u, 0x676f02d9u, 0x8d2a4c8au,
    0xfffa3942u, 0x8771f681u, 0x6d9d6122u, 0xfde5380cu, 0xa4beea44u, 0x4bdecfa9u, 0xf6bb4b60u, 0xbebfbc70u,
    0x289b7ec6u, 0xeaa127fau, 0xd4ef3085u, 0x04881d05u, 0xd9d4d039u, 0xe6db99e5u, 0x1fa27cf8u, 0xc4ac5665u,
    0xf4292244u, 0x432aff97u, 0xab9423a7u, 0xfc93a039u, 0x655b59c3u, 0x8f0ccc92u, 0xffeff47du, 0x85845dd1u,
    0x6fa87e4fu, 0xfe2ce6e0u, 0xa3014314u, 0x4e0811a1u, 0xf7537e82u, 0xbd3af235u, 0x2ad7d2bbu, 0xeb86d391u
};

const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

uint32_t load_le32(const uint8_t *p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

void md5_init(mdigest_ctx *ctx) {
  uint32_t *h = ctx->state.w32;
  h[0] = 0x67452301u;
  h[1] = 0xefcdab89u;
  h[2] = 0x98badcfeu;
  h[3] = 0x10325476u;
}

void md5_compress(mdigest_ctx *ctx, const uint8_t *block) {
  uint32_t m[16];
  for (int n = 0; n < 16; ++n) m[n] = load_le32(block + 4 * n);
  uint32_t *h = ctx->state.w32;
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
  for (int n = 0; n < 64; ++n) {
    int round = n / 16;
    uint32_t f;
    int word;
    switch (round) {
      case 0: f = (b & c) | (~b & d); word = n; break;
      case 1: f = (d & b) | (~d & c); word = (5 * n + 1) % 16; break;
      case 2: f = b ^ c ^ d; word = (3 * n + 5) % 16; break;
      default: f = c ^ (b | ~d); word = (7 * n) % 16; break;
    }
    uint32_t next = b + mdigest_rotl32(a + f + kSine[n] + m[word], kShift[round][n % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
}

void md5_output(const mdigest_ctx *ctx, uint8_t *digest) {
  for (int n = 0; n < 16; ++n) digest[n] = (uint8_t)(ctx->state.w32[n / 4] >> (8 * (n % 4)));
}

}  // namespace

extern const mdigest_algo mdigest_md5_algo = {md5_init, md5_compress, md5_output, 16, 64, 0};
