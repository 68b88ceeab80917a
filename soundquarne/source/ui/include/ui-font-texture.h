// cQNFontTex: short texts written into a render-target texture with the
// graphics layer's font. Texts flow left to right and wrap to a new row;
// "@" commands inside a text move the pen and change colours:
//   @Adx,dy  move the pen    @Px,y  set the pen    @N  new line
//   @BAARRGGBB  background colour, fill on    @CAARRGGBB  text colour
// each parameter right after its letter and ended by a blank. Main thread
// only.
#ifndef UI_FONT_TEXTURE_H
#define UI_FONT_TEXTURE_H

#include <cstdint>

#include "d3d9lite/d3dx9.h"
#include "tl2d-render-target.h"

constexpr int16_t kFontTexFlowing = -16385;  // an x below -16384: the flowing position

struct FontTexRect {
  int16_t x, y, width, height;  // width 0: measured first
};

class cQNFontTex {
 public:
  cQNFontTex() = default;
  virtual ~cQNFontTex() = default;
  virtual void Unused() {}
  // Always true.
  virtual bool Draw(FontTexRect *rect, const char *text);

  void SetRenderTarget(TL2D::RenderTarget *target) { target_ = target; }
  void Reset();
  void SetBackgroundFill(bool fill) { backgroundFill_ = fill; }
  void SetTextColour(uint32_t argb) { textColour_ = argb; }
  uint32_t GetTextColour() const { return textColour_; }
  bool Drawf(FontTexRect *rect, const char *format, ...) __attribute__((format(printf, 3, 4)));
  // Lays the text out without drawing; the rectangle receives the position
  // and the size.
  void Measure(FontTexRect *rect, const char *text);
  void Measuref(FontTexRect *rect, const char *format, ...) __attribute__((format(printf, 3, 4)));
  // The render target's size; 1080 by 1920 without one.
  void GetTargetSize(int32_t *width, int32_t *height) const;

 private:
  void Layout(FontTexRect *rect, const char *text);
  const char *RunCommand(const char *at);
  void PutCharacter(const char *at, int32_t length, const FontTexRect &rect, bool *begun);

  TL2D::RenderTarget *target_ = nullptr;
  int32_t nextX_ = 0, nextY_ = 0;
  int32_t previousRight_ = 0, previousBottom_ = 0;
  ID3DXFont *font_ = nullptr;
  int16_t startX_ = 0, startY_ = 0;
  int16_t right_ = 0, bottom_ = 0;
  int16_t cursorX_ = 0, cursorY_ = 0;
  int16_t lineHeight_ = 16;
  bool backgroundFill_ = true;
  uint32_t textColour_ = 0xFFFFFFFFu;
  uint32_t backgroundColour_ = 0;
  bool measureOnly_ = false;
};

#endif
