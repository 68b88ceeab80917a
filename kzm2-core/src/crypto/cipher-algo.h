/* Block cipher algorithms behind the cipher framework. Blocks are handled
 * as big-endian 32-bit words. */
#ifndef KZM_PRIVATE_CIPHER_ALGO_H
#define KZM_PRIVATE_CIPHER_ALGO_H

#include <stddef.h>
#include <stdint.h>

typedef struct cipher_algo {
  /* Expands key (key_length bytes) into the schedule area. */
  void (*set_key)(void *schedule, const uint8_t *key, uint32_t key_length);
  void (*encrypt_block)(const void *schedule, uint8_t *out, const uint8_t *in);
  void (*decrypt_block)(const void *schedule, uint8_t *out, const uint8_t *in);
  /* Writes the schedule's first block (the CBC start value). */
  void (*first_block)(const void *schedule, uint8_t *out);
  /* Key length in bytes for a key size selector 0..15. */
  uint32_t (*key_length)(uint32_t selector);
  size_t schedule_size;
  uint32_t block_size;
} cipher_algo;

extern const cipher_algo cipher_blowfish_algo;
extern const cipher_algo cipher_camellia_algo;

inline uint32_t cipher_load_be32(const uint8_t *p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

inline void cipher_store_be32(uint8_t *p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

#endif
