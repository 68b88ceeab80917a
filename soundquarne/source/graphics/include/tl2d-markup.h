// Readers of the values inside text markup. Each reads from the start of
// a NUL-terminated text, never past its end, and answers the number of
// characters it consumed.
#ifndef TL2D_MARKUP_H
#define TL2D_MARKUP_H

#include <cstdint>

namespace TL2D {

// Decimal digits; every '-' met turns the sign, applied at the end.
int32_t ReadDecimal(const char *text, int32_t *value);
// The same into a float (no decimal point is read).
int32_t ReadDecimalFloat(const char *text, float *value);
// Hexadecimal digits, keeping the last 32 bits.
int32_t ReadHex(const char *text, int32_t *value);
// ARGB from hexadecimal digits: 3 digits RGB and 4 ARGB double each
// digit; 1, 2, 5 and 6 digits get alpha 0xFF; 7 digits and more are
// taken as read; no digit is opaque black.
int32_t ReadColor(const char *text, uint32_t *color);
// Up to four colours, one separator character between them, ended by ']'
// (not counted) or the end of the text. The second defaults to the first,
// the others to 0.
int32_t ReadColorList(const char *text, uint32_t colors[4]);
// Up to and including the first ']', or the whole text without one.
int32_t SpanToBracket(const char *text);

}  // namespace TL2D

#endif
