// Formatting with a format that is not wholly the program's own: a text of
// the online service or a game text with a format flag. The format may hold
// "%%" and at most one conversion of the kind of the one argument given;
// anything else (another conversion, "%n", a second conversion, "%{...}")
// makes the whole format the literal text.
#ifndef UI_CHECKED_FORMAT_H
#define UI_CHECKED_FORMAT_H

#include <cstddef>
#include <cstdint>

constexpr int kCheckedFormatLiteral = -1;  // the format was copied as it stands

enum CheckedFormatKind {
  kCheckedFormatNone,     // no argument: only "%%" is a conversion
  kCheckedFormatString,   // one "%s" (flags "-", width, precision)
  kCheckedFormatInteger,  // one of d i u x X o (flags "-+ 0#", width, precision)
};

struct CheckedFormatArg {
  CheckedFormatKind kind;
  const char *text;  // kCheckedFormatString; null prints as ""
  int32_t value;     // kCheckedFormatInteger
};

// Writes the formatted text into out (size > 0 bytes, always terminated,
// cut to fit). 0 when the format was used; kCheckedFormatLiteral when it
// did not pass the check and out holds the format itself, cut.
int FormatChecked(char *out, size_t size, const char *format, const CheckedFormatArg *arg);

#endif
