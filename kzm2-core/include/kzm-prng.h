/* Pseudo-random generators of 32-bit values (twelve kinds).
 *
 * NOT FOR SECURITY. These generators are predictable from a few outputs,
 * and the saved state is only scrambled with two built-in constants, not
 * protected. Never use them for keys, tokens, nonces, session or other
 * identifiers, or anything an outsider must not guess. */
#ifndef KZM_PRNG_H
#define KZM_PRNG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  PRNG_KIND_XORSHIFT32 = 0,
  PRNG_KIND_XORSHIFT64 = 1,
  PRNG_KIND_XORSHIFT96 = 2,
  PRNG_KIND_XORSHIFT128 = 3,
  PRNG_KIND_XORSHIFT160 = 4,
  PRNG_KIND_XORSHIFT256 = 5,
  PRNG_KIND_WELL1024A = 6,
  PRNG_KIND_BLOCK3 = 7,
  PRNG_KIND_BLOCK17 = 8,
  PRNG_KIND_BLOCK139 = 9,
  PRNG_KIND_BLOCK726 = 10,
  PRNG_KIND_BLOCK4127 = 11,
  PRNG_KIND_COUNT = 12
};

typedef struct prng prng;

/* A seed of 0 takes one from the microsecond clock. */
prng *prng_create(uint32_t kind, uint64_t seed);
void prng_destroy(prng *gen);
int32_t prng_load(prng *gen, const void *buffer, uint32_t size);
/* The buffer needs the kind's state size plus 8 bytes. */
int32_t prng_save(const prng *gen, void *buffer, uint32_t size);
void prng_seed(prng *gen, uint64_t seed);
uint32_t prng_next(prng *gen);
uint32_t prng_fill(prng *gen, uint32_t *values, uint32_t count);

#ifdef __cplusplus
}
#endif

#endif
