/* The recursive JSON parser under the property document's JSON reader and
 * its size pass: numbers typed as 32-bit, 64-bit, unsigned 64-bit or
 * floating, strings decoded to UTF-8 in pieces, arrays classified so that
 * homogeneous ones can become typed array nodes. */
#ifndef KZM_PRIVATE_PROPERTY_JSON_PARSER_H
#define KZM_PRIVATE_PROPERTY_JSON_PARSER_H

#include <stdint.h>

#include "property/property-stream.h"
#include "property/property.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  JSON_NAME_PIECE = 64,
  JSON_STRING_PIECE = 512,
  JSON_NUMBER_MAX = 511,
  JSON_MAX_DEPTH = 64
};

/* Value kinds. */
enum {
  JSON_KIND_NULL = 0,
  JSON_KIND_BOOL = 1,
  JSON_KIND_STRING = 2,
  JSON_KIND_STRING_MORE = 3,
  JSON_KIND_S32 = 5,
  JSON_KIND_S64 = 6,
  JSON_KIND_U64 = 7,
  JSON_KIND_DOUBLE = 8,
  JSON_KIND_OBJECT_START = 9,
  JSON_KIND_OBJECT_END = 10,
  JSON_KIND_ARRAY_START = 11,
  JSON_KIND_ARRAY_END = 12
};

/* Name kinds. */
enum { JSON_NAME_NODE = 0, JSON_NAME_ATTRIBUTE = 1, JSON_NAME_VALUE = 2 };

typedef struct json_array_info {
  int32_t code; /* typed code, 0 when untyped */
  int32_t count;
  uint32_t type; /* node type with the array bit, 0 when untyped */
  int32_t elem_size;
} json_array_info;

typedef struct json_value {
  union {
    uint8_t boolean;
    int32_t s32;
    int64_t s64;
    uint64_t u64;
    double d;
    struct {
      const char *bytes; /* followed by a zero byte */
      int32_t offset;
      int32_t length;
      int32_t total; /* -1 while more pieces follow */
    } string;
    json_array_info array;
  } u;
} json_value;

/* A member name comes in pieces of JSON_NAME_PIECE bytes, the last one
 * shorter or as long; each is zero-terminated. A name shorter than a piece
 * comes whole in one, which stays in place until the member is over. The
 * event's result is the name passed with the next piece and the values. */
typedef const char *(*json_member_name_event)(property_error_context *ctx, int32_t depth,
                                              const char *name, const char *piece,
                                              int32_t length_so_far, int32_t total_after,
                                              int32_t *name_kind, void *user);
typedef const char *(*json_element_name_event)(property_error_context *ctx, int32_t depth,
                                               const char *array_name, void *user);
typedef void (*json_name_release_event)(int32_t depth, const char *name, int32_t length,
                                        void *user);
typedef void (*json_value_event)(property_error_context *ctx, int32_t depth, const char *name,
                                 int32_t name_length, int32_t name_kind, int32_t kind,
                                 const json_value *value, void *user);

/* Null entries are skipped; a null member name event keeps names unset. */
typedef struct json_events {
  json_member_name_event member_name_piece;
  json_element_name_event element_name;
  json_name_release_event name_release;
  json_value_event member_value;
  json_value_event element_value;
  property_istream *stream;
} json_events;

/* Bytes consumed by the top-level value, or a negative error code that is
 * also set in ctx. */
int32_t json_parse_document(property_error_context *ctx, const json_events *events, void *user);

#ifdef __cplusplus
}
#endif

#endif
