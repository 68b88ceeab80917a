// Shared inside the system print: the print font table and the drawer of a
// text with a context.
#ifndef UI_PRINT_INTERNAL_H
#define UI_PRINT_INTERNAL_H

#include "tl2d-bitmap-font.h"
#include "ui-print.h"

namespace ui_print {

constexpr int32_t kPrintFontCharset = 128;

struct PrintFont {
  const char *face;
  int32_t size;
  bool edged;
  const char *characters;  // null: prepared by the bitmap font's own set-up
};

extern const PrintFont kPrintFonts[kPrintFontCount];

// The bitmap font's style for a print with the context.
TL2D::FontStyle MakePrintStyle(const SystemPrintContext *context);
void DrawPrintContext(SystemPrintContext *context, const char *text);
// Font 6 learns each character it prints; cleared with the context.
void ClearOnDemandCharacters();
void PrepareOnDemandCharacters(const char *text);

}  // namespace ui_print

#endif
