// Forwarders to the system print context of the text system, and readers
// of its font-face table. Each forwarder does nothing while the context
// does not exist.
#ifndef TL2D_PRINT_H
#define TL2D_PRINT_H

#include <cstdint>

namespace TL2D {

void SetPrintPosition(int32_t x, int32_t y);
void DrawPrintText(const char *text);
void DrawPrintTextf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Sets position, colour, font, alignment, priority and the x scale, then draws.
void PrintTextEx(int32_t x, int32_t y, float red, float green, float blue, float alpha,
                 int32_t font, int32_t alignment, int32_t priority, float scale,
                 const char *format, ...) __attribute__((format(printf, 11, 12)));
void SetPrintSecondColor(float red, float green, float blue, float alpha, bool enabled);
void ClearPrintSecondColor();
void SetPrintScaleX(float scale);
void SetPrintScaleY(float scale);
void SetPrintPitchX(int32_t pitch);
void SetPrintPitchY(int32_t pitch);
void SetPrintClip(int32_t x, int32_t y, int32_t width, int32_t height, bool enabled);
void ResetPrintClip();

constexpr int32_t kFontFaceCount = 8;

struct FontFaceRecord {
  char name[64];
  int32_t pixelSize;
  int32_t values[4];
};

// The pixel size of a face, 0 past the table.
int32_t GetFontFaceSize(int32_t index);
// False past the table.
bool GetFontFaceRecord(int32_t index, FontFaceRecord *record);

}  // namespace TL2D

#endif
