// The system print: plain printf-style lines in seven print fonts through
// one shared print context, drawn with the 2D engine's bitmap font. The
// context exists from InitFontSystem to TermFontSystem; before and after,
// every print call does nothing. Main thread only.
#ifndef UI_PRINT_H
#define UI_PRINT_H

#include <cstdint>

#include "tl2d-print.h"

constexpr int32_t kPrintFontCount = 7;
constexpr int32_t kPrintSpriteFont = -1;  // the text names a bitmap
constexpr int32_t kPrintTextBytes = 512;

using TL2D::DrawPrintText;
using TL2D::GetSystemPrintContext;
using TL2D::ResetPrintClip;
using TL2D::SetPrintClip;
using TL2D::SetPrintPitchX;
using TL2D::SetPrintPitchY;
using TL2D::SetPrintPosition;
using TL2D::SetPrintScaleX;
using TL2D::SetPrintScaleY;
using TL2D::SystemPrintContext;

struct PrintColor {
  float r, g, b, a;
};

void SetPrintColor(float red, float green, float blue, float alpha);
void SetPrintFont(int32_t font);
void SetPrintPriority(int32_t priority);
// Bits 0..1 the horizontal alignment (0 left, 1 centre, 2 right), bits
// 2..3 the vertical one (0 top, 4 centre, 8 bottom); another value of a
// field gives 0.
void SetPrintAlign(int32_t bits);

void PrintText(int32_t x, int32_t y, const char *format, ...) __attribute__((format(printf, 3, 4)));
void PrintTextColor(int32_t x, int32_t y, PrintColor color, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void PrintTextFont(int32_t x, int32_t y, PrintColor color, int32_t font, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
void PrintTextEx(int32_t x, int32_t y, PrintColor color, int32_t font, int32_t alignment,
                 const char *format, ...) __attribute__((format(printf, 6, 7)));
void PrintTextExPriority(int32_t x, int32_t y, PrintColor color, int32_t font, int32_t alignment,
                         int32_t priority, const char *format, ...)
    __attribute__((format(printf, 7, 8)));
// Draws with the given context as it stands.
void PrintContextText(SystemPrintContext *context, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// The em size of a print font, 0 for an id outside 0..6.
int32_t GetPrintFontSize(int32_t font);

// Part of InitFontSystem and TermFontSystem: the context with its start
// values and the fonts 1..6 in the bitmap font (which must be set up),
// lent to the 2D engine; and all of it taken back.
void CreatePrintContext();
void ReleasePrintContext();

#endif
