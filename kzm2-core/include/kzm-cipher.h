/* Ciphers: the RC4 stream cipher and Blowfish and Camellia in ECB or CBC
 * mode. */
#ifndef KZM_CIPHER_H
#define KZM_CIPHER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* RC4 state: the permutation, then the indices i and j (258 bytes). */
typedef struct arc4_state {
  uint8_t perm[256];
  uint8_t i;
  uint8_t j;
} arc4_state;

arc4_state *arc4_init(arc4_state *state, const void *key, int32_t key_length);
/* Encrypts or decrypts; output and input may be the same buffer. Returns
 * the pointer just past the output. */
void *arc4_crypt(arc4_state *state, void *output, const void *input, int32_t length);

/* Cipher type: bits 0-3 the key size selector, bits 4-7 the mode (0 CBC,
 * any other value ECB), bits 8-11 the algorithm. */
enum {
  CIPHER_MODE_CBC = 0x00,
  CIPHER_MODE_ECB = 0x10,
  CIPHER_ALGO_BLOWFISH = 0x000,
  CIPHER_ALGO_CAMELLIA = 0x100,
  /* Camellia key sizes; a Blowfish key is 16 + 8 * selector bytes. */
  CIPHER_KEY_128 = 0,
  CIPHER_KEY_192 = 1,
  CIPHER_KEY_256 = 2
};

/* Every encrypt or decrypt call takes whole multiples of this many bytes. */
#define CIPHER_UNIT_SIZE 16

typedef struct cipher_ctx cipher_ctx;

cipher_ctx *cipher_create(uint16_t type);
/* Nonzero when the key was set; the key holds as many bytes as the type
 * says. In CBC mode this also resets the chaining block. */
int32_t cipher_set_key(cipher_ctx *ctx, const void *key);
/* 0 on success; a negative error code (nothing is written) for a null
 * argument or a size that is not a positive multiple of CIPHER_UNIT_SIZE.
 * Output and input may be the same buffer. */
int32_t cipher_encrypt(cipher_ctx *ctx, void *output, const void *input, int32_t size);
int32_t cipher_decrypt(cipher_ctx *ctx, void *output, const void *input, int32_t size);
void cipher_destroy(cipher_ctx *ctx);

#ifdef __cplusplus
}
#endif

#endif
