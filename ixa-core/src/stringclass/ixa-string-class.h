// The native members of string values of both dialects: length, the String
// methods and the static fromCharCode.
#ifndef IXA_STRING_CLASS_H
#define IXA_STRING_CLASS_H

#include <stdint.h>

#include "ixa-native-call.h"

enum {
  IXA_NAME_LENGTH = 476,
  IXA_NAME_FROM_CHAR_CODE = 1182,
  IXA_NAME_SUBSTR = 1183,
  IXA_NAME_SUBSTRING = 1184,
  IXA_NAME_TO_UPPER_CASE = 1185,
  IXA_NAME_TO_LOWER_CASE = 1186,
  IXA_NAME_INDEX_OF = 1187,
  IXA_NAME_LAST_INDEX_OF = 1188,
  IXA_NAME_CHAR_AT = 1189,
  IXA_NAME_CHAR_CODE_AT = 1190,
  IXA_NAME_SPLIT = 1191,
  IXA_NAME_CONCAT = 1192,
  IXA_NAME_SLICE = 1237,
  IXA_NAME_MATCH = 2322,
  IXA_NAME_REPLACE = 2323,
  IXA_NAME_SEARCH = 2324,
  IXA_TYPE_STRING = 42,
  IXA_CLASS_STRING = 178
};

// A new word-padded copy of `length` bytes.
char *ixa_string_copy_bytes(const char *bytes, int32_t length);

// "length" of a string or String object, else the method rows of String
// and then Object.
int32_t ixa_string_get_member(const ixa_variant *receiver, ixa_native_call *call);
// A method called on the receiver's text.
int32_t ixa_string_method(const char *text, ixa_native_call *call);
// The String class itself: reading fromCharCode gives its method value,
// calling it builds the string.
int32_t ixa_string_static_get(ixa_native_call *call);
int32_t ixa_string_static(ixa_native_call *call);

// The pattern methods (split, match, replace, search); -4 for other names.
int32_t ixa_string_pattern_method(const char *text, ixa_native_call *call);

// Receives one piece of a split or match (bytes, not terminated); a
// non-zero answer stops the walk and is passed on.
typedef int32_t (*ixa_string_part_fn)(void *user, const char *bytes, int32_t length);
// Pieces of the text cut at the separator (a RegExp value or text), at
// most `limit` of them (negative: no limit).
int32_t ixa_string_split_parts(const char *text, const ixa_variant *separator, int32_t limit,
                               ixa_string_part_fn part, void *user);
// The matched texts of the pattern (a RegExp value or text); -4 for none.
int32_t ixa_string_match_parts(const char *text, const ixa_variant *pattern,
                               ixa_string_part_fn part, void *user);

#endif
