// CFontString: a stored system-print line, measured when it is formatted
// and squeezed to its maximum width when it is drawn.
#include <cstdarg>
#include <cstring>

#include "kzm-printf.h"
#include "print/print-internal.h"
#include "tl2d-bitmap-font.h"
#include "ui-font-string.h"

namespace {

// Stores one formatted line with its look and prints it through the shared print context. Setup
// and FormatFontText both end in StoreText, which measures the text once, so Draw only compares
// widths. The width belongs to the font set at that moment.
float MeasureFontStringWidth(int32_t font, const char *text) {
  if (font < 0 || font >= kPrintFontCount) return 0;
  TL2D::FontStyle style = TL2D::DefaultFontStyle();
  return static_cast<float>(TL2D::BitmapFont::MeasureWidth(font, false, text, style));
}

}  // namespace

void CFontString::Init() {
  font_ = 0;
  alignment_ = 0;
  text_[0] = '\0';
  x_ = y_ = 0;
  color_ = {1, 1, 1, 1};
  priority_ = 0;
  textWidth_ = 0;
  // Negative means no limit, since Draw squeezes only for a positive maximum.
  maximumWidth_ = -1;
  clip_ = {0, 0, 1080, 1920};
  clipOn_ = false;
  visible_ = true;
  fullWidth_ = false;
}

void CFontString::Setup(int32_t font, int32_t alignment, int32_t priority, const char *format,
                        int32_t first, int32_t second, PrintColor color, bool fullWidth) {
  font_ = font;
  alignment_ = alignment;
  priority_ = priority;
  color_ = color;
  fullWidth_ = fullWidth;
  x_ = y_ = 0;
  char text[kFontStringBytes];
  std_snprintf(text, sizeof(text), format != nullptr ? format : "", first, second);
  // Comes after font_ and fullWidth_ are set, because StoreText reads both.
  StoreText(text);
}

void CFontString::FormatFontText(const char *format, ...) {
  char text[kFontStringBytes];
  va_list args;
  va_start(args, format);
  std_vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  StoreText(text);
}

void CFontString::StoreText(const char *text) {
  if (fullWidth_) {
    ConvertToFullWidth(text, text_, kFontStringBytes);
  } else {
    std::strncpy(text_, text, kFontStringBytes - 1);
    // strncpy writes no terminator when the text fills the whole count.
    text_[kFontStringBytes - 1] = '\0';
  }
  textWidth_ = MeasureFontStringWidth(font_, text_);
}

int32_t CFontString::GetCharWidth() const { return GetPrintFontSize(font_); }

void CFontString::GetTextSize(int32_t *width, int32_t *height) const {
  int32_t cell = GetCharWidth();
  *width = static_cast<int32_t>(std::strlen(text_)) * cell;
  *height = cell;
}

void CFontString::Draw() const {
  if (!visible_) return;
  SetPrintClip(clip_.x, clip_.y, clip_.width, clip_.height, clipOn_);
  // A 250 wide text with a maximum of 200 is drawn at scale 0.8. The test also keeps the divisor
  // above zero.
  bool squeeze = maximumWidth_ > 0 && maximumWidth_ < textWidth_;
  SetPrintScaleX(squeeze ? maximumWidth_ / textWidth_ : 1);
  PrintTextExPriority(x_, y_, color_, font_, alignment_, priority_, "%s", text_);
  // Scale and clip live in the shared context, so they are put back or later prints would inherit
  // them.
  SetPrintScaleX(1);
  ResetPrintClip();
}
