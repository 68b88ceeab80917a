// Compositions: a second layer laid over a placeholder of a host layer. It
// follows the placeholder's position, origin, scale and colour every
// frame, shows and hides with the host, and carries up to six textures of
// its own. A composition is driven in two calls a frame: Draw places the
// layer, then DrawTextures draws its textures. It owns a layer only when
// Create made it. The grade and mask variants restart a second layer or
// cut the layer to the placeholder; the gauge drives the layer's frame
// from a rolling value. Main thread only.
#ifndef UI_UL_COMPOSITION_H
#define UI_UL_COMPOSITION_H

#include <cstdint>

#include "tl2d-graphic-utility.h"
#include "ui-scroll-number.h"
#include "ui-ul-texture.h"

constexpr int32_t kCompositionTextures = 6;

struct ULCompositionCreateRecord {
  TL2D::CLayerBase *layer;
  const char *path;
  GraphicUtility::LayerDefinition definition;
};
struct ULCompositionAttachRecord {
  TL2D::CLayerBase *layer;
  const char *path;
  TL2D::CLayerBase *composition;
};

class CULComposition {
 public:
  CULComposition() = default;
  virtual ~CULComposition() { Release(); }
  CULComposition(const CULComposition &) = delete;
  CULComposition &operator=(const CULComposition &) = delete;

  virtual bool CreateFromRecord(const ULCompositionCreateRecord &record);
  virtual bool AttachFromRecord(const ULCompositionAttachRecord &record);
  virtual void Release();
  // The layer stays the caller's; a null layer keeps the current one.
  virtual void Attach(TL2D::CLayerBase *host, const char *path, TL2D::CLayerBase *layer, int32_t blendMode);
  virtual void CreateFromDef(TL2D::CLayerBase *host, const char *path, const GraphicUtility::LayerDefinition &definition,
                             int32_t blendMode);
  virtual void Create(TL2D::CLayerBase *host, const char *path, int32_t packageId, const char *movieName,
                      int32_t priority, uint32_t layerFlags, int32_t blendMode);
  // A texture on a placeholder of the composition layer; the same path and
  // name give the existing one; null without a layer or with six.
  virtual CULTexture *AddTexture(const char *path, const char *textureName, int32_t alignX, int32_t alignY,
                                 int32_t blendMode);
  virtual void Draw();
  // False without a host layer.
  virtual bool DrawTextures();

  void SetVisible(bool visible, bool restart);
  bool IsVisible() const { return visible_; }
  void SetRestartOnShow(bool on) { restartOnShow_ = on; }
  void SetOffset(int32_t x, int32_t y) {
    offsetX_ = x;
    offsetY_ = y;
  }
  // Applied while at least 0; 0 keeps the layer hidden.
  void SetAlphaFactor(float factor) { alphaFactor_ = factor; }
  void SetAlphaPercent(int32_t percent) { alphaPercent_ = percent; }
  void SetScale(float x, float y) {
    scaleX_ = x;
    scaleY_ = y;
  }
  void ClearPlaced() { placed_ = false; }
  bool IsPlaced() const { return placed_; }
  void SetLayer(TL2D::CLayerBase *layer);
  void Restart();
  void SetHostLayer(TL2D::CLayerBase *layer) {
    host_ = layer;
    placed_ = false;
  }
  void SetPath(const char *path);
  TL2D::CLayerBase *GetLayer() const { return layer_; }
  bool OwnsLayer() const { return ownsLayer_; }
  bool GetClipRect(TL2D::IntRect *out) const;
  void ClearTextures();
  void ResetTextures();
  int32_t GetTextureCount() const { return textureCount_; }
  CULTexture *GetTexture(int32_t index) const;

 protected:
  TL2D::CMovieClip *ResolvePlaceholder() const;
  void HideLayer();
  // Alpha percent and alpha factor replace the placeholder's colour.
  void ApplyAlpha(const TL2D::CMovieClip *clip, bool useFactor);

  TL2D::CLayerBase *host_ = nullptr;
  char *path_ = nullptr;
  TL2D::CLayerBase *layer_ = nullptr;
  bool visible_ = true;
  int32_t blendMode_ = 0;
  bool ownsLayer_ = false;
  bool placed_ = false;
  bool restartOnShow_ = false;
  CULTexture *textures_[kCompositionTextures] = {};
  int32_t textureCount_ = 0;
  int32_t offsetX_ = 0, offsetY_ = 0;
  int32_t alphaPercent_ = -1;
  float alphaFactor_ = -1.0f;
  float scaleX_ = -1.0f, scaleY_ = -1.0f;
};

class CULCompositionGrade : public CULComposition {
 public:
  void Draw() override;
  void SetSecondLayer(TL2D::CLayerBase *layer) { second_ = layer; }
  void SetVisible(bool visible);

 private:
  TL2D::CLayerBase *second_ = nullptr;
  bool restarted_ = false;
};

class CULCompositionMask : public CULComposition {
 public:
  void Draw() override;
};

class CULGaugeComposition : public CULComposition {
 public:
  void Draw() override;
  virtual void AttachGauge(TL2D::CLayerBase *host, const char *path, TL2D::CLayerBase *layer, int32_t frames,
                           int32_t maximum, int32_t target, int32_t start, int32_t step, int32_t minimum,
                           int32_t blendMode);
  virtual void CreateGauge(TL2D::CLayerBase *host, const char *path, const GraphicUtility::LayerDefinition &definition,
                           int32_t frames, int32_t maximum, int32_t target, int32_t start, int32_t step,
                           int32_t minimum, int32_t blendMode);
  void SetGauge(int32_t minimum, int32_t maximum, int32_t start, int32_t target, int32_t step);
  void SetTarget(int32_t value) { rolling_.SetTarget(value, false); }
  void SetStep(int32_t step) { rolling_.SetStep(step); }
  bool IsRollDone() const { return rolling_.IsDone(); }
  int32_t GetValue() const { return rolling_.GetValue(); }
  int32_t GetFrame() const;
  void SetFrameMode(bool on) { frameMode_ = on; }
  void SetRectMode(bool on) { rectMode_ = on; }

 private:
  void StartGauge(int32_t frames, int32_t maximum, int32_t target, int32_t start, int32_t step, int32_t minimum);

  int32_t frames_ = 0;
  int32_t minimum_ = 0, maximum_ = 0;
  int32_t target_ = 0, start_ = 0;
  bool frameMode_ = true;
  bool rectMode_ = false;
  CScrollNumber rolling_;
};

// Where a rolling value stands between minimum and maximum, 0..1 (0 for an
// empty range).
double GaugeRatio(int32_t current, int32_t minimum, int32_t maximum);

#endif
