// What the three service test scenes share: the row list they draw from
// their move step, their cursor keys, and the answer lines they print.
#ifndef DEVTEST_SERVICE_SERVICE_LIST_H
#define DEVTEST_SERVICE_SERVICE_LIST_H

#include <cstdint>

#include "devtest-service-lines.h"

// Row i at (30, 30 + 20 i): "-> " on the cursor row, the name white there
// and red elsewhere.
void DrawServiceList(const char *const *names, int32_t count, int32_t cursor);
void DrawServiceLines(const ServiceLines &lines);
// The cursor moved by the down and up keys (BT-B or BT-A repeating, a
// knob turned, the debug keyboard's arrows held), wrapping.
int32_t MoveServiceCursor(int32_t cursor, int32_t count);

#endif
