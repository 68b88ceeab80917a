// Font strings bound to a placeholder clip: the system-print line takes
// its anchor, alpha and (on request) maximum width from the clip every
// frame it draws, and hides the clip. CULFontNumber draws a number there
// with dimmed leading zeros. Main thread only.
#ifndef UI_UL_FONT_STRING_H
#define UI_UL_FONT_STRING_H

#include <cstdint>

#include "ui-font-string.h"

namespace TL2D {
class CLayerBase;
}

class CULFontString : public CFontString {
 public:
  CULFontString() = default;

  // A null text gives an empty line.
  void Setup(TL2D::CLayerBase *layer, const char *placeholderName, int32_t font, int32_t alignment,
             int32_t priority, const char *text, PrintColor color, bool fullWidth);
  // Reads the placeholder; false (unbound) for a hidden layer or a name
  // that does not resolve.
  virtual bool Refresh();
  // While bound: the line at the anchor, with the pitches and scales given.
  virtual void Draw();

  void SetLayer(TL2D::CLayerBase *layer) { layer_ = layer; }
  // Not copied: the name must outlive the string.
  void SetPlaceholderName(const char *name) { placeholderName_ = name; }
  void SetOffset(int32_t x, int32_t y) {
    offsetX_ = x;
    offsetY_ = y;
  }
  void SetPitchX(int32_t pitch) { pitchX_ = pitch; }
  void SetPitchY(int32_t pitch) { pitchY_ = pitch; }
  void SetScaleX(float scale) { scaleX_ = scale; }
  void SetScaleY(float scale) { scaleY_ = scale; }
  // The line is then a format of the game's own, taking the alpha x 255
  // as its one integer argument.
  void SetAlphaFormat(bool on) { alphaFormat_ = on; }
  // The placeholder's width becomes the maximum width.
  void SetWidthFromPlaceholder(bool on) { widthFromPlaceholder_ = on; }
  bool IsBound() const { return bound_; }
  float GetMaximumWidth() const { return maximumWidth_; }

 protected:
  TL2D::CLayerBase *layer_ = nullptr;
  const char *placeholderName_ = nullptr;
  bool bound_ = false;
  int32_t offsetX_ = 0, offsetY_ = 0;
  int32_t pitchX_ = 0, pitchY_ = 0;
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  bool alphaFormat_ = false;
  bool widthFromPlaceholder_ = false;
};

class CULFontNumber : public CULFontString {
 public:
  CULFontNumber() = default;

  virtual void Setup(TL2D::CLayerBase *layer, const char *placeholderName, int32_t value, int32_t minimumDigits,
                     int32_t priority, bool leadingZeros, float leadingZeroAlpha, int32_t font, int32_t alignment,
                     PrintColor color, bool fullWidth);
  bool Refresh() override;
  void Draw() override;
  // Shown from the next Draw.
  virtual void SetValue(int32_t value) { value_ = value; }

 private:
  bool leadingZeros_ = true;
  float leadingZeroAlpha_ = 0.5f;
  int32_t value_ = 0;
  int32_t minimumDigits_ = 1;
};

// The digits of a value as the leading zeros count them: 0 has one, a
// negative value none.
int32_t CountNumberDigits(int32_t value);

#endif
