// Decorated texts: a markup text drawn with a font set at a placeholder
// clip of a layer (the display object base binds it again every frame and
// hides the clip), fitted to the placeholder's width on request, aligned
// by the placeholder's box, and optionally scrolled as a ticker when it is
// wider than its box. Draw relies on Refresh having run in the same frame:
// the placeholder handle is valid for that frame only. Main thread only.
#ifndef UI_KAZARI_FONT_H
#define UI_KAZARI_FONT_H

#include <cstdarg>
#include <cstdint>

#include "d3d9lite/d3d9.h"
#include "tl2d-display-object.h"

struct FontSetHandle;

constexpr int32_t kKazariTextBytes = 1024;
// Bits 0-1 horizontal (0 left, 1 centre, 2 right), bits 2-3 vertical
// (0 top, 4 centre, 8 bottom).
constexpr int32_t kKazariAlignCentre = 5;

class CKazariFont : public CDisplayObjectBase {
 public:
  CKazariFont();

  // The default font set; a null text keeps the text there is. With the
  // ticker on its position starts at -(pause x speed), waiting.
  void Setup(int32_t priority, const char *text, int32_t x, int32_t y, const float color[4], bool tickerOn,
             float tickerSpeed, int32_t tickerPause, int32_t tickerGap, int32_t tickerBoxWidth);
  // The same with a font set of the owner's.
  void SetupWithFontSet(FontSetHandle *fontSet, int32_t priority, const char *text, int32_t x, int32_t y,
                        const float color[4], bool tickerOn, float tickerSpeed, int32_t tickerPause,
                        int32_t tickerGap, int32_t tickerBoxWidth);
  // The program's own formats only; outside texts go through "%s".
  void SetText(const char *format, ...) __attribute__((format(printf, 2, 3)));
  void SetTextV(const char *format, va_list args) __attribute__((format(printf, 2, 0)));
  void SetFitToWidth(bool fit) { fitToWidth_ = fit; }
  void SetAlignment(int32_t flags) { alignment_ = flags; }
  void SetFontSet(FontSetHandle *fontSet) { fontSet_ = fontSet; }
  void SetPriority(int32_t priority) { priority_ = priority; }
  void SetPosition(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
  }
  void SetAddColor(const float add[4]);

  // The laid-out box (zero without a font set); its right edge is cached.
  RECT MeasureText();
  // The right edge of the text's box, cached; 0 without a font set.
  int32_t GetTextWidth();
  int32_t GetCachedTextWidth() const { return textWidth_; }
  const char *GetText() const { return text_; }
  int32_t GetAlignment() const { return alignment_; }
  int32_t GetPriority() const { return priority_; }
  FontSetHandle *GetFontSet() const { return fontSet_; }

  void Draw() override;

  // Set by their owners directly.
  float offsetX = 0, offsetY = 0;
  bool clipOn = false;
  int32_t clip[4] = {0, 0, 0, 0};
  bool tickerOn = false;
  int32_t tickerPosition = 0;
  float tickerSpeed = 0;
  int32_t tickerPause = 0;
  int32_t tickerGap = 0;
  int32_t tickerBoxWidth = 0;
  int32_t measuredHeight = 0;
  int32_t measuredWidth = 0;

 private:
  FontSetHandle *fontSet_;
  bool fitToWidth_;
  int32_t textWidth_;
  int32_t alignment_;
  int32_t priority_;
  char text_[kKazariTextBytes];
};

// Setup with the priority, an empty text at (0, 0), white, the ticker off.
void SetupPlainKazariFont(CKazariFont *font, int32_t priority);

// The form the UL widgets and the 2D components use.
class CULKazariFont : public CKazariFont {};

// Hides its placeholder once more after binding, for layouts whose clip
// the timeline shows again.
class CULKazariFontMcOff : public CULKazariFont {
 public:
  bool Refresh() override;
};

#endif
