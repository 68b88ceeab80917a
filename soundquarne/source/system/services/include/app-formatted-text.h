// A printf form as a string, for lines the system print draws later: cut
// to the 255 bytes a line of the print holds.
#ifndef APP_FORMATTED_TEXT_H
#define APP_FORMATTED_TEXT_H

#include <string>

constexpr size_t kFormattedTextMax = 255;

std::string FormattedText(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
