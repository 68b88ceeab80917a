#include "service/service-list.h"

#include "app-debug-config.h"
#include "device-buttons.h"
#include "device-input.h"
#include "ui-print.h"

namespace {

constexpr int32_t kServiceListX = 30, kServiceListY = 30, kServiceListPitch = 20, kServiceAnswerX = 400;
constexpr int32_t kServiceKeyDown = 0x28, kServiceKeyUp = 0x26, kServiceKeyFirst = 45, kServiceKeyStep = 3;
constexpr PrintColor kServiceWhite = {1, 1, 1, 1}, kServiceRed = {1, 0, 0, 1};

}  // namespace

void DrawServiceRow(int32_t row, const char *name, bool cursor) {
  const int32_t y = kServiceListY + kServiceListPitch * row;
  PrintTextEx(kServiceListX, y, kServiceWhite, 0, 0, "%s", cursor ? "-> " : "   ");
  PrintTextEx(kServiceListX, y, cursor ? kServiceWhite : kServiceRed, 0, 0, "     %s\n", name);
}

void DrawServiceLines(const ServiceLines &lines) {
  for (const ServiceLine &line : lines)
    PrintTextEx(kServiceAnswerX, line.y, kServiceWhite, line.font, 0, "%s", line.text.c_str());
}

int32_t MoveServiceCursor(int32_t cursor, int32_t count) {
  const bool down = IsDebugKeyAutoRepeat(kServiceKeyDown, kServiceKeyFirst, kServiceKeyStep) ||
                    IsButtonRepeat(kInputBtA + 1) || IsKnobTurnedUp(kKnobEither, 0);
  const bool up = IsDebugKeyAutoRepeat(kServiceKeyUp, kServiceKeyFirst, kServiceKeyStep) ||
                  IsButtonRepeat(kInputBtA) || IsKnobTurnedDown(kKnobEither, 0);
  if (down) return (cursor + 1) % count;
  if (up) return (cursor - 1 + count) % count;
  return cursor;
}
