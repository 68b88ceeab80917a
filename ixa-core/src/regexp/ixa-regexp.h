// RegExp: the record behind script regular expressions, its small
// backtracking matcher over the pattern text, search and replacement, and
// the script members.
#ifndef IXA_REGEXP_H
#define IXA_REGEXP_H

#include <stdint.h>

#include "ixa-native-call.h"

enum {
  IXA_REGEXP_GLOBAL = 0x1,
  IXA_REGEXP_IGNORE_CASE = 0x2,
  IXA_REGEXP_DOTALL = 0x4,
  IXA_REGEXP_MULTILINE = 0x8,
  IXA_REGEXP_EXTENDED = 0x10,
  IXA_TYPE_REGEXP = 155,
  // Matcher steps one search may take; past it the search fails (logged),
  // so that a pattern from animation data cannot stall the player.
  IXA_REGEXP_STEP_BUDGET = 1 << 22,
  // Nested repetitions and groups one match may hold open on the stack.
  IXA_REGEXP_DEPTH_LIMIT = 256
};

// Built-in name ids of the members.
enum {
  IXA_NAME_SOURCE = 1931,
  IXA_NAME_LAST_INDEX = 1932,
  IXA_NAME_DOTALL = 1957,
  IXA_NAME_EXTENDED = 1958,
  IXA_NAME_GLOBAL = 1959,
  IXA_NAME_IGNORE_CASE = 1960,
  IXA_NAME_MULTILINE = 358,
  IXA_NAME_EXEC = 2374,
  IXA_NAME_TEST = 2394
};

typedef struct ixa_regexp {
  int16_t hold_count;
  uint16_t flags;
  int32_t last_start;
  int32_t last_end;
  char *source;
} ixa_regexp;

void ixa_regexp_init(void);
ixa_regexp *ixa_regexp_new(void);
// 0 when the record may go, -6 (one hold given back) while held.
int32_t ixa_regexp_release(ixa_regexp *r);
// The record a script value refers to, or null.
ixa_regexp *ixa_regexp_of(const ixa_variant *v);

// Searches from pair[1] (the end of the previous match; 0 for a fresh
// pair): 0 with pair = (start, end) of the match, or -4.
int32_t ixa_regexp_search(const ixa_regexp *r, const char *subject, int32_t pair[2],
                          uint32_t extra_flags);
// The same over a subject of known length, drawing on a budget of matcher
// steps that the searches of one operation share; a spent budget fails
// every later search.
int32_t ixa_regexp_search_within(const ixa_regexp *r, const char *subject, int32_t length,
                                 int32_t pair[2], uint32_t extra_flags, int32_t *budget);
// A new word-padded text: the subject with the first (global: every)
// match replaced by the replacement as it is.
char *ixa_regexp_replace(const ixa_regexp *r, const char *subject, const char *replacement);
// The replacement of one match (bytes of the subject, not terminated):
// 0 with the text to put in its place, else a status that ends the walk.
typedef int32_t (*ixa_regexp_replacer)(void *user, const char *matched, int32_t length,
                                       const char **with);
// The same walk with a replacement per match; *out receives the new text
// (up to where a replacer refused, then the rest of the subject).
int32_t ixa_regexp_replace_each(const ixa_regexp *r, const char *subject,
                                ixa_regexp_replacer replacer, void *user, char **out);
// "/source/" and the set flags' letters; into the buffer, or a new block
// when there is none.
char *ixa_regexp_to_string(const ixa_regexp *r, char *buffer, int32_t size);

// Script members.
int32_t ixa_regexp_construct(ixa_native_call *call);
int32_t ixa_regexp_get_member(ixa_regexp *r, ixa_native_call *call);
int32_t ixa_regexp_exec(ixa_regexp *r, ixa_native_call *call);

#endif
