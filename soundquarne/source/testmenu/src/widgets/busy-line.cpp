// The busy line of a menu waiting for an answer.
#include "testmenu-base.h"
#include "testmenu-widgets.h"

void DrawBusyLine(int32_t frames, const char *text) {
  static const char *const kDots[] = {"    ", ".   ", "..  ", "... ", "...."};
  constexpr int32_t kFramesPerStep = 20, kSteps = 5, kBusyY = 100;
  int32_t step = (frames / kFramesPerStep) % kSteps;
  if (step < 0) step += kSteps;
  PrintTextEx(kTestMenuCentreX, kBusyY, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignCentre,
              "%s%s", text ? text : "", kDots[step]);
}
