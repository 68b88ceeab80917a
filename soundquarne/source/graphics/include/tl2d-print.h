// Forwarders to the system print context of the text system, and readers
// of its print font table. The text system lends both while it runs; each
// forwarder does nothing while there is no context.
#ifndef TL2D_PRINT_H
#define TL2D_PRINT_H

#include <cstdint>

namespace TL2D {

constexpr int32_t kFontFaceCount = 8;

struct FontFaceRecord {
  char name[64];
  int32_t pixelSize;
  int32_t values[4];
};

struct SystemPrintContext {
  int32_t font;    // -1: the text names a sprite
  int32_t alignH;  // 0 left, 1 centre, 2 right
  int32_t alignV;  // 0 top, 4 centre, 8 bottom
  float color[4];
  int32_t x, y;
  int32_t pitchX, pitchY;
  int32_t priority;
  float scaleX, scaleY;
  int32_t clip[4];
  bool clipOn;
  bool enabled;  // nothing is drawn while false
  float secondColor[4];
  bool secondColorOn;
};

typedef void (*PrintTextDrawer)(SystemPrintContext *context, const char *text);

// What the text system lends: its context, the drawer of a text with a
// context and its print font table. Null (or null fields) takes it back.
struct SystemPrintLink {
  SystemPrintContext *context;
  PrintTextDrawer draw;
  const FontFaceRecord *faces;
  int32_t faceCount;
};
void SetSystemPrintLink(const SystemPrintLink *link);
SystemPrintContext *GetSystemPrintContext();
// Draws with the context when it is enabled and a drawer is lent.
void DrawPrintContextText(SystemPrintContext *context, const char *text);
// Horizontal = bits 0..1 when 0, 1 or 2, else 0; vertical = bits 2..3 when
// 0, 4 or 8, else 0.
void ApplyPrintAlign(SystemPrintContext *context, int32_t bits);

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

// The pixel size of a face, 0 past the lent table.
int32_t GetFontFaceSize(int32_t index);
// False past the lent table.
bool GetFontFaceRecord(int32_t index, FontFaceRecord *record);

}  // namespace TL2D

#endif
