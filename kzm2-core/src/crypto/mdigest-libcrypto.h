/* The digest block functions come from libcrypto, which the library links
 * for TLS anyway and which picks the processor's hash instructions or vector
 * code at run time. Contexts, padding and output stay ours: only the
 * chaining state passes through a libcrypto context for each run of whole
 * blocks. That interface is marked deprecated in favour of one that cannot
 * work on our contexts. */
#ifndef KZM_PRIVATE_MDIGEST_LIBCRYPTO_H
#define KZM_PRIVATE_MDIGEST_LIBCRYPTO_H

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>
#include <openssl/sha.h>
#include <string.h>

#include "crypto/mdigest-algo.h"

/* Folds whole blocks into the chaining state of ctx, whose first
 * state_size bytes are the chaining words in libcrypto's order (each of its
 * contexts starts with them). With an empty buffer and a whole number of
 * blocks, libcrypto's update hands them all to its block function in one
 * call and keeps nothing back. */
template <typename Context>
inline void mdigest_libcrypto_fold(mdigest_ctx *ctx, int (*update)(Context *, const void *, size_t),
                                   const uint8_t *blocks, size_t length, size_t state_size) {
  Context c;
  memcpy(&c, &ctx->state, state_size);
  c.Nl = 0;
  c.Nh = 0;
  c.num = 0;
  update(&c, blocks, length);
  memcpy(&ctx->state, &c, state_size);
}

#endif
