/* Private states of the two kzmlz stream kinds; each follows the public
 * stream header in the one allocation made at creation. */
#ifndef KZM_PRIVATE_CSTREAM_LZ77_H
#define KZM_PRIVATE_CSTREAM_LZ77_H

#include <stdint.h>

#include "kzm-cstream.h"

#define LZ77_RING_SIZE 4096
#define LZ77_RING_START 4078
#define LZ77_MAX_MATCH 18
#define LZ77_MIN_MATCH 3
#define LZ77_NONE LZ77_RING_SIZE

typedef struct lz77_inflate_stream {
  cstream head;
  uint8_t ring[LZ77_RING_SIZE];
  uint32_t write_pos;
  uint32_t flags;
  uint32_t copy_src;
  uint32_t copy_left;
  uint32_t first_byte;
  uint32_t state;
} lz77_inflate_stream;

typedef struct lz77_deflate_stream {
  cstream head;
  /* Bytes 0..16 are mirrored after the ring so a match compare never wraps. */
  uint8_t ring[LZ77_RING_SIZE + LZ77_MAX_MATCH - 1];
  /* Match-finder trees: child[n][0] and child[n][1] are node n's smaller and
   * not smaller children, side by side so one load brings both;
   * child[LZ77_RING_SIZE + 1 + c][1] is the root for first byte c, and index
   * LZ77_NONE, "none", is a harmless sink whose children are itself. */
  uint16_t child[LZ77_RING_SIZE + 257][2];
  uint16_t parent[LZ77_RING_SIZE + 1];
  uint32_t write_pos;
  uint32_t oldest_pos;
  uint32_t lookahead;
  uint32_t match_pos;
  uint32_t match_len;
  uint32_t item_len;
  uint32_t advanced;
  uint8_t code[1 + 8 * 2];
  uint32_t code_fill;
  uint32_t code_flushed;
  uint32_t code_mask;
  uint32_t final_flush;
  uint32_t state;
} lz77_deflate_stream;

void lz77_inflate_init(cstream *stream);
uint8_t lz77_inflate_main(cstream *stream);
uint32_t lz77_inflate_finish(cstream *stream);

void lz77_deflate_init(cstream *stream);
uint8_t lz77_deflate_main(cstream *stream);
uint32_t lz77_deflate_finish(cstream *stream);

#endif
