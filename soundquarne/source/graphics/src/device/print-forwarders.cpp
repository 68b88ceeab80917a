// Forwarders to the system print context and readers of the print font
// table, both lent by the text system.
#include <cstdarg>

#include "kzm-printf.h"
#include "tl2d-print.h"

namespace TL2D {
namespace {

constexpr int kPrintTextBytes = 512;

// The empty link has a null context, which turns the print calls below into no-ops until a link is
// set.
SystemPrintLink g_printLink = {};

void SetColor(float *target, float red, float green, float blue, float alpha) {
  target[0] = red, target[1] = green, target[2] = blue, target[3] = alpha;
}

}  // namespace

// The link is copied, so the caller's struct may go away, but the context it points to is still
// used by every later call. Null goes back to the empty link.
void SetSystemPrintLink(const SystemPrintLink *link) {
  g_printLink = link != nullptr ? *link : SystemPrintLink{};
}

SystemPrintContext *GetSystemPrintContext() { return g_printLink.context; }

// The context must not be null here; the callers in this file test it first.
void DrawPrintContextText(SystemPrintContext *context, const char *text) {
  if (context->enabled && g_printLink.draw != nullptr) g_printLink.draw(context, text);
}

// Bits 0-1 are the horizontal choice and bits 2-3 the vertical one, which is stored still shifted,
// as 0, 4 or 8. The unused value 3 falls back to 0. For example, 9 gives alignH 1 and alignV 8.
void ApplyPrintAlign(SystemPrintContext *context, int32_t bits) {
  int32_t horizontal = bits & 3, vertical = (bits >> 2) & 3;
  context->alignH = horizontal <= 2 ? horizontal : 0;
  context->alignV = vertical <= 2 ? vertical << 2 : 0;
}

// The index must be below both the count the link reports and the fixed table size; otherwise the
// size is 0.
int32_t GetFontFaceSize(int32_t index) {
  if (index < 0 || index >= g_printLink.faceCount || index >= kFontFaceCount) return 0;
  return g_printLink.faces[index].pixelSize;
}

// On false the record is left as it was.
bool GetFontFaceRecord(int32_t index, FontFaceRecord *record) {
  if (index < 0 || index >= g_printLink.faceCount || index >= kFontFaceCount) return false;
  *record = g_printLink.faces[index];
  return true;
}

void SetPrintPosition(int32_t x, int32_t y) {
  if (SystemPrintContext *context = GetSystemPrintContext()) context->x = x, context->y = y;
}

void DrawPrintText(const char *text) {
  if (SystemPrintContext *context = GetSystemPrintContext()) DrawPrintContextText(context, text);
}

void DrawPrintTextf(const char *format, ...) {
  if (GetSystemPrintContext() == nullptr) return;
  // Zeroed first, so the text is an empty string even if formatting writes nothing. The size
  // passed below bounds the text to this buffer, which lives only for this call.
  char text[kPrintTextBytes] = {};
  va_list args;
  va_start(args, format);
  std_vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  DrawPrintText(text);
}

// Everything set here stays in the shared context, so a later DrawPrintText inherits the position,
// colour, font, alignment, priority and scale. The scale goes to X alone; Y keeps what
// SetPrintScaleY last gave it.
void PrintTextEx(int32_t x, int32_t y, float red, float green, float blue, float alpha,
                 int32_t font, int32_t alignment, int32_t priority, float scale,
                 const char *format, ...) {
  SystemPrintContext *context = GetSystemPrintContext();
  if (context == nullptr) return;
  char text[kPrintTextBytes] = {};
  va_list args;
  va_start(args, format);
  std_vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  context->x = x, context->y = y;
  SetColor(context->color, red, green, blue, alpha);
  context->font = font;
  ApplyPrintAlign(context, alignment);
  context->priority = priority;
  context->scaleX = scale;
  DrawPrintContextText(context, text);
}

// The colour is stored even when enabled is false.
void SetPrintSecondColor(float red, float green, float blue, float alpha, bool enabled) {
  SystemPrintContext *context = GetSystemPrintContext();
  if (context == nullptr) return;
  SetColor(context->secondColor, red, green, blue, alpha);
  context->secondColorOn = enabled;
}

// Only the switch is cleared; the colour itself remains in the context.
void ClearPrintSecondColor() {
  if (SystemPrintContext *context = GetSystemPrintContext()) context->secondColorOn = false;
}

void SetPrintScaleX(float scale) {
  if (SystemPrintContext *context = GetSystemPrintContext()) context->scaleX = scale;
}

void SetPrintScaleY(float scale) {
  if (SystemPrintContext *context = GetSystemPrintContext()) context->scaleY = scale;
}

void SetPrintPitchX(int32_t pitch) {
  if (SystemPrintContext *context = GetSystemPrintContext()) context->pitchX = pitch;
}

void SetPrintPitchY(int32_t pitch) {
  if (SystemPrintContext *context = GetSystemPrintContext()) context->pitchY = pitch;
}

void SetPrintClip(int32_t x, int32_t y, int32_t width, int32_t height, bool enabled) {
  SystemPrintContext *context = GetSystemPrintContext();
  if (context == nullptr) return;
  // The last two entries are a size, not the right and bottom edges.
  context->clip[0] = x, context->clip[1] = y, context->clip[2] = width, context->clip[3] = height;
  context->clipOn = enabled;
}

void ResetPrintClip() {
  if (SystemPrintContext *context = GetSystemPrintContext()) context->clipOn = false;
}

}  // namespace TL2D
