/* Storage rules of a document, one copy for the size passes that tell a
 * caller how much memory a document needs and for the readers, writers and
 * heap that fill it: everything is kept in whole 4-byte words, a heap block
 * (a value longer than 4 bytes, an extended name) holds at least 8 bytes,
 * and values of up to 4 bytes stay in their node. */
#ifndef KZM_PRIVATE_PROPERTY_SIZE_H
#define KZM_PRIVATE_PROPERTY_SIZE_H

#include <stdint.h>

static inline uint64_t property_round4(uint64_t n) { return (n + 3) & ~(uint64_t)3; }

/* Bytes a heap block of n payload bytes takes: a long value or an extended
 * name of n bytes. */
static inline uint64_t property_block_size(uint64_t n) {
  uint64_t rounded = property_round4(n);
  return rounded < 8 ? 8 : rounded;
}

/* Data-section bytes of a value of this size. */
static inline uint64_t property_value_block(uint64_t size) {
  return size > 4 ? property_block_size(size) : 0;
}

#endif
