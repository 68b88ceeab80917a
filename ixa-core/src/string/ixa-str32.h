// Word-padded strings: 4-aligned, zero-terminated, zero up to the end of the
// word that holds the terminator, so that they are measured, copied and
// compared a word at a time. Buffer sizes are multiples of 4.
#ifndef IXA_STR32_H
#define IXA_STR32_H

#include <stdint.h>

// Padded length of a text of `length` characters.
static inline int32_t ixa_str32_padded(int32_t length) { return (length + 4) & ~3; }

const char *ixa_str32_get_from_str(const char *text);
int32_t ixa_str32_len(const char *text);
int32_t ixa_str32_len_bytes(const char *text);
int32_t ixa_str32_pad(char *text);
int32_t ixa_str32_compare(const char *a, const char *b);
bool ixa_str32_differs(const char *a, const char *b);

// Copies: bytes written (a multiple of 4), or `size` when the text was cut.
// Where `place` is given, a text that does not fit goes to a new block from
// ixa_alloc and `place` receives whichever buffer holds the text.
int32_t ixa_str32_copy(char *buffer, const char *text, int32_t size, char **place);
int32_t ixa_str32_copy_text(char *buffer, const char *text, int32_t size, char **place);
int32_t ixa_str32_copy_words(char *buffer, const char *text, int32_t size, char **place);
int32_t ixa_str32_copy_n(char *buffer, const char *text, int32_t n, int32_t size, char **place);
int32_t ixa_str32_copy_n_words(char *buffer, const char *text, int32_t n, int32_t size,
                               char **place);
int32_t ixa_str32_from_text(char *buffer, const char *text, int32_t size);
int32_t ixa_str32_lower(char *buffer, const char *text, int32_t size);
int32_t ixa_str32_upper(char *buffer, const char *text, int32_t size);

// Appends at a byte position: the new 4-aligned position, or `size` when the
// text was cut (a position at or beyond `size` writes nothing).
int32_t ixa_str32_append_text(char *buffer, int32_t position, const char *text, int32_t size);
int32_t ixa_str32_append(char *buffer, int32_t position, const char *text, int32_t size);
int32_t ixa_str32_append_n(char *buffer, int32_t position, const char *text, int32_t n,
                           int32_t size);
int32_t ixa_str32_cat(char *buffer, const char *text, int32_t size);
int32_t ixa_str32_cat_text(char *buffer, const char *text, int32_t size);

// New word-padded copies (ixa_alloc); null in, null out.
char *ixa_str32_dup(const char *text);
char *ixa_str32_clone(const char *text);

void ixa_str32_basename(char *buffer, int32_t size, const char *path);
bool ixa_text_trim_spaces(const char *text, const char **place);
bool ixa_text_has_numbered_placeholder(const char *text);
void ixa_float_text(char *buffer, int32_t size, float value);

// Encoders and decoders: new word-padded blocks (ixa_alloc) the caller frees.
char *ixa_text_percent_encode(const char *text, const char *kept);
char *ixa_text_url_encode(const char *text);
char *ixa_text_encode_uri(const char *text);
char *ixa_text_encode_uri_component(const char *text);
char *ixa_text_escape(const char *text);
char *ixa_text_unescape_bytes(const char *text);
char *ixa_text_unescape(const char *text);
uint32_t ixa_utf8_decode(uint32_t packed);
uint32_t ixa_utf8_encode(uint32_t code_point);

// Built-in names, ids 256 to 3343.
enum { IXA_NAME_FIRST = 256, IXA_NAME_LAST = 3343, IXA_NAME_COUNT = 1878 };
const char *ixa_builtin_name_get(int32_t id);
int32_t ixa_builtin_name_find(const char *text);
bool ixa_builtin_is_native_library(int32_t id);
bool ixa_builtin_text_is_native_library(const char *text);
const char *ixa_unknown_name_text(void);

#endif
