// A sprite or a whole movie layer drawn over a placeholder, sized,
// rotated, coloured and placed from the placeholder every frame. By name
// it takes a sprite of the engine's per-frame pool; an attached movie is
// a layer of its own that the widget owns. Main thread only.
#ifndef UI_UL_SPRITE_H
#define UI_UL_SPRITE_H

#include <cstdint>

#include "ui-ul-texture.h"

class CULSprite : public CULTexture {
 public:
  CULSprite() = default;
  ~CULSprite() override;

  void Draw() override;
  void Reset() override;
  bool SetTexture(const char *textureName, int32_t packageId) override;
  bool AttachMovie(int32_t packageId, const char *movieName) override;
  TL2D::CLayerBase *GetSpriteLayer() override { return spriteLayer_; }
  void SetBlendMode(int32_t mode) override;
  // Base width and height above 0 scale the bitmap to fill the placeholder.
  virtual void Setup(TL2D::CLayerBase *layer, const char *path, int32_t priority, const char *textureName,
                     int32_t effectKind, float baseWidth, float baseHeight);
  virtual void SetPriority(int32_t priority) { priority_ = priority; }
  using CULTexture::Setup;

  void SetOffset(int32_t x, int32_t y) {
    offsetX_ = x;
    offsetY_ = y;
  }
  // Added to the placeholder's rotation.
  void SetRotationOffset(float degrees) { rotationOffset_ = degrees; }
  void ResetEffect() { effectKind_ = kResetEffectKind; }
  // Draw groups 1..15; 0 leaves the sprite's own.
  void SetSubPriority(int32_t group) { subPriority_ = group; }
  bool IsPlaced() const { return placed_; }

  static constexpr int32_t kResetEffectKind = static_cast<int32_t>(0x80000001u);

 private:
  struct Placement;
  void DestroySpriteLayer();
  void HideSpriteLayer();
  void ApplyPlacement(TL2D::CLayerBase *sprite, const Placement &placement) const;

  int32_t effectKind_ = 0;
  int32_t priority_ = 0;
  float baseWidth_ = 0, baseHeight_ = 0;
  int32_t offsetX_ = 0, offsetY_ = 0;
  float rotationOffset_ = 0;
  bool placed_ = false;
  TL2D::CLayerBase *spriteLayer_ = nullptr;
  int32_t subPriority_ = 0;
};

#endif
