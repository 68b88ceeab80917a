// CFontComponent: a named decorated text of a 2D component, placed by a
// placeholder clip of one of the component's layers. Each update it takes
// the clip's position, scale and colour and hides the clip. Main thread
// only.
#ifndef APP_FONT_COMPONENT_H
#define APP_FONT_COMPONENT_H

#include <cstdarg>
#include <cstdint>

#include "ui-kazari-font.h"

class CLayerComponent;

// The alignment of a text added without one: centred both ways.
constexpr int32_t kFontAlignDefault = kKazariAlignCentre;

class CFontComponent {
 public:
  // Priority of the text, the layer and clip that place it, its colour
  // (red, green, blue, alpha), fitting to the clip's width and alignment
  // (ui-kazari-font.h); no text yet.
  void Create(int32_t priority, CLayerComponent *layer, const char *clipPath, const float color[4], bool fit,
              int32_t alignment);

  // The program's own formats only; outside texts go through "%s".
  void SetText(const char *format, ...) __attribute__((format(printf, 2, 3)));
  void SetTextV(const char *format, va_list args) __attribute__((format(printf, 2, 0))) {
    font_.SetTextV(format, args);
  }
  // The multiply colour.
  void SetColor(float red, float green, float blue, float alpha);
  void SetFontSet(FontSetHandle *fontSet) { font_.SetFontSet(fontSet); }
  void SetVisible(bool visible) { font_.SetVisible(visible); }

  // Follows the placeholder; false while it does not resolve.
  bool Update();
  void Draw();

  CULKazariFontMcOff *GetFont() { return &font_; }
  const CULKazariFontMcOff *GetFont() const { return &font_; }

 private:
  CULKazariFontMcOff font_;
};

#endif
