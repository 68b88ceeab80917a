// The print calls: each formats into the 512-byte print buffer, sets what
// its name lists in the shared context and draws.
#include <cstdarg>

#include "kzm-printf.h"
#include "print/print-internal.h"

namespace {

// Formats printf-style text and draws it with a context, after storing the values the call was
// given. Those values stay in the shared context, so a print that names fewer of them uses what
// earlier calls or setters left. Without a shared context the calls do nothing.
void FormatPrintText(char *text, const char *format, va_list args) {
  std_vsnprintf(text, kPrintTextBytes, format, args);
}

void SetContextColor(SystemPrintContext *context, PrintColor color) {
  // The order is red, green, blue, alpha; drawing a bitmap by name reads index 3 as its alpha.
  context->color[0] = color.r, context->color[1] = color.g;
  context->color[2] = color.b, context->color[3] = color.a;
}

}  // namespace

void SetPrintColor(float red, float green, float blue, float alpha) {
  if (SystemPrintContext *context = GetSystemPrintContext())
    SetContextColor(context, {red, green, blue, alpha});
}

void SetPrintFont(int32_t font) {
  // The number is stored unchecked. With kPrintSpriteFont the printed text is taken as a bitmap
  // name instead of characters.
  if (SystemPrintContext *context = GetSystemPrintContext()) context->font = font;
}

void SetPrintPriority(int32_t priority) {
  // Has no effect on ordinary text in fonts 0 and 6, which ListOfFont puts at 0.
  if (SystemPrintContext *context = GetSystemPrintContext()) context->priority = priority;
}

void SetPrintAlign(int32_t bits) {
  if (SystemPrintContext *context = GetSystemPrintContext()) TL2D::ApplyPrintAlign(context, bits);
}

// Sets only the position; colour, font, alignment and priority are whatever the context holds.
void PrintText(int32_t x, int32_t y, const char *format, ...) {
  SystemPrintContext *context = GetSystemPrintContext();
  if (context == nullptr) return;
  char text[kPrintTextBytes];
  va_list args;
  va_start(args, format);
  FormatPrintText(text, format, args);
  va_end(args);
  context->x = x, context->y = y;
  TL2D::DrawPrintContextText(context, text);
}

void PrintTextColor(int32_t x, int32_t y, PrintColor color, const char *format, ...) {
  SystemPrintContext *context = GetSystemPrintContext();
  if (context == nullptr) return;
  char text[kPrintTextBytes];
  va_list args;
  va_start(args, format);
  FormatPrintText(text, format, args);
  va_end(args);
  context->x = x, context->y = y;
  // The colour remains after the call, so a following PrintText is drawn in it too.
  SetContextColor(context, color);
  TL2D::DrawPrintContextText(context, text);
}

// Alignment and priority still come from the context, so set them first if an earlier print may
// have changed them.
void PrintTextFont(int32_t x, int32_t y, PrintColor color, int32_t font, const char *format, ...) {
  SystemPrintContext *context = GetSystemPrintContext();
  if (context == nullptr) return;
  char text[kPrintTextBytes];
  va_list args;
  va_start(args, format);
  FormatPrintText(text, format, args);
  va_end(args);
  context->x = x, context->y = y;
  SetContextColor(context, color);
  context->font = font;
  TL2D::DrawPrintContextText(context, text);
}

// Leaves only the priority, scale, pitch and clip to the context.
void PrintTextEx(int32_t x, int32_t y, PrintColor color, int32_t font, int32_t alignment,
                 const char *format, ...) {
  SystemPrintContext *context = GetSystemPrintContext();
  if (context == nullptr) return;
  char text[kPrintTextBytes];
  va_list args;
  va_start(args, format);
  FormatPrintText(text, format, args);
  va_end(args);
  context->x = x, context->y = y;
  SetContextColor(context, color);
  context->font = font;
  TL2D::ApplyPrintAlign(context, alignment);
  TL2D::DrawPrintContextText(context, text);
}

// Scale, pitch and clip are not parameters, which is why CFontString::Draw sets its scale and clip
// just before this call.
void PrintTextExPriority(int32_t x, int32_t y, PrintColor color, int32_t font, int32_t alignment,
                         int32_t priority, const char *format, ...) {
  SystemPrintContext *context = GetSystemPrintContext();
  if (context == nullptr) return;
  char text[kPrintTextBytes];
  va_list args;
  va_start(args, format);
  FormatPrintText(text, format, args);
  va_end(args);
  context->x = x, context->y = y;
  SetContextColor(context, color);
  context->font = font;
  TL2D::ApplyPrintAlign(context, alignment);
  context->priority = priority;
  TL2D::DrawPrintContextText(context, text);
}

// Takes the position and the whole look from the given context and writes none of them itself, so
// the caller fills it in beforehand.
void PrintContextText(SystemPrintContext *context, const char *format, ...) {
  if (context == nullptr) return;
  char text[kPrintTextBytes];
  va_list args;
  va_start(args, format);
  FormatPrintText(text, format, args);
  va_end(args);
  TL2D::DrawPrintContextText(context, text);
}
