// The shell's readers of text and byte nodes, and its code-page converter.
// The game keeps texts in Shift-JIS (code page 932) while documents carry
// UTF-8; a character that a code page cannot hold becomes "?".
#ifndef APP_PROPERTY_STRINGS_H
#define APP_PROPERTY_STRINGS_H

#include <cstdint>

#include "kzm-property.h"

// Converts text from one iconv code set to another into out (size bytes
// with the terminator, size > 0); bytes that do not convert become "?" and
// a character that does not fit is left out whole. Answers the bytes
// written, or -1 when the conversion between the two is unknown (out is
// then empty).
int32_t ConvertTextEncoding(const char *from_code, const char *to_code, const char *text, char *out,
                        uint32_t size);

// The string node at path below node, converted from UTF-8 to code page
// 932 into buffer (size bytes with the terminator). Above 0 on success, a
// negative code when the node is missing or holds no string.
int32_t ReadPropertyString(property_node node, const char *path, char *buffer, uint32_t size);

// A string node of that name below node holding text converted from code
// page 932 to UTF-8; the node, or null when it could not be created.
property_node WritePropertyTextUtf8(property doc, property_node node, const char *name,
                                    const char *text);

// The binary node at path of doc copied into buffer (at most length bytes),
// or a string node of hexadecimal digit pairs converted to bytes. Answers
// the bytes stored or a negative code; buffer is untouched on failure.
int32_t ReadPropertyBinary(property doc, const char *path, void *buffer, uint32_t length);

#endif
