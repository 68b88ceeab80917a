// A small print interface over the default font set: a formatted markup
// text drawn with its laid-out box centred on a position.
#ifndef UI_FONT_EX_H
#define UI_FONT_EX_H

#include <cstdarg>
#include <cstdint>

namespace FontEx {

void SetFontPosition(int32_t x, int32_t y);
void SetFontColor(float red, float green, float blue, float alpha);
void SetFontPriority(int32_t priority);
void SetFontScale(float x, float y);
void SetFontRotation(float radians);
// Not supported: each only logs a warning under its own name.
void SetFontType(int32_t type);
void SetFontPitchX(int32_t pitch);
void SetFontPitchY(int32_t pitch);
void SetFontAlignType(int32_t align);
// Position 0, 0, colour 0, 0, 0, 0, priority 0, scale 1, 1, rotation 0; the
// default set is forgotten (not released) and made again on next use.
void ResetWork();

namespace Work {
// Formats into 4096 bytes (a longer text is cut, with a warning) and
// draws at the work state: the unscaled box centred on the position,
// scale and rotation about its top-left corner.
void Draw(const char *format, va_list arguments);
}  // namespace Work

// Each sets the named parts of the work state, then draws.
void Print(int32_t x, int32_t y, const char *format, ...) __attribute__((format(printf, 3, 4)));
void Print(int32_t x, int32_t y, const float color[4], const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void Print(int32_t x, int32_t y, int32_t priority, const float color[4], const char *format, ...)
    __attribute__((format(printf, 5, 6)));
void Print(int32_t x, int32_t y, int32_t priority, float scaleX, float scaleY, float rotation,
           const float color[4], const char *format, ...) __attribute__((format(printf, 8, 9)));
void Print(const char *format, ...) __attribute__((format(printf, 1, 2)));
void PrintV(int32_t x, int32_t y, const char *format, va_list arguments);
void PrintV(int32_t x, int32_t y, const float color[4], const char *format, va_list arguments);
void PrintV(int32_t x, int32_t y, int32_t priority, const float color[4], const char *format,
            va_list arguments);
void PrintV(int32_t x, int32_t y, int32_t priority, float scaleX, float scaleY, float rotation,
            const float color[4], const char *format, va_list arguments);
void PrintV(const char *format, va_list arguments);

}  // namespace FontEx

#endif
