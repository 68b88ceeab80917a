/* The standard library's generator: three words (seed and the two-word
 * xorshift state), stepped without a lock: its owner serialises the calls. */
#ifndef KZM_PRIVATE_PRNG_H
#define KZM_PRIVATE_PRNG_H

#include <stdint.h>

#define PRNG_STD_DEFAULT_SEED 1103515245u

typedef struct prng_std {
  uint32_t seed;
  uint32_t x;
  uint32_t y;
} prng_std;

/* A seed of 0 means PRNG_STD_DEFAULT_SEED; returns the previous seed. */
uint32_t prng_std_seed(prng_std *gen, uint32_t seed);
/* 31-bit values. */
uint32_t prng_std_next(prng_std *gen);

#endif
