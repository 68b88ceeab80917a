// A plain text line at a placeholder clip of a layer: it follows the clip,
// hides it, and prints through the system print, where font -1 makes the
// text the name of a sprite drawn instead. The text is shown as given,
// never used as a format. Main thread only.
#ifndef ENTRY_PLACEHOLDER_TEXT_H
#define ENTRY_PLACEHOLDER_TEXT_H

#include <cstdint>

#include "tl2d-layer.h"
#include "ui-print.h"

constexpr int32_t kPlaceholderTextBytes = 1024;

class PlaceholderText {
 public:
  void Setup(TL2D::CLayerBase *layer, const char *clip, int32_t font, int32_t alignment, int32_t priority,
             const char *text, PrintColor color);
  void SetText(const char *text);
  void SetShown(bool shown) { shown_ = shown; }
  bool IsShown() const { return shown_; }
  const char *GetText() const { return text_; }
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  // Follows the clip and hides it.
  void Update();
  // Nothing while not shown or empty.
  void Draw() const;

 private:
  TL2D::CLayerBase *layer_ = nullptr;
  const char *clip_ = nullptr;
  int32_t font_ = 0, alignment_ = 0, priority_ = 0;
  int32_t x_ = 0, y_ = 0;
  PrintColor color_ = {1, 1, 1, 1};
  bool shown_ = true;
  char text_[kPlaceholderTextBytes] = {};
};

#endif
