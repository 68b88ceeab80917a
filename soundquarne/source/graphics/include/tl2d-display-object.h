// Display objects: things the game draws itself but places through an
// empty placeholder clip in a layer's timeline. Each refresh copies the
// placeholder's position, scale, rotation and colour and hides the
// placeholder, so only the object is seen. Main thread only.
#ifndef TL2D_DISPLAY_OBJECT_H
#define TL2D_DISPLAY_OBJECT_H

#include <cstdint>

#include "tl2d-values.h"

namespace TL2D {
class CLayerBase;
class CMovieClip;
}  // namespace TL2D

constexpr int32_t kPlaceholderPathBytes = 64;

class CDisplayObjectBase {
 public:
  CDisplayObjectBase();
  // False without a layer (placed unchanged), for a hidden layer or a
  // path that names no clip (placed false).
  virtual bool ApplyPlaceholder();
  virtual ~CDisplayObjectBase() = default;
  CDisplayObjectBase(const CDisplayObjectBase &) = delete;
  CDisplayObjectBase &operator=(const CDisplayObjectBase &) = delete;
  virtual bool Refresh();
  virtual void Draw() {}
  virtual void OnHide() {}

  // The layer is not owned; a longer path is cut to 63 bytes.
  void SetLayer(TL2D::CLayerBase *layer) { layer_ = layer; }
  void SetPlaceholderPath(const char *path);
  void SetVisible(bool visible) { visible_ = visible; }
  // Off, the object keeps its red, green and blue and follows only the
  // placeholder's alpha.
  void SetTakeColor(bool take) { takeColor_ = take; }
  void SetColor(const TL2D::Color &color) { color_ = color; }

  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  float GetScaleX() const { return scaleX_; }
  float GetScaleY() const { return scaleY_; }
  float GetRotation() const { return rotation_; }
  const TL2D::Color &GetColor() const { return color_; }
  int32_t GetAlphaPercent() const { return alphaPercent_; }
  bool IsVisible() const { return visible_; }
  bool IsPlaced() const { return placed_; }
  // This frame's handle; the clip pool drops it at the next frame.
  TL2D::CMovieClip *GetPlaceholder() const { return placeholder_; }
  const char *GetPlaceholderPath() const { return placeholderPath_; }

 protected:
  int32_t x_, y_;
  // Left to the derived objects.
  int32_t extraInt0_, extraInt1_;
  float scaleX_, scaleY_;
  float rotation_;
  int32_t extraInt2_;
  TL2D::Color color_;
  TL2D::Color secondColor_;
  int32_t alphaPercent_;
  uint8_t extraFlag_;
  int64_t extraValue0_, extraValue1_;
  bool visible_;
  bool placed_;
  bool takeColor_;
  TL2D::CLayerBase *layer_;
  TL2D::CMovieClip *placeholder_;
  char placeholderPath_[kPlaceholderPathBytes];
};

#endif
