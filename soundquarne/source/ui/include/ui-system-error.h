// The fatal error that stops normal play: raised once by whichever thread
// meets it (a chart that cannot be read, a broken data file), shown by the
// error screen from the main thread.
#ifndef UI_SYSTEM_ERROR_H
#define UI_SYSTEM_ERROR_H

#include <cstdint>

enum { kSystemErrorCodeSize = 24, kSystemErrorMessageSize = 256 };

// The first call wins; later calls do nothing. The category is clamped to
// 0..3; the code text is "CEM:%04d-%04d" of category and code. The
// partner board is told the code text and player state 5, the trace ring
// gets "Err%d-%d" and the debug dump is written.
void ShowSystemError(int32_t category, int32_t code, const char *message);
bool IsSystemErrorShown();
// "" until an error is shown.
const char *GetSystemErrorCodeText();
const char *GetSystemErrorMessage();

#endif
