// Simplified Chinese texts of the game data are narrow strings in code page
// 936, set in markup font 8. Wide texts convert through iconv; a character
// without a mapping becomes "?".
#ifndef GAMEDATA_CP936_H
#define GAMEDATA_CP936_H

#include <string>

// The conversion of a terminated wide text; the result's length counts the
// converted terminator, so it ends with one zero inside its length.
void WideToCp936(std::string *result, const wchar_t *text);

// Converts the template, then formats it with the arguments (the platform's
// formatted output, at most 4095 characters). The template is a constant of
// the program; outside text goes in as an argument.
void FormatCp936(std::string *result, const wchar_t *format, ...);

// "[f:8]" + the conversion + "[/f]". The conversion is cut, at a character
// boundary, to what fits a 1024-byte text with its terminator after the
// opening tag; the closing tag is always appended.
void WrapCp936InFontTag(std::string *text, const wchar_t *wide);

#endif
