// A markup text drawn inside a placeholder clip's box: measured once, then
// each frame fitted to the clip's current bounds (shrunk, never enlarged,
// and centred where it is smaller), drawn in the clip's colour while the
// clip itself is hidden. A label whose layer is hidden or whose clip does
// not resolve draws nothing that frame. Main thread only.
#ifndef PLAY_FITTED_LABEL_H
#define PLAY_FITTED_LABEL_H

#include <cstdint>

struct FontSetHandle;
namespace TL2D {
class CLayer;
}

class FittedLabel {
 public:
  enum { kClipBytes = 64, kTextBytes = 1024 };
  // One axis of the fit: the scale and the offset of a text of `text`
  // units in a box of `box` units.
  static void FitAxis(float text, float box, float *scale, float *offset);

  FittedLabel() { Init(); }
  void Init();
  void SetFontSet(FontSetHandle *fontSet) { fontSet_ = fontSet; }
  void Set(int32_t priority, const char *text, TL2D::CLayer *layer, const char *clip);
  // A null text is an empty text.
  void SetText(const char *text);
  void Bind(TL2D::CLayer *layer, const char *clip);
  // Each frame before Draw.
  void Fit();
  void Draw() const;

  const char *Text() const { return text_; }
  bool IsReady() const { return ready_; }
  float ScaleX() const { return scale_[0]; }
  float ScaleY() const { return scale_[1]; }
  // Where the text is drawn (the box's corner moved by the offsets).
  float DrawX() const { return box_[0] + offset_[0]; }
  float DrawY() const { return box_[1] + offset_[1]; }
  const float *Colour() const { return colour_; }

 private:
  TL2D::CLayer *layer_ = nullptr;
  FontSetHandle *fontSet_ = nullptr;
  char clip_[kClipBytes] = {};
  char text_[kTextBytes] = {};
  float width_ = 0, height_ = 0;
  float box_[4] = {}, scale_[2] = {1, 1}, offset_[2] = {}, colour_[4] = {1, 1, 1, 1};
  int32_t priority_ = 0;
  bool bound_ = false, ready_ = false;
};

#endif
