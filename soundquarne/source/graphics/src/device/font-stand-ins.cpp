#include "device/font-stand-ins.h"

namespace TL2D {
namespace {

SystemPrintContext *g_systemPrintContext = nullptr;
PrintTextDrawer g_printTextDrawer = nullptr;

}  // namespace

SystemPrintContext *GetSystemPrintContext() { return g_systemPrintContext; }
void SetSystemPrintContext(SystemPrintContext *context) { g_systemPrintContext = context; }

void DrawPrintContextText(SystemPrintContext *context, const char *text) {
  if (context->enabled && g_printTextDrawer != nullptr) g_printTextDrawer(context, text);
}

void SetPrintTextDrawer(PrintTextDrawer drawer) { g_printTextDrawer = drawer; }

FontFaceRecord FontFaceTable[kFontFaceCount] = {};

}  // namespace TL2D
