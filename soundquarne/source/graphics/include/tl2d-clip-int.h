// Converting clip values read from package data (positions, sizes, alpha
// percentages, colour bytes) to integers. Package bytes are outside input:
// a NaN or infinity becomes 0 and a value beyond the int32 range saturates
// at its end, so no conversion is ever undefined.
#ifndef TL2D_CLIP_INT_H
#define TL2D_CLIP_INT_H

#include <cstdint>

// Rounds half away from zero, as int(v + 0.5) does for the non-negative
// values the data usually holds.
int32_t ClipRoundToInt(double value);

// Truncates toward zero, as a plain int(v) cast does.
int32_t ClipTruncToInt(double value);

#endif
