/* Compress streams: incremental LZ77 (kzmlz) inflate and deflate over
 * caller-supplied input and output pieces. */
#ifndef KZM_CSTREAM_H
#define KZM_CSTREAM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  CSTREAM_KIND_LZ77_INFLATE = 0,
  CSTREAM_KIND_LZ77_DEFLATE = 1
};

enum {
  CSTREAM_STATUS_END = 0,   /* ended properly */
  CSTREAM_STATUS_RUN = 1,   /* not ended yet */
  CSTREAM_STATUS_ERROR = 2  /* ended in error */
};

#define CSTREAM_MAGIC 0xde

/* The header the caller reads and writes; the kind's private state follows
 * it in the same allocation. An in_left below zero means no more input will
 * come. */
typedef struct cstream {
  uint8_t *out;
  const uint8_t *in;
  int32_t out_left;
  int32_t in_left;
  uint8_t reserved;
  uint8_t status;
  uint8_t kind;
  uint8_t magic;
} cstream;

cstream *cstream_create(uint32_t kind);
void cstream_reset(cstream *stream);
/* 1 when the stream has ended, 0 when it needs input or output space. */
uint8_t cstream_operate(cstream *stream);
uint32_t cstream_finish(cstream *stream);
void cstream_destroy(cstream *stream);

#ifdef __cplusplus
}
#endif

#endif
