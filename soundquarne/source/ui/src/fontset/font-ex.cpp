// The print work over the default font set: one work state of position,
// colour, priority, scale and rotation that the Print forms set in part
// before they draw.
#include "kzm-log.h"
#include "kzm-printf.h"
#include "ui-default-font-set.h"
#include "ui-font-ex.h"

namespace FontEx {
namespace {

// A formatted length of 4096 or more sets off the warning in Work::Draw, so 4095 bytes is the
// longest text that passes without one.
constexpr int kTextBytes = 4096;

// Scale starts at 1 but the colour at zero in every channel, alpha included, so after ResetWork a
// colour has to be set before texts get a multiply colour other than zero.
struct PrintWork {
  int32_t x = 0, y = 0;
  float color[4] = {0, 0, 0, 0};
  int32_t priority = 0;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;
};

// One state shared by all Print forms, and it outlives the call. After a Print with scale 2, a
// Print with only a position still draws at scale 2, with the same colour, priority and rotation.
PrintWork g_work;

// The setters that end here log a warning and leave the work state as it was.
void Unsupported(const char *name) { log_warning(name, "未サポート機能"); }

void SetColor(const float color[4]) {
  for (int i = 0; i < 4; i++) g_work.color[i] = color[i];
}

}  // namespace

void SetFontPosition(int32_t x, int32_t y) {
  g_work.x = x;
  g_work.y = y;
}

void SetFontColor(float red, float green, float blue, float alpha) {
  const float color[4] = {red, green, blue, alpha};
  SetColor(color);
}

// The value is not checked here. FontSet::DrawText drops a text whose priority is below 0 or above
// kFontSetMaxPriority.
void SetFontPriority(int32_t priority) { g_work.priority = priority; }

void SetFontScale(float x, float y) {
  g_work.scaleX = x;
  g_work.scaleY = y;
}

void SetFontRotation(float radians) { g_work.rotation = radians; }

void SetFontType(int32_t) { Unsupported("FontEx::SetFontType"); }
void SetFontPitchX(int32_t) { Unsupported("FontEx::SetFontPitchX"); }
void SetFontPitchY(int32_t) { Unsupported("FontEx::SetFontPitchY"); }
void SetFontAlignType(int32_t) { Unsupported("FontEx::SetFontAlignType"); }

// Deletes the default set too, and with it the texts queued but not yet drawn. The next Work::Draw
// builds the set again through GetDefaultFontSet.
void ResetWork() {
  g_work = PrintWork{};
  ReleaseDefaultFontSet();
}

void Work::Draw(const char *format, va_list arguments) {
  char text[kTextBytes];
  // The warning does not end the call; what the buffer holds is still measured and drawn.
  if (std_vsnprintf(text, kTextBytes, format, arguments) >= kTextBytes)
    log_warning("FontEx::Work::Draw", "文字数オーバー");
  FontSetHandle *set = GetDefaultFontSet();
  RECT box = {};
  MeasureFontSetText(set, text, &box);
  // Puts the middle of the measured box on the work position. With x 100 and a box from 2 to 12
  // this gives 100 - 2 - 5 = 93, and the box's middle, 7 further on, is at 100 again. The halving
  // truncates toward zero, so a width of 5 moves the text by 2. The 64-bit sums keep extreme
  // positions from overflowing.
  int64_t x = g_work.x - static_cast<int64_t>(box.left) + (static_cast<int64_t>(box.left) - box.right) / 2;
  int64_t y = g_work.y - static_cast<int64_t>(box.top) + (static_cast<int64_t>(box.top) - box.bottom) / 2;
  const float add[4] = {0, 0, 0, 0};
  DrawFontSetText(set, static_cast<float>(x), static_cast<float>(y), g_work.priority, text, nullptr,
                  g_work.scaleX, g_work.scaleY, g_work.color, add, g_work.rotation, kAnchorStart,
                  kAnchorStart);
}

void PrintV(int32_t x, int32_t y, const char *format, va_list arguments) {
  SetFontPosition(x, y);
  Work::Draw(format, arguments);
}

// Each longer form stores the parts it adds and hands on to the next shorter one, so the text is
// drawn once, after the whole state is set.
void PrintV(int32_t x, int32_t y, const float color[4], const char *format, va_list arguments) {
  SetFontPosition(x, y);
  SetColor(color);
  Work::Draw(format, arguments);
}

void PrintV(int32_t x, int32_t y, int32_t priority, const float color[4], const char *format,
            va_list arguments) {
  SetFontPriority(priority);
  PrintV(x, y, color, format, arguments);
}

void PrintV(int32_t x, int32_t y, int32_t priority, float scaleX, float scaleY, float rotation,
            const float color[4], const char *format, va_list arguments) {
  SetFontScale(scaleX, scaleY);
  SetFontRotation(rotation);
  PrintV(x, y, priority, color, format, arguments);
}

// Sets nothing, so the text is drawn again at the last position, in the last colour.
void PrintV(const char *format, va_list arguments) { Work::Draw(format, arguments); }

// The variadic forms only open the argument list for the matching PrintV. The list is used up by
// that one call and must be closed here, in the function that started it.
void Print(int32_t x, int32_t y, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  PrintV(x, y, format, arguments);
  va_end(arguments);
}

void Print(int32_t x, int32_t y, const float color[4], const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  PrintV(x, y, color, format, arguments);
  va_end(arguments);
}

void Print(int32_t x, int32_t y, int32_t priority, const float color[4], const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  PrintV(x, y, priority, color, format, arguments);
  va_end(arguments);
}

void Print(int32_t x, int32_t y, int32_t priority, float scaleX, float scaleY, float rotation,
           const float color[4], const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  PrintV(x, y, priority, scaleX, scaleY, rotation, color, format, arguments);
  va_end(arguments);
}

void Print(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  PrintV(format, arguments);
  va_end(arguments);
}

}  // namespace FontEx
