// The shell's text scanners: plain byte-wise searches, tokens, list
// integers, CSV fields and number lists, over zero-terminated texts.
// Shift-JIS aware forms copy a double-byte character (lead byte 0x81..0x9F
// or 0xE0..0xFC) whole.
#ifndef APP_TEXT_SCAN_H
#define APP_TEXT_SCAN_H

#include <cstdint>

// 1-based position of the first occurrence of pattern; 0 when absent or
// when either is null.
int32_t FindSubstring(const char *text, const char *pattern);
// Position after the last "/" (1-based), 0 when there is none.
int32_t FindLastSlash(const char *text);
// Every occurrence of from replaced by to, Shift-JIS aware (a match never
// starts on a trail byte), cut to fit size bytes with the terminator.
void ReplaceStringSjis(char *output, int32_t size, const char *input, const char *from,
                       const char *to);
// Skips to the next run of characters above the blank, copies it (at most
// 1023 characters) into buffer[1024] and moves the cursor past it; the
// characters copied, 0 at the end.
int32_t ReadNextToken(char *buffer, const char **cursor);
// One integer (optional minus, digits) at the start of text: the
// characters it spans, 0 with out unchanged when none starts there.
int32_t ReadListInteger(const char *text, int32_t *out);
// One comma-separated field (double quotes group commas, CR LF ends the
// line) into out (size - 1 characters at most, terminated); the cursor
// stops on the separator. The field's length.
int32_t ReadCsvField(char *out, const char **cursor, int32_t size);
// As ReadCsvField, but commas inside (), [] do not end the field; at most
// 255 characters stored into out[256]. The Sjis form copies double-byte
// characters whole.
int32_t ReadNestedCsvFieldSjis(char *out, const char **cursor);
int32_t ReadNestedCsvField(char *out, const char **cursor);
// Every run of decimal digits is one number, in order; at most 256 stored
// (values may be null), all counted; a null text gives 0.
int32_t ParseNumberList(const char *text, int32_t *values);
// As ParseNumberList; marks[i] is 1 when number i is followed by "-".
int32_t ParseNumberListWithMarks(const char *text, int32_t *values, int32_t *marks);
// Differing characters over the shorter length plus the difference of the
// lengths.
int32_t PathDistance(const char *a, const char *b);

#endif
