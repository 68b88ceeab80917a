#include "device/font-stand-ins.h"

namespace TL2D {
namespace {

SystemPrintContext *g_systemPrintContext = nullptr;
PrintTextDrawer g_printTextDrawer = nullptr;
BitmapGlyphRegistrar g_bitmapGlyphRegistrar = nullptr;

}  // namespace

SystemPrintContext *GetSystemPrintContext() { return g_systemPrintContext; }
void SetSystemPrintContext(SystemPrintContext *context) { g_systemPrintContext = context; }

void DrawPrintContextText(SystemPrintContext *context, const char *text) {
  if (context->enabled && g_printTextDrawer != nullptr) g_printTextDrawer(context, text);
}

void SetPrintTextDrawer(PrintTextDrawer drawer) { g_printTextDrawer = drawer; }

FontFaceRecord FontFaceTable[kFontFaceCount] = {};

int32_t RegisterBitmapGlyph(int32_t sizeClass, uint32_t code, const uint8_t *pixels, int32_t width,
                            int32_t height, uint32_t color, uint32_t outlineColor) {
  if (g_bitmapGlyphRegistrar == nullptr) return -1;
  return g_bitmapGlyphRegistrar(sizeClass, code, pixels, width, height, color, outlineColor);
}

void SetBitmapGlyphRegistrar(BitmapGlyphRegistrar registrar) { g_bitmapGlyphRegistrar = registrar; }

}  // namespace TL2D
