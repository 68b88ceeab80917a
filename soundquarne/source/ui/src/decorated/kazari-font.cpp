// A decorated text's set-up, text and measuring.
#include <cmath>
#include <cstdio>

#include "tl2d-clip-int.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"

// Holds a decorated text's settings and measures it for the draw. Setup or SetupWithFontSet fills
// in font set, place, colour and ticker; SetText and SetTextV replace the words and mark the
// cached width as unknown with -1. MeasureText and GetTextWidth fill that cache again, and both
// answer zero without a font set.
CKazariFont::CKazariFont()
    : fontSet_(nullptr), fitToWidth_(false), textWidth_(-1), alignment_(kKazariAlignCentre), priority_(0), text_() {}

void CKazariFont::Setup(int32_t priority, const char *text, int32_t x, int32_t y, const float color[4], bool on,
                        float speed, int32_t pause, int32_t gap, int32_t boxWidth) {
  SetupWithFontSet(GetDefaultFontSet(), priority, text, x, y, color, on, speed, pause, gap, boxWidth);
}

void CKazariFont::SetupWithFontSet(FontSetHandle *fontSet, int32_t priority, const char *text, int32_t x, int32_t y,
                                   const float color[4], bool on, float speed, int32_t pause, int32_t gap,
                                   int32_t boxWidth) {
  // Only the handle is kept, so the font set must outlive its use here.
  fontSet_ = fontSet;
  priority_ = priority;
  // A null text leaves the earlier words in place; a long one is cut to the buffer.
  if (text != nullptr) std::snprintf(text_, sizeof(text_), "%s", text);
  x_ = x;
  y_ = y;
  color_ = TL2D::Color(color[0], color[1], color[2], color[3]);
  tickerOn = on;
  tickerSpeed = speed;
  tickerPause = pause;
  tickerGap = gap;
  tickerBoxWidth = boxWidth;
  // Starts the position below zero by the distance covered during the pause: 60 frames at 1.5 give
  // -90.
  if (on) tickerPosition = ClipTruncToInt(-(static_cast<double>(pause) * speed));
}

void CKazariFont::SetTextV(const char *format, va_list args) {
  std::vsnprintf(text_, sizeof(text_), format, args);
  textWidth_ = -1;
}

void CKazariFont::SetText(const char *format, ...) {
  va_list args;
  va_start(args, format);
  SetTextV(format, args);
  va_end(args);
}

// Added to the colour at draw time, untouched by the alpha percentage.
void CKazariFont::SetAddColor(const float add[4]) { secondColor_ = TL2D::Color(add[0], add[1], add[2], add[3]); }

RECT CKazariFont::MeasureText() {
  RECT box = {0, 0, 0, 0};
  if (fontSet_ == nullptr) return box;
  MeasureFontSetText(fontSet_, text_, &box);
  // A text none of whose glyphs the faces have leaves the measure's
  // opposite extremes in the box: it takes no room.
  if (box.right < box.left || box.bottom < box.top) box = {0, 0, 0, 0};
  textWidth_ = static_cast<int32_t>(box.right);
  return box;
}

// Takes the width from the parser rather than from MeasureText, but stores it in the same cache.
int32_t CKazariFont::GetTextWidth() {
  if (fontSet_ == nullptr) return 0;
  RECT box = {0, 0, 0, 0};
  ParseFontSetText(fontSet_, text_, &box, nullptr);
  textWidth_ = static_cast<int32_t>(box.right);
  return textWidth_;
}

bool CULKazariFontMcOff::Refresh() {
  if (!ApplyPlaceholder()) return false;
  // The placeholder only lends its place, so it is hidden once that has been taken over; if that
  // fails it is left as it was.
  placeholder_->SetVisible(false);
  return true;
}
