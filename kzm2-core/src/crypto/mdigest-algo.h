/* Digest contexts and the algorithms behind them. */
#ifndef KZM_PRIVATE_MDIGEST_H
#define KZM_PRIVATE_MDIGEST_H

#include <stddef.h>
#include <stdint.h>

#include "kzm-mdigest.h"

#define MDIGEST_MAX_BLOCK 128

/* The block buffer comes last so that kinds with 64-byte blocks need less
 * room; the number of bytes waiting in it is total modulo the block size. */
struct mdigest_ctx {
  union {
    uint32_t w32[16];
    uint64_t w64[8];
  } state;
  uint64_t total; /* message bytes so far */
  uint8_t kind;
  uint8_t block[MDIGEST_MAX_BLOCK];
};

typedef struct mdigest_algo {
  void (*init)(mdigest_ctx *ctx);
  /* Folds count whole blocks into the chaining state. */
  void (*compress)(mdigest_ctx *ctx, const uint8_t *blocks, size_t count);
  /* Writes digest_size bytes of the chaining state in the standard's order. */
  void (*output)(const mdigest_ctx *ctx, uint8_t *digest);
  uint32_t digest_size;
  uint32_t block_size;
  uint8_t length_big_endian;
} mdigest_algo;

extern const mdigest_algo mdigest_md5_algo;
extern const mdigest_algo mdigest_sha1_algo;
extern const mdigest_algo mdigest_sha224_algo;
extern const mdigest_algo mdigest_sha256_algo;
extern const mdigest_algo mdigest_sha384_algo;
extern const mdigest_algo mdigest_sha512_algo;

/* Bytes a context of this algorithm occupies from its start. */
inline uint32_t mdigest_context_size(const mdigest_algo *algo) {
  return (uint32_t)(offsetof(mdigest_ctx, block) + algo->block_size);
}

/* Reads up to size bytes into buffer: the count read, 0 at the end, or a
 * negative error code. */
typedef int32_t (*mdigest_reader)(void *context, void *buffer, uint32_t size);

/* Digests what reader yields, up to length bytes or to its end when length
 * is negative; the digest size, or 0 on a read failure or invalid kind. */
uint32_t mdigest_calc_reader(uint32_t kind, mdigest_reader reader, void *context, int64_t length,
                             void *output, uint32_t output_size);

inline void mdigest_store_be32(uint8_t *p, uint32_t v) {
  for (int n = 3; n >= 0; --n, v >>= 8) p[n] = (uint8_t)v;
}
inline void mdigest_store_be64(uint8_t *p, uint64_t v) {
  for (int n = 7; n >= 0; --n, v >>= 8) p[n] = (uint8_t)v;
}

#endif
