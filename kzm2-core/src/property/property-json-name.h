/* Member names of the JSON encoding: "<value>" for the enclosing node's own
 * value, "@name" for an attribute, anything else a node name under the name
 * rules of the document's mode. Shared by the JSON reader and its size
 * pass, which see a name in pieces of up to 64 bytes. */
#ifndef KZM_PRIVATE_PROPERTY_JSON_NAME_H
#define KZM_PRIVATE_PROPERTY_JSON_NAME_H

#include <stdint.h>

#include "property/property.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Checks one piece of a member name: piece holds the bytes from offset to
 * length_after (the name's length once this piece is added). On the first
 * piece (offset 0) *name_kind is set (JSON_NAME_NODE, _ATTRIBUTE, _VALUE);
 * later pieces read it. special_allowed is false for the members of the
 * top-level object. Returns the length of the prefix to skip (1 for the
 * '@' of an attribute, else 0) or a negative code set in ctx. */
int32_t json_check_name(property_error_context *ctx, int32_t special_allowed, int32_t extended,
                        int32_t *name_kind, const char *piece, int32_t offset,
                        int32_t length_after);

/* A hash over what name equality compares: the packed words that hold
 * characters with the length code, or the extended text. */
uint32_t json_name_hash(const property_nodename *record);

/* Room for the text of any scalar as an attribute value ("%f" of the
 * largest double included). */
enum { JSON_ATTRIBUTE_TEXT_MAX = 352 };

struct json_value;

/* The attribute text of a null, boolean or number value (property-read-json):
 * its length, the text zero-terminated in buffer. */
int32_t json_attribute_text(int32_t kind, const struct json_value *value, char *buffer);

#ifdef __cplusplus
}
#endif

#endif
