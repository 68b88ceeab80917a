/* Base64 (standard alphabet, "=" padding) into caller buffers. */
#ifndef KZM_BASE64_H
#define KZM_BASE64_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes as much of the encoding as fits before the last byte of out, then a
 * terminating 0. Returns the length of the whole encoding, so a result of
 * out_size or more means the text was cut. */
int32_t base64_encode(char *out, int32_t out_size, const void *in, int32_t in_len);
/* Skips white space; returns the number of bytes written (not terminated),
 * or -1 for malformed input or too small an output. */
int32_t base64_decode(void *out, int32_t out_size, const char *in, int32_t in_len);

#ifdef __cplusplus
}
#endif

#endif
