/* Message digests: MD5 and the SHA family behind one interface. */
#ifndef KZM_MDIGEST_H
#define KZM_MDIGEST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  MDIGEST_MD5 = 0,
  MDIGEST_SHA1 = 1,
  MDIGEST_SHA224 = 2,
  MDIGEST_SHA256 = 3,
  MDIGEST_SHA384 = 4,
  MDIGEST_SHA512 = 5
};

/* Largest digest, and a caller buffer that holds a context of any kind
 * wherever it starts. */
#define MDIGEST_MAX_SIZE 64
#define MDIGEST_LOCAL_SIZE 216

typedef struct mdigest_ctx mdigest_ctx;

mdigest_ctx *mdigest_create(uint32_t kind);
mdigest_ctx *mdigest_create_local(uint32_t kind, void *buffer, uint32_t size);
void mdigest_reset(mdigest_ctx *ctx);
/* Returns the number of bytes left waiting in the block buffer. */
uint32_t mdigest_update(mdigest_ctx *ctx, const void *data, uint32_t length);
/* Returns the digest size, or 0 when output_size is too small. The context
 * is reset in both cases. */
uint32_t mdigest_finish(mdigest_ctx *ctx, void *output, uint32_t output_size);
void mdigest_destroy(mdigest_ctx *ctx);

uint32_t mdigest_calc(uint32_t kind, const void *data, uint32_t length, void *output,
                      uint32_t output_size);
/* Digests an open file from its position: length bytes, or up to its end
 * when length is negative; 0 on a read failure or a descriptor below 1. */
uint32_t mdigest_calc_fd(uint32_t kind, int32_t fd, int64_t length, void *output,
                         uint32_t output_size);
/* Digests a whole file; 0 when it cannot be opened or read. */
uint32_t mdigest_calc_file(uint32_t kind, const char *path, void *output, uint32_t output_size);

#ifdef __cplusplus
}
#endif

#endif
