// What the device utilities use of the text system, until it exists: the
// system print context (none until the text system makes one), the
// font-face table (empty records), the bitmap fonts' glyph registration
// (nothing registered) and the font set's extra chips. Tests install
// their own.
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

// Adds an image glyph to the bitmap font of a size class: 0, -1 when the
// code is taken or the texture cannot be locked, -2 when it does not fit.
// Without the text system's registrar nothing is registered (-1).
typedef int32_t (*BitmapGlyphRegistrar)(int32_t sizeClass, uint32_t code, const uint8_t *pixels,
                                        int32_t width, int32_t height, uint32_t color,
                                        uint32_t outlineColor);
int32_t RegisterBitmapGlyph(int32_t sizeClass, uint32_t code, const uint8_t *pixels, int32_t width,
                            int32_t height, uint32_t color, uint32_t outlineColor);
void SetBitmapGlyphRegistrar(BitmapGlyphRegistrar registrar);

// The text system's font set, as far as glyph chips go.
class FontSet {
 public:
  virtual void RegisterExChip(int32_t argument, int32_t size, uint32_t code, int32_t width,
                              int32_t height, const uint8_t *pixels) = 0;

 protected:
  ~FontSet() = default;
};

}  // namespace TL2D

#endif
