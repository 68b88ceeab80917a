/* Text forms of node values: the XML and JSON writers' text for every node
 * type, and the streaming reader that turns an element's character data,
 * fed in pieces, into a typed value. */
#ifndef KZM_PRIVATE_PROPERTY_TEXT_H
#define KZM_PRIVATE_PROPERTY_TEXT_H

#include <stdint.h>

#include "property/property-stream.h"
#include "property/property.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { PROPERTY_VALUE_WORK_SIZE = 552 };

struct property_nodevalue_handlers;

typedef struct property_nodevalue_reader {
  const struct property_nodevalue_handlers *handlers;
  property_heap *heap;
  property_node node;
  int32_t capacity; /* negative: the value grows as text comes */
  int32_t count;
  int32_t position;
  int32_t token_length; /* binaries: the pending first hex digit, 0 when none */
  char work[PROPERTY_VALUE_WORK_SIZE];
} property_nodevalue_reader;

/* Bytes written or the first error of the stream. */
int32_t property_nodevalue_write_xml(property_error_context *ctx, property_node node,
                                     uint32_t type, property_ostream *stream);
int32_t property_nodevalue_write_json(property_error_context *ctx, property_node node,
                                      uint32_t type, property_ostream *stream);

/* type 0 for an element without a type; size and count -1 when not given.
 * Each step returns 0 or the error it set in ctx. */
int32_t property_nodevalue_reader_start(property_error_context *ctx,
                                        property_nodevalue_reader *state, property_heap *heap,
                                        property_node node, uint32_t type, int32_t size,
                                        int32_t count);
/* piece holds length bytes; a zero byte among them ends the text of a
 * number or a binary. */
int32_t property_nodevalue_reader_feed(property_error_context *ctx,
                                       property_nodevalue_reader *state, const char *piece,
                                       uint32_t length);
int32_t property_nodevalue_reader_finish(property_error_context *ctx,
                                         property_nodevalue_reader *state);
/* Start, one feed of the whole text and finish, for a node without a value
 * yet, with the conversion of one element of the common types taken
 * straight from the text. */
int32_t property_nodevalue_read_whole(property_error_context *ctx,
                                      property_nodevalue_reader *state, property_heap *heap,
                                      property_node node, uint32_t type, int32_t size,
                                      int32_t count, const char *text, uint32_t length);

#ifdef __cplusplus
}
#endif

#endif
