/* The three encodings of a property document behind the document
 * operations: each has a writer, a reader that builds an unlinked subtree,
 * a size pass that measures what a read would need, and a test that
 * recognises its content by peeking at the input. Every function sets the
 * failing code in the error context and returns it (or no node). */
#ifndef KZM_PRIVATE_PROPERTY_FORMAT_H
#define KZM_PRIVATE_PROPERTY_FORMAT_H

#include <stdint.h>

#include "property/property-stream.h"
#include "property/property.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Forms of a compact binary stream. */
enum { PROPERTY_BINARY_WHOLE = 0, PROPERTY_BINARY_META = 1, PROPERTY_BINARY_DATA = 2 };

enum { PROPERTY_FINGERPRINT_SIZE = 16 };

/* Compact binary. mode: node_mode() of the document, 0 compact, ~0 extended. */
int32_t property_write_binary(property_error_context *ctx, uint32_t mode, property_node top,
                              property_ostream *out, uint32_t flags, int32_t form);
/* form WHOLE or META; *consumed: bytes taken from the input, magic included.
 * A failed read leaves no node behind; an empty node stream gives no node
 * and no error. */
property_node property_read_binary(property_error_context *ctx, property prop, uint32_t mode,
                                   property_istream *in, int32_t form, uint32_t *consumed);
/* Bytes consumed after the magic, or a code. */
int32_t property_read_binary_data(property_error_context *ctx, property prop, uint32_t mode,
                                  property_node top, property_istream *in);
int32_t property_binary_fingerprint(property_error_context *ctx, uint32_t mode, property_node top,
                                    void *buffer, int32_t size);
int32_t property_binary_check_fingerprint(property_error_context *ctx, uint32_t mode,
                                          property_node top, const void *expected, int32_t size);
/* 1 when the next four bytes are a magic of the form for the mode; peeks only. */
int32_t format_binary_check(property_istream *in, int32_t form, uint32_t mode);
/* Bytes consumed (the whole document, data section included), or a code. */
int32_t property_memsize_binary(property_error_context *ctx, uint32_t mode, property_istream *in,
                                uint32_t *nodes, uint32_t *value_bytes, uint32_t *name_bytes);

/* XML. */
int32_t property_write_xml(property_error_context *ctx, property_node node, property_ostream *out,
                           uint32_t flags);
property_node property_read_xml(property_error_context *ctx, property prop, property_istream *in,
                                uint32_t *consumed);
/* The same tree or error as property_read_xml over a stream of the same
 * bytes, read in place: the bytes stay put until the call returns. */
property_node property_read_xml_in_place(property_error_context *ctx, property prop,
                                         const uint8_t *bytes, uint32_t size,
                                         uint32_t *consumed);
/* 0 or a code. */
int32_t property_memsize_xml(property_error_context *ctx, int32_t extended, property_istream *in,
                             uint32_t *nodes, uint32_t *value_bytes, uint32_t *name_bytes);
int32_t property_xml_detect(property_istream *in);

/* JSON. */
int32_t property_write_json(property_error_context *ctx, property_node node, property_ostream *out,
                            uint32_t flags);
property_node property_read_json(property_error_context *ctx, property prop, property_istream *in,
                                 uint32_t *consumed);
/* Bytes consumed, or a code. */
int32_t property_memsize_json(property_error_context *ctx, int32_t extended, property_istream *in,
                              uint32_t *nodes, uint32_t *value_bytes, uint32_t *name_bytes);
int32_t property_json_detect(property_istream *in);

#ifdef __cplusplus
}
#endif

#endif
