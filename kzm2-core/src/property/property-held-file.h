/* A document file's unread bytes read whole into the heap, so that the XML
 * reader takes them in place instead of through the input ring. */
#ifndef KZM_PRIVATE_PROPERTY_HELD_FILE_H
#define KZM_PRIVATE_PROPERTY_HELD_FILE_H

#include <stdint.h>

#include "property/property-stream.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A larger file keeps the ring: its text alone would take a large share of
 * the platform heap beside the document it becomes. */
enum { PROPERTY_HELD_FILE_BOUND = 32 << 20 };

typedef struct property_held_file {
  uint8_t *bytes; /* the ring's unread bytes, then the rest of the file */
  uint32_t size;
} property_held_file;

/* 1 and the bytes in *held. 0 when they stay with the ring, the file where
 * the ring left it: its size is unknown, the ring already holds its end,
 * they are over the bound, the heap cannot hold them, or a read fails or
 * finds more than the size said. A negative code when the file could not
 * be put back where the ring left it. */
int32_t property_held_file_take(property_istream *in, int32_t fd, property_held_file *held);
/* Frees the bytes and leaves the file just past the taken ones. */
void property_held_file_release(int32_t fd, property_held_file *held, uint32_t taken);

#ifdef __cplusplus
}
#endif

#endif
