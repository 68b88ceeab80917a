/* Parameter string parser: reads option texts ("key=value,flag,...") or
 * lists of words into a caller's structure through a table of known keys. */
#ifndef KZM_PARAM_H
#define KZM_PARAM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of parse_param other than a count (module PARAM). */
enum {
  PARAM_INVAL = (int32_t)0x800a0016,
  PARAM_SYNTAX = (int32_t)0x800a2400,
  PARAM_VALUE = (int32_t)0x800a2402,
  PARAM_TOOLONG = (int32_t)0x800a2403,
  PARAM_NOMEM = (int32_t)0x800a2404
};

/* Value types of a key. */
enum {
  PARAM_TYPE_FLAG = 0, /* no value */
  PARAM_TYPE_BOOL = 1, /* an integer, handed on as 1 (nonzero) or 0 */
  PARAM_TYPE_S32 = 2,
  PARAM_TYPE_S32_2 = 3,
  PARAM_TYPE_U64 = 4,
  PARAM_TYPE_U64_2 = 5,
  PARAM_TYPE_TEXT = 6,
  PARAM_TYPE_ADDRESS = 7 /* an unsigned 64-bit integer used as an address */
};

typedef struct param_key param_key;

/* The handler stored in a row has the form its type asks for; each returns
 * nonzero to accept the parameter. */
typedef void (*param_handler)(void);
typedef uint8_t (*param_flag_handler)(void *target, uint32_t arg, const param_key *row);
typedef uint8_t (*param_bool_handler)(void *target, uint32_t arg, uint8_t value,
                                      const param_key *row);
typedef uint8_t (*param_s32_handler)(void *target, uint32_t arg, int32_t value,
                                     const param_key *row);
typedef uint8_t (*param_u64_handler)(void *target, uint32_t arg, uint64_t value,
                                     const param_key *row);
typedef uint8_t (*param_text_handler)(void *target, uint32_t arg, const char *value,
                                      const param_key *row);

/* value is null for a key given without one. */
typedef uint8_t (*param_unknown_handler)(void *target, const char *key, const char *value);

/* One row of the key table; a row with a null name ends it. */
struct param_key {
  const char *name;
  param_handler handler;
  uint32_t type;
  uint32_t arg;
};

typedef struct param_settings {
  param_unknown_handler unknown; /* null: unknown keys are skipped */
  uint16_t token_size;           /* longest key or value expected */
  const char *separators;
  const char *whitespace; /* null: " \n\r\t\f\v" */
} param_settings;

/* Number of parameters handed to a handler, or a negative PARAM_* code.
 * A count of 0 or below reads the empty text. */
int32_t parse_param(const param_key *table, const param_settings *settings, void *target,
                    int32_t count, const char *const *texts);

#ifdef __cplusplus
}
#endif

#endif
