// A number at a placeholder, with dimmed leading zeros.
#include "ui-print.h"
#include "ui-ul-font-string.h"

// Prints a value at the place the base class's Refresh found, then adds zeros one character at a
// time until the minimum digit count is reached. Zero counts as one digit and a negative value as
// none. Draw prints by itself and does not go through the base class's Draw.
int32_t CountNumberDigits(int32_t value) {
  if (value == 0) return 1;
  int32_t digits = 0;
  for (; value > 0; value /= 10) digits++;
  return digits;
}

void CULFontNumber::Setup(TL2D::CLayerBase *layer, const char *placeholderName, int32_t value,
                          int32_t minimumDigits, int32_t priority, bool leadingZeros, float leadingZeroAlpha,
                          int32_t font, int32_t alignment, PrintColor color, bool fullWidth) {
  CULFontString::Setup(layer, placeholderName, font, alignment, priority, nullptr, color, fullWidth);
  value_ = value;
  minimumDigits_ = minimumDigits;
  leadingZeros_ = leadingZeros;
  leadingZeroAlpha_ = leadingZeroAlpha;
}

bool CULFontNumber::Refresh() { return CULFontString::Refresh(); }

void CULFontNumber::Draw() {
  if (!bound_) return;
  FormatFontText("%d", value_);
  PrintTextExPriority(x_, y_, color_, font_, alignment_, priority_, "%s", text_);
  if (!leadingZeros_) return;
  int32_t digits = CountNumberDigits(value_);
  int32_t width = GetCharWidth();
  PrintColor dimmed = color_;
  dimmed.a *= leadingZeroAlpha_;
  const char *zero = fullWidth_ ? "\x82\x4f" : "0";
  // Value 42 with five digits and width 10 puts zeros at x_ - 20, x_ - 30 and x_ - 40; places 0
  // and 1 belong to the number.
  for (int32_t place = digits; place < minimumDigits_; place++) {
    PrintTextExPriority(x_ - width * place, y_, dimmed, font_, alignment_, priority_, "%s", zero);
  }
}
