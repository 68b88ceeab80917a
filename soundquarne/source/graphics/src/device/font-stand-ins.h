// What the device utilities use of the text system, until it exists: the
// system print context (none until the text system makes one) and the
// font-face table (empty records). Tests install their own.
#ifndef TL2D_FONT_STAND_INS_H
#define TL2D_FONT_STAND_INS_H

#include <cstdint>

#include "tl2d-print.h"

namespace TL2D {

struct SystemPrintContext {
  int32_t x, y;
  float color[4];
  int32_t font;  // -1: the text names a sprite
  int32_t alignment;
  int32_t priority;
  float scaleX, scaleY;
  float secondColor[4];
  bool secondColorOn;
  int32_t pitchX, pitchY;
  int32_t clip[4];
  bool clipOn;
  bool enabled;
};

SystemPrintContext *GetSystemPrintContext();
void SetSystemPrintContext(SystemPrintContext *context);

// Draws text with the context's settings; the stand-in's drawer draws
// nothing.
typedef void (*PrintTextDrawer)(SystemPrintContext *context, const char *text);
void DrawPrintContextText(SystemPrintContext *context, const char *text);
void SetPrintTextDrawer(PrintTextDrawer drawer);

extern FontFaceRecord FontFaceTable[kFontFaceCount];

}  // namespace TL2D

#endif
