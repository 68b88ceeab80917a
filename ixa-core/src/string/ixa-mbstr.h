// Character-based operations over the player's multi-byte texts (UTF-8 of
// one to four bytes). Every walk takes a stray byte as one character and
// stops at the terminator, even inside a sequence that is cut short.
#ifndef IXA_MBSTR_H
#define IXA_MBSTR_H

#include <stdint.h>

#include "kzm-property.h"

int32_t ixa_str_char_size(const char *p);
// The character's bytes read as a big-endian number; `length` (optional)
// receives its size.
uint32_t ixa_str_char_code(const char *p, int32_t *length);
uint32_t ixa_str_char_code_at(const char *p);
// Unicode value of a character code.
uint32_t ixa_str_code_unicode(uint32_t code);
int32_t ixa_str_char_count(const char *text);
// The character of an index (negative counts as 0); the terminator for
// index == count; null beyond.
const char *ixa_str_char_pointer(const char *text, int32_t index);
// Appends the characters [start, end) at byte `offset` of `out` (end < 0:
// to the end) and word-pads; the byte position after them.
int32_t ixa_str_substring_into(const char *text, int32_t start, int32_t end, char *out,
                               int32_t offset, int32_t size);
void ixa_str_index_of(int32_t *result, const char *text, const char *search);
void ixa_str_last_index_of(int32_t *result, const char *text, const char *search,
                           int32_t last_index);
// Bytes written (the terminator, when it fitted, not counted).
int32_t ixa_str_encode_char(uint32_t code, char *buffer, int32_t size);
void ixa_str_copy_case(const char *source, char *destination, int32_t size, bool upper);
void ixa_str_to_utf16be(const char *text, uint8_t *out, int32_t size);
bool ixa_str_is_identifier(const char *text);

typedef struct ixa_xml_segment {
  property owner;
  property_node node;
} ixa_xml_segment;
void ixa_xml_find_child_segment(ixa_xml_segment *result, property owner, property_node node,
                                const char *path);

#endif
