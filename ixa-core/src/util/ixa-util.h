// Player utilities: binary search and ordered insert over arrays of
// fixed-size elements, number-literal tests of texts, rounding.
#ifndef IXA_UTIL_H
#define IXA_UTIL_H

#include <stdint.h>

// (key, element): 0 on a match, positive when the key sorts after.
typedef int32_t (*ixa_compare_fn)(const void *key, const void *element);

// 0 with *index the match, or -4 with *index where the key would go.
int32_t ixa_sorted_find(int32_t *index, const void *data, int32_t count, int32_t size,
                        ixa_compare_fn compare, const void *key);
// 0 inserted, -6 a match (inserted at it only when duplicates are allowed),
// -7 null data or element. The array must have room for count + 1.
int32_t ixa_sorted_insert(int32_t *index, void *data, int32_t count, int32_t size,
                          int32_t key_offset, ixa_compare_fn compare, const void *element,
                          bool allow_duplicate);

// 0: not an integer literal; 2: one that starts with '0' followed by more;
// 1: any other optionally signed run of decimal digits.
int32_t ixa_text_integer_kind(const char *text);
bool ixa_text_is_number(const char *text, bool allow_open_exponent);
float ixa_round_half_up(float x);

#endif
